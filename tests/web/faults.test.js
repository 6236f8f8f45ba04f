// What a page meets on real machines, in each browser engine (MODLAB_ENGINES picks some): a canvas whose
// context the browser dropped and gave back, a page hidden in a background tab or frozen for seconds, a
// storm of input, and memory running out. The page goes on showing the
// desktop's pictures with no error logged, or, out of memory, says so in one line. Needs the built site
// (scripts/build-web.sh).
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {after, before, describe, test} = require('node:test');
const {launch, selectedEngines} = require('./engines.js');
const {captureCommand, closeWithoutErrors, difference, readPng, serveSite} = require('./site_fixture.js');
const {storm} = require('../../bench/web_storm.js');

const tickMs = 50;
const lateMs = 3000;

let served;
let siteUrl;

before(async () => {
  served = await serveSite();
  siteUrl = served.url;
});

after(() => served?.stop());

// angle-modulation-b's pictures from ENTER on, one a tick: the index of a picture is the ticks taken.
let runPictures = null;
function ticksShown(shown) {
  if (!runPictures) {
    const pattern = path.join(served.pictures, 'run-%d.png');
    execFileSync(captureCommand, ['angle-modulation-b', '-o', pattern, '--changes', '200', '--duration', '10s',
                                  '--script', 'Enter'], {stdio: 'inherit'});
    runPictures = [];
    for (let n = 0; fs.existsSync(pattern.replace('%d', n)); n++) runPictures.push(pattern.replace('%d', n));
  }
  return runPictures.findIndex((file) => difference(shown, readPng(file)) === null);
}

async function open(engine, program) {
  const page = await engine.open(`${siteUrl}${program}.html`);
  await page.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0);
  return page;
}

for (const engineName of selectedEngines()) {
  describe(engineName, () => {
    let engine;
    before(async () => { engine = await launch(engineName); });
    after(async () => { await engine?.close(); });

    // No engine here can drop a 2D context on demand: the page gets what it gets when one is dropped,
    // a blank canvas and the two events.
    test('a canvas whose context was lost shows its picture again when it comes back', async () => {
      const page = await open(engine, 'ccdf');
      await page.press('ArrowUp');
      await page.evaluate(() => Module.modlab.captureNextFrame());
      const shown = await page.evaluate(() => {
        const canvas = Module.canvas;
        canvas.dispatchEvent(new Event('contextlost'));
        canvas.width = canvas.width;  // what a lost context leaves: an empty canvas
        canvas.dispatchEvent(new Event('contextrestored'));
        return Module.modlab.captureNextFrame();
      });
      assert.equal(difference(shown, served.captured('ccdf', 'Up')), null);
      await closeWithoutErrors(page);
    });

    // A hidden page gets no animation frames, and a frozen one runs nothing: the page does no work for
    // all that time, then takes one tick for it, as a covered desktop window does, never the ticks it
    // missed, and its first frame shows what it drew. Here the page is hidden for three seconds (no
    // frames; the page sets no timer of its own) and then its thread is kept busy for three more.
    test('a page hidden and frozen does no work meanwhile and goes on without a burst of ticks, showing the picture it drew', async () => {
      const page = await open(engine, 'angle-modulation-b');
      const started = Date.now();
      await page.press('Enter');
      const hiddenTicks = await page.evaluate((ms) => {
        const frame = window.requestAnimationFrame;
        const held = [];
        const visibility = (hidden) => {
          Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
          document.dispatchEvent(new Event('visibilitychange'));
        };
        window.requestAnimationFrame = (callback) => held.push(callback);
        visibility(true);
        const ticksBefore = Module.modlab.timing().deadlines;
        return new Promise((resolve) => setTimeout(() => {
          const ticks = Module.modlab.timing().deadlines - ticksBefore;
          for (const end = performance.now() + ms; performance.now() < end;) {
            // The page's thread is taken, as in a frozen page.
          }
          window.requestAnimationFrame = frame;
          visibility(false);
          held.forEach((callback) => frame(callback));
          resolve(ticks);
        }, ms));
      }, lateMs);
      // A frame asked for before the page was hidden may still come.
      assert.ok(hiddenTicks <= 1, `${hiddenTicks} ticks taken while the page was hidden`);
      await page.press('Enter');
      const shown = await page.evaluate(() => Module.modlab.captureNextFrame());
      const elapsed = Date.now() - started;
      const ticks = ticksShown(shown);
      assert.ok(ticks >= 1, `the page shows no picture of the run (${ticks})`);
      // The ticks there was time for, less the hidden and frozen stretches, and one for them; a little
      // more on a loaded machine.
      const allowed = Math.ceil((elapsed - 2 * lateMs) / tickMs) + 1 + 5;
      assert.ok(ticks <= allowed, `${ticks} ticks shown in ${elapsed} ms with ${2 * lateMs} ms of it hidden or ` +
                                  `frozen: at most ${allowed} without a burst`);
      await closeWithoutErrors(page);
    });

    // An allocation past the link's maximum, made from the page: the one way to run out on demand.
    test('a program that runs out of memory stops, and the page says so in one line', async () => {
      const page = await open(engine, 'ccdf');
      await page.evaluate(() => {
        try {
          Module._malloc(512 * 1024 * 1024);
        } catch (error) {
          // The runtime stops the program by throwing.
        }
      });
      await page.waitFor(() => document.getElementById('out-of-memory').getClientRects().length > 0);
      assert.equal(await page.evaluate(() => document.querySelectorAll('.notice:not([hidden])').length), 1);
      assert.equal(await page.evaluate(() => document.getElementById('screen').getClientRects().length), 0,
                   'the canvas is hidden');
      await page.close();
    });

    test('after a storm of input the page still runs and shows the desktop\'s pictures', async () => {
      const page = await open(engine, 'amplitude-modulation');
      await storm(page, {seed: 7, count: 2000});
      const status = await page.evaluate(() => Module.modlab.status());
      assert.equal(status.ended, false);
      assert.equal(status.openDialogs, 0);
      // F1 starts over; forty DOWN set the smallest percentage whatever the storm set.
      await page.press('F1');
      for (let n = 0; n < 40; n++) await page.press('ArrowDown');
      const shown = await page.evaluate(() => Module.modlab.captureNextFrame());
      assert.equal(difference(shown, served.captured('amplitude-modulation', 'Down*40')), null);
      await closeWithoutErrors(page);
    });
  });
}
