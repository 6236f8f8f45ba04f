// The browser backend's plain rules (an emscripten --js-library beside web_library.js): the key table,
// the keys the program owns and the size arithmetic of whole-factor scaling. Pure functions and constants,
// unit-tested without a browser (tests/web/library.test.js).
mergeInto(LibraryManager.library, {
  $webRules__deps: ['$webKeys'],
  $webRules: {
    // Virtual-key codes by KeyboardEvent.code of the other keys the dialogs and the window layer take
    // (the programs' own keys are webKeys, written from keys.tsv).
    KEY_CODES: {
      Escape: 0x1B, Space: 0x20, Tab: 0x09, Backspace: 0x08,
      Delete: 0x2E, Insert: 0x2D, Home: 0x24, End: 0x23, PageUp: 0x21, PageDown: 0x22, Pause: 0x13,
      ArrowLeft: 0x25, ArrowRight: 0x27,
      ShiftLeft: 0x10, ShiftRight: 0x10, ControlLeft: 0x11, ControlRight: 0x11, AltLeft: 0x12, AltRight: 0x12,
      F4: 0x73, F5: 0x74, F6: 0x75, F7: 0x76, F8: 0x77, F9: 0x78, F10: 0x79, F11: 0x7A, F12: 0x7B,
    },
    // Keys whose browser action (help, find bar, scrolling, a dialog's focus moves) must not happen: the
    // program owns them, and every key it reads (webKeys). Reload, full screen and developer tools stay
    // the browser's.
    OWNED_KEYS: [0x1B, 0x20, 0x09, 0x08, 0x21, 0x22, 0x23, 0x24, 0x25, 0x27, 0x73],

    // Whether a key on a program's window is the page's own and goes to neither the program nor its
    // queue: Tab (with Shift, too) on the main window, which no program reads, moves the focus through
    // the page's controls as on any page. A dialog's Tab is the dialog's: it moves between its controls.
    pageKey: function(virtualKey, inDialog) {
      return virtualKey === 0x09 && !inDialog;
    },
    // The virtual-key code for a key event's `code`, falling back to its `key`; 0 for keys with none.
    virtualKeyFor: function(code, key) {
      var known = webRules.knownKey(code);
      if (known) return known;
      var letter = /^Key([A-Z])$/.exec(code || '');
      if (letter) return letter[1].charCodeAt(0);
      var digit = /^(?:Digit|Numpad)([0-9])$/.exec(code || '');
      if (digit) return digit[1].charCodeAt(0);
      if (typeof key === 'string' && key.length === 1 && /[A-Za-z0-9]/.test(key)) {
        return key.toUpperCase().charCodeAt(0);
      }
      if (key === ' ' || key === 'Spacebar') return 0x20;
      return typeof key === 'string' ? webRules.knownKey(key) : 0;
    },
    // The virtual key of a name in either table, or 0.
    knownKey: function(name) {
      if (name in webKeys) return webKeys[name];
      return name in webRules.KEY_CODES ? webRules.KEY_CODES[name] : 0;
    },
    ownsKey: function(virtualKey) {
      for (var code in webKeys) {
        if (webKeys[code] === virtualKey) return true;
      }
      return webRules.OWNED_KEYS.indexOf(virtualKey) >= 0;
    },
    // KeyModifier bits: Shift 1, Control 2, Alt 4.
    modifiersOf: function(event) {
      return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
    },
    // The code point of the character a key types, or 0 where it types none: a key's name ("Enter") is
    // longer than one character, and control characters are keys, not text.
    characterCode: function(key) {
      if (typeof key !== 'string' || key.length === 0) return 0;
      var c = key.codePointAt(0);
      if (key.length !== (c > 0xFFFF ? 2 : 1)) return 0;
      return (c >= 0x20 && c < 0x7F) || c >= 0xA0 ? c : 0;
    },
    // Pixels are scaled by a whole factor, as on the desktop: 2 on a typical high-density screen, 1 where
    // the ratio is below 2 (1.5 would blur every line).
    wholeScale: function(devicePixelRatio) {
      return Math.max(1, Math.floor(devicePixelRatio || 1));
    },
    // CSS pixels per client pixel, so that one client pixel covers exactly wholeScale device pixels.
    cssPerPixel: function(devicePixelRatio) {
      var ratio = devicePixelRatio || 1;
      return webRules.wholeScale(ratio) / ratio;
    },
    // A picture shrunk to fit its room keeps whole device pixels per pixel (sharp) where that leaves at
    // most this share of the room's width unused; otherwise it fills the room, smoothly scaled.
    SHARP_SLACK: 0.1,
    // CSS pixels per client pixel for a picture of width x height pixels in a room of CSS pixels:
    // cssPerPixel where the picture fits; otherwise as large as the room allows, keeping its shape, by
    // whole device pixels per pixel within SHARP_SLACK of that (a room of no size lets it keep its size).
    pictureCssPerPixel: function(devicePixelRatio, width, height, roomWidth, roomHeight) {
      var ratio = devicePixelRatio || 1;
      var per = webRules.cssPerPixel(ratio);
      if (!(width > 0) || !(height > 0) || !(roomWidth > 0) || !(roomHeight > 0)) return per;
      var fit = Math.min(roomWidth / width, roomHeight / height);
      if (per <= fit) return per;
      var whole = Math.floor(fit * ratio) / ratio;
      return whole > 0 && whole >= fit * (1 - webRules.SHARP_SLACK) ? whole : fit;
    },
    // Whether a picture at `per` CSS pixels per pixel covers whole device pixels with each pixel, to
    // be shown pixelated, sharp; any other scale is smoothed, as even lines need.
    isSharp: function(devicePixelRatio, per) {
      var devicePixels = per * (devicePixelRatio || 1);
      return devicePixels >= 1 && Math.abs(devicePixels - Math.round(devicePixels)) < 1e-9;
    },
    // A fitted window's sides stop here: its pixels (8 bytes each, the surface and the copy of what was
    // shown) then keep the program's memory within the link's maximum (CMakeLists.txt here).
    MAX_FITTED_SIDE: 4096,
    // The client size that fits an area of CSS pixels within `bounds` (null, or the sizes at which the
    // program's texts stay apart and whole: {least: [width, height], highest, widest: width over height},
    // the last two null where unbounded), never below 1 x 1 nor above MAX_FITTED_SIDE. Below the least
    // the picture is scaled to the area instead; above the highest or beyond the widest it leaves room.
    fittedClientSize: function(cssWidth, cssHeight, devicePixelRatio, bounds) {
      var per = webRules.cssPerPixel(devicePixelRatio);
      var width = Math.floor(cssWidth / per), height = Math.floor(cssHeight / per);
      if (bounds) {
        width = Math.max(width, bounds.least[0]);
        height = Math.max(height, bounds.least[1]);
        if (bounds.highest) height = Math.min(height, bounds.highest);
        if (bounds.widest) width = Math.min(width, Math.max(bounds.least[0], Math.floor(height * bounds.widest)));
      }
      var side = function(pixels) { return Math.min(webRules.MAX_FITTED_SIDE, Math.max(1, pixels)); };
      return [side(width), side(height)];
    },
    // A finger that moves less than this many client pixels on a dialog taps; further, it scrolls.
    TAP_SLOP: 6,
    // The wheel units that scroll a dialog's text with a finger dragged `pixels` client pixels down
    // (negative up), so that the text follows the finger: its edit control scrolls 3 lines of about 15
    // pixels for 120 units.
    wheelForDrag: function(pixels) {
      return Math.round(pixels * 120 / (3 * 15));
    },
    // Client pixel under a pointer, from its offset in the element's CSS box and the canvas's size.
    clientPoint: function(offsetX, offsetY, cssWidth, cssHeight, width, height) {
      if (cssWidth <= 0 || cssHeight <= 0) return [0, 0];
      return [Math.floor(offsetX * width / cssWidth), Math.floor(offsetY * height / cssHeight)];
    },
  },
});
