// The six program pages in headless Chromium, against modulation-lab-capture's pictures of the same
// states: the first frame, the picture after each program's scripted keys, the supporting-text dialog
// opened and closed from the keyboard, the page from file://, and the line shown without WebAssembly.
// No page may log an error. Needs the built site (scripts/build-web.sh); scripts/test-web.sh runs it.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {after, before, describe, test} = require('node:test');
const {programs} = require('../../scripts/programs.js');
const {captureCommand, difference, patience, readPng, screenSize, site, startSite} = require('./site_fixture.js');

// How many of the pictures a program goes through from its start or after its keys the page may show:
// the page presents once per animation frame, and a first paint that takes longer than a tick or a sweep
// step (the first glyphs are rendered then) is followed by that tick or step before the first present.
const laterPictures = 24;

// The keys each page gets (Playwright key names) and the same keys as a capture script. A person's
// ENTER comes between two of the timer's 50 ms ticks, and so does the script's: on a tick it would come
// after that tick, and the picture of the run before its first step would be missing.
const scripts = {
  'phase-modulation': {keys: [...Array(10).fill('ArrowUp'), 'Enter'], picture: 'Up*10 wait 1ms Enter',
                       dialogKey: 'F2'},
  'ccdf': {keys: Array(10).fill('ArrowUp'), picture: 'Up*10', dialogKey: 'F2'},
  'amplitude-modulation': {keys: ['ArrowUp', 'ArrowDown', 'Enter'], picture: 'Up Down Enter', dialogKey: 'F2'},
  'amplitude-modulation-long': {keys: [], dialogKey: 'F2'},
  'angle-modulation': {keys: [], dialogKey: 'F3'},
  'angle-modulation-b': {keys: ['Enter'], picture: 'Enter', dialogKey: 'F3'},
};

// Captures the distinct pictures the program goes through from its first frame (or from just after the
// script's keys) and returns null when the page's picture is one of them, else what differs from each.
function unlikeEveryPicture(shown, program, script, name) {
  const pattern = path.join(pictures, `${program}-${name}-%d.png`);
  execFileSync(captureCommand, [program, '-o', pattern, '--changes', String(laterPictures), '--script', script || ''],
               {stdio: 'inherit'});
  const differences = [];
  for (let n = 0; n < laterPictures && fs.existsSync(pattern.replace('%d', n)); n++) {
    const found = difference(shown, readPng(pattern.replace('%d', n)));
    if (found === null) return null;
    differences.push(`picture ${n}: ${found}`);
  }
  return differences.join('; ');
}

let running;
let browser;
let siteUrl;
let pictures;

before(async () => {
  running = await startSite();
  ({browser, url: siteUrl, pictures} = running);
});

after(() => running?.stop());

// Opens a page and records what it logs; every test ends with noErrors().
async function open(url, init) {
  const context = await browser.newContext({viewport: {width: 1100, height: 860}, screen: screenSize});
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));
  if (init) await page.addInitScript(init);
  await page.goto(url);
  return {
    page,
    status: () => page.evaluate(() => Module.modlab.status()),
    waitFor: (condition, arg) => page.waitForFunction(condition, arg, {timeout: patience, polling: 20}),
    noErrors: async () => {
      await context.close();
      assert.deepEqual(errors, [], 'the page logged errors');
    },
  };
}

async function waitForFirstFrame(session) {
  await session.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0);
  return session.page.evaluate(() => Module.modlab.firstFrame());
}

describe('program pages', () => {
  for (const [program, script] of Object.entries(scripts)) {
    test(`${program}: first frame, keys and dialog as on the desktop`, async () => {
      const session = await open(`${siteUrl}${program}.html`);
      assert.equal(await session.page.evaluate(() => screen.availWidth), screenSize.width);

      assert.equal(unlikeEveryPicture(await waitForFirstFrame(session), program, null, 'first'), null,
                   'the first frame is none of the desktop\'s first pictures');

      if (script.picture) {
        for (const key of script.keys) await session.page.keyboard.press(key);
        const shown = await session.page.evaluate(() => Module.modlab.captureNextFrame());
        assert.equal(unlikeEveryPicture(shown, program, script.picture, 'keys'), null,
                     `after ${script.picture} the page shows none of the desktop's pictures`);
      }

      await session.page.keyboard.press(script.dialogKey);
      await session.waitFor(() => Module.modlab.status().openDialogs === 1);
      await session.page.keyboard.press('Escape');
      await session.page.evaluate(() => Module.modlab.captureNextFrame());
      assert.equal((await session.status()).openDialogs, 1, 'ESCAPE leaves the dialog open, as on the desktop');
      await session.page.keyboard.press('Enter');
      await session.waitFor(() => Module.modlab.status().openDialogs === 0);
      assert.equal((await session.status()).ended, false);
      await session.noErrors();
    });
  }
});

test('a page opened from disk runs', async () => {
  const session = await open(`file://${site}/ccdf.html`);
  assert.equal(unlikeEveryPicture(await waitForFirstFrame(session), 'ccdf', null, 'file'), null);
  await session.noErrors();
});

test('without WebAssembly the page says so in one line', async () => {
  const session = await open(`${siteUrl}ccdf.html`, () => { delete window.WebAssembly; });
  const notice = session.page.locator('#no-webassembly');
  await notice.waitFor({state: 'visible', timeout: patience});
  assert.match(await notice.textContent(), /WebAssembly/);
  assert.equal(await session.page.locator('#screen').isVisible(), false);
  await session.noErrors();
});

test('the index lists the six programs with a picture each', async () => {
  const session = await open(siteUrl);
  const entries = await session.page.locator('.programs li').evaluateAll((items) => items.map((item) => ({
    href: item.querySelector('a').getAttribute('href'),
    loaded: item.querySelector('img').complete && item.querySelector('img').naturalWidth > 0,
  })));
  assert.deepEqual(entries.map((e) => e.href), programs().map((p) => `${p.name}.html`));
  assert.ok(entries.every((e) => e.loaded), 'every picture loads');
  await session.noErrors();
});
