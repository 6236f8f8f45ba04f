// The script of every program page, written into the page's head (web/CMakeLists.txt) so that the
// programs' WebAssembly is fetched and compiled while the rest of the page still loads. It checks for
// WebAssembly, and once the page's elements exist makes its controls (the key buttons, whose presses
// wait for the program if it does not run yet, as taps on the picture do; "Fit to window", "Link to this
// picture" and "Download picture", not pressable until the program runs; "Full screen"), hands the
// canvas, the link notice, the text layer, the dialogs' layer, the description panel and the room the
// page gives the picture (Module.pictureRoom) to the program and lets it start; the program's first
// picture, an image, shows in the canvas's place until the program draws. The controls reach the program through
// Module.modlab once it runs. The six pages share one module (<module>.js and <module>.wasm), which
// starts the program the page names, so the browser loads it once for all of them; the page names their
// files as the site holds them, with a hash of their contents. From a server the .wasm is fetched; a
// page opened from disk cannot fetch it (browsers refuse file:// requests) and loads the same module as
// a script, <module>.wasm.js; the one-file page for offline use carries these scripts inside. The faces,
// which all six pages share too, come the same way: each fetched from fonts/, or all in the script
// fonts/faces.js.
(function() {
  'use strict';
  var program = document.currentScript.getAttribute('data-program');
  var moduleName = document.currentScript.getAttribute('data-module');
  var moduleScript = document.currentScript.getAttribute('data-script');
  var moduleWasm = document.currentScript.getAttribute('data-wasm');
  // The keys the program reads, in the capture script's names: a link's script may press only these.
  var programKeys = document.currentScript.getAttribute('data-keys');
  // The faces by the names the program asks for, and the files that hold them.
  var faceNames = document.currentScript.getAttribute('data-faces').split(' ');
  // The faces of a language beside the shared ones ("ru=A.ttf,B.ttf zh-CN=C.ttf"): only its pages fetch
  // them (platform/backends/web/CMakeLists.txt).
  var languageFaces = {};
  document.currentScript.getAttribute('data-language-faces').split(' ').forEach(function(entry) {
    var parts = entry.split('=');
    if (parts[1]) languageFaces[parts[0]] = parts[1].split(',');
  });
  var faceFiles = document.currentScript.getAttribute('data-face-files').split(' ');
  var pageReady = new Promise(function(resolve) {
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', resolve);
    } else {
      resolve();
    }
  });
  // The page's words come in its language once its catalogue is there (page_language.js), the notices'
  // too, and the language menu then shows it; the catalogue holds the program's too, which the program
  // takes as it starts.
  var languageReady = modlabPageLanguage.load(function(file) {
    // The one-file page carries the catalogues it has (web/offline_page.js) and has nothing beside it.
    return carried(moduleName + '.wasm.js') && !carried(file)
        ? Promise.reject(new Error(file + ' is not inside this one-file page'))
        : loadScript(file);
  });
  var pageTranslated = Promise.all([pageReady, languageReady]).then(function() {
    modlabPageLanguage.translatePage(document.documentElement);
    modlabPageLanguage.wireMenu(document.getElementById('language'));
  });
  // The script runs: the line for a page whose scripts do not run stays away (style.css), and goes once
  // the page is there. The parts under the picture stay unseen until they are filled in (style.css), so
  // that nothing seen moves as they fill: the controls until they are made, the description, the
  // keyboard help and the footer until the program's first description is laid out, or the page shows
  // a line instead.
  var root = document.documentElement;
  root.classList.add('scripted');
  pageReady.then(function() { document.getElementById('not-started').remove(); });
  // One line at a time instead of the picture; a policy's refusal, which says why loading failed, stays.
  var shownLine = null;
  function show(id) {
    pageReady.then(function() {
      if (shownLine === 'refused-by-policy') return;
      root.classList.add('modlab-controls-made', 'modlab-described');
      if (shownLine) document.getElementById(shownLine).hidden = true;
      shownLine = id;
      document.getElementById('starting').hidden = true;
      document.getElementById(id).hidden = false;
      document.getElementById('screen-area').hidden = true;
      document.getElementById('controls').hidden = true;
      document.getElementById('keyboard-help').hidden = true;
      document.getElementById('description').hidden = true;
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
  // A page's policy (Content-Security-Policy) may refuse WebAssembly, some engines as it compiles, others
  // as it is instantiated: running the smallest module tells whether a failed start is that.
  var webAssemblyAllowed = WebAssembly.instantiate(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]))
      .then(function() { return true; }, function() { return false; });
  function failed(reason) {
    webAssemblyAllowed.then(function(allowed) { show(allowed ? 'load-failed' : 'refused-by-policy'); });
    console.error('The program could not be loaded: ' + reason);
  }
  // A policy that refuses the program's scripts (a script-src violation) keeps it from starting too. Once
  // it runs, a refusal is the browser's to log.
  document.addEventListener('securitypolicyviolation', function(event) {
    if (!Module.modlab && /^script-src/.test(event.effectiveDirective)) show('refused-by-policy');
  });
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
  // The faces the program draws a language's words with, which its start waits for
  // (platform/backends/web/web_faces.js): a promise of {file name: bytes}, the shared faces and the
  // language's own. From disk they come as scripts, fonts/faces.js and fonts/faces-<language>.js; the
  // one-file page, which carries the module but no script of the language's faces, draws with the
  // shared ones and asks for no file beside it.
  function facesFor(language) {
    var own = languageFaces[language] || [];
    if (fromDisk) {
      var ownFile = 'fonts/faces-' + language + '.js';
      var oneFile = carried(moduleName + '.wasm.js') && !carried(ownFile);
      var ownScript = own.length === 0 || oneFile ? Promise.resolve() : loadScript(ownFile)
          .catch(function(error) {
            console.warn('Drawing without the faces of ' + language + ': ' + error.message);
          });
      return Promise.all([loadScript('fonts/faces.js'), ownScript])
          .then(function() { return Module.faceFiles; });
    }
    // The shared faces under the names with their hash, a language's own under their plain names.
    var files = faceFiles.concat(own.map(function(name) { return 'fonts/' + name; }));
    return Promise.all(faceNames.concat(own).map(function(name, i) {
      return fetch(files[i]).then(function(response) {
        if (!response.ok) throw new Error(files[i] + ': HTTP ' + response.status);
        return response.arrayBuffer();
      }).then(function(buffer) { return [name, new Uint8Array(buffer)]; });
    })).then(Object.fromEntries);
  }
  // Inside another site's page (?embed, or found in a frame) the page shows only the picture and the key
  // buttons, fits the picture to the frame, and takes the keyboard only when the visitor clicks into it.
  var embedded = /[?&]embed(=|&|$)/.test(location.search) || window.self !== window.top;
  if (embedded) document.documentElement.classList.add('embedded');
  window.Module = {
    programName: program,
    // The page's language (BCP 47); the program draws its words in it from the catalogue the page hands
    // over (Module.programCatalogue), once it is there.
    language: modlabPageLanguage.tag,
    programKeys: programKeys,
    embedded: embedded,
    // An ended program writes no more pictures; its last one stays on the canvas, for the PNG.
    onProgramEnded: function() {
      document.getElementById('program-ended').hidden = false;
      root.classList.add('modlab-described');
      document.getElementById('download-svg').disabled = true;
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
      : fetchAndCompile(moduleWasm);
  // The program's start waits for the faces (platform/backends/web/web_faces.js): {file name: bytes}.
  Module.faces = facesFor(modlabPageLanguage.tag);
  // A call of Module.modlab and what it gives, which does nothing and gives nothing before the program
  // runs.
  function whenRunning(call) {
    return function() {
      return Module.modlab ? Module.modlab[call].apply(null, arguments) : undefined;
    };
  }
  // What is pressed before the program runs (its main window opens) waits, in its order, and reaches it
  // as it starts; the line over the first picture counts the presses that wait.
  var running = false;
  var waiting = [];  // the calls to make once it runs
  var presses = 0;
  function waitForProgram(call, isPress) {
    waiting.push(call);
    if (!isPress) return;
    presses++;
    document.getElementById('starting').textContent =
        modlabPageText.text(presses === 1 ? 'startingOnePressWaits' : 'startingPressesWait', {count: presses});
  }
  function pushKey(virtualKey, pressed, repeat) {
    if (running) {
      Module.modlab.pushKey(virtualKey, pressed, repeat);
    } else {
      waitForProgram(function() { Module.modlab.pushKey(virtualKey, pressed, repeat); }, pressed && !repeat);
    }
  }
  // A tap or click on the picture before the program runs reaches it at the same place of the picture.
  function keepEarlyTaps(canvas) {
    ['pointerdown', 'pointerup'].forEach(function(type) {
      canvas.addEventListener(type, function(event) {
        if (running) return;
        var box = canvas.getBoundingClientRect();
        var at = [(event.clientX - box.left) / (box.width || 1), (event.clientY - box.top) / (box.height || 1)];
        var init = {pointerId: event.pointerId, pointerType: event.pointerType, isPrimary: event.isPrimary,
                    button: event.button, buttons: event.buttons, bubbles: true};
        waitForProgram(function() {
          var now = canvas.getBoundingClientRect();
          canvas.dispatchEvent(new PointerEvent(type, Object.assign(
              {clientX: now.left + at[0] * now.width, clientY: now.top + at[1] * now.height}, init)));
        }, type === 'pointerdown');
      });
    });
  }
  var controlsMade = pageTranslated.then(function() {
    Module.programCatalogue = modlabPageLanguage.programCatalogue();
    // The key buttons' labels and spoken names in the page's language.
    var keyTable = modlabKeyTable.map(function(row) {
      return Object.assign({}, row, {label: modlabPageText.word(row.label), name: modlabPageText.word(row.name)});
    });
    Module.canvas = document.getElementById('screen');
    Module.linkNotice = document.getElementById('link-notice');
    var keyArea = document.getElementById('key-buttons');
    var keyButtons = modlabKeyButtons.make(keyArea, programKeys.split(' '), keyTable, pushKey,
                                           whenRunning('focusProgram'));
    keepEarlyTaps(Module.canvas);
    // The keyboard help lists the keys at once, and what each does once the program's prompts show.
    var help = document.getElementById('keyboard-help');
    modlabKeyboardHelp.show(help, keyButtons, [], modlabPageText, modlabKeyNames);
    var controls = document.getElementById('controls');
    Module.pictureRoom = function() { return modlabScreenLayout.room(Module.canvas, controls); };
    var fit = document.getElementById('fit-to-window');
    fit.checked = embedded;
    var fitMainWindow = modlabFitToWindow.wire(fit, program, whenRunning('fitMainWindow'));
    modlabFullScreen.wire(document.getElementById('full-screen'), document.documentElement, modlabPageText);
    // Until the program runs, "Link to this picture" and "Download picture" are visibly not yet
    // pressable: there is nothing to link to or to save. What waits for the program reaches it as its
    // window opens, before anything newer.
    var startingButtons = Array.from(document.querySelectorAll('#link-button, #picture-download button'));
    startingButtons.forEach(function(button) { button.disabled = true; });
    Module.onMainWindowOpened = function() {
      running = true;
      startingButtons.forEach(function(button) { button.disabled = false; });
      document.getElementById('starting').hidden = true;
      fitMainWindow();
      waiting.splice(0).forEach(function(call) { call(); });
    };
    var linkOutput = document.getElementById('link-output');
    var linkStatus = document.getElementById('link-status');
    modlabLinkControl.wire(document.getElementById('link-button'), document.getElementById('link-close'),
                           whenRunning('requestLink'));
    Module.onLink = function(answer) { modlabLinkControl.show(linkOutput, linkStatus, answer, modlabPageText); };
    modlabPictureDownload.wire(
        {svg: document.getElementById('download-svg'), png: document.getElementById('download-png')}, program,
        modlabPageText, whenRunning('requestPicture'), whenRunning('picture'));
    // The page grows taller than the window as the description panel fills in, and a scroll bar that
    // comes with it narrows the page without resizing the window: the picture is laid out again for the
    // narrower page (not for a wider one, so that a bar that goes again cannot set the two swinging).
    var pageWidth = document.documentElement.clientWidth;
    new ResizeObserver(function() {
      var width = document.documentElement.clientWidth;
      if (width < pageWidth) window.dispatchEvent(new Event('resize'));
      pageWidth = width;
    }).observe(document.documentElement);
    // What the picture means, beside it; a change of its status is said with the texts' changes.
    // Its first layout, at the next animation frame, lets the parts under the picture in.
    var panel = modlabDescriptionPanel.make(
        {summary: document.getElementById('description-summary'), tables: document.getElementById('description-tables'),
         download: document.getElementById('download-data')},
        program, modlabPageText, modlabTextLayer.announceChanges);
    var described = false;
    Module.descriptionPanel = {
      show: function(description, data) {
        panel.show(description, data);
        if (described) return;
        described = true;
        requestAnimationFrame(function() { root.classList.add('modlab-described'); });
      },
    };
    // The main window's texts also name the key buttons after the program's prompts, and say in the
    // keyboard help what each key does; a dialog's controls are the page's own over its picture, and
    // hold their texts.
    var firstPicture = document.getElementById('first-picture');  // none in a one-file page
    Module.textLayer = {
      show: function(canvas, texts) {
        modlabTextLayer.show(canvas, modlabDialogLayer.textsBeside(canvas, texts));
        if (canvas === Module.canvas) {
          // The main window's texts follow its picture onto the screen: the first picture has done its part.
          if (firstPicture) firstPicture.hidden = true;
          var prompts = modlabKeyNames.nameButtons(keyArea, keyButtons, texts, modlabPageText);
          if (prompts) modlabKeyboardHelp.show(help, keyButtons, prompts, modlabPageText, modlabKeyNames);
        }
      },
      showControls: function(canvas, controls) {
        modlabDialogLayer.show(canvas, controls, whenRunning('scrollText'));
      },
    };
    Module.onDialogShown = modlabDialogLayer.dialogShown;
    root.classList.add('modlab-controls-made');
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
  loadScript(moduleScript).catch(failed);
  // Following a link to this page that differs only in its fragment (another #script=) changes the
  // fragment and nothing else: the page starts again from it, as it does from any new link.
  window.addEventListener('hashchange', function() { location.reload(); });
})();
