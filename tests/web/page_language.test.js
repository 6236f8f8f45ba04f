// The pages' languages without a browser: which language a page takes from its address and the browser's
// languages, the address the language menu goes to, and the catalogue web/page_catalogue.js writes from
// a PO file (what it leaves out, so that the page shows English there, and the texts that name a program).
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const vm = require('node:vm');
const {execFileSync} = require('node:child_process');
const {describe, test} = require('node:test');
const language = require('../../web/page_language.js');
const {catalogue, readPo, translations} = require('../../web/page_catalogue.js');
const pageMessages = require('../../web/page_messages.js');

const web = path.join(__dirname, '../../web');

describe('the language a page takes', () => {
  // [address query, browser languages, language].
  const cases = [
    ['?lang=de', ['fr'], 'de'],
    ['?lang=PT-br', [], 'pt-BR'],
    ['?lang=de-AT', [], 'de'],
    ['?lang=en-XA', [], 'en-XA'],
    ['?lang=xx', ['de'], 'en'],
    ['?lang=', ['de'], 'en'],
    ['?embed&lang=ja', [], 'ja'],
    ['', ['de-AT', 'fr'], 'de'],
    ['', ['sv', 'fr-CA'], 'fr'],
    ['', ['pt'], 'pt-BR'],
    ['', ['pt-PT'], 'pt-BR'],
    ['', ['zh'], 'zh-CN'],
    ['', ['zh-Hans'], 'zh-CN'],
    ['', ['zh-Hans-SG'], 'zh-CN'],
    ['', ['zh-TW', 'zh-Hant', 'ja-JP'], 'ja'],
    ['', ['en-GB', 'de'], 'en'],
    ['', ['en-XB'], 'en'],
    ['', ['sv', 'nl'], 'en'],
    ['', [], 'en'],
  ];
  for (const [search, preferred, expected] of cases) {
    test(`${search || 'no ?lang='} with ${JSON.stringify(preferred)}: ${expected}`, () => {
      assert.equal(language.choose(search, preferred), expected);
    });
  }

  test('a catalogue\'s file name is gettext\'s', () => {
    assert.deepEqual(['de', 'pt-BR', 'zh-CN', 'en-XA'].map(language.fileName), ['de', 'pt_BR', 'zh_CN', 'en_XA']);
  });
});

describe('the language menu\'s address', () => {
  const cases = [
    ['https://site/ccdf.html', 'de', 'https://site/ccdf.html?lang=de'],
    ['https://site/ccdf.html?embed&lang=fr#script=Up*3+wait+1s', 'pt-BR',
     'https://site/ccdf.html?embed&lang=pt-BR#script=Up*3+wait+1s'],
    ['https://site/ccdf.html?lang=fr&x=1&lang=ru#', 'en', 'https://site/ccdf.html?x=1&lang=en#'],
    ['file:///home/a/offline/ccdf.html#script=Down', 'ja', 'file:///home/a/offline/ccdf.html?lang=ja#script=Down'],
  ];
  for (const [from, tag, expected] of cases) {
    test(`${from} in ${tag}`, () => assert.equal(language.addressIn(from, tag), expected));
  }
});

// A PO file with what translators leave behind: an empty entry, a fuzzy one, a broken placeholder, a
// context, pieces on several lines, escapes.
const fixturePo = `msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\\n"

#: programs.tsv:9
msgid "CCDF"
msgstr "CCDF"

msgid "Phase Modulation"
msgstr "Phasenmodulation"

msgid "Bessel-function spectrum and the phasor chain of a phase-modulated carrier."
msgstr "Das Bessel-Spektrum und die Zeigerkette eines phasenmodulierten Trägers."

#. Translators: a comment.
msgid "{title} · Modulation Lab"
msgstr "{title} · Modulation Lab (de)"

msgid "The {title} window: {line}"
msgstr "Das Fenster {title}: {line}"

msgid "Close"
msgstr ""

#, fuzzy
msgid "Keyboard"
msgstr "Tastatur"

msgid "{key}: {purpose}"
msgstr "{key} – {zweck}"

msgctxt "button"
msgid "Unit"
msgstr "Knopf"

msgid "Unit"
msgstr ""
"Ein"
"heit"

msgid "Link copied."
msgstr "Link \\"kopiert\\"."

#~ msgid "Value"
#~ msgstr "Wert"
`;

