// The on-screen keys of a program page: a button for each key the program reads, labelled and named from
// the key table (key_table.js, written from keys.tsv). A pointer presses, holds to repeat and releases
// it like a keyboard key, and gives the keyboard back to the program; any other activation (Enter or
// Space on the focused button, or element.click(), which screen readers send) is one press and release
// and leaves the focus on the button. Each press and release goes to the program through one call,
// pushKey(virtualKey, pressed, repeat). Written into each program page (web/CMakeLists.txt).
var modlabKeyButtons = (function() {
  'use strict';

  // A held on-screen key repeats after this delay, at this interval, like a held keyboard key.
  var REPEAT_DELAY_MS = 500;
  var REPEAT_INTERVAL_MS = 33;

  function wire(button, virtualKey, pushKey, focusProgram) {
    var repeat = 0;
    var pressed = false;
    var pointerSentKey = false;  // the click that ends a pointer's press sends nothing more
    function release() {
      if (!pressed) return;
      pressed = false;
      clearTimeout(repeat);
      pushKey(virtualKey, false, false);
    }
    function again() {
      pushKey(virtualKey, true, true);
      repeat = setTimeout(again, REPEAT_INTERVAL_MS);
    }
    button.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
      pressed = true;
      pointerSentKey = true;
      pushKey(virtualKey, true, false);
      focusProgram();
      repeat = setTimeout(again, REPEAT_DELAY_MS);
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    // A pointer's click (its detail counts the clicks) ends a press the pointer already sent; the
    // keyboard's clicks and element.click() count none, so that a pointer press that ended in no click
    // (another mouse button, a drag away) cannot swallow the next of those.
    button.addEventListener('click', function(event) {
      event.preventDefault();
      var endsPointerPress = pointerSentKey && event.detail > 0;
      pointerSentKey = false;
      if (endsPointerPress) return;
      pushKey(virtualKey, true, false);
      pushKey(virtualKey, false, false);
    });
  }

  // Makes the buttons of `keys` (as capture scripts name them, in their order) in `container`, from the
  // rows of `table`; focusProgram() gives the keyboard to the program. Returns each button with its
  // row, [{button, key}].
  function make(container, keys, table, pushKey, focusProgram) {
    return keys.map(function(name) {
      var key = table.filter(function(row) { return row.script === name; })[0];
      var button = document.createElement('button');
      button.type = 'button';
      button.setAttribute('data-code', key.code);
      button.setAttribute('aria-label', key.name);
      button.textContent = key.label;
      container.appendChild(button);
      wire(button, key.virtualKey, pushKey, focusProgram);
      return {button: button, key: key};
    });
  }

  return {make: make};
})();
