// The web backend's input (an emscripten --js-library beside web_library.js): keys and pointer events on
// the program's canvases as input records (the page's own keys left to the page), the keys held
// released when the keyboard leaves them, a finger's drag on a dialog as its wheel, and pushKey, through
// which a page control (an on-screen key) presses and releases a key. It knows nothing of the page's
// controls.

mergeInto(LibraryManager.library, {
  $webInput__deps: ['$webHost', '$webRules', '$webWindows'],
  $webInput: {
    held: null,            // code -> virtual key of keys held down

    start: function() {
      webInput.held = {};
      window.addEventListener('blur', webInput.releaseHeldKeys);
    },

    onKey: function(event, windowId) {
      var down = event.type === 'keydown';
      var virtualKey = webRules.virtualKeyFor(event.code, event.key);
      if (virtualKey === 0 || webRules.pageKey(virtualKey, windowId !== webWindows.mainId)) return;
      var plain = !event.ctrlKey && !event.altKey && !event.metaKey;
      if (plain && webRules.ownsKey(virtualKey)) event.preventDefault();
      var id = event.code || event.key;
      if (down) {
        webInput.held[id] = virtualKey;
      } else if (id in webInput.held) {
        delete webInput.held[id];
      }
      var modifiers = webRules.modifiersOf(event);
      webHost.push(down ? webHost.KEY_DOWN : webHost.KEY_UP,
                   {virtualKey: virtualKey, repeat: down && event.repeat, modifiers: modifiers});
      var character = down && plain ? webRules.characterCode(event.key) : 0;
      if (character !== 0) webHost.push(webHost.TEXT, {modifiers: modifiers, character: character});
    },
    // Keys held when the page loses the keyboard would otherwise stay down for ever.
    releaseHeldKeys: function() {
      for (var id in webInput.held) webHost.push(webHost.KEY_UP, {virtualKey: webInput.held[id]});
      webInput.held = {};
    },
    // A key pressed (again, when `repeat`) or released by a page control. The control says where the
    // keyboard goes (focusProgram): a button pressed from the keyboard keeps it.
    pushKey: function(virtualKey, pressed, repeat) {
      webHost.push(pressed ? webHost.KEY_DOWN : webHost.KEY_UP, {virtualKey: virtualKey, repeat: pressed && repeat});
    },

    listenToCanvas: function(canvas, id) {
      canvas.tabIndex = 0;
      function onKey(event) { webInput.onKey(event, id); }
      canvas.addEventListener('keydown', onKey);
      canvas.addEventListener('keyup', onKey);
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      // The keyboard leaving the program's canvases (to the page, another tab) releases the held keys.
      canvas.addEventListener('blur', function(event) {
        var next = event.relatedTarget;
        var ours = false;
        for (var other in webWindows.windows) ours = ours || webWindows.windows[other].canvas === next;
        if (!ours) webInput.releaseHeldKeys();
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
      // A finger dragged on a dialog scrolls its text as the wheel does (style.css leaves the drag to
      // the page there): {pointerId, y: where the last scroll ended, in CSS pixels, scrolling}.
      var drag = null;
      canvas.addEventListener('pointerdown', function(event) {
        canvas.focus({preventScroll: true});
        var finger = event.pointerType === 'touch' && id !== webWindows.mainId;
        drag = finger ? {pointerId: event.pointerId, y: event.clientY, scrolling: false} : null;
        pushPointer(webHost.MOUSE_DOWN, event, {button: buttons[event.button]});
      });
      canvas.addEventListener('pointerup', function(event) {
        drag = null;
        pushPointer(webHost.MOUSE_UP, event, {button: buttons[event.button]});
      });
      // The browser took a touch on the picture to scroll or zoom the page: the press ends there.
      canvas.addEventListener('pointercancel', function(event) {
        drag = null;
        pushPointer(webHost.MOUSE_UP, event, {button: buttons[event.button] || 1});
      });
      canvas.addEventListener('pointermove', function(event) {
        if (drag && event.pointerId === drag.pointerId) {
          var pixels = (event.clientY - drag.y) * canvas.height / (canvas.getBoundingClientRect().height || 1);
          if (!drag.scrolling && Math.abs(pixels) < webRules.TAP_SLOP) return;
          drag.scrolling = true;
          drag.y = event.clientY;
          pushPointer(webHost.MOUSE_WHEEL, event, {wheel: webRules.wheelForDrag(pixels)});
          return;
        }
        pushPointer(webHost.MOUSE_MOVE, event, {});
      });
      canvas.addEventListener('wheel', function(event) {
        event.preventDefault();
        if (event.deltaY === 0) return;
        pushPointer(webHost.MOUSE_WHEEL, event, {wheel: event.deltaY < 0 ? 120 : -120});
      }, {passive: false});
    },
  },
});
