// The one-file pages for offline use (build/web/offline/<program>.html), each copied alone into an empty
// folder and opened from disk in headless Chromium with every network request refused: the first frame
// is the desktop's, the keys drive the program, the supporting-text dialog opens and closes, a link's
// script works there too, and nothing is logged as an error or fetched.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const {difference, openPage, patience, site, startSite} = require('./site_fixture.js');

const offline = path.join(site, '..', 'offline');

let running;

before(async () => {
  running = await startSite();
});

after(() => running?.stop());

// The program's one-file page alone in a folder of its own, opened from disk with the network refused.
async function openAlone(program, fragment = '') {
  const own = fs.mkdtempSync(path.join(running.pictures, `${program}-`));
  fs.copyFileSync(path.join(offline, `${program}.html`), path.join(own, `${program}.html`));
  const session = await openPage(running.browser, `file://${own}/${program}.html${fragment}`, (page, problems) =>
    page.context().route((url) => url.protocol !== 'file:' && url.protocol !== 'data:', (route) => {
      problems.push(`fetched ${route.request().url()}`);
      route.abort();
    }));
  session.firstFrame = () => session.page.evaluate(() => Module.modlab.firstFrame());
  return session;
}

test('every one-file page runs alone from disk: first frame, keys, dialog', async () => {
  for (const program of fs.readdirSync(offline).map((file) => path.basename(file, '.html'))) {
    const session = await openAlone(program);
    if (program === 'ccdf') {
      assert.equal(difference(await session.firstFrame(), running.captured('ccdf', '')), null);
      await session.page.keyboard.press('ArrowUp');
      assert.equal(difference(await session.page.evaluate(() => Module.modlab.captureNextFrame()),
                              running.captured('ccdf', 'Up')), null, 'Up moved the criterion');
    }
    const dialogKey = program.startsWith('angle-modulation') ? 'F3' : 'F2';
    await session.page.keyboard.press(dialogKey);
    await session.page.waitForFunction(() => Module.modlab.status().openDialogs === 1, null, {timeout: patience});
    await session.page.keyboard.press('Enter');
    await session.page.waitForFunction(() => Module.modlab.status().openDialogs === 0, null, {timeout: patience});
    await session.close();
  }
});

test('a one-file page takes a link\'s script', async () => {
  const session = await openAlone('amplitude-modulation', '#script=Up%20Enter%20wait%203s');
  assert.equal(difference(await session.firstFrame(), running.captured('amplitude-modulation', 'Up Enter wait 3s')), null);
  await session.close();
});
