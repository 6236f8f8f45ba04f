// "Fit to window" on a program page: while ticked, the program's main window takes the room the page
// gives the picture (screen_layout.js), and takes it again whenever the browser window changes size,
// but never less than the program's floor, the smallest client size at which its texts stay apart and
// whole: below it the picture is scaled to the room instead. Unticked, the desktop's size. The program
// sizes it through one call, fitMainWindow(fit, floor). Written into each program page
// (web/CMakeLists.txt); also loaded by node for its tests.
var modlabFitToWindow = (function() {
  'use strict';

  // Each program's floor, [width, height] in client pixels: the smallest width at the desktop's height
  // and the smallest height at the desktop's width at which no text of its first screen, nor of it at
  // work, is cut, missing or on another, in the fonts of a screen over 1000 pixels wide (the largest;
  // a smaller screen's smaller fonts need less). Found by scripts/fit-floors.js, which prints this
  // table; tests/web/fit_floor.test.js checks it.
  var FLOORS = {
    'phase-modulation': [736, 621],
    'ccdf': [656, 581],
    'amplitude-modulation': [784, 485],
    'amplitude-modulation-long': [784, 485],
    'angle-modulation': [936, 325],
    'angle-modulation-b': [936, 325],
  };

  // Wires `checkbox` for `program`. Returns what the page calls once the program's main window is
  // open, from which on the window follows the box.
  function wire(checkbox, program, fitMainWindow) {
    var floor = FLOORS[program] || null;
    function apply() {
      fitMainWindow(checkbox.checked, floor);
    }
    checkbox.addEventListener('change', apply);
    return function mainWindowOpened() {
      // The program's canvases take their scale for the new size first: their listener came first.
      window.addEventListener('resize', function() {
        if (checkbox.checked) apply();
      });
      if (checkbox.checked) apply();
    };
  }

  return {wire: wire, FLOORS: FLOORS};
})();
if (typeof module === 'object' && module.exports) module.exports = modlabFitToWindow;
