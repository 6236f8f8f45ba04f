// How much room a program page gives its picture: above the page's controls, or beside them where the
// style sheet puts them there (a browser window much wider than tall: a phone turned on its side, a
// laptop's short screen), so that the picture and its key buttons show together without scrolling. The
// backend asks room() at each layout (Module.pictureRoom) and sizes the picture to it. Written into
// each program page (web/CMakeLists.txt).
var modlabScreenLayout = (function() {
  'use strict';

  // The CSS pixels kept free under the picture besides the controls.
  var GAP = 16;

  // The room the picture on `canvas` has, [width, height] in CSS pixels, beside or above `controls`:
  // beside them where the style sheet lays the page out as a grid.
  function room(canvas, controls) {
    var root = document.documentElement;
    var style = getComputedStyle(document.body);
    var beside = style.display === 'grid';
    var box = canvas.getBoundingClientRect();
    var left = box.left + window.scrollX;
    var top = box.top + window.scrollY;
    if (beside) {
      var columnGap = parseFloat(style.columnGap) || 0;
      return [root.clientWidth - 2 * left - controls.getBoundingClientRect().width - columnGap,
              window.innerHeight - 2 * top];
    }
    return [root.clientWidth - 2 * left, window.innerHeight - top - controls.getBoundingClientRect().height - GAP];
  }

  return {room: room};
})();
