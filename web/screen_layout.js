// Where a program page puts its picture and how much room it gives it: above the page's controls, or
// beside them in a browser window much wider than tall (a phone turned on its side, a laptop's short
// screen), so that the picture and its key buttons show together without scrolling. The backend asks
// room() for each layout (Module.pictureRoom) and sizes the picture to it. Written into each program
// page (web/CMakeLists.txt).
var modlabScreenLayout = (function() {
  'use strict';

  // A browser window at least this many times as wide as it is tall has the controls beside the picture.
  var BESIDE_ASPECT = 1.75;
  // The CSS pixels kept free under the picture besides the controls.
  var GAP = 16;

  // Lays the page out for the browser window (the class controls-beside, style.css) and returns the
  // room the picture `area` has, [width, height] in CSS pixels, beside or above `controls`.
  function room(area, controls) {
    var root = document.documentElement;
    var beside = window.innerWidth >= BESIDE_ASPECT * window.innerHeight;
    root.classList.toggle('controls-beside', beside);
    var box = area.getBoundingClientRect();
    var left = box.left + window.scrollX;
    var top = box.top + window.scrollY;
    if (beside) {
      var columnGap = parseFloat(getComputedStyle(document.body).columnGap) || 0;
      return [root.clientWidth - 2 * left - controls.getBoundingClientRect().width - columnGap,
              window.innerHeight - 2 * top];
    }
    return [root.clientWidth - 2 * left, window.innerHeight - top - controls.getBoundingClientRect().height - GAP];
  }

  return {room: room, BESIDE_ASPECT: BESIDE_ASPECT};
})();
