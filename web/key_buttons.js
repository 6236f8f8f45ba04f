// The on-screen keys of a program page: a button for each key the program reads, labelled and named from
// the key table (key_table.js, written from keys.tsv), pressed, held to repeat and released like a
// keyboard key. Each press and release goes to the program through one call, pushKey(virtualKey,
// pressed, repeat); the canvas keeps the keyboard. Written into each program page (web/CMakeLists.txt).
var modlabKeyButtons = (function() {
  'use strict';

  // A held on-screen key repeats after this delay, at this interval, like a held keyboard key.
  var REPEAT_DELAY_MS = 500;
  var REPEAT_INTERVAL_MS = 33;

  // Press, hold to repeat, release.
  function wire(button, virtualKey, pushKey) {
    var repeat = 0;
    var pressed = false;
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
      pushKey(virtualKey, true, false);
      repeat = setTimeout(again, REPEAT_DELAY_MS);
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    // Keyboard activation of the button itself (Tab to it, then Enter) would send the key twice.
    button.addEventListener('click', function(event) { event.preventDefault(); });
  }

  // Makes the buttons of `keys` (as capture scripts name them, in their order) in `container`, from the
  // rows of `table`; returns each button with its row, [{button, key}].
  function make(container, keys, table, pushKey) {
    return keys.map(function(name) {
      var key = table.filter(function(row) { return row.script === name; })[0];
      var button = document.createElement('button');
      button.type = 'button';
      button.setAttribute('data-code', key.code);
      button.setAttribute('aria-label', key.name);
      button.textContent = key.label;
      container.appendChild(button);
      wire(button, key.virtualKey, pushKey);
      return {button: button, key: key};
    });
  }

  return {make: make};
})();
