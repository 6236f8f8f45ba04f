// The script of every program page, written into the page's head (web/CMakeLists.txt) so that the
// programs' WebAssembly is fetched and compiled while the rest of the page still loads. It checks for
// WebAssembly, and once the page's elements exist makes its controls (the key buttons, "Fit to window",
// "Link to this picture"), hands the canvas, the link notice, the text layer and the dialogs' layer to
// the program and lets it start; the controls reach the program through Module.modlab once it runs.
// The six pages share one module (<module>.js and <module>.wasm), which starts the program the page
// names, so the browser loads it once for all of them. From a server the .wasm is fetched; a page opened
// from disk cannot fetch it (browsers refuse file:// requests) and loads the same module as a script,
// <module>.wasm.js; the one-file page for offline use carries these scripts inside. The faces, which all six pages share too,
// come the same way: each fetched from fonts/, or all in the script fonts/faces.js.
(function() {
  'use strict';
  var program = document.currentScript.getAttribute('data-program');
  var moduleName = document.currentScript.getAttribute('data-module');
  // The keys the program reads, in the capture script's names: a link's script may press only these.
  var programKeys = document.currentScript.getAttribute('data-keys');
  var faceNames = document.currentScript.getAttribute('data-faces').split(' ');
  var pageReady = new Promise(function(resolve) {
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', resolve);
    } else {
      resolve();
    }
  });
  function show(id) {
    pageReady.then(function() {
      document.getElementById(id).hidden = false;
      document.getElementById('screen-area').hidden = true;
      document.getElementById('controls').hidden = true;
    });
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    show('no-webassembly');
    return;
  }
  // The picture is drawn on a 2D canvas; a browser that gives none (canvas turned off) shows this line.
  var probe = document.createElement('canvas');
  if (!probe.getContext || !probe.getContext('2d')) {
    show('no-canvas');
    return;
  }
  function failed(reason) {
    show('load-failed');
    console.error('The program could not be loaded: ' + reason);
  }
  // The one-file page for offline use carries its scripts inside (web/offline_page.js) and runs them from
  // there, wherever it is opened.
  function carried(file) {
    return document.querySelector('script[type="text/plain"][data-file="' + file + '"]');
  }
  function loadScript(file) {
    return new Promise(function(resolve, reject) {
      var script = document.createElement('script');
      var inside = carried(file);
      if (inside) {
        script.textContent = inside.textContent;
        document.head.appendChild(script);  // runs as it is added
        resolve();
        return;
      }
      script.src = file;
      script.onload = resolve;
      script.onerror = function() { reject(new Error(file + ' is missing')); };
      document.head.appendChild(script);
    });
  }
  // Streaming compilation needs the server to say application/wasm; from any other server the bytes are
  // compiled once they are all there.
  function fetchAndCompile(file) {
    return fetch(file).then(function(response) {
      if (!response.ok) throw new Error(file + ': HTTP ' + response.status);
      var type = response.headers.get('Content-Type') || '';
      if (typeof WebAssembly.compileStreaming === 'function' && /^application\/wasm\b/.test(type)) {
        return WebAssembly.compileStreaming(response);
      }
      return response.arrayBuffer().then(function(bytes) { return WebAssembly.compile(bytes); });
    });
  }
  // Inside another site's page (?embed, or found in a frame) the page shows only the picture and the key
  // buttons, fits the picture to the frame, and takes the keyboard only when the visitor clicks into it.
  var embedded = /[?&]embed(=|&|$)/.test(location.search) || window.self !== window.top;
  if (embedded) document.documentElement.classList.add('embedded');
  window.Module = {
    programName: program,
    programKeys: programKeys,
    embedded: embedded,
    onProgramEnded: function() {
      document.getElementById('program-ended').hidden = false;
    },
    // The runtime stops the program when its memory may grow no further (the link's maximum, or the
    // browser refused): that has a line of its own.
    onAbort: function(what) {
      if (/\bOOM\b/.test(String(what))) {
        show('out-of-memory');
        console.error('The program ran out of memory: ' + what);
      } else {
        failed(what);
      }
    },
  };
  var fromDisk = location.protocol === 'file:' || carried(moduleName + '.wasm.js');
  var compiled = fromDisk
      ? loadScript(moduleName + '.wasm.js').then(function() { return WebAssembly.compile(Module.wasmBinary); })
      : fetchAndCompile(moduleName + '.wasm');
  // The program's start waits for the faces (platform/backends/web/web_faces.js): {file name: bytes}.
  Module.faces = fromDisk
      ? loadScript('fonts/faces.js').then(function() { return Module.faceFiles; })
      : Promise.all(faceNames.map(function(name) {
        return fetch('fonts/' + name).then(function(response) {
          if (!response.ok) throw new Error('fonts/' + name + ': HTTP ' + response.status);
          return response.arrayBuffer();
        }).then(function(buffer) { return [name, new Uint8Array(buffer)]; });
      })).then(Object.fromEntries);
  // A call of Module.modlab, which does nothing before the program runs.
  function whenRunning(call) {
    return function() {
      if (Module.modlab) Module.modlab[call].apply(null, arguments);
    };
  }
  var controlsMade = pageReady.then(function() {
    Module.canvas = document.getElementById('screen');
    Module.linkNotice = document.getElementById('link-notice');
    var keyArea = document.getElementById('key-buttons');
    var keyButtons = modlabKeyButtons.make(keyArea, programKeys.split(' '), modlabKeyTable, whenRunning('pushKey'));
    var fit = document.getElementById('fit-to-window');
    fit.checked = embedded;
    Module.onMainWindowOpened = modlabFitToWindow.wire(fit, document.getElementById('controls'),
                                                       whenRunning('fitMainWindow'));
    var linkOutput = document.getElementById('link-output');
    var linkStatus = document.getElementById('link-status');
    modlabLinkControl.wire(document.getElementById('link-button'), whenRunning('requestLink'));
    Module.onLink = function(answer) { modlabLinkControl.show(linkOutput, linkStatus, answer, modlabPageText); };
    // The main window's texts also name the key buttons after the program's prompts; a dialog's
    // controls are the page's own over its picture, and hold their texts.
    Module.textLayer = {
      show: function(canvas, texts) {
        modlabTextLayer.show(canvas, modlabDialogLayer.textsBeside(canvas, texts));
        if (canvas === Module.canvas) modlabKeyNames.nameButtons(keyArea, keyButtons, texts, modlabPageText);
      },
      showControls: function(canvas, controls) {
        modlabDialogLayer.show(canvas, controls, whenRunning('scrollText'));
      },
    };
    Module.onDialogShown = modlabDialogLayer.dialogShown;
  });
  // The program starts once its module is compiled and the page's controls are made.
  Module.instantiateWasm = function(imports, receiveInstance) {
    Promise.all([compiled, controlsMade]).then(function(results) {
      return WebAssembly.instantiate(results[0], imports).then(function(instance) {
        receiveInstance(instance, results[0]);
      });
    }).catch(failed);
    return {};
  };
  loadScript(moduleName + '.js').catch(failed);
})();