describe('a language\'s page catalogue', () => {
  const entries = readPo(fixturePo);
  const programs = pageMessages.programs();

  test('what a PO file holds, as read', () => {
    const unit = entries.filter((entry) => entry.id === 'Unit');
    assert.deepEqual(unit.map((entry) => [entry.context, entry.text]), [['button', 'Knopf'], [null, 'Einheit']]);
    assert.equal(entries.find((entry) => entry.id === 'Link copied.').text, 'Link "kopiert".');
    assert.equal(entries.find((entry) => entry.id === 'Keyboard').fuzzy, true);
    assert.equal(entries.some((entry) => entry.id === 'Value'), false, 'an obsolete entry is no entry');
  });

  test('empty, fuzzy and broken entries and other uses of a text stay English', () => {
    const warnings = [];
    const warn = console.warn;
    console.warn = (line) => warnings.push(line);
    let translated;
    try {
      translated = translations(entries);
    } finally {
      console.warn = warn;
    }
    assert.deepEqual(Object.keys(translated).sort(),
                     ['Bessel-function spectrum and the phasor chain of a phase-modulated carrier.', 'CCDF',
                      'Link copied.', 'Phase Modulation', 'The {title} window: {line}', 'Unit',
                      '{title} · Modulation Lab']);
    assert.equal(translated.Unit, 'Einheit');
    assert.match(warnings.join('\n'), /\{key\} – \{zweck\}/);
  });

  test('a text that names a program is written out for each program, in the words the page shows', () => {
    const result = catalogue(['{title} · Modulation Lab', 'The {title} window: {line}', 'CCDF', 'Close'],
                             translations(entries), programs);
    assert.equal(result['Phase Modulation · Modulation Lab'], 'Phasenmodulation · Modulation Lab (de)');
    assert.equal(result['CCDF · Modulation Lab'], 'CCDF · Modulation Lab (de)');
    const phase = programs.find((program) => program.program === 'phase-modulation');
    assert.equal(result[`The Phase Modulation window: ${phase.line}`],
                 'Das Fenster Phasenmodulation: Das Bessel-Spektrum und die Zeigerkette eines phasenmodulierten ' +
                 'Trägers.');
    // A program whose line is not translated has it in English within the translated sentence.
    const ccdf = programs.find((program) => program.program === 'ccdf');
    assert.equal(result[`The CCDF window: ${ccdf.line}`], `Das Fenster CCDF: ${ccdf.line}`);
    assert.equal('CCDF' in result, false, 'a translation that is the English is left out');
    assert.equal('Close' in result, false);
  });

  test('the script written for the page hands it the scripts\' words and the markup\'s', () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'modlab-catalogue-'));
    try {
      fs.writeFileSync(path.join(folder, 'de.po'), fixturePo);
      const output = path.join(folder, 'lang', 'de.js');
      const program = Buffer.from([0xde, 0x12, 0x04, 0x95, 0, 1, 2, 255]);
      fs.writeFileSync(path.join(folder, 'de.mo'), program);
      execFileSync(process.execPath, [path.join(web, 'page_catalogue.js'), path.join(folder, 'de.po'),
                                      path.join(folder, 'de.mo'), output, path.join(web, 'page_text.js')],
                   {stdio: ['ignore', 'ignore', 'pipe']});
      let received = null;
      const receive = (...handed) => { received = handed; };
      vm.runInNewContext(fs.readFileSync(output, 'utf8'), {modlabPageLanguage: {receive}});
      assert.equal(received[0]['Link copied.'], 'Link "kopiert".', 'a word of page_text.js');
      assert.equal(received[0]['Phase Modulation'], 'Phasenmodulation', 'a title of programs.tsv');
      assert.deepEqual(Buffer.from(received[2], 'base64'), program, 'the program\'s catalogue, byte for byte');
      execFileSync(process.execPath, [path.join(web, 'page_catalogue.js'), '-', '-', output]);
      vm.runInNewContext(fs.readFileSync(output, 'utf8'), {modlabPageLanguage: {receive}});
      assert.deepEqual(Object.keys(received[0]), [], 'a language with no PO file yet');
      assert.equal(received[2], null);
    } finally {
      fs.rmSync(folder, {recursive: true, force: true});
    }
  });
});

describe('the markup\'s words for the translators', () => {
  test('texts, the attributes a reader hears, and none of scripts, code or the language menu', () => {
    const markup = '<!DOCTYPE html>\n<html><head><title>@WEB_TITLE@ · Lab</title>\n' +
        '<meta name="description" content="A  page\n about @WEB_TITLE@.">\n' +
        '<script>var a = "no words";</script></head>\n' +
        '<body><p>Two\n   lines &amp; more</p><img alt="A picture" src="x.png"><code>&lt;iframe&gt; code</code>\n' +
        '<span>@WEB_INDEX_LINE@</span><select><option>Deutsch</option></select><kbd>Tab</kbd>' +
        '<p>Read <a href="x">the notice</a> first.</p></body></html>';
    assert.deepEqual(pageMessages.templateTexts(markup).map((text) => [text.message, text.besideLink]),
                     [['{title} · Lab', false], ['A page about {title}.', false], ['Two lines & more', false],
                      ['A picture', false], ['Read', true], ['the notice', true], ['first.', true]]);
  });

  test('a template that names a value the pages do not translate is refused', () => {
    assert.throws(() => pageMessages.templateTexts('<p>Built on @WEB_DATE@</p>'), /@WEB_DATE@/);
  });
});
