// The words a program page's scripts write while it runs, in one place, in the page's language
// (page_language.js; the markup's words are translated where they stand, the key buttons' labels and
// spoken names come from keys.tsv). {name} stands for a value the script fills in, and stays as it is in
// a translation. Written into each program page (web/CMakeLists.txt); also loaded by node for its unit
// tests.
var modlabPageText = (function() {
  'use strict';
  var pageLanguage = typeof modlabPageLanguage === 'object' ? modlabPageLanguage : require('./page_language.js');
  var trNoop = pageLanguage.trNoop;

  var TEXTS = {
    // A key button's name after the program's prompt that mentions its key: "Press up/down arrows to set
    // modulation index" names the Up button "Up arrow: set modulation index", "Press F2 for supporting
    // text" the F2 button "F2: show supporting text".
    keyDoes: trNoop('{key}: {purpose}'),
    keyShows: trNoop('show {purpose}'),
    // The keyboard help under the picture (keyboard_help.js): the program's keys, each with what its
    // prompt says it does, then the keys the page adds.
    helpProgramKeys: trNoop('While the picture has the focus (the ring around it), the program takes its ' +
        'keys:'),
    helpKeyWithoutPrompt: trNoop('a key the program reads'),
    helpPageKeys: trNoop('The page\'s own keys:'),
    // Translators: the keys as a keyboard labels them, a comma and a space between two.
    helpMoveKeys: trNoop('Tab, Shift+Tab'),
    helpMove: trNoop('move to the next or the previous control: the picture, its key buttons, ' +
        '"Link to this picture", "Fit to window", "Full screen" where the browser offers it, the page\'s link'),
    helpPressKeys: trNoop('Enter, Space'),
    helpPress: trNoop('press the button or tick the box that has the focus; a key button gives the program its ' +
        'key once'),
    // "Full screen" (full_screen.js).
    fullScreenEnter: trNoop('Full screen'),
    fullScreenLeave: trNoop('Leave full screen'),
    // "Link to this picture" (link_control.js).
    linkTooLong: trNoop('What was pressed since the start is too long for a link, which holds at most ten ' +
        'minutes of the program\'s time and 2,000 characters.'),
    linkOtherPace: trNoop('This run did not keep the program\'s pace, so the link may show a slightly different ' +
        'picture.'),
    linkWithoutClicks: trNoop('The link holds the keys pressed, not the clicks.'),
    linkOnlyHere: trNoop('This page was opened from a file on this computer, so the link opens only here, where ' +
        'the file is.'),
    linkCopied: trNoop('Link copied.'),
    linkToCopy: trNoop('Copy the link from the box.'),
    // The description panel (description_panel.js): the header cells of the table of the state's single
    // values, and the name its "Download data (CSV)" gives the file.
    quantity: trNoop('Quantity'),
    value: trNoop('Value'),
    unit: trNoop('Unit'),
    dataFile: '{program}.csv',
  };

  // The text `name` in the page's language, each {field} in it replaced by values[field].
  function text(name, values) {
    return pageLanguage.tr(TEXTS[name]).replace(/\{(\w+)\}/g, function(placeholder, field) { return values[field]; });
  }

  // A text of the pages' tables (keys.tsv, programs.tsv) in the page's language.
  function word(english) {
    return pageLanguage.tr(english);
  }

  return {text: text, word: word, english: pageLanguage.englishOf};
})();
if (typeof module === 'object' && module.exports) module.exports = modlabPageText;
