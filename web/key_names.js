// The names of a program page's key buttons, taken from the program's own prompt lines ("Press up/down
// arrows to set modulation index" names the arrows "Up arrow: set modulation index"), so that a screen
// reader says what a button does. The page hands it the main window's visible texts (web/text_layer.js);
// a button no prompt mentions keeps the name the page gave it. Written into each program page
// (web/CMakeLists.txt); also loaded by node for its unit tests.
var modlabKeyNames = (function() {
  'use strict';

  // Each button's key (its data-code) and how a prompt names it.
  var KEYS = {
    ArrowUp: {name: 'Up arrow', pattern: /\bup\b/i},
    ArrowDown: {name: 'Down arrow', pattern: /\bdown\b/i},
    Enter: {name: 'ENTER', pattern: /\benter\b/i},
    F1: {name: 'F1', pattern: /\bF1\b/},
    F2: {name: 'F2', pattern: /\bF2\b/},
    F3: {name: 'F3', pattern: /\bF3\b/},
  };

  // The prompts among the texts (in reading order): "Press KEYS to WHAT" or "Press KEYS for WHAT",
  // where a line that starts with spaces at the same left edge continues the one above it.
  function promptsOf(texts) {
    var lines = [];
    texts.forEach(function(text) {
      var last = lines[lines.length - 1];
      if (last && /^\s/.test(text.text) && text.x === last.x) {
        last.text += ' ' + text.text.trim();
      } else {
        lines.push({text: text.text.trim(), x: text.x});
      }
    });
    var prompts = [];
    lines.forEach(function(line) {
      var found = /^Press (.+?) (to|for) (.+)$/.exec(line.text);
      if (found) prompts.push({keys: found[1], purpose: found[3], to: found[2] === 'to'});
    });
    return prompts;
  }

  // The name of the key with this code, from the prompts; null when none mentions it.
  function nameFor(code, prompts) {
    var key = KEYS[code];
    if (!key) return null;
    for (var i = 0; i < prompts.length; i++) {
      if (key.pattern.test(prompts[i].keys)) {
        return key.name + ': ' + (prompts[i].to ? '' : 'show ') + prompts[i].purpose;
      }
    }
    return null;
  }

  // Names the buttons of `container` from `texts`; names already given from prompts stay.
  function nameButtons(container, texts) {
    if (!container || container.getAttribute('data-named') === 'yes') return;
    var prompts = promptsOf(texts);
    if (prompts.length === 0) return;
    container.querySelectorAll('button[data-code]').forEach(function(button) {
      var name = nameFor(button.getAttribute('data-code'), prompts);
      if (name) {
        button.setAttribute('aria-label', name);
        button.title = name;
      }
    });
    container.setAttribute('data-named', 'yes');
  }

  return {promptsOf: promptsOf, nameFor: nameFor, nameButtons: nameButtons};
})();
if (typeof module === 'object' && module.exports) module.exports = modlabKeyNames;
