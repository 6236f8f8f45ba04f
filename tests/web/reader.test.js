// What a keyboard and screen-reader user gets from the program pages, in each browser engine
// (tests/web/engines.js; MODLAB_ENGINES picks some): the supporting-text dialog as a real dialog (the
// keyboard inside it, every line of its text, Tab kept inside, the page behind inert, OK closing it as
// ENTER does and the keyboard back on the program), the live region after a table of keys, and the
// reading order of the texts: the title first, each graticule's labels as one named group, the maker
// notice last. Needs the built site (scripts/build-web.sh); scripts/test-web.sh runs it.
'use strict';
const assert = require('node:assert/strict');
const {after, before, describe, test} = require('node:test');
const {launch, selectedEngines} = require('./engines.js');
const {closeWithoutErrors, serveSite} = require('./site_fixture.js');

// What the live region says after the keys: the readouts they change, with their labels, or, for a key
// that changes no text (a new dot), what the program's description of its picture says of it.
const announcements = [
  {program: 'amplitude-modulation', keys: ['ArrowUp', 'ArrowUp'],
   said: 'Percent AM = 60.0, Sidebands are 10.4 dB down'},
  {program: 'amplitude-modulation', keys: ['ArrowDown'], said: 'Percent AM = 45.0, Sidebands are 12.9 dB down'},
  {program: 'phase-modulation', keys: ['ArrowUp'], said: 'Modulation Index = m = 0.25'},
  // A new dot changes no text of the picture: the program's description says what it shows.
  {program: 'ccdf', keys: ['ArrowUp'], said: 'Point at 3.30 dB: 27.5 % of the time.'},
];

// The first and last texts of each page's main window, and one of its groups with its texts, in order.
const readingOrders = [
  {program: 'phase-modulation', first: ['Phase Modulation', 'Linear Spectrum'],
   group: 'Spectrum analyzer, 10 dB per division, 36 kHz span', texts: ['Spectrum Analyzer', '10 dB/div; 36 kHz span']},
  {program: 'ccdf', first: ['CCDF', 'Complementary Cumulative Distribution Function'],
   group: 'CCDF, percent of time against peak-to-average ratio in dB',
   texts: ['CCDF', '30', '28.6', '10', '(%)   3', '1', '0.3', '0', '3', '6', '9', '12', '15', 'Peak-to-Average Ratio',
           '(dB)']},
  {program: 'amplitude-modulation', first: ['AMPLITUDE MODULATION', 'Percent AM = 50.0  '],
   group: 'Spectrum analyzer, 10 dB per division', texts: ['Spectrum Analyzer', '(10 dB/div)']},
  {program: 'angle-modulation', first: ['Frequency Modulation', 'Modulated Carrier vs Modulating Signal'],
   group: 'Instantaneous frequency', texts: ['Instantaneous', 'Frequency', '-', 'Fc', '+']},
];
const makerNotice = ['\u00A9 2026 Modulation Lab', 'and contributors'];

let served;

before(async () => { served = await serveSite(); });
after(() => served?.stop());

