// The pages' words that are not in their scripts' tr() calls, for the translators' template and the
// pages' catalogues: the texts and the attributes a reader hears in the page templates and the language
// menu (each text as page_language.js looks it up: its spaces as one), the programs' page titles and index lines
// (programs.tsv) and the key buttons' labels and spoken names (keys.tsv). A template's text that names
// a program's title, line or name holds {title}, {line} or {program} in its place.
//   node web/page_messages.js   writes them as a gettext template (scripts/update-po.sh reads it)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const {menu} = require('./language_menu.js');

const repository = path.join(__dirname, '..');
const TEMPLATES = ['web/program.html.in', 'web/index.html.in', 'web/index_entry.html.in'];
const PLACEHOLDERS = {'@WEB_TITLE@': '{title}', '@WEB_INDEX_LINE@': '{line}', '@WEB_PROGRAM@': '{program}'};
// Elements whose contents are not the page's words, or (the language menu) are in their own languages.
const SKIPPED = new Set(['script', 'style', 'code', 'kbd', 'select']);
const ATTRIBUTES = new Set(['alt', 'title', 'aria-label']);
const ENTITIES = {amp: '&', lt: '<', gt: '>', quot: '"', apos: '\'', nbsp: '\u00a0'};

function decoded(text) {
  return text.replace(/&(#x[0-9a-f]+|#[0-9]+|[a-z]+);/gi, (entity, name) => {
    if (name[0] === '#') return String.fromCodePoint(parseInt(name[1] === 'x' ? name.slice(2) : name.slice(1),
                                                                name[1] === 'x' ? 16 : 10));
    return ENTITIES[name] ?? entity;
  });
}

function normalized(text) {
  return text.replace(/\s+/g, ' ').trim();
}

// A template's text with its placeholders in the translators' form; null when it holds no words of its own.
function messageOf(text) {
  let message = normalized(text);
  for (const [variable, placeholder] of Object.entries(PLACEHOLDERS)) {
    message = message.split(variable).join(placeholder);
  }
  if (!/\p{L}{2}/u.test(message.replace(/\{\w+\}|@[A-Z_]+@/g, ''))) return null;
  if (/@[A-Z_]+@/.test(message)) {
    throw new Error(`page_messages: "${message}" names a value the pages do not translate`);
  }
  return message;
}

// The words of one template: [{message, line}] in the template's order.
function templateTexts(markup) {
  const found = [];
  const lineAt = (index) => markup.slice(0, index).split('\n').length;
  const add = (text, index, besideLink) => {
    const message = messageOf(decoded(text));
    if (message) found.push({message, line: lineAt(index), besideLink: Boolean(besideLink)});
  };
  // A comment, the doctype, a tag (closing?, name, attributes) or a text.
  const attribute = /\s+[^\s=>/]+(?:\s*=\s*(?:"[^"]*"|'[^']*'|[^\s>]+))?/.source;
  const token = new RegExp(`<!--[\\s\\S]*?-->|<![^>]*>|<(\\/?)([a-zA-Z][\\w-]*)((?:${attribute})*)\\s*\\/?>|([^<]+)`, 'g');
  const skipping = [];
  const tokens = [...markup.matchAll(token)];
  const isLink = (match) => match && /^<\/?a[\s>]/i.test(match[0]);
  tokens.forEach((match, i) => {
    const [, closing, name, attributes, text] = match;
    if (text !== undefined) {
      if (skipping.length === 0) add(text, match.index, isLink(tokens[i - 1]) || isLink(tokens[i + 1]));
      return;
    }
    if (name === undefined) return;  // a comment or the doctype
    const element = name.toLowerCase();
    if (closing) {
      if (skipping[skipping.length - 1] === element) skipping.pop();
      return;
    }
    if (skipping.length > 0) {
      if (SKIPPED.has(element)) skipping.push(element);
      return;
    }
    if (SKIPPED.has(element)) skipping.push(element);
    const values = {};
    for (const attribute of attributes.matchAll(/([^\s=>/]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))?/g)) {
      values[attribute[1].toLowerCase()] = attribute[2] ?? attribute[3] ?? attribute[4] ?? '';
    }
    for (const [attribute, value] of Object.entries(values)) {
      if (ATTRIBUTES.has(attribute)) add(value, match.index);
    }
    if (element === 'meta' && values.name === 'description') add(values.content, match.index);
  });
  return found;
}

// The rows of a table file (tab-separated, # comments) with their line numbers.
function tableRows(file) {
  return fs.readFileSync(path.join(repository, file), 'utf8').split('\n')
      .map((line, i) => ({fields: line.split('\t'), line: i + 1}))
      .filter((row) => row.fields[0] !== '' && !row.fields[0].startsWith('#'));
}

// Every message: [{message, comment, references}], each message once, in the order first found.
function messages() {
  const byMessage = new Map();
  const add = (message, comment, reference) => {
    if (!/\p{L}{2}/u.test(message)) return;  // a symbol or a key's own name (F1) reads the same everywhere
    if (!byMessage.has(message)) byMessage.set(message, {message, comment, references: []});
    byMessage.get(message).references.push(reference);
  };
  for (const file of TEMPLATES) {
    for (const {message, line, besideLink} of templateTexts(fs.readFileSync(path.join(repository, file), 'utf8'))) {
      let comment = '';
      if (/\{\w+\}/.test(message)) comment = '{title} is a program\'s page title, {line} its line in the index.';
      if (besideLink) {
        comment = 'A part of a sentence with links in it: the link\'s words and the words around it are ' +
                  'translated one by one.';
      }
      add(message, comment, `${file}:${line}`);
    }
  }
  for (const {message} of templateTexts(menu())) {
    add(message, 'The label of the language menu.', 'web/language_menu.js');
  }
  for (const {fields, line} of tableRows('programs.tsv')) {
    add(fields[4], 'A program\'s title on its page and in the index.', `programs.tsv:${line}`);
    add(fields[5], 'A program\'s line in the index, under its picture.', `programs.tsv:${line}`);
  }
  for (const {fields, line} of tableRows('keys.tsv')) {
    add(fields[4], 'The label of a key\'s button on the program pages.', `keys.tsv:${line}`);
    add(fields[5], 'What a screen reader says for a key\'s button.', `keys.tsv:${line}`);
  }
  return [...byMessage.values()];
}

// The programs' titles and lines, for the messages that name them: [{program, title, line}].
function programs() {
  return tableRows('programs.tsv').map(({fields}) => ({program: fields[0], title: fields[4], line: fields[5]}));
}

function quoted(text) {
  return '"' + text.replace(/\\/g, '\\\\').replace(/"/g, '\\"').replace(/\n/g, '\\n') + '"';
}

// The messages as a gettext template.
function template() {
  const header = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n' +
                 '"Content-Transfer-Encoding: 8bit\\n"\n';
  return [header, ...messages().map(({message, comment, references}) =>
    (comment ? `#. ${comment}\n` : '') + `#: ${references.join(' ')}\n` + `msgid ${quoted(message)}\nmsgstr ""\n`)]
      .join('\n');
}

if (require.main === module) process.stdout.write(template());

module.exports = {messages, programs, templateTexts, template};
