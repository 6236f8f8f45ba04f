// The installable site's offline worker, in the engines that can test one (MODLAB_ENGINES picks some):
// after one visit every page of the site opens with the server gone, and a new build replaces the old
// one whole once no page of the old is open. A copy of the built site is served from a sub-folder, as a
// course's site would hold it, so that a test can stop its server and rebuild it. WebKitGTK is left out:
// its driver sees pages only through our rewriting server (engines.js), whose changed HTML no longer
// matches the hashes the worker checks.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {after, before, describe, test} = require('node:test');
const {launch, patience, selectedEngines} = require('./engines.js');
const {site} = require('./site_fixture.js');
const {serve} = require('../../web/serve.js');
const programs = require('../../scripts/programs.js').programs().map((program) => program.name);

const workerEngines = ['chromium', 'firefox'];

// The site's copy in a sub-folder of a course's site, on a fixed port, which stop() takes off the network
// (open connections too) and start() brings back, so that the pages keep their origin and their worker.
async function servedCopy() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'modlab-worker-'));
  const folder = path.join(root, 'course', 'modulation-lab');
  fs.cpSync(site, folder, {recursive: true, filter: (file) => !file.startsWith(path.join(site, 'offline'))});
  fs.writeFileSync(path.join(root, 'index.html'), '<p>the course</p>');
  let running = await serve(root);
  const port = running.server.address().port;
  return {
    folder,
    url: `${running.url}course/modulation-lab/`,
    stop: () => new Promise((resolve) => {
      running.server.close(resolve);
      running.server.closeAllConnections();
    }),
    start: async () => { running = await serve(root, port); },
    remove: () => fs.rmSync(root, {recursive: true, force: true}),
  };
}

// Waits until `condition` (which may give a promise, awaited in the page) gives a true value.
async function until(page, condition, what) {
  const end = Date.now() + patience;
  while (!(await page.evaluate(condition))) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
const workerActive = () => navigator.serviceWorker.ready.then((registration) => !!registration.active);

// Waits for what the index fetches ahead for the program pages: Firefox logs an error for such a fetch
// the worker answers when the page is left before it ends.
async function fetchedAhead(page) {
  await until(page, () => [...document.querySelectorAll('link[rel=prefetch]')].every((link) =>
    performance.getEntriesByName(link.href).length > 0), 'the index\'s fetches ahead');
}

async function openIndex(page, url) {
  await page.goto(url);
  await fetchedAhead(page);
}

async function programRuns(page) {
  await page.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0);
}

for (const engineName of selectedEngines().filter((name) => workerEngines.includes(name))) {
  describe(engineName, () => {
    let engine;
    let copy;
    before(async () => {
      engine = await launch(engineName);
      copy = await servedCopy();
    });
    after(async () => {
      await engine?.close();
      await copy?.stop();
      copy?.remove();
    });

    test('after one visit, the index and every program page open with the server gone', async () => {
      const page = await engine.open(copy.url);
      await fetchedAhead(page);
      // The worker has kept the whole build once it is active.
      await until(page, workerActive, 'the worker');
      await copy.stop();
      await openIndex(page, copy.url);
      assert.match(await page.evaluate(() => document.title), /^Modulation Lab$/);
      assert.equal(await page.evaluate(() => !!navigator.serviceWorker.controller), true, 'no worker answers');
      for (const program of programs) {
        await page.goto(`${copy.url}${program}.html?embed`);
        await programRuns(page);
      }
      assert.deepEqual(await page.errors(), []);
      await page.close();
      await copy.start();
    });

    test('a new build replaces the old one whole once no page of the old one is open', async () => {
      const page = await engine.open(copy.url);
      await fetchedAhead(page);
      await until(page, workerActive, 'the worker');
      const old = await page.evaluate(() => caches.keys());
      assert.equal(old.length, 1, `caches ${old}`);
      assert.equal(await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.scope)), copy.url);
      // A new build: a changed index and the worker that names it.
      const index = path.join(copy.folder, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<main>', '<main data-build="new">'));
      execFileSync(process.execPath, [path.join(__dirname, '../../web/write_worker.js'), copy.folder]);
      // The old build's page finds the new worker, which installs and waits for the old build's pages.
      await openIndex(page, copy.url);
      assert.equal(await page.evaluate(() => document.querySelector('main').dataset.build), undefined,
                   'the old build showed a page of the new one');
      await until(page, () => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)),
                  'the new worker');
      // None left open: the new build takes over and its cache is the only one. (A page with an unload
      // listener is not kept in Firefox's back-forward cache, where it would stay a page of the old build.)
      await page.evaluate(() => addEventListener('unload', () => {}));
      await page.goto('about:blank');
      await openIndex(page, copy.url);
      await until(page, () => caches.keys().then((names) => names.length === 1), 'one cache');
      assert.notDeepEqual(await page.evaluate(() => caches.keys()), old);
      await openIndex(page, copy.url);
      assert.equal(await page.evaluate(() => document.querySelector('main').dataset.build), 'new');
      // The new build is whole offline.
      await copy.stop();
      await page.goto(`${copy.url}angle-modulation.html`);
      await programRuns(page);
      await openIndex(page, copy.url);
      assert.equal(await page.evaluate(() => document.querySelector('main').dataset.build), 'new');
      assert.deepEqual(await page.errors(), []);
      await page.close();
      await copy.start();
    });
  });
}
