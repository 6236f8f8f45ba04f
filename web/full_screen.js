// "Full screen" on a program page: the page (picture and controls) takes the whole screen and gives it
// back, where the browser allows it (the Fullscreen API, which a frame has only when its host allows
// it); elsewhere the button stays hidden. Its words are in page_text.js. Written into each program
// page (web/CMakeLists.txt).
var modlabFullScreen = (function() {
  'use strict';

  function wire(button, page, pageText) {
    if (!document.fullscreenEnabled || typeof page.requestFullscreen !== 'function') return;
    function label() {
      button.textContent = pageText.text(document.fullscreenElement ? 'fullScreenLeave' : 'fullScreenEnter', {});
    }
    button.addEventListener('click', function() {
      // A refused request (no user gesture the browser counts) leaves the page as it is.
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(function() {});
      } else {
        page.requestFullscreen().catch(function() {});
      }
    });
    document.addEventListener('fullscreenchange', label);
    label();
    button.hidden = false;
  }

  return {wire: wire};
})();
