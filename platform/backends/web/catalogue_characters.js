// Writes the characters the translations of PO files use, for cutting a face down to them: every
// character of every msgstr, less those of the ranges given (the characters a face already carries).
// Run by the build; a PO file that is not there yet adds nothing.
//   node catalogue_characters.js <characters.txt> <U+XXXX-YYYY,...> <file.po>...
'use strict';
const fs = require('node:fs');

const [output, excludedRanges, ...poFiles] = process.argv.slice(2);
if (!output || excludedRanges === undefined) {
  console.error('usage: node catalogue_characters.js <characters.txt> <U+XXXX-YYYY,...> <file.po>...');
  process.exit(2);
}

// "U+0020-007E,U+00A0" as [first, last] pairs.
const excluded = excludedRanges.split(',').filter(Boolean).map((range) => {
  const [first, last] = range.replace(/U\+/g, '').split('-').map((hex) => parseInt(hex, 16));
  return [first, last === undefined ? first : last];
});

// A PO string's escapes as gettext writes them.
function unescape(text) {
  return text.replace(/\\(.)/g, (_, c) => ({n: '\n', t: '\t', r: '\r'})[c] || c);
}

const characters = new Set();
for (const file of poFiles) {
  if (!fs.existsSync(file)) continue;
  let inTranslation = false;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const start = /^msgstr(\[\d+\])? "(.*)"$/.exec(line);
    const more = /^"(.*)"$/.exec(line);
    if (start) {
      inTranslation = true;
    } else if (!more) {
      inTranslation = false;
    }
    const text = start ? start[2] : more && inTranslation ? more[1] : null;
    if (text !== null) {
      for (const c of unescape(text)) characters.add(c.codePointAt(0));
    }
  }
}
const kept = [...characters].filter((c) => c > 0x20 && !excluded.some(([first, last]) => c >= first && c <= last));
fs.writeFileSync(output, String.fromCodePoint(...kept.sort((a, b) => a - b)));
