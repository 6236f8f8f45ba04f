// The browser side of the web backend (an emscripten --js-library; its plain rules are in web_rules.js):
// one canvas per window, the queue of input records, the one wait, presenting pixels once per animation
// frame, the page's key buttons and "fit to window". DOM handlers only push records and wake the wait;
// they never call into the program.
// The page hands over Module.canvas (the main window) and may hand over Module.keyButtons (an element
// holding buttons with a data-code attribute), Module.belowScreen (what lies under the picture, for "fit
// to window"; the key buttons if not given), Module.fitToWindow (a checkbox), Module.onProgramEnded
// and Module.textLayer (whose show(canvas, texts) mirrors a window's visible texts over its canvas).

mergeInto(LibraryManager.library, {
  $webHost__deps: ['$webRules', '$webFaces'],
  $webHost: {
    // Record kinds; web_backend.cpp reads the same numbers.
    KEY_DOWN: 1, KEY_UP: 2, TEXT: 3, RESIZED: 4, MOUSE_DOWN: 5, MOUSE_UP: 6, MOUSE_MOVE: 7, MOUSE_WHEEL: 8,
    LINK_WANTED: 9,
    // The fields of an input record, in the order web_backend.cpp reads them (its RecordField).
    RECORD_FIELDS: ['kind', 'window', 'virtualKey', 'repeat', 'modifiers', 'character', 'x', 'y', 'width',
                    'height', 'button', 'wheel'],

    // ---- State, made by start().
    windows: null,         // id -> {canvas, context, frame, title, shown, pending, heldBack, x, y, ownerId,
                           //        texts: the visible texts to show after the next picture, or null,
                           //        picture: where the picture last drawn lies in the program's memory}
    nextId: 1,
    mainId: 0,             // the main window: the page's own canvas
    queue: null,           // input records waiting for the program
    wake: null,            // resolves the program's wait
    deadline: 0,
    timer: 0,
    channel: null,
    turnChannel: null,     // yieldTurn's messages
    turnEnded: null,       // resolves yieldTurn
    held: null,            // code -> virtual key of keys held down
    frameDue: true,        // an animation frame has passed since the last present
    frameRequested: false,
    textsDue: null,        // [{id, texts}] drawn but not yet in the text layer, oldest first
    textsChannel: null,    // showTexts's messages
    textsRequested: false,
    defaultSize: null,     // the main window's size before "fit to window"
    status: null,          // what the page and its tests can read: frames, inputs taken, open dialogs, ...
    captures: null,        // frames asked for by captureNextFrame
    timing: null,          // what bench/web_bench.js reads; see startTiming()
    wasHidden: false,      // the page has been hidden since the program last asked

    start: function() {
      webHost.windows = {};
      webHost.queue = [];
      webHost.held = {};
      webHost.captures = [];
      webHost.status = {frames: 0, inputsTaken: 0, openDialogs: 0, ended: false, exitCode: 0};
      webHost.startTiming();
      webHost.channel = new MessageChannel();
      webHost.channel.port1.onmessage = webHost.checkDeadline;
      webHost.textsDue = [];
      webHost.textsChannel = new MessageChannel();
      webHost.textsChannel.port1.onmessage = webHost.showTexts;
      webHost.turnChannel = new MessageChannel();
      webHost.turnChannel.port1.onmessage = function() {
        var resolve = webHost.turnEnded;
        webHost.turnEnded = null;
        if (resolve) resolve();
      };
      Module['modlab'] = {
        status: function() { return Object.assign({queued: webHost.queue.length}, webHost.status); },
        timing: function() { return Object.assign({}, webHost.timing); },
        firstFrame: function() { return webHost.encode(webHost.firstFrame); },
        // Asks the program for a link to what it shows; the page hears the answer through
        // Module.onLink (link_library.js).
        requestLink: function() { webHost.push(webHost.LINK_WANTED, {}); },
        // The picture once the program has taken every input record so far: at once when it already
        // waits with nothing left to show, else at its next present or wait.
        captureNextFrame: function() {
          return new Promise(function(resolve) {
            webHost.captures.push(resolve);
            if (webHost.wake) webHost.settleCaptures();
          });
        },
        // The program's WebAssembly memory and, where the engine tells it, the page's JavaScript heap
        // (null elsewhere), in bytes, for bench/web_memory.js.
        memory: function() {
          var heap = performance.memory ? performance.memory.usedJSHeapSize : null;
          return {wasmBytes: HEAPU8.length, jsHeapBytes: heap};
        },
      };
      window.addEventListener('blur', webHost.releaseHeldKeys);
      // Shown again, the page was hidden until now.
      document.addEventListener('visibilitychange', function() { webHost.wasHidden = true; });
      window.addEventListener('resize', webHost.relayout);
      if (Module['fitToWindow']) Module['fitToWindow'].addEventListener('change', webHost.applyFit);
      if (Module['keyButtons']) webHost.wireKeyButtons(Module['keyButtons']);
    },

    // ---- Timing, for the benchmark only: the runtime adds to it and never reads it. It holds the time
    // of the first present, the waits that ended on their deadline and how late in all, the deadlines
    // the program's clock reached (with or without a wait: a program catching up waits for none), the
    // waits without one (and when the last began), the time the program ran between waits, and the
    // canvas draws with the time they took.
    startTiming: function() {
      webHost.timing = {firstFrameAt: 0, timeouts: 0, lateMs: 0, deadlines: 0, unboundedWaits: 0,
                        lastUnboundedWaitAt: 0, runningMs: 0, resumedAt: performance.now(), draws: 0, drawMs: 0};
    },

    // ---- The queue and the wait.
    // Queues an input record of this kind: the fields given by name, every other one 0.
    push: function(kind, fields) {
      for (var given in fields) {
        if (webHost.RECORD_FIELDS.indexOf(given) < 0) throw new Error('no input record field ' + given);
      }
      var record = {};
      webHost.RECORD_FIELDS.forEach(function(name) { record[name] = fields[name] | 0; });
      record.kind = kind;
      webHost.queue.push(record);
      if (webHost.wake) webHost.wakeUp();
    },
    wakeUp: function() {
      webHost.timing.resumedAt = performance.now();
      clearTimeout(webHost.timer);
      var resolve = webHost.wake;
      webHost.wake = null;
      if (resolve) resolve();
    },
    // Resolves at the first input record or at `deadline` on performance.now()'s clock (negative: none).
    // A timer set from a timer's callback is clamped to 4 ms after a few levels of nesting, and the
    // program's next wait starts from the callback that ended its last one; a message of a MessageChannel
    // starts a task of its own, so each wait watches its deadline from one message.
    wait: function(deadline) {
      webHost.timing.runningMs += performance.now() - webHost.timing.resumedAt;
      return new Promise(function(resolve) {
        if (webHost.queue.length > 0) {
          webHost.timing.resumedAt = performance.now();
          resolve();
          return;
        }
        webHost.wake = resolve;
        webHost.settleCaptures();
        if (deadline >= 0) {
          webHost.deadline = deadline;
          webHost.channel.port2.postMessage(0);
        } else {
          webHost.timing.unboundedWaits++;
          webHost.timing.lastUnboundedWaitAt = performance.now();
        }
      });
    },
    // Resolves after one turn of the page's event loop, in which it may draw and take input: a message
    // takes its turn behind them (a timer would be clamped to 4 ms).
    yieldTurn: function() {
      return new Promise(function(resolve) {
        webHost.turnEnded = resolve;
        webHost.turnChannel.port2.postMessage(0);
      });
    },
    // Timers often fire a few tenths of a millisecond late, and a message takes its turn behind the
    // page's other tasks, so neither alone ends a wait on time: the timer is set for the whole
    // milliseconds left but the last half, and the rest is waited out on the clock, holding the page's
    // thread for at most a millisecond and a half (input that comes meanwhile is taken at once after).
    // One timer at most is pending: the message of a wait that input ended early finds the next wait's
    // deadline.
    checkDeadline: function() {
      clearTimeout(webHost.timer);
      if (!webHost.wake) return;
      var left = webHost.deadline - performance.now();
      if (left >= 1.5) {
        webHost.timer = setTimeout(webHost.checkDeadline, Math.floor(left - 0.5));
        return;
      }
      while (performance.now() < webHost.deadline) {
        // The last fraction of a millisecond.
      }
      webHost.timing.timeouts++;
      webHost.timing.lateMs += performance.now() - webHost.deadline;
      webHost.wakeUp();
    },

    // ---- Keys.
    onKey: function(event) {
      var down = event.type === 'keydown';
      var virtualKey = webRules.virtualKeyFor(event.code, event.key);
      if (virtualKey === 0) return;
      var plain = !event.ctrlKey && !event.altKey && !event.metaKey;
      if (plain && webRules.OWNED_KEYS.indexOf(virtualKey) >= 0) event.preventDefault();
      var id = event.code || event.key;
      if (down) {
        webHost.held[id] = virtualKey;
      } else if (id in webHost.held) {
        delete webHost.held[id];
      }
      var modifiers = webRules.modifiersOf(event);
      webHost.push(down ? webHost.KEY_DOWN : webHost.KEY_UP,
                   {virtualKey: virtualKey, repeat: down && event.repeat, modifiers: modifiers});
      var character = down && plain ? webRules.characterByte(event.key) : 0;
      if (character !== 0) webHost.push(webHost.TEXT, {modifiers: modifiers, character: character});
    },
    // Keys held when the page loses the keyboard would otherwise stay down for ever.
    releaseHeldKeys: function() {
      for (var id in webHost.held) webHost.push(webHost.KEY_UP, {virtualKey: webHost.held[id]});
      webHost.held = {};
    },
    // On-screen keys: press, hold to repeat, release; the canvas keeps the keyboard.
    wireKeyButtons: function(container) {
      container.querySelectorAll('button[data-code]').forEach(function(button) {
        var virtualKey = webRules.virtualKeyFor(button.getAttribute('data-code'), '');
        var repeat = 0;
        var pressed = false;
        function release() {
          if (!pressed) return;
          pressed = false;
          clearTimeout(repeat);
          webHost.push(webHost.KEY_UP, {virtualKey: virtualKey});
        }
        function again() {
          webHost.push(webHost.KEY_DOWN, {virtualKey: virtualKey, repeat: 1});
          repeat = setTimeout(again, webRules.REPEAT_INTERVAL_MS);
        }
        button.addEventListener('pointerdown', function(event) {
          event.preventDefault();
          if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
          pressed = true;
          webHost.push(webHost.KEY_DOWN, {virtualKey: virtualKey});
          repeat = setTimeout(again, webRules.REPEAT_DELAY_MS);
          webHost.focusKeyboardWindow();
        });
        button.addEventListener('pointerup', release);
        button.addEventListener('pointercancel', release);
        button.addEventListener('lostpointercapture', release);
        // Keyboard activation of the button itself (Tab to it, then Enter) would send the key twice.
        button.addEventListener('click', function(event) { event.preventDefault(); });
      });
    },

    // ---- Windows.
    // An embedded page never takes the keyboard from the page around it: only once the visitor has
    // clicked or tapped into it.
    mayTakeFocus: function() {
      return !Module['embedded'] || document.hasFocus();
    },
    focusKeyboardWindow: function() {
      if (!webHost.mayTakeFocus()) return;
      var newest = null;
      for (var id in webHost.windows) {
        var w = webHost.windows[id];
        if (w.frame && !w.frame.hidden) newest = w;
      }
      var target = newest || webHost.windows[webHost.mainId];
      if (target) target.canvas.focus({preventScroll: true});
    },
    listenToCanvas: function(canvas, id) {
      canvas.tabIndex = 0;
      canvas.addEventListener('keydown', webHost.onKey);
      canvas.addEventListener('keyup', webHost.onKey);
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      canvas.addEventListener('contextrestored', function() {
        if (webHost.windows[id]) webHost.redrawRestored(webHost.windows[id]);
      });
      // The keyboard leaving the program's canvases (to the page, another tab) releases the held keys.
      canvas.addEventListener('blur', function(event) {
        var next = event.relatedTarget;
        var ours = false;
        for (var other in webHost.windows) ours = ours || webHost.windows[other].canvas === next;
        if (!ours) webHost.releaseHeldKeys();
      });
      // A pointer record: the client pixel under the pointer, the modifiers and `fields`.
      function pushPointer(kind, event, fields) {
        var box = canvas.getBoundingClientRect();
        var p = webRules.clientPoint(event.clientX - box.left, event.clientY - box.top, box.width, box.height,
                                    canvas.width, canvas.height);
        var common = {window: id, modifiers: webRules.modifiersOf(event), x: p[0], y: p[1]};
        webHost.push(kind, Object.assign(common, fields));
      }
      var buttons = {0: 1, 2: 2, 1: 3};
      canvas.addEventListener('pointerdown', function(event) {
        canvas.focus({preventScroll: true});
        pushPointer(webHost.MOUSE_DOWN, event, {button: buttons[event.button]});
      });
      canvas.addEventListener('pointerup', function(event) {
        pushPointer(webHost.MOUSE_UP, event, {button: buttons[event.button]});
      });
      canvas.addEventListener('pointermove', function(event) {
        pushPointer(webHost.MOUSE_MOVE, event, {});
      });
      canvas.addEventListener('wheel', function(event) {
        event.preventDefault();
        if (event.deltaY === 0) return;
        pushPointer(webHost.MOUSE_WHEEL, event, {wheel: event.deltaY < 0 ? 120 : -120});
      }, {passive: false});
    },
    // The CSS pixels left and right of the main window's canvas that the page keeps free: its margin.
    pageMargin: function() {
      var main = webHost.windows[webHost.mainId];
      return main ? main.canvas.getBoundingClientRect().left + window.scrollX : 0;
    },
    // Sizes a canvas's CSS box and places a dialog's frame, in CSS pixels. Every window takes the scale
    // at which the main window's picture fits the page's width (a phone shows the whole picture).
    layOut: function(w) {
      var main = webHost.windows[webHost.mainId] || w;
      var per = webRules.fittingCssPerPixel(window.devicePixelRatio, main.canvas.width,
                                            document.documentElement.clientWidth - 2 * webHost.pageMargin());
      w.canvas.style.width = (w.canvas.width * per) + 'px';
      w.canvas.style.height = (w.canvas.height * per) + 'px';
      if (w.frame) {
        w.frame.style.left = (w.x * per) + 'px';
        w.frame.style.top = (w.y * per) + 'px';
      }
    },
    // A new window size or orientation, or a zoom: every window takes the scale that fits it.
    relayout: function() {
      for (var id in webHost.windows) webHost.layOut(webHost.windows[id]);
      if (Module['fitToWindow'] && Module['fitToWindow'].checked) webHost.applyFit();
    },
    // "Fit to window" gives the main window the room the browser window leaves; unticked, the desktop's size.
    applyFit: function() {
      var main = webHost.windows[webHost.mainId];
      if (!main || !webHost.defaultSize) return;
      var size = webHost.defaultSize;
      if (Module['fitToWindow'].checked) {
        var box = main.canvas.getBoundingClientRect();
        var controls = Module['belowScreen'] || Module['keyButtons'];
        var below = controls ? controls.getBoundingClientRect().height + 16 : 16;
        size = webRules.fittedClientSize(document.documentElement.clientWidth - 2 * webHost.pageMargin(),
                                        window.innerHeight - (box.top + window.scrollY) - below,
                                        window.devicePixelRatio);
      }
      webHost.push(webHost.RESIZED, {window: webHost.mainId, width: size[0], height: size[1]});
    },
    decode: function(pointer, length) {
      return new TextDecoder('windows-1252').decode(HEAPU8.subarray(pointer, pointer + length));
    },

    // ---- Presenting.
    // Areas that changed since the last hand-over accumulate until the next draw; the pixels are read
    // from the program's memory then. They are the canvas's RGBA bytes as the program last handed them
    // over: it rewrites them only at a hand-over, which brings its areas along.
    // While the page is hidden no animation frame comes, and a timer program hands over a few areas at
    // every tick: past MAX_PENDING_AREAS the whole picture is drawn instead, so the list stays short and
    // the frame that shows the page again draws once.
    MAX_PENDING_AREAS: 256,
    present: function(id, pointer, width, height, areas) {
      var w = webHost.windows[id];
      if (!w) return;
      w.heldBack = false;
      var all = (w.pending ? w.pending.areas : []).concat(areas);
      if (all.length > webHost.MAX_PENDING_AREAS) all = [[0, 0, width, height]];
      w.pending = {pointer: pointer, width: width, height: height, areas: all};
      if (webHost.frameDue) {
        webHost.drawPending();
      } else {
        webHost.requestFrame();
      }
    },
    requestFrame: function() {
      if (webHost.frameRequested) return;
      webHost.frameRequested = true;
      requestAnimationFrame(function() {
        webHost.frameRequested = false;
        webHost.frameDue = true;
        webHost.drawPending();
      });
    },
    // Hands the picture to the captures asked for once the program has taken every input record and
    // nothing it drew waits to be shown: at a present, or at a wait when the input changed nothing.
    settleCaptures: function() {
      if (webHost.captures.length === 0 || webHost.queue.length > 0 || webHost.anyPending()) return;
      var capture = webHost.encode(webHost.snapshot(webHost.windows[webHost.mainId]));
      webHost.captures.splice(0).forEach(function(resolve) { resolve(capture); });
    },
    // Whether a picture, or texts drawn with one, wait to be shown.
    anyPending: function() {
      if (webHost.textsDue.length > 0) return true;
      for (var id in webHost.windows) {
        if (webHost.windows[id].pending || webHost.windows[id].heldBack) return true;
      }
      return false;
    },
    drawPending: function() {
      var drawn = false;
      for (var id in webHost.windows) {
        var w = webHost.windows[id];
        if (w.pending) {
          webHost.draw(w, w.pending);
          w.pending = null;
          drawn = true;
        }
        if (w.texts) {
          webHost.textsDue.push({id: id, texts: w.texts});
          w.texts = null;
          webHost.requestTexts();
        }
      }
      if (!drawn) return;
      webHost.frameDue = false;
      webHost.requestFrame();
      webHost.status.frames++;
      webHost.settleCaptures();
      if (!webHost.firstFrame) {
        webHost.timing.firstFrameAt = performance.now();
        webHost.firstFrame = webHost.snapshot(webHost.windows[webHost.mainId]);
      }
    },
    // The text layer lays out its spans, which holds the page's thread for several milliseconds (far more
    // on a busy machine): it follows once the picture the texts belong to is on the screen, so that the
    // picture is not held back for it. A message sent from an animation frame is taken after that frame
    // is drawn; the texts are shown in the order they were drawn, so the layer announces every change.
    requestTexts: function() {
      if (webHost.textsRequested) return;
      webHost.textsRequested = true;
      requestAnimationFrame(function() { webHost.textsChannel.port2.postMessage(0); });
    },
    showTexts: function() {
      webHost.textsRequested = false;
      webHost.showDueTexts();
      webHost.settleCaptures();
    },
    showDueTexts: function() {
      webHost.textsDue.splice(0).forEach(function(due) {
        var w = webHost.windows[due.id];
        if (w && Module['textLayer']) Module['textLayer'].show(w.canvas, due.texts);
      });
    },
    // A canvas whose context the browser dropped (a tablet short of memory) comes back blank: the
    // picture last handed over is drawn whole again, from the program's copy of what was shown.
    redrawRestored: function(w) {
      if (!w.picture) return;
      w.shown = false;
      if (!w.pending) w.pending = {pointer: w.picture.pointer, width: w.picture.width, height: w.picture.height, areas: []};
      if (webHost.frameDue) {
        webHost.drawPending();
      } else {
        webHost.requestFrame();
      }
    },
    // Puts the changed areas straight from the program's memory: the ImageData is a view on it, made
    // afresh each time (memory growth replaces the buffer), so no pixel passes through JavaScript. A canvas
    // that is new or has a new size is drawn whole.
    draw: function(w, frame) {
      var width = frame.width, height = frame.height;
      var areas = frame.areas;
      if (w.canvas.width !== width || w.canvas.height !== height || !w.shown) {
        // Texts still due were drawn at the canvas's present size, by which the layer tells that the
        // window was resized: they are shown before it changes.
        webHost.showDueTexts();
        w.canvas.width = width;
        w.canvas.height = height;
        webHost.layOut(w);
        areas = [[0, 0, width, height]];
      }
      var bytes = width * height * 4;
      w.shown = false;
      if (bytes === 0 || frame.pointer + bytes > HEAPU8.length) return;
      var started = performance.now();
      var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, frame.pointer, bytes), width, height);
      areas.forEach(function(area) {
        var x = area[0], y = area[1];
        w.context.putImageData(image, 0, 0, x, y, Math.min(width, x + area[2]) - x, Math.min(height, y + area[3]) - y);
      });
      w.shown = true;
      w.picture = {pointer: frame.pointer, width: width, height: height};
      webHost.timing.draws++;
      webHost.timing.drawMs += performance.now() - started;
    },
    // What the main window's canvas shows, read back from it, with its open dialogs' canvases over it at
    // their places as the capture tool composes its pictures, for the page's tests; encode() turns it into
    // its size and RGBA pixels as base64.
    snapshot: function(w) {
      if (!w || !w.shown) return null;
      var width = w.canvas.width, height = w.canvas.height;
      var rgba = w.context.getImageData(0, 0, width, height).data;
      for (var id in webHost.windows) {
        var d = webHost.windows[id];
        if (d === w || !d.frame || d.frame.hidden || !d.shown) continue;
        var dialog = d.context.getImageData(0, 0, d.canvas.width, d.canvas.height).data;
        var left = Math.max(d.x, 0), right = Math.min(d.x + d.canvas.width, width);
        for (var y = Math.max(d.y, 0); left < right && y < Math.min(d.y + d.canvas.height, height); y++) {
          var from = ((y - d.y) * d.canvas.width + left - d.x) * 4;
          rgba.set(dialog.subarray(from, from + (right - left) * 4), (y * width + left) * 4);
        }
      }
      return {width: width, height: height, rgba: rgba};
    },
    encode: function(picture) {
      if (!picture) return null;
      var text = '';
      for (var i = 0; i < picture.rgba.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, picture.rgba.subarray(i, i + 0x8000));
      }
      return {width: picture.width, height: picture.height, rgba: btoa(text)};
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

  // The first window that is no dialog is the page's canvas; a dialog (or a message box) is a framed
  // canvas over the page's canvas, a modal dialog to assistive technology, named by its caption.
  web_js_open_window__deps: ['$webHost'],
  web_js_open_window: function(ownerId, x, y, width, height, isDialog, title, titleLength) {
    var id = webHost.nextId++;
    var w = {x: x, y: y, ownerId: ownerId, pending: null, shown: false, frame: null, texts: null};
    if (!isDialog && !webHost.mainId) {
      webHost.mainId = id;
      w.canvas = Module['canvas'];
      webHost.defaultSize = [width, height];
    } else {
      w.frame = document.createElement('div');
      w.frame.className = 'modlab-dialog';
      w.frame.hidden = true;
      w.title = document.createElement('div');
      w.title.className = 'modlab-dialog-title';
      w.title.id = 'modlab-dialog-title-' + id;
      w.title.textContent = webHost.decode(title, titleLength);
      w.frame.setAttribute('role', 'dialog');
      w.frame.setAttribute('aria-modal', 'true');
      w.frame.setAttribute('aria-labelledby', w.title.id);
      w.canvas = document.createElement('canvas');
      w.frame.appendChild(w.title);
      w.frame.appendChild(w.canvas);
      Module['canvas'].parentElement.appendChild(w.frame);
    }
    // The pictures are opaque, and a canvas that says so and skips the compositor's synchronisation
    // takes far less of the page's thread per animation frame, time the sweep's 3 ms waits would
    // otherwise lose. Every picture is drawn in the program's memory and only copied in, and the tests
    // read it back: a canvas kept in memory (willReadFrequently) takes a copy at once, where one kept on
    // the GPU (WebKitGTK's, on software GL) spent about 1.6 ms on each and its web process crashed
    // mid-sweep.
    w.context = w.canvas.getContext('2d', {alpha: false, desynchronized: true, willReadFrequently: true});
    w.canvas.width = width;
    w.canvas.height = height;
    webHost.windows[id] = w;
    webHost.listenToCanvas(w.canvas, id);
    webHost.layOut(w);
    if (id === webHost.mainId) {
      if (webHost.mayTakeFocus()) w.canvas.focus({preventScroll: true});
      if (Module['fitToWindow'] && Module['fitToWindow'].checked) webHost.applyFit();
    }
    return id;
  },

  web_js_close_window__deps: ['$webHost'],
  web_js_close_window: function(id) {
    var w = webHost.windows[id];
    if (!w) return;
    delete webHost.windows[id];
    if (w.frame) {
      if (!w.frame.hidden) webHost.status.openDialogs--;
      w.frame.remove();
      webHost.focusKeyboardWindow();
    }
  },

  web_js_show_window__deps: ['$webHost'],
  web_js_show_window: function(id, visible) {
    var w = webHost.windows[id];
    if (!w || !w.frame || w.frame.hidden === !visible) return;
    w.frame.hidden = !visible;
    webHost.status.openDialogs += visible ? 1 : -1;
    webHost.focusKeyboardWindow();
  },

  web_js_set_title__deps: ['$webHost'],
  web_js_set_title: function(id, title, length) {
    var w = webHost.windows[id];
    if (w && w.title) w.title.textContent = webHost.decode(title, length);
  },

  web_js_present__deps: ['$webHost'],
  // An area count of -1: the picture changed, and the program hands it over at a later wait.
  web_js_present: function(id, pixels, width, height, areas, areaCount) {
    if (areaCount < 0) {
      if (webHost.windows[id]) webHost.windows[id].heldBack = true;
      return;
    }
    var list = [];
    for (var i = 0; i < areaCount; i++) list.push(Array.from(HEAP32.subarray((areas >> 2) + 4 * i, (areas >> 2) + 4 * i + 4)));
    webHost.present(id, pixels, width, height, list);
  },

  web_js_set_texts__deps: ['$webHost'],
  // The window's visible texts changed: they are shown after the picture the program hands over next.
  web_js_set_texts: function(id, json, length) {
    var w = webHost.windows[id];
    if (w) w.texts = JSON.parse(new TextDecoder('utf-8').decode(HEAPU8.subarray(json, json + length))).texts;
  },

  web_js_frame_due__deps: ['$webHost'],
  web_js_frame_due: function() {
    return webHost.frameDue ? 1 : 0;
  },

  web_js_next_event__deps: ['$webHost'],
  web_js_next_event: function(record) {
    if (webHost.queue.length === 0) return 0;
    var next = webHost.queue.shift();
    webHost.RECORD_FIELDS.forEach(function(name, i) { HEAP32[(record >> 2) + i] = next[name]; });
    webHost.status.inputsTaken++;
    return 1;
  },

  web_js_now: function() {
    return performance.now();
  },

  web_js_screen_width: function() {
    return screen.availWidth | 0;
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

  web_js_deadline_reached__deps: ['$webHost'],
  web_js_deadline_reached: function() {
    webHost.timing.deadlines++;
  },

  web_js_program_ended__deps: ['$webHost'],
  web_js_program_ended: function(exitCode) {
    webHost.status.ended = true;
    webHost.status.exitCode = exitCode;
    if (Module['onProgramEnded']) Module['onProgramEnded'](exitCode);
  },
});
