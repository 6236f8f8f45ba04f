// The characters the browser's faces are cut to (platform/backends/web/catalogue_characters.js): every
// character of every translation of the PO files, continued lines, plural forms and escapes included,
// none of the message ids or comments, less the ranges the shared faces carry; a PO file not written yet
// adds nothing.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {test} = require('node:test');

const script = path.join(__dirname, '../../platform/backends/web/catalogue_characters.js');

function charactersOf(poTexts, excluded) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'face-characters-'));
  try {
    const files = poTexts.map((text, i) => {
      const file = path.join(folder, `${i}.po`);
      fs.writeFileSync(file, text);
      return file;
    });
    const output = path.join(folder, 'characters.txt');
    execFileSync(process.execPath, [script, output, excluded, ...files, path.join(folder, 'not-yet.po')]);
    return fs.readFileSync(output, 'utf8');
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

test('the translations\' characters, beyond the excluded ranges, once each in code point order', () => {
  const chinese = [
    '# 注释 is a comment',
    'msgid ""',
    'msgstr ""',
    '"Content-Type: text/plain; charset=UTF-8\\n"',
    '',
    '#, c-format',
    'msgid "Carrier %s"',
    'msgstr "载波 %s"',
    '',
    'msgctxt "button"',
    'msgid "OK"',
    'msgstr ""',
    '"确定\\t«波»"',
    '',
    'msgid "one sideband"',
    'msgid_plural "%d sidebands"',
    'msgstr[0] "边带\\"Ж\\""',
  ].join('\n');
  const japanese = 'msgid "Carrier"\nmsgstr "搬送波"\n';
  assert.equal(charactersOf([chinese, japanese], 'U+0020-007E,U+00A0-00FF'),
               String.fromCodePoint(...[...'载波确定边带Ж搬送'].map((c) => c.codePointAt(0)).sort((a, b) => a - b)));
  assert.equal(charactersOf([], 'U+0020-007E'), '');
});
