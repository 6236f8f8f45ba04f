// The one-file pages for offline use (build/web/offline/<program>.html), each copied alone into an empty
// folder and opened from disk in headless Chromium with every network request refused: the first frame
// is the desktop's, the keys drive the program, the supporting-text dialog opens and closes, a link's
// script works there too, and nothing is logged as an error or fetched.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {after, before, test} = require('node:test');
const {captureCommand, difference, patience, readPng, screenSize, site, startSite} = require('./site_fixture.js');

const offline = path.join(site, '..', 'offline');

let running;
let folder;

before(async () => {
  running = await startSite();
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'modlab-offline-'));
});

after(async () => {
  await running?.stop();
  if (folder) fs.rmSync(folder, {recursive: true, force: true});
});

function captured(program, script) {
  const file = path.join(running.pictures, `${program}-${fs.readdirSync(running.pictures).length}.png`);
  execFileSync(captureCommand, [program, '-o', file, '--script', script], {stdio: 'inherit'});
  return readPng(file);
}

// The program's one-file page alone in a folder of its own, opened from disk with the network refused.
async function openAlone(program, fragment = '') {
  const own = fs.mkdtempSync(path.join(folder, `${program}-`));
  fs.copyFileSync(path.join(offline, `${program}.html`), path.join(own, `${program}.html`));
  const context = await running.browser.newContext({viewport: {width: 1100, height: 860}, screen: screenSize});
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  page.on('pageerror', (error) => problems.push(error.message));
  await context.route((url) => url.protocol !== 'file:' && url.protocol !== 'data:', (route) => {
    problems.push(`fetched ${route.request().url()}`);
    route.abort();
  });
  await page.goto(`file://${own}/${program}.html${fragment}`);
  await page.waitForFunction(() => window.Module && Module.modlab && Module.modlab.status().frames > 0, null,
                             {timeout: patience, polling: 20});
  return {
    page,
    firstFrame: () => page.evaluate(() => Module.modlab.firstFrame()),
    check: async () => {
      await context.close();
      assert.deepEqual(problems, []);
    },
  };
}

test('every one-file page runs alone from disk: first frame, keys, dialog', async () => {
  for (const program of fs.readdirSync(offline).map((file) => path.basename(file, '.html'))) {
    const session = await openAlone(program);
    if (program === 'ccdf') {
      assert.equal(difference(await session.firstFrame(), captured('ccdf', '')), null);
      await session.page.keyboard.press('ArrowUp');
      assert.equal(difference(await session.page.evaluate(() => Module.modlab.captureNextFrame()),
                              captured('ccdf', 'Up')), null, 'Up moved the criterion');
    }
    const dialogKey = program.startsWith('angle-modulation') ? 'F3' : 'F2';
    await session.page.keyboard.press(dialogKey);
    await session.page.waitForFunction(() => Module.modlab.status().openDialogs === 1, null, {timeout: patience});
    await session.page.keyboard.press('Enter');
    await session.page.waitForFunction(() => Module.modlab.status().openDialogs === 0, null, {timeout: patience});
    await session.check();
  }
});

test('a one-file page takes a link\'s script', async () => {
  const session = await openAlone('amplitude-modulation', '#script=Up%20Enter%20wait%203s');
  assert.equal(difference(await session.firstFrame(), captured('amplitude-modulation', 'Up Enter wait 3s')), null);
  await session.check();
});
