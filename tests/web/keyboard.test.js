// The program pages without a mouse, in each browser engine (tests/web/engines.js; MODLAB_ENGINES picks
// some): from load, Tab leaves the picture and goes through the page's controls in order, each with its
// focus ring, and Shift+Tab comes back, on each page and embedded (?embed); each page's keyboard help
// lists the program's keys with what their prompts say and the page's own keys; every way of pressing a
// key button gives the program exactly one key press. Needs the built site (scripts/build-web.sh);
// scripts/test-web.sh runs it.
'use strict';
const assert = require('node:assert/strict');
const {after, before, describe, test} = require('node:test');
const {programs} = require('../../scripts/programs.js');
const pageText = require('../../web/page_text.js');
const {launch, selectedEngines} = require('./engines.js');
const {closeWithoutErrors, serveSite} = require('./site_fixture.js');
// The key table the web build writes from keys.tsv.
const keyTable = require('../../build/web/cmake/keys/key_table.js');

let served;

before(async () => { served = await serveSite(); });
after(() => served?.stop());

// What has the keyboard (the canvas by its id, a key button by its code, another control by its id, a
// link by its address; null for none) and whether its focus ring shows.
function focused() {
  const element = document.activeElement;
  if (!element || element === document.body) return {at: null};
  const style = getComputedStyle(element);
  return {at: element.dataset.code || element.id || element.getAttribute('href'),
          ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2};
}

function keyCodes(program) {
  return program.keys.map((name) => keyTable.find((row) => row.script === name).code);
}

// The keyboard help as shown: each list's [keys, what they do], or null when it is not on the screen.
function shownHelp() {
  const help = document.getElementById('keyboard-help');
  if (help.getClientRects().length === 0) return null;
  return Array.from(help.querySelectorAll('dl'), (list) => Array.from(list.querySelectorAll('dt'),
    (term) => [term.textContent, term.nextElementSibling.textContent]));
}

for (const engineName of selectedEngines()) {
  describe(engineName, () => {
    let engine;
    before(async () => { engine = await launch(engineName); });
    after(async () => { await engine?.close(); });

    async function open(page) {
      const opened = await engine.open(`${served.url}${page}`);
      await opened.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0);
      return opened;
    }

    for (const program of programs()) {
      for (const embedded of [false, true]) {
        const name = `${program.name}${embedded ? '?embed' : ''}`;
        test(`${name}: Tab goes through the controls from the picture and Shift+Tab back; the help`, async () => {
          const page = await open(`${program.name}.html${embedded ? '?embed' : ''}`);
          // An embedded page shows the picture, its key buttons and "Link to this picture" only; another
          // page "Full screen" too where the browser offers it, "Download picture" as SVG and as PNG, then
          // its description panel (which folds at its heading) and the panel's download.
          const fullScreen = await page.evaluate(() => document.getElementById('full-screen').getClientRects().length > 0);
          assert.equal((await page.evaluate(focused)).at, 'screen', 'the picture has the keyboard from load');
          // The download can be pressed once the program has described its picture; the panel's tables
          // are a stop of their own where they scroll across.
          if (!embedded) await page.waitFor(() => !document.getElementById('download-data').disabled);
          const tablesScroll = await page.evaluate(() => document.getElementById('description-tables').tabIndex === 0);
          const order = ['screen', ...keyCodes(program), 'link-button', ...(embedded ? [] : ['fit-to-window']),
                         ...(fullScreen ? ['full-screen'] : []), ...(embedded ? [] : ['download-svg', 'download-png']),
                         ...(embedded ? [] : ['description-heading', ...(tablesScroll ? ['description-tables'] : []),
                                              'download-data', 'index.html'])];
          const walk = async (key, expected) => {
            for (const at of expected) {
              await page.press(key);
              assert.deepEqual(await page.evaluate(focused), {at, ring: true}, `${key} to ${at}`);
            }
          };
          await walk('Tab', order.slice(1));
          await walk('Shift+Tab', order.slice(0, -1).reverse());

          if (embedded) {
            assert.equal(await page.evaluate(shownHelp), null, 'an embedded page shows no keyboard help');
          } else {
            // The help says what each key does as its button's name does, after the program's prompt.
            await page.waitFor(() => document.getElementById('key-buttons').dataset.named === 'yes');
            const names = await page.evaluate(() => Array.from(document.querySelectorAll('#key-buttons button'),
                                                               (button) => button.getAttribute('aria-label')));
            const [programKeys, pageKeys] = await page.evaluate(shownHelp);
            assert.deepEqual(programKeys.map(([key, does]) => pageText.text('keyDoes', {key, purpose: does})), names);
            assert.deepEqual(pageKeys.map(([keys]) => keys),
                             [pageText.text('helpMoveKeys'), pageText.text('helpPressKeys')]);
          }
          await closeWithoutErrors(page);
        });
      }
    }

    test('phase-modulation: each way of pressing a key button gives the program one press of its key',
         async () => {
      const touch = engine.emulates.touch;
      const page = await engine.open(`${served.url}phase-modulation.html`,
                                     {viewport: {width: 1100, height: 860, touch}});
      await page.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0);
      // Every call the page makes to press or release a key, [virtual key, pressed, repeat].
      await page.evaluate(() => {
        window.pushedKeys = [];
        const pushKey = Module.modlab.pushKey;
        Module.modlab.pushKey = (...call) => {
          pushedKeys.push(call);
          return pushKey(...call);
        };
      });
      const up = await page.evaluate(() => {
        const button = document.querySelector('#key-buttons [data-code="ArrowUp"]');
        button.scrollIntoView({block: 'center'});
        const box = button.getBoundingClientRect();
        return {x: box.x + box.width / 2, y: box.y + box.height / 2};
      });
      // The modulation index the text layer shows once the program has taken every key so far.
      const index = async () => {
        await page.evaluate(() => Module.modlab.captureNextFrame());
        return page.evaluate(() => /m = (\d\.\d\d)/.exec(document.querySelector('#screen-area .modlab-text-layer')
            .textContent)[1]);
      };
      const focusUp = () => page.evaluate(() => document.querySelector('#key-buttons [data-code="ArrowUp"]').focus());
      // Each way, and where the keyboard is afterwards: a pointer gives it to the program, a key press
      // leaves it on the button.
      const ways = [
        ['a mouse click', () => page.click(up.x, up.y), 'screen'],
        ...(touch ? [['a tap', () => page.tap(up.x, up.y), 'screen']] : []),
        ['element.click()', () => page.evaluate(() => document.querySelector('[data-code="ArrowUp"]').click()), null],
        ['Enter', async () => { await focusUp(); await page.press('Enter'); }, 'ArrowUp'],
        ['Space', async () => { await focusUp(); await page.press('Space'); }, 'ArrowUp'],
      ];
      let expected = Number(await index());
      assert.equal(expected, 0.2);
      for (const [way, press, focus] of ways) {
        await page.evaluate(() => { pushedKeys = []; });
        await press();
        await page.waitFor(() => pushedKeys.length >= 2);
        expected += 0.05;
        assert.equal(await index(), expected.toFixed(2), `${way}: the index after one Up`);
        assert.deepEqual(await page.evaluate(() => pushedKeys), [[0x26, true, false], [0x26, false, false]],
                         `${way}: one press and one release`);
        if (focus) assert.equal((await page.evaluate(focused)).at, focus, `${way}: the keyboard's place`);
      }
      await closeWithoutErrors(page);
    });
  });
}