for (const engineName of selectedEngines()) {
  describe(engineName, () => {
    let engine;
    before(async () => { engine = await launch(engineName); });
    after(async () => { await engine?.close(); });

    async function open(program) {
      const page = await engine.open(`${served.url}${program}.html`);
      await page.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0);
      await page.evaluate(() => Module.modlab.captureNextFrame());
      return page;
    }

    // Opens the dialog and waits for its controls to hold the keyboard.
    async function openDialog(page) {
      await page.press('F2');
      await page.waitFor(() => Module.modlab.status().openDialogs === 1 &&
                               document.querySelector('.modlab-dialog').contains(document.activeElement) &&
                               document.activeElement.classList.contains('modlab-dialog-text'));
    }

    test('amplitude-modulation: the supporting text is a dialog of the page that keeps the keyboard until OK',
         async () => {
      const page = await open('amplitude-modulation');
      await openDialog(page);
      // Its lines as the page holds them (each span on the line of its box), the empty ones left out.
      const lines = await page.evaluate(() => {
        const view = document.querySelector('.modlab-dialog-text');
        const lineHeight = parseFloat(view.style.lineHeight);
        const found = [];
        for (const span of view.querySelectorAll('span')) {
          const index = Math.round(span.offsetTop / lineHeight);
          found[index] = (found[index] ? found[index] + ' ' : '') + span.textContent;
        }
        return found.filter(Boolean);
      });
      assert.equal(lines.length, 63);
      assert.equal(lines[0], 'In amplitude modulation (AM) the amplitude of a radio frequency (RF)');
      assert.equal(lines[62], 'has no component in quadrature with the carrier.');
      assert.deepEqual(await page.evaluate(() => ['header', '#screen', '#key-buttons', '#fit-to-window', '#link-button',
                                                  '#download-svg', '#download-png']
          .map((selector) => document.querySelector(selector).closest('[inert]') !== null)),
                       [true, true, true, true, false, false, false],
                       'the page behind is inert, "Link to this picture" and "Download picture" kept');

      // Tab and Shift+Tab go round the dialog's text and its OK button.
      const visited = new Set();
      for (const key of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
        await page.press(key);
        const focus = await page.evaluate(
            () => document.querySelector('.modlab-dialog').contains(document.activeElement) &&
                  document.activeElement.className);
        assert.ok(focus, `${key} left the dialog`);
        visited.add(focus);
      }
      assert.deepEqual([...visited].sort(), ['modlab-dialog-button', 'modlab-dialog-text']);

      await page.press('Escape');
      await page.evaluate(() => Module.modlab.captureNextFrame());
      assert.equal(await page.evaluate(() => Module.modlab.status().openDialogs), 1, 'ESCAPE leaves it open');
      // OK by the keyboard, then by element.click() as a screen reader activates it: each closes the
      // dialog as ENTER does, and the keyboard goes back to the program.
      for (const press of [() => page.evaluate(() => document.querySelector('.modlab-dialog-button').focus())
                               .then(() => page.press('Enter')),
                           () => page.evaluate(() => document.querySelector('.modlab-dialog-button').click())]) {
        if (await page.evaluate(() => Module.modlab.status().openDialogs) === 0) await openDialog(page);
        await press();
        await page.waitFor(() => Module.modlab.status().openDialogs === 0 && document.activeElement.id === 'screen');
        assert.equal(await page.evaluate(() => document.querySelector('[inert]')), null, 'nothing stays inert');
      }
      await closeWithoutErrors(page);
    });

    for (const {program, keys, said} of announcements) {
      test(`${program} after ${keys.join(' ')}: the live region says "${said}"`, async () => {
        const page = await open(program);
        for (const key of keys) await page.press(key);
        await page.evaluate(() => Module.modlab.captureNextFrame());
        const region = () => document.querySelector('.modlab-announcer')?.textContent || '';
        if (said) {
          await page.waitFor(
              (expected) => (document.querySelector('.modlab-announcer')?.textContent || '') === expected, said,
              {timeout: 5000});
        }
        assert.equal(await page.evaluate(region), said);
        await closeWithoutErrors(page);
      });
    }

    for (const {program, first, group, texts} of readingOrders) {
      test(`${program}: the title is read first, the maker notice last, "${group}" as one group`, async () => {
        const page = await open(program);
        const read = await page.evaluate((name) => ({
          all: Array.from(document.querySelectorAll('#screen + .modlab-text-layer span'), (span) => span.textContent),
          group: Array.from(document.querySelectorAll('#screen + .modlab-text-layer [role="group"]'))
              .filter((element) => element.getAttribute('aria-label') === name)
              .map((element) => Array.from(element.querySelectorAll('span'), (span) => span.textContent)),
        }), group);
        assert.deepEqual(read.all.slice(0, 2), first);
        assert.deepEqual(read.all.slice(-2), makerNotice);
        assert.deepEqual(read.group, [texts]);
        await closeWithoutErrors(page);
      });
    }
  });
}
