// The language menu's markup for the page templates, from the languages of page_language.js: a labelled
// <select> with each language in its own name and language. With --catalogues, the file names of the
// languages that have a catalogue (all but English, the pseudo-language too), one a line. Run by
// web/CMakeLists.txt; page_messages.js reads the menu's words.
//   node web/language_menu.js [--catalogues]
'use strict';
const {LANGUAGES, PSEUDO_LANGUAGE, fileName} = require('./page_language.js');

function menu() {
  const options = LANGUAGES.map(([tag, name]) => `<option value="${tag}" lang="${tag}">${name}</option>`);
  return `<span id="language-menu"><label for="language">Language</label> <select id="language" ` +
         `autocomplete="off">${options.join('')}</select></span>`;
}

if (require.main === module) {
  if (process.argv[2] === '--catalogues') {
    for (const [tag] of [...LANGUAGES.slice(1), PSEUDO_LANGUAGE]) console.log(fileName(tag));
  } else {
    process.stdout.write(menu());
  }
}

module.exports = {menu};
