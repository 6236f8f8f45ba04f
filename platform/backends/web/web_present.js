// The web backend's presenting (an emscripten --js-library beside web_library.js): the pictures the
// program hands over, drawn from its memory as they come (once an animation frame, after the work due by
// it), and each window's visible texts handed to the page's text layer once their picture is on the
// screen. A canvas whose context the browser dropped is drawn again.

mergeInto(LibraryManager.library, {
  $webPresent__deps: ['$webWindows', '$webProbes'],
  $webPresent: {
    textsDue: null,        // [{id, texts, controls}] drawn but not yet in the text layer, oldest first
                           // (either null: unchanged)
    textsChannel: null,    // showTexts's messages
    textsRequested: false,

    start: function() {
      webPresent.textsDue = [];
      webPresent.textsChannel = new MessageChannel();
      webPresent.textsChannel.port1.onmessage = webPresent.showTexts;
    },

    // The areas that changed since the last hand-over, drawn at once from the program's memory: the
    // canvas's RGBA bytes as the program last handed them over.
    present: function(id, pointer, width, height, areas) {
      var w = webWindows.windows[id];
      if (!w) return;
      w.pending = {pointer: pointer, width: width, height: height, areas: areas};
      webPresent.drawPending();
    },
    // Whether a picture, or texts drawn with one, wait to be shown.
    anyPending: function() {
      if (webPresent.textsDue.length > 0) return true;
      for (var id in webWindows.windows) {
        if (webWindows.windows[id].pending) return true;
      }
      return false;
    },
    drawPending: function() {
      var drawn = false;
      for (var id in webWindows.windows) {
        var w = webWindows.windows[id];
        if (w.pending) {
          webPresent.draw(w, w.pending);
          w.pending = null;
          drawn = true;
        }
        if (w.texts || w.controls) {
          webPresent.textsDue.push({id: id, texts: w.texts, controls: w.controls});
          w.texts = null;
          w.controls = null;
          webPresent.requestTexts();
        }
      }
      if (drawn) webProbes.framePresented();
    },
    // The text layer lays out its spans, which holds the page's thread for several milliseconds (far more
    // on a busy machine): it follows once the picture the texts belong to is on the screen, so that the
    // picture is not held back for it. A message sent from an animation frame is taken after that frame
    // is drawn; the texts are shown in the order they were drawn, so the layer announces every change.
    requestTexts: function() {
      if (webPresent.textsRequested) return;
      webPresent.textsRequested = true;
      requestAnimationFrame(function() { webPresent.textsChannel.port2.postMessage(0); });
    },
    showTexts: function() {
      webPresent.textsRequested = false;
      webPresent.showDueTexts();
      webProbes.settleCaptures();
    },
    showDueTexts: function() {
      webPresent.textsDue.splice(0).forEach(function(due) {
        var w = webWindows.windows[due.id];
        var layer = Module['textLayer'];
        if (!w || !layer) return;
        // A dialog's controls first: the texts they hold are theirs, not the text layer's.
        if (due.controls && layer.showControls) layer.showControls(w.canvas, due.controls);
        if (due.texts) layer.show(w.canvas, due.texts);
      });
    },
    // A canvas whose context the browser dropped (a tablet short of memory) comes back blank: the
    // picture last handed over is drawn whole again, from the program's copy of what was shown.
    redrawRestored: function(w) {
      if (!w.picture) return;
      w.shown = false;
      if (!w.pending) w.pending = {pointer: w.picture.pointer, width: w.picture.width, height: w.picture.height, areas: []};
      webPresent.drawPending();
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
        webPresent.showDueTexts();
        w.canvas.width = width;
        w.canvas.height = height;
        webWindows.layOut(w);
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
      webProbes.drawn(performance.now() - started);
    },
  },

  web_js_present__deps: ['$webPresent'],
  web_js_present: function(id, pixels, width, height, areas, areaCount) {
    var list = [];
    for (var i = 0; i < areaCount; i++) list.push(Array.from(HEAP32.subarray((areas >> 2) + 4 * i, (areas >> 2) + 4 * i + 4)));
    webPresent.present(id, pixels, width, height, list);
  },

  web_js_set_texts__deps: ['$webWindows'],
  // The window's visible texts changed: they are shown after the picture the program hands over next.
  web_js_set_texts: function(id, json, length) {
    var w = webWindows.windows[id];
    if (w) w.texts = JSON.parse(new TextDecoder('utf-8').decode(HEAPU8.subarray(json, json + length))).texts;
  },

  web_js_set_controls__deps: ['$webWindows'],
  // A dialog's controls changed: they are shown after the picture the program hands over next.
  web_js_set_controls: function(id, json, length) {
    var w = webWindows.windows[id];
    if (!w) return;
    w.controls = JSON.parse(new TextDecoder('utf-8').decode(HEAPU8.subarray(json, json + length))).controls;
  },

});
