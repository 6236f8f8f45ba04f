// "Fit to window" on a program page: while ticked, the program's main window takes the room the page
// gives the picture (screen_layout.js), and takes it again whenever the browser window changes size,
// but only within the program's bounds, where its texts stay apart and whole: below its floor the picture
// is scaled to the room instead, and above its highest or beyond its widest shape it leaves room free.
// Unticked, the desktop's size. The program sizes it through one call, fitMainWindow(fit, bounds). Written into each program page
// (web/CMakeLists.txt); also loaded by node for its tests.
var modlabFitToWindow = (function() {
  'use strict';

  // Each program's bounds in client pixels within which no text of its first screen, nor of it at work,
  // is cut, missing or on another, in the fonts of a screen over 1000 pixels wide (the largest; a
  // smaller screen's smaller fonts need less): the smallest width and height (its floor), the largest
  // height and the widest shape, width over height (null: none). Found by scripts/fit-floors.js, which
  // prints this table; tests/web/fit_floor.test.js checks it.
  var BOUNDS = {
    'phase-modulation': {least: [736, 621], highest: null, widest: 1.58},
    'ccdf': {least: [656, 581], highest: null, widest: null},
    'amplitude-modulation': {least: [784, 485], highest: 789, widest: null},
    'amplitude-modulation-long': {least: [784, 485], highest: 789, widest: null},
    'angle-modulation': {least: [936, 325], highest: null, widest: null},
    'angle-modulation-b': {least: [936, 325], highest: null, widest: null},
  };

  // Wires `checkbox` for `program`. Returns what the page calls once the program's main window is
  // open, from which on the window follows the box.
  function wire(checkbox, program, fitMainWindow) {
    var bounds = BOUNDS[program] || null;
    function apply() {
      fitMainWindow(checkbox.checked, bounds);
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

  return {wire: wire, BOUNDS: BOUNDS};
})();
if (typeof module === 'object' && module.exports) module.exports = modlabFitToWindow;
