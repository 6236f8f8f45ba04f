// The names of a program page's key buttons, taken from the program's own prompt lines ("Press up/down
// arrows to set modulation index" names the arrows "Up arrow: set modulation index"), so that a screen
// reader says what a button does. The page hands it the main window's visible texts (web/text_layer.js);
// a button no prompt mentions keeps the name the page gave it. A prompt names a key as capture scripts
// do (key_table.js), in any case. Written into each program page (web/CMakeLists.txt); also loaded by
// node for its unit tests.
var modlabKeyNames = (function() {
  'use strict';

  // The prompts among the texts (in reading order): "Press KEYS to WHAT" or "Press KEYS for WHAT",
  // where a line that starts with spaces at the same left edge continues the one above it. A program
  // that speaks another language is read through `englishOf(text)`, the English of a text it shows
  // (page_language.js): its prompt, as it shows it, is then what its keys do.
  function promptsOf(texts, englishOf) {
    var lines = [];
    texts.forEach(function(text) {
      var english = englishOf ? englishOf(text.text) : text.text;
      var last = lines[lines.length - 1];
      if (last && /^\s/.test(english) && text.x === last.x) {
        last.text += ' ' + english.trim();
        last.shown += ' ' + text.text.trim();
      } else {
        lines.push({text: english.trim(), shown: text.text.trim(), x: text.x});
      }
    });
    var prompts = [];
    lines.forEach(function(line) {
      var found = /^Press (.+?) (to|for) (.+)$/.exec(line.text);
      if (!found) return;
      if (line.shown === line.text) {
        prompts.push({keys: found[1], purpose: found[3], to: found[2] === 'to'});
      } else {
        prompts.push({keys: found[1], purpose: line.shown, to: true, namesItsKey: true});
      }
    });
    return prompts;
  }

  // The prompt that mentions `key` (a row of the key table); null when none does.
  function promptFor(key, prompts) {
    var pattern = new RegExp('\\b' + key.script + '\\b', 'i');
    for (var i = 0; i < prompts.length; i++) {
      if (pattern.test(prompts[i].keys)) return prompts[i];
    }
    return null;
  }

  // What `key` does, from the prompts, in the page's words (page_text.js): "set modulation index",
  // "show supporting text"; null when no prompt mentions it.
  function purposeFor(key, prompts, pageText) {
    var prompt = promptFor(key, prompts);
    if (prompt === null) return null;
    return prompt.to ? prompt.purpose : pageText.text('keyShows', {purpose: prompt.purpose});
  }

  // The name of `key` from the prompts, in the page's words; null when no prompt mentions it. A prompt
  // in another language, as the program shows it ("F2: Begleittext"), names its key already.
  function nameFor(key, prompts, pageText) {
    var prompt = promptFor(key, prompts);
    if (prompt === null) return null;
    if (prompt.namesItsKey) return prompt.purpose;
    return pageText.text('keyDoes', {key: key.name, purpose: purposeFor(key, prompts, pageText)});
  }

  // Names the key buttons of `container` (`buttons`: each {button, key}) from `texts`; names already
  // given from prompts stay. Returns the prompts when it named the buttons now, else null.
  function nameButtons(container, buttons, texts, pageText) {
    if (container.getAttribute('data-named') === 'yes') return null;
    var prompts = promptsOf(texts, pageText.english);
    if (prompts.length === 0) return null;
    buttons.forEach(function(entry) {
      var name = nameFor(entry.key, prompts, pageText);
      if (name) {
        entry.button.setAttribute('aria-label', name);
        entry.button.title = name;
      }
    });
    container.setAttribute('data-named', 'yes');
    return prompts;
  }

  return {promptsOf: promptsOf, purposeFor: purposeFor, nameFor: nameFor, nameButtons: nameButtons};
})();
if (typeof module === 'object' && module.exports) module.exports = modlabKeyNames;
