// The keyboard help under a program page's picture: the keys the program reads, each with what the
// program's own prompt says it does (key_names.js), and the keys the page itself adds, in the page's
// words (page_text.js). Written into each program page (web/CMakeLists.txt).
var modlabKeyboardHelp = (function() {
  'use strict';

  // A list of keys and what each does, [[keys, does]], as a <dl>; each of the keys ("Tab, Shift+Tab")
  // set as keyboard input.
  function keyList(entries) {
    var list = document.createElement('dl');
    entries.forEach(function(entry) {
      var term = document.createElement('dt');
      entry[0].split(', ').forEach(function(name, i) {
        var key = document.createElement('kbd');
        key.textContent = name;
        if (i > 0) term.appendChild(document.createTextNode(', '));
        term.appendChild(key);
      });
      var does = document.createElement('dd');
      does.textContent = entry[1];
      list.appendChild(term);
      list.appendChild(does);
    });
    return list;
  }

  function paragraph(text) {
    var line = document.createElement('p');
    line.textContent = text;
    return line;
  }

  // Fills `section` with the page's keys, and with the program's keys (`buttons`: each {button, key}) as
  // `prompts` (key_names.js) say what they do: made at once with no prompts, and made again once the
  // program's prompts are on the screen.
  function show(section, buttons, prompts, pageText, keyNames) {
    var programKeys = buttons.map(function(entry) {
      var purpose = keyNames.purposeFor(entry.key, prompts, pageText);
      return [entry.key.name, purpose === null ? pageText.text('helpKeyWithoutPrompt') : purpose];
    });
    var pageKeys = [[pageText.text('helpMoveKeys'), pageText.text('helpMove')],
                    [pageText.text('helpPressKeys'), pageText.text('helpPress')]];
    var heading = section.querySelector('h2');
    section.replaceChildren(heading, paragraph(pageText.text('helpProgramKeys')), keyList(programKeys),
                            paragraph(pageText.text('helpPageKeys')), keyList(pageKeys));
  }

  return {show: show};
})();
