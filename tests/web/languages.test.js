// The pages' languages in headless Chromium: the language taken from ?lang= or else the browser's
// languages, <html lang> after it, only that language's catalogue fetched and English fetching none;
// every word of a program page and the index in it (with a catalogue of the pages' own texts, each
// wrapped in ‹›, so that a text the translators never see shows up as unwrapped), the one-file page's
// from inside it; the language menu reloading the page with the other parameters and the fragment kept,
// and "Link to this picture" keeping the language.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const pageCatalogue = require('../../web/page_catalogue.js');
const pageMessages = require('../../web/page_messages.js');
const {patience, site, startSite} = require('./site_fixture.js');

const web = path.join(__dirname, '../../web');

// Every text of the pages, each wrapped in ‹›, as page_catalogue.js writes it for the page.
function wrappedCatalogue() {
  const ids = [...pageMessages.messages().map((entry) => entry.message),
               ...pageCatalogue.scriptMessages([path.join(web, 'page_text.js'), path.join(web, 'offline_page.js')])];
  const wrapped = Object.fromEntries(ids.map((id) => [id, `‹${id}›`]));
  const words = pageCatalogue.catalogue(ids, wrapped, pageMessages.programs());
  return `modlabPageLanguage.receive(${JSON.stringify(words)});`;
}

// The page's words as it shows them, outside what the program writes (its texts over the picture and
// what they say, the description's summary and tables apart from the page's own header cells) and the
// language menu, which names each language in its own: [where, text].
function pageWords() {
  const words = [];
  const programs = '.modlab-text-layer, #description-summary, #description-tables, #language-menu select, script, ' +
      'style, code, kbd';
  const walker = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
  for (let node = walker.currentNode; node; node = walker.nextNode()) {
    const element = node.nodeType === Node.TEXT_NODE ? node.parentElement : node;
    if (element.closest(programs)) continue;
    if (node.nodeType === Node.TEXT_NODE) {
      words.push([element.id || element.nodeName, node.data.trim()]);
    } else {
      for (const name of ['alt', 'title', 'aria-label']) {
        if (node.hasAttribute(name)) words.push([`${node.id || node.nodeName}[${name}]`, node.getAttribute(name)]);
      }
    }
  }
  words.push(['meta description', document.querySelector('meta[name="description"]').content]);
  document.querySelectorAll('#description-tables table:first-child thead th')
      .forEach((cell) => words.push(['quantities\' head', cell.textContent]));
  // The keyboard help says what the program's own prompts say its keys do.
  const written = Array.from(document.querySelectorAll('.modlab-text-layer'), (layer) => layer.textContent).join('\n');
  return words.filter(([, text]) => /\p{L}{2}/u.test(text) && !written.includes(text));
}

let running;

before(async () => { running = await startSite(); });
after(() => running?.stop());

