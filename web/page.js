// The script of every program page: checks for WebAssembly, hands the page's canvas, key buttons and
// "fit to window" box to the program, then loads the program (named by data-program). From a server its
// WebAssembly is fetched and compiled at once, while the program's script loads; a page opened from disk
// cannot fetch it (browsers refuse file:// requests) and loads it as a script instead.
(function() {
  'use strict';
  function show(id) {
    document.getElementById(id).hidden = false;
    document.getElementById('screen-area').hidden = true;
    document.getElementById('key-buttons').hidden = true;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    show('no-webassembly');
    return;
  }
  var program = document.body.getAttribute('data-program');
  function failed(reason) {
    show('load-failed');
    console.error('The program could not be loaded: ' + reason);
  }
  function load(file, then) {
    var script = document.createElement('script');
    script.src = file;
    script.onload = then || null;
    script.onerror = function() { failed(file + ' is missing'); };
    document.body.appendChild(script);
  }
  // Streaming compilation needs the server to say application/wasm; from any other server the bytes are
  // compiled once they are all there.
  function compile(file) {
    return fetch(file).then(function(response) {
      if (!response.ok) throw new Error(file + ': HTTP ' + response.status);
      var type = response.headers.get('Content-Type') || '';
      if (typeof WebAssembly.compileStreaming === 'function' && /^application\/wasm\b/.test(type)) {
        return WebAssembly.compileStreaming(response);
      }
      return response.arrayBuffer().then(function(bytes) { return WebAssembly.compile(bytes); });
    });
  }
  window.Module = {
    canvas: document.getElementById('screen'),
    keyButtons: document.getElementById('key-buttons'),
    fitToWindow: document.getElementById('fit-to-window'),
    onProgramEnded: function() {
      document.getElementById('program-ended').hidden = false;
    },
    onAbort: function(what) {
      failed(what);
    },
  };
  if (location.protocol === 'file:') {
    load(program + '.wasm.js', function() { load(program + '.js'); });
    return;
  }
  var compiled = compile(program + '.wasm');
  Module.instantiateWasm = function(imports, receiveInstance) {
    compiled.then(function(module) {
      return WebAssembly.instantiate(module, imports).then(function(instance) {
        receiveInstance(instance, module);
      });
    }).catch(function(error) { failed(error); });
    return {};
  };
  load(program + '.js');
})();
