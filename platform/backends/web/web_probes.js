// What the page's tests and the benchmarks read of the web backend, the counterpart of the desktop's frame
// log (an emscripten --js-library beside web_library.js): the counts of frames, inputs taken and open
// dialogs, the timing of waits and draws, the first picture, a picture on request and the memory, all
// through Module.modlab. The backend tells it what happened and never reads it back; only a capture
// waits for the backend to have shown everything.

mergeInto(LibraryManager.library, {
  $webProbes: {
    status: null,          // frames, inputs taken, open dialogs, whether the program ended and its exit code
    timing: null,          // what bench/web_bench.js reads; see startTiming()
    captures: null,        // frames asked for by captureNextFrame
    firstFrame: null,      // the first picture shown

    start: function() {
      webProbes.captures = [];
      webProbes.status = {frames: 0, inputsTaken: 0, openDialogs: 0, ended: false, exitCode: 0};
      webProbes.startTiming();
    },

    // What Module.modlab offers the tests and benchmarks.
    calls: {
      status: function() { return Object.assign({queued: webHost.queue.length}, webProbes.status); },
      timing: function() { return Object.assign({}, webProbes.timing); },
      firstFrame: function() { return webProbes.encode(webProbes.firstFrame); },
      // The picture once the program has taken every input record so far: at once when it already
      // waits with nothing left to show, else at its next present or wait.
      captureNextFrame: function() {
        return new Promise(function(resolve) {
          webProbes.captures.push(resolve);
          if (webHost.wake) webProbes.settleCaptures();
        });
      },
      // The program's WebAssembly memory and, where the engine tells it, the page's JavaScript heap
      // (null elsewhere), in bytes, for bench/web_memory.js.
      memory: function() {
        var heap = performance.memory ? performance.memory.usedJSHeapSize : null;
        return {wasmBytes: HEAPU8.length, jsHeapBytes: heap};
      },
    },

    // ---- Timing, for the benchmark only: the runtime adds to it and never reads it. It holds the time
    // of the first present, the waits that ended on their deadline and how late in all, the deadlines
    // the program's clock reached (with or without a wait: a program catching up waits for none), the
    // waits without one (and when the last began), the time the program ran between waits, and the
    // canvas draws with the time they took.
    startTiming: function() {
      webProbes.timing = {firstFrameAt: 0, timeouts: 0, lateMs: 0, deadlines: 0, unboundedWaits: 0,
                          lastUnboundedWaitAt: 0, runningMs: 0, resumedAt: performance.now(), draws: 0,
                          drawMs: 0};
    },
    waitBegins: function() {
      webProbes.timing.runningMs += performance.now() - webProbes.timing.resumedAt;
    },
    resumed: function() {
      webProbes.timing.resumedAt = performance.now();
    },
    unboundedWait: function() {
      webProbes.timing.unboundedWaits++;
      webProbes.timing.lastUnboundedWaitAt = performance.now();
    },
    timedOut: function(lateMs) {
      webProbes.timing.timeouts++;
      webProbes.timing.lateMs += lateMs;
    },
    drawn: function(milliseconds) {
      webProbes.timing.draws++;
      webProbes.timing.drawMs += milliseconds;
    },

    // ---- Counts.
    inputTaken: function() {
      webProbes.status.inputsTaken++;
    },
    openDialogsChanged: function(by) {
      webProbes.status.openDialogs += by;
    },
    ended: function(exitCode) {
      webProbes.status.ended = true;
      webProbes.status.exitCode = exitCode;
    },
    // A picture is on the screen.
    framePresented: function() {
      webProbes.status.frames++;
      webProbes.settleCaptures();
      if (!webProbes.firstFrame) {
        webProbes.timing.firstFrameAt = performance.now();
        webProbes.firstFrame = webProbes.snapshot(webWindows.windows[webWindows.mainId]);
      }
    },

    // ---- Pictures.
    // Hands the picture to the captures asked for once the program has taken every input record and
    // nothing it drew waits to be shown: at a present, or at a wait when the input changed nothing.
    settleCaptures: function() {
      if (webProbes.captures.length === 0 || webHost.queue.length > 0 || webPresent.anyPending()) return;
      var capture = webProbes.encode(webProbes.snapshot(webWindows.windows[webWindows.mainId]));
      webProbes.captures.splice(0).forEach(function(resolve) { resolve(capture); });
    },
    // What the main window's canvas shows, read back from it, with its open dialogs' canvases over it at
    // their places as the capture tool composes its pictures; encode() turns it into its size and RGBA
    // pixels as base64.
    snapshot: function(w) {
      if (!w || !w.shown) return null;
      var width = w.canvas.width, height = w.canvas.height;
      var rgba = w.context.getImageData(0, 0, width, height).data;
      for (var id in webWindows.windows) {
        var d = webWindows.windows[id];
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

  web_js_deadline_reached__deps: ['$webProbes'],
  web_js_deadline_reached: function() {
    webProbes.timing.deadlines++;
  },
});
