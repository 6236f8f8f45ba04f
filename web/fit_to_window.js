// "Fit to window" on a program page: while ticked, the program's main window takes the room the browser
// window leaves above what lies under the picture (the page's controls), and takes it again whenever the
// browser window changes size; unticked, the desktop's size. The program sizes it through one call,
// fitMainWindow(below), below null for the desktop's size. Written into each program page
// (web/CMakeLists.txt).
var modlabFitToWindow = (function() {
  'use strict';

  // The CSS pixels kept free under the picture besides what lies there.
  var GAP = 16;

  // Wires `checkbox`; `below` is what lies under the picture. Returns what the page calls once the
  // program's main window is open, from which on the window follows the box.
  function wire(checkbox, below, fitMainWindow) {
    function apply() {
      fitMainWindow(checkbox.checked ? below.getBoundingClientRect().height + GAP : null);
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

  return {wire: wire};
})();
