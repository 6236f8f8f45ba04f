// The script of every program page: checks for WebAssembly, hands the page's canvas, key buttons and
// "fit to window" box to the program, then loads the program's script (named by data-program).
(function() {
  'use strict';
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    document.getElementById('no-webassembly').hidden = false;
    document.getElementById('screen-area').hidden = true;
    document.getElementById('key-buttons').hidden = true;
    return;
  }
  window.Module = {
    canvas: document.getElementById('screen'),
    keyButtons: document.getElementById('key-buttons'),
    fitToWindow: document.getElementById('fit-to-window'),
    onProgramEnded: function() {
      document.getElementById('program-ended').hidden = false;
    },
  };
  var script = document.createElement('script');
  script.src = document.body.getAttribute('data-program') + '.js';
  document.body.appendChild(script);
})();
