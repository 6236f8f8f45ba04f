// The browser side of the web backend, its core (an emscripten --js-library): the queue of input records,
// the program's one wait on it, and the calls of the program's life. Each other concern has a file of its
// own beside it: web_windows.js (a canvas per window), web_input.js (keys and pointer), web_present.js
// (pixels and texts once per animation frame), web_probes.js (what tests and benchmarks read),
// link_library.js, web_faces.js and web_catalogue.js; the plain rules are in web_rules.js. DOM handlers only push records
// and wake the wait; they never call into the program.
// The page hands over Module.canvas (the main window) and may hand over Module.textLayer (whose
// show(canvas, texts) mirrors a window's visible texts over its canvas, and showControls(canvas,
// controls) a dialog's controls), Module.linkNotice, Module.onMainWindowOpened, Module.onDialogShown,
// Module.onProgramEnded and Module.programCatalogue. Its controls reach the program through Module.modlab: pushKey
// (web_input.js), focusProgram, fitMainWindow and scrollText (web_windows.js), requestLink
// (link_library.js).

mergeInto(LibraryManager.library, {
  $webHost__deps: ['$webRules', '$webFaces', '$webCatalogue', '$webWindows', '$webInput', '$webPresent', '$webProbes', '$webLink'],
  $webHost: {
    // Record kinds; web_backend.cpp reads the same numbers.
    KEY_DOWN: 1, KEY_UP: 2, TEXT: 3, RESIZED: 4, MOUSE_DOWN: 5, MOUSE_UP: 6, MOUSE_MOVE: 7, MOUSE_WHEEL: 8,
    LINK_WANTED: 9, TEXT_SCROLLED: 10,
    // The fields of an input record, in the order web_backend.cpp reads them (its RecordField).
    RECORD_FIELDS: ['kind', 'window', 'virtualKey', 'repeat', 'modifiers', 'character', 'x', 'y', 'width',
                    'height', 'button', 'wheel'],

    // ---- State, made by start().
    queue: null,           // input records waiting for the program, each with the time it arrived
    wake: null,            // resolves the program's wait
    deadline: -1,          // of that wait
    timer: 0,
    frameRequested: false,
    turnChannel: null,     // yieldTurn's messages
    turnEnded: null,       // resolves yieldTurn
    wasHidden: false,      // the page has been hidden since the program last asked

    start: function() {
      webHost.queue = [];
      webHost.turnChannel = new MessageChannel();
      webHost.turnChannel.port1.onmessage = function() {
        var resolve = webHost.turnEnded;
        webHost.turnEnded = null;
        if (resolve) resolve();
      };
      // Shown again, the page was hidden until now: a wait it left unscheduled is scheduled now.
      document.addEventListener('visibilitychange', function() {
        webHost.wasHidden = true;
        webHost.schedule();
      });
      webProbes.start();
      webWindows.start();
      webInput.start();
      webPresent.start();
      Module['modlab'] = Object.assign({
        pushKey: webInput.pushKey,
        focusProgram: webWindows.focusKeyboardWindow,
        fitMainWindow: webWindows.fitMainWindow,
        requestLink: webLink.requestLink,
        scrollText: webWindows.scrollText,
      }, webProbes.calls);
    },

    // ---- The queue and the wait.
    // Queues an input record of this kind, stamped with its arrival: the fields given by name, every other
    // one 0.
    push: function(kind, fields) {
      for (var given in fields) {
        if (webHost.RECORD_FIELDS.indexOf(given) < 0) throw new Error('no input record field ' + given);
      }
      var record = {};
      webHost.RECORD_FIELDS.forEach(function(name) { record[name] = fields[name] | 0; });
      record.kind = kind;
      record.arrived = performance.now();
      webHost.queue.push(record);
      webHost.schedule();
    },
    wakeUp: function() {
      webProbes.resumed();
      clearTimeout(webHost.timer);
      var resolve = webHost.wake;
      webHost.wake = null;
      if (resolve) resolve();
    },
    // Resolves at the first animation frame by which an input record has arrived or `deadline` on
    // performance.now()'s clock (negative: none) has passed. The program then does all the work due by
    // that frame, on its own clock (paced_run.h), and draws it once; between frames the page sleeps.
    wait: function(deadline) {
      webProbes.waitBegins();
      return new Promise(function(resolve) {
        webHost.wake = resolve;
        webHost.deadline = deadline;
        webProbes.settleCaptures();
        if (deadline < 0) webProbes.unboundedWait();
        webHost.schedule();
      });
    },
    // Asks for the frame that ends the wait: the next one when input waits or the deadline is less than a
    // frame away, else the first one after a timer that sleeps until the deadline. A hidden page has no
    // frames and sets no timers: it sleeps until it is shown again.
    FRAME_MS: 1000 / 60,
    schedule: function() {
      clearTimeout(webHost.timer);
      if (!webHost.wake || document.hidden) return;
      var left = webHost.deadline - performance.now();
      if (webHost.queue.length > 0 || (webHost.deadline >= 0 && left < webHost.FRAME_MS)) {
        webHost.requestFrame();
      } else if (webHost.deadline >= 0) {
        webHost.timer = setTimeout(webHost.schedule, left);
      }
    },
    requestFrame: function() {
      if (webHost.frameRequested) return;
      webHost.frameRequested = true;
      requestAnimationFrame(webHost.frame);
    },
    frame: function() {
      webHost.frameRequested = false;
      if (!webHost.wake) return;
      var late = performance.now() - webHost.deadline;
      if (webHost.queue.length > 0) {
        webHost.wakeUp();
      } else if (webHost.deadline >= 0 && late >= 0) {
        webProbes.timedOut(late);
        webHost.wakeUp();
      } else {
        webHost.schedule();
      }
    },
    // Resolves after one turn of the page's event loop, in which it may draw and take input: a message
    // takes its turn behind them (a timer would be clamped to 4 ms).
    yieldTurn: function() {
      return new Promise(function(resolve) {
        webHost.turnEnded = resolve;
        webHost.turnChannel.port2.postMessage(0);
      });
    },

    // The program's strings are UTF-8 bytes with their length; malformed bytes read as U+FFFD.
    decode: function(pointer, length) {
      return new TextDecoder('utf-8').decode(HEAPU8.subarray(pointer, pointer + length));
    },
  },

  // The program the page shows (Module.programName): the module holds all six.
  web_js_program_name: function(name, capacity) {
    stringToUTF8(Module['programName'] || '', name, capacity);
  },

  web_js_start__deps: ['$webHost'],
  web_js_start: function() {
    webHost.start();
  },

  web_js_next_event__deps: ['$webHost'],
  // The next input record into `record`, and when it arrived on web_js_now's clock; -1: none.
  web_js_next_event: function(record) {
    if (webHost.queue.length === 0) return -1;
    var next = webHost.queue.shift();
    webHost.RECORD_FIELDS.forEach(function(name, i) { HEAP32[(record >> 2) + i] = next[name]; });
    webProbes.inputTaken();
    return next.arrived;
  },

  web_js_now: function() {
    return performance.now();
  },

  web_js_set_clipboard__deps: ['$webHost'],
  web_js_set_clipboard: function(text, length) {
    var value = webHost.decode(text, length);
    // The browser may refuse (no permission, no secure context); copying then does nothing.
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(value).catch(function() {});
    }
  },

  // Whether the page is hidden now or has been since the last call: a hidden page's clock does not
  // catch up (paced_run.h).
  web_js_take_hidden__deps: ['$webHost'],
  web_js_take_hidden: function() {
    var hidden = webHost.wasHidden || document.hidden;
    webHost.wasHidden = false;
    return hidden ? 1 : 0;
  },

  web_js_program_ended__deps: ['$webHost'],
  web_js_program_ended: function(exitCode) {
    webProbes.ended(exitCode);
    if (Module['onProgramEnded']) Module['onProgramEnded'](exitCode);
  },
});
