// Writes a language's catalogue for the pages, lang/<name>.js, from its PO file: the translation of each
// of the pages' words (the scripts' tr() and trNoop() texts, read with xgettext, and web/page_messages.js's),
// as a script that hands them to page_language.js, with the program's prompts as the language shows them
// and their English, which the page reads to name the key buttons (key_names.js), and the program's own
// catalogue (the compiled .mo, in base64), which the page hands to the program: one file for all that a
// language needs, which a page opened from disk can load as well. A text that names a program's title or
// line is written out for each program, with the translated title and line, as the page shows it. An
// entry that is missing, empty, fuzzy or whose {placeholders} differ from the English is left out: the
// page shows that text in English. Run by web/CMakeLists.txt.
//   node web/page_catalogue.js <language.po or -> <program catalogue .mo or -> <output.js> <page script>...
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const pageMessages = require('./page_messages.js');

// A PO string's value, from its quoted pieces.
function unquoted(pieces) {
  return pieces.map((piece) => JSON.parse(piece.replace(/\\([^"\\/bfnrtu])/g, '$1'))).join('');
}

// The entries of a PO file: [{context, id, text, fuzzy}], obsolete ones left out.
function readPo(source) {
  const entries = [];
  let entry = null;
  let field = null;
  const finish = () => {
    // The header, whose id is empty, is not a message.
    if (entry && entry.msgid && unquoted(entry.msgid) !== '') {
      entries.push({context: entry.msgctxt ? unquoted(entry.msgctxt) : null, id: unquoted(entry.msgid),
                    text: unquoted(entry['msgstr'] || entry['msgstr[0]'] || ['""']), fuzzy: Boolean(entry.fuzzy)});
    }
    entry = null;
    field = null;
  };
  for (const raw of source.split('\n')) {
    const line = raw.trim();
    if (line === '' || line.startsWith('#~')) {
      finish();
    } else if (line.startsWith('#')) {
      if (entry && entry.msgstr) finish();
      entry = entry || {};
      if (/^#,.*\bfuzzy\b/.test(line)) entry.fuzzy = true;
    } else if (line.startsWith('"')) {
      if (entry && field) entry[field].push(line);
    } else {
      const found = /^(msgctxt|msgid|msgid_plural|msgstr(?:\[\d+\])?)\s+(".*")$/.exec(line);
      if (!found) throw new Error(`page_catalogue: a line no PO file has: ${line}`);
      if (entry && (found[1] === 'msgctxt' || (found[1] === 'msgid' && entry.msgid))) finish();
      entry = entry || {};
      field = found[1];
      entry[field] = [found[2]];
    }
  }
  finish();
  return entries;
}

// The {placeholders} a text names, each once: a translation may name one more or fewer times.
function placeholders(text) {
  return [...new Set(text.match(/\{\w+\}/g) || [])].sort().join(' ');
}

// The translations a page can use, {English: translation}, from the PO entries.
function translations(entries) {
  const found = {};
  for (const {context, id, text, fuzzy} of entries) {
    if (context !== null || fuzzy || text === '') continue;
    if (placeholders(text) !== placeholders(id)) {
      console.warn(`page_catalogue: "${text}" does not hold the placeholders of "${id}": the page shows the English`);
      continue;
    }
    found[id] = text;
  }
  return found;
}

// The page scripts' texts, as xgettext reads them from their tr() and trNoop() calls.
function scriptMessages(scripts) {
  if (scripts.length === 0) return [];
  const template = execFileSync('xgettext', ['--language=JavaScript', '--keyword=tr', '--keyword=trNoop',
                                             '--from-code=UTF-8', '--omit-header', '-o', '-', ...scripts],
                                {encoding: 'utf8'});
  return readPo(template).map((entry) => entry.id);
}

// The catalogue, {English as the page shows it: translation}, for the messages `ids`.
function catalogue(ids, translated, programs) {
  const tr = (text) => translated[text] ?? text;
  const result = {};
  for (const id of ids) {
    if (!(id in translated)) continue;
    if (/\{(title|line)\}/.test(id)) {
      for (const {program, title, line} of programs) {
        const fill = (text, values) => text.replace(/\{(title|line|program)\}/g, (all, name) => values[name]);
        const english = fill(id, {title, line, program});
        const shown = fill(translated[id], {title: tr(title), line: tr(line), program});
        if (shown !== english) result[english] = shown;
      }
    } else if (translated[id] !== id) {
      result[id] = translated[id];
    }
  }
  return result;
}

// The program's prompts as they are shown in the language, each with its English: the messages that
// start a prompt ("Press ...") or continue one (a line that starts with spaces), translated.
function prompts(entries) {
  const found = {};
  for (const {context, id, text, fuzzy} of entries) {
    if (context === null && !fuzzy && text !== '' && /^(Press |\s+\S)/.test(id)) found[text.trim()] = id;
  }
  return found;
}

function main() {
  const [po, mo, output, ...scripts] = process.argv.slice(2);
  if (!po || !mo || !output) {
    console.error('usage: node web/page_catalogue.js <language.po or -> <program catalogue .mo or -> <output.js> ' +
                  '<page script>...');
    process.exit(2);
  }
  const entries = po === '-' ? [] : readPo(fs.readFileSync(po, 'utf8'));
  const translated = translations(entries);
  const ids = [...pageMessages.messages().map((entry) => entry.message), ...scriptMessages(scripts)];
  const messages = catalogue(ids, translated, pageMessages.programs());
  fs.mkdirSync(path.dirname(output), {recursive: true});
  const shown = prompts(entries);
  const program = mo === '-' ? null : fs.readFileSync(mo).toString('base64');
  fs.writeFileSync(output, `modlabPageLanguage.receive(${JSON.stringify(messages, Object.keys(messages).sort())}, ` +
                           `${JSON.stringify(shown, Object.keys(shown).sort())}, ${JSON.stringify(program)});\n`);
}

if (require.main === module) main();

module.exports = {readPo, translations, catalogue, prompts, scriptMessages};
