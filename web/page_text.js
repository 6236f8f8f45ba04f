// The words a program page's scripts write while it runs, in one place: a translation of the page changes
// these and the markup's words in program.html.in (the key buttons' labels and spoken names are in
// keys.tsv). {name} stands for a value the script fills in. Written into each program page
// (web/CMakeLists.txt); also loaded by node for its unit tests.
var modlabPageText = (function() {
  'use strict';

  var TEXTS = {
    // A key button's name after the program's prompt that mentions its key: "Press up/down arrows to set
    // modulation index" names the Up button "Up arrow: set modulation index", "Press F2 for supporting
    // text" the F2 button "F2: show supporting text".
    keyDoes: '{key}: {purpose}',
    keyShows: 'show {purpose}',
    // The keyboard help under the picture (keyboard_help.js): the program's keys, each with what its
    // prompt says it does, then the keys the page adds.
    helpProgramKeys: 'While the picture has the focus (the ring around it), the program takes its keys:',
    helpKeyWithoutPrompt: 'a key the program reads',
    helpPageKeys: 'The page\'s own keys:',
    helpMoveKeys: 'Tab, Shift+Tab',
    helpMove: 'move to the next or the previous control: the picture, its key buttons, "Link to this picture", ' +
        '"Fit to window", "Full screen" where the browser offers it, "Download picture" as SVG and as PNG, ' +
        'the page\'s link',
    helpPressKeys: 'Enter, Space',
    helpPress: 'press the button or tick the box that has the focus; a key button gives the program its key once',
    // "Full screen" (full_screen.js).
    fullScreenEnter: 'Full screen',
    fullScreenLeave: 'Leave full screen',
    // "Link to this picture" (link_control.js).
    linkTooLong: 'What was pressed since the start is too long for a link, which holds at most ten ' +
        'minutes of the program\'s time and 2,000 characters.',
    linkOtherPace: 'This run did not keep the program\'s pace, so the link may show a slightly different picture.',
    linkWithoutClicks: 'The link holds the keys pressed, not the clicks.',
    linkOnlyHere: 'This page was opened from a file on this computer, so the link opens only here, where the ' +
        'file is.',
    linkCopied: 'Link copied.',
    linkToCopy: 'Copy the link from the box.',
    // The description panel (description_panel.js): the header cells of the table of the state's single
    // values, and the name its "Download data (CSV)" gives the file.
    quantity: 'Quantity',
    value: 'Value',
    unit: 'Unit',
    dataFile: '{program}.csv',
    // The names "Download picture (SVG)" and "Download picture (PNG)" give their files (picture_download.js).
    pictureSvgFile: '{program}.svg',
    picturePngFile: '{program}.png',
  };

  // The text `name`, each {field} in it replaced by values[field].
  function text(name, values) {
    return TEXTS[name].replace(/\{(\w+)\}/g, function(placeholder, field) { return values[field]; });
  }

  return {text: text};
})();
if (typeof module === 'object' && module.exports) module.exports = modlabPageText;