// Opens a page of the site in a browser of languages `locale`, with `catalogue` as every language's
// catalogue when given, and waits for the program's first frame; `catalogues` lists the catalogues
// the page fetched.
async function open(address, {locale = 'en-US', catalogue = null, program = true} = {}) {
  const context = await running.browser.newContext({viewport: {width: 1100, height: 860}, locale});
  const page = await context.newPage();
  const problems = [];
  const catalogues = [];
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('request', (request) => {
    const file = new URL(request.url()).pathname.replace(/^\//, '');
    if (file.startsWith('lang/')) catalogues.push(file);
  });
  if (catalogue) {
    await page.route('**/lang/*.js', (route) => route.fulfill({contentType: 'text/javascript', body: catalogue}));
  }
  await page.goto(/^file:/.test(address) ? address : `${running.url}${address}`);
  if (program) {
    await page.waitForFunction(() => window.Module && Module.modlab && Module.modlab.status().frames > 0, null,
                               {timeout: patience, polling: 20});
  } else {
    await page.waitForFunction(() => document.getElementById('language').value !== '', null, {timeout: patience});
  }
  return {
    page,
    catalogues,
    close: async () => {
      await context.close();
      assert.deepEqual(problems, [], 'the page logged errors');
    },
  };
}

describe('the language a page takes', () => {
  // [page, the browser's languages, the page's language].
  const cases = [
    ['ccdf.html?lang=de', 'fr-FR', 'de'],
    ['ccdf.html?lang=pt-br', 'en-US', 'pt-BR'],
    ['ccdf.html?lang=xx', 'de-DE', 'en'],
    ['ccdf.html', 'de-AT', 'de'],
    ['ccdf.html', 'zh-Hans', 'zh-CN'],
    ['ccdf.html', 'sv-SE', 'en'],
    ['ccdf.html?embed', 'ja-JP', 'ja'],
  ];
  for (const [address, locale, expected] of cases) {
    test(`${address} in a browser of ${locale}: ${expected}, and its catalogue alone`, async () => {
      const session = await open(address, {locale});
      const shown = await session.page.evaluate(() => [document.documentElement.lang, Module.language,
                                                       document.getElementById('language').value]);
      assert.deepEqual(shown, [expected, expected, expected], '<html lang>, the program\'s and the menu\'s');
      assert.deepEqual(session.catalogues, expected === 'en' ? [] : [`lang/${expected.replace('-', '_')}.js`]);
      await session.close();
    });
  }
});

describe('the page\'s words in its language', () => {
  const catalogue = wrappedCatalogue();
  for (const program of ['phase-modulation', 'angle-modulation-b']) {
    test(`${program}: every word of the page comes from its catalogue`, async () => {
      const session = await open(`${program}.html?lang=fr`, {catalogue});
      const {page} = session;
      // The buttons are named after the program's prompts once they are on the screen, with the help.
      await page.waitForFunction(() => document.getElementById('key-buttons').dataset.named === 'yes', null,
                                 {timeout: patience});
      await page.waitForFunction(() => !document.getElementById('download-data').disabled, null, {timeout: patience});
      const untranslated = (await page.evaluate(pageWords)).filter(([, text]) => !text.startsWith('‹'));
      assert.deepEqual(untranslated, [], 'words the catalogue does not give');
      assert.equal(await page.title(), `‹‹${require('../../scripts/programs.js').programs()
          .find((entry) => entry.name === program).pageTitle}› · Modulation Lab›`);
      await session.close();
    });
  }

  test('the pseudo-language\'s catalogue, as the build writes it, holds the page\'s words and the program\'s',
       async () => {
    const session = await open('angle-modulation.html?lang=en-XA');
    const {page} = session;
    assert.match(await page.locator('#link-button').textContent(), /^\[Ļîñķ .*\]$/);
    assert.match(await page.title(), /^\[\[Åñĝļé Ḿöðûļáţîöñ ŀöŕéḿ\] · Ḿöðûļáţîöñ Ļáƀ/);
    assert.equal(await page.evaluate(() => Module.programCatalogue.tag), 'en-XA');
    await page.waitForFunction(() => document.getElementById('description-summary').textContent !== '', null,
                               {timeout: patience});
    assert.match(await page.locator('#description-summary').textContent(), /^\[/, 'the program\'s description');
    await session.close();
  });

  test('the index: every word from its catalogue, the menu showing the language', async () => {
    const session = await open('index.html?lang=es', {catalogue, program: false});
    const {page} = session;
    await page.waitForFunction(() => document.querySelector('h1').textContent.startsWith('‹'), null,
                               {timeout: patience});
    assert.deepEqual((await page.evaluate(pageWords)).filter(([, text]) => !text.startsWith('‹')), []);
    assert.deepEqual(await page.evaluate(() => [document.documentElement.lang,
                                                document.getElementById('language').value]), ['es', 'es']);
    assert.deepEqual(session.catalogues, ['lang/es.js']);
    await session.close();
  });

  test('a one-file page opened from disk takes its language\'s catalogue from inside it', async () => {
    const session = await open(`file://${site}/offline/ccdf.html?lang=de`);
    const {page} = session;
    assert.deepEqual(session.catalogues, [], 'nothing fetched');
    // The program's catalogue came with the page's words, from the script the page carries.
    assert.deepEqual(await page.evaluate(() => [document.documentElement.lang, Module.programCatalogue.tag,
                                                document.getElementById('language').value]), ['de', 'de', 'de']);
    await session.close();
  });

  test('a one-file page stays English, and says so, in a language whose faces it does not carry', async () => {
    const session = await open(`file://${site}/offline/ccdf.html?lang=ru`);
    const {page} = session;
    await page.waitForFunction(() => document.documentElement.lang === 'en', null, {timeout: patience});
    assert.equal(await page.evaluate(() => document.querySelector('h1').textContent), 'Modulation Lab · CCDF');
    await session.close();
  });

  test('the English page fetches no catalogue and shows the markup\'s words', async () => {
    const session = await open('ccdf.html', {catalogue});
    assert.deepEqual(session.catalogues, []);
    const words = await session.page.evaluate(pageWords);
    assert.deepEqual(words.filter(([, text]) => text.includes('‹')), []);
    assert.deepEqual(await session.page.evaluate(() => [document.title, document.querySelector('h1').textContent,
                                                        document.getElementById('link-button').textContent]),
                     ['CCDF · Modulation Lab', 'Modulation Lab · CCDF', 'Link to this picture']);
    await session.close();
  });
});

describe('the language menu and the link keep what the address holds', () => {
  test('choosing a language reloads the page in it, with the other parameters and the fragment', async () => {
    const session = await open('ccdf.html?x=1&lang=de#script=Up*3');
    const {page} = session;
    await Promise.all([page.waitForURL(/lang=fr/, {timeout: patience}), page.selectOption('#language', 'fr')]);
    assert.equal(page.url(), `${running.url}ccdf.html?x=1&lang=fr#script=Up*3`);
    await page.waitForFunction(() => window.Module && Module.modlab && Module.modlab.status().frames > 0, null,
                               {timeout: patience, polling: 20});
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr');
    await session.close();
  });

  test('"Link to this picture" keeps ?lang=, and leaves ?embed out as before', async () => {
    const session = await open('ccdf.html?embed&lang=it');
    const {page} = session;
    await page.locator('#screen').focus();
    await page.keyboard.press('ArrowUp');
    await page.locator('#link-button').click();
    const output = page.locator('#link-output');
    await output.waitFor({state: 'visible', timeout: patience});
    assert.match(await output.inputValue(), new RegExp(`^${running.url}ccdf\\.html\\?lang=it#script=\\S*Up`));
    await session.close();
  });
});
