// The six program pages in each browser engine (tests/web/engines.js; MODLAB_ENGINES picks some),
// against modulation-lab-capture's pictures of the same states: the first frame, the picture after each
// program's scripted keys, the supporting-text dialog opened and closed from the keyboard, the page from
// file://, the key buttons of each page and "Fit to window", and the line shown without WebAssembly or a
// 2D canvas. No page may log an error. Needs the built site (scripts/build-web.sh); scripts/test-web.sh
// runs it.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {after, before, describe, test} = require('node:test');
const {programs} = require('../../scripts/programs.js');
const {launch, screenSize, selectedEngines} = require('./engines.js');
const {captureCommand, closeWithoutErrors, difference, readPng, serveSite, site} = require('./site_fixture.js');
// The key table the web build writes from keys.tsv.
const keyTable = require('../../build/web/cmake/keys/key_table.js');

// How many of the pictures a program goes through from its start or after its keys the page may show:
// the page presents once per animation frame, and its program keeps its pace meanwhile: a first paint
// that takes longer than a tick or a sweep step (the first glyphs are rendered then) is followed by the
// steps it took, and the picture after the keys is asked for a driver's round trip after the last key,
// longer on a busy machine, when a sweep of 333 steps a second has gone on.
const laterPictures = 60;

// The keys each page gets (as engines.js names them) and the same keys as a capture script. A person's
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

// Phone and tablet screens, upright: CSS pixels across and down, device pixels per CSS pixel.
const touchScreens = [[390, 844, 3], [820, 1180, 2]];

// The files of the distinct pictures the program goes through from its first frame (or from just after
// the script's keys), captured once for all engines.
function desktopPictures(program, script, name) {
  const pattern = path.join(served.pictures, `${program}-${name}-%d.png`);
  if (!captured.has(pattern)) {
    execFileSync(captureCommand, [program, '-o', pattern, '--changes', String(laterPictures), '--script', script || ''],
                 {stdio: 'inherit'});
    captured.add(pattern);
  }
  const files = [];
  for (let n = 0; n < laterPictures && fs.existsSync(pattern.replace('%d', n)); n++) files.push(pattern.replace('%d', n));
  return files;
}

// Null when the page's picture is one of the desktop's pictures of that state, else what differs from each.
function unlikeEveryPicture(shown, program, script, name) {
  const differences = [];
  for (const [n, file] of desktopPictures(program, script, name).entries()) {
    const found = difference(shown, readPng(file));
    if (found === null) return null;
    differences.push(`picture ${n}: ${found}`);
  }
  return differences.join('; ');
}

let served;
let siteUrl;
const captured = new Set();  // file patterns of the capture tool's pictures so far

before(async () => {
  served = await serveSite();
  siteUrl = served.url;
});

after(() => served?.stop());

async function waitForFirstFrame(page) {
  await page.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0);
  return page.evaluate(() => Module.modlab.firstFrame());
}

for (const engineName of selectedEngines()) {
  describe(engineName, () => {
    let engine;
    before(async () => { engine = await launch(engineName); });
    after(async () => { await engine?.close(); });

    for (const [program, script] of Object.entries(scripts)) {
      test(`${program}: first frame, keys and dialog as on the desktop`, async () => {
        const page = await engine.open(`${siteUrl}${program}.html`);
        assert.equal(await page.evaluate(() => screen.availWidth), screenSize.width);

        assert.equal(unlikeEveryPicture(await waitForFirstFrame(page), program, null, 'first'), null,
                     'the first frame is none of the desktop\'s first pictures');
        // A button for each key programs.tsv gives the program, in its order, as keys.tsv labels it.
        const keys = programs().find((row) => row.name === program).keys;
        assert.deepEqual(
            await page.evaluate(() => Array.from(document.querySelectorAll('#key-buttons button'),
                                                 (button) => [button.dataset.code, button.textContent])),
            keys.map((name) => keyTable.find((row) => row.script === name)).map((row) => [row.code, row.label]));

        if (script.picture) {
          for (const key of script.keys) await page.press(key);
          const shown = await page.evaluate(() => Module.modlab.captureNextFrame());
          assert.equal(unlikeEveryPicture(shown, program, script.picture, 'keys'), null,
                       `after ${script.picture} the page shows none of the desktop's pictures`);
        }

        await page.press(script.dialogKey);
        await page.waitFor(() => Module.modlab.status().openDialogs === 1);
        await page.press('Escape');
        await page.evaluate(() => Module.modlab.captureNextFrame());
        assert.equal(await page.evaluate(() => Module.modlab.status().openDialogs), 1,
                     'ESCAPE leaves the dialog open, as on the desktop');
        await page.press('Enter');
        await page.waitFor(() => Module.modlab.status().openDialogs === 0);
        assert.equal(await page.evaluate(() => Module.modlab.status().ended), false);
        await closeWithoutErrors(page);
      });
    }

    test('a page fetches the shared faces and only its own language\'s faces besides', async () => {
      const shared = ['fonts/LiberationSans-Bold.ttf', 'fonts/DejaVuSans-Bold.ttf'];
      const own = {
        'en': [],
        'ru': ['fonts/LiberationSans-Bold-ru.ttf', 'fonts/DejaVuSans-Bold-ru.ttf'],
        'zh-CN': ['fonts/NotoSansCJKsc-Bold.ttf'],
        'ja': ['fonts/NotoSansCJKjp-Bold.ttf'],
      };
      for (const [language, faces] of Object.entries(own)) {
        const page = await engine.open(`${siteUrl}ccdf.html?lang=${language}`);
        await waitForFirstFrame(page);
        const fetched = await page.evaluate(() => performance.getEntriesByType('resource')
            .map((entry) => new URL(entry.name).pathname.replace(/^.*\/(fonts\/)/, '$1'))
            .filter((file) => file.startsWith('fonts/')));
        assert.deepEqual([...new Set(fetched)].sort(), shared.concat(faces).sort(), language);
        await closeWithoutErrors(page);
      }
    });

    test('"Fit to window" gives the picture the room of the browser window, follows it, and unticked the desktop\'s size',
         async () => {
      const page = await engine.open(`${siteUrl}ccdf.html`);
      await waitForFirstFrame(page);
      // The program's client size once it has taken the change and drawn for it.
      const size = async () => {
        await page.evaluate(() => Module.modlab.captureNextFrame());
        return page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      };
      const fitToWindow = () => page.evaluate(() => document.getElementById('fit-to-window').click());
      await fitToWindow();
      const fitted = await size();
      assert.ok(fitted[0] > 984 && fitted[1] > 661, `fitted to ${fitted} in a browser window larger than the desktop's`);
      await page.resize({width: 900, height: 700});
      await page.waitFor((width) => Module.canvas.width < width, fitted[0]);
      const smaller = await size();
      assert.ok(smaller[1] < fitted[1], `fitted to ${smaller} in a lower window, ${fitted} before`);
      await fitToWindow();
      assert.deepEqual(await size(), [984, 661]);
      await closeWithoutErrors(page);
    });

    test('a page opened from disk runs', async () => {
      const page = await engine.open(`file://${site}/ccdf.html`);
      assert.equal(unlikeEveryPicture(await waitForFirstFrame(page), 'ccdf', null, 'file'), null);
      await closeWithoutErrors(page);
    });

    // A browser without something the page needs: one line saying so, and no picture at all.
    const missing = [
      ['WebAssembly', () => { delete window.WebAssembly; }, 'no-webassembly', /WebAssembly/],
      ['a 2D canvas', () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function(type, ...rest) {
          return type === '2d' ? null : getContext.call(this, type, ...rest);
        };
      }, 'no-canvas', /canvas/],
    ];
    for (const [what, init, notice, words] of missing) {
      test(`without ${what} the page says so in one line`, async () => {
        const page = await engine.open(`${siteUrl}ccdf.html`, {init});
        await page.waitFor((id) => document.getElementById(id).getClientRects().length > 0, notice);
        assert.match(await page.evaluate((id) => document.getElementById(id).textContent, notice), words);
        assert.equal(await page.evaluate(() => document.querySelectorAll('.notice:not([hidden])').length), 1);
        assert.equal(await page.evaluate(() => document.getElementById('screen').getClientRects().length), 0,
                     'the canvas is hidden');
        await closeWithoutErrors(page);
      });
    }

    test('on a phone and a tablet the picture fits the width, sharp by whole device pixels or smoothed, taps drive the program, turning refits', async () => {
      for (const [width, height, ratio] of touchScreens) {
        const viewport = {width, height, deviceScaleFactor: engine.emulates.deviceScaleFactor ? ratio : 1,
                          touch: engine.emulates.touch};
        const page = await engine.open(`${siteUrl}amplitude-modulation.html`, {viewport});
        await waitForFirstFrame(page);
        for (const size of [{width, height}, {width: height, height: width}]) {
          await page.resize(size);
          const at = `${size.width} x ${size.height}`;
          const fits = await page.waitFor(() => {
            const box = document.getElementById('screen').getBoundingClientRect();
            return box.width > 0 && box.right <= document.documentElement.clientWidth;
          }).then(() => true, () => false);
          assert.ok(fits, `${at}: the picture is wider than the page`);
          const fit = await page.evaluate(() => ({
            devicePixels: Module.canvas.getBoundingClientRect().width * devicePixelRatio / Module.canvas.width,
            smooth: Module.canvas.classList.contains('modlab-smooth')}));
          const whole = fit.devicePixels >= 1 && Math.abs(fit.devicePixels - Math.round(fit.devicePixels)) < 1e-6;
          assert.equal(fit.smooth, !whole, `${at}: ${fit.devicePixels} device pixels a pixel, pixelated or smoothed`);
        }
        const buttons = await page.evaluate(() => Array.from(document.querySelectorAll('#key-buttons button'), (b) => {
          const box = b.getBoundingClientRect();
          return {code: b.dataset.code, x: box.x + box.width / 2, y: box.y + box.height / 2, width: box.width,
                  height: box.height};
        }));
        for (const button of buttons) {
          assert.ok(button.width >= 44 && button.height >= 44, `the ${button.code} button is ${button.width} x ${button.height}`);
        }
        const before = await page.evaluate(() => ({taken: Module.modlab.status().inputsTaken}));
        // The buttons may lie below the fold of a turned phone: scrolled to, as a person would.
        const up = buttons.find((button) => button.code === 'ArrowUp');
        await page.evaluate((y) => window.scrollTo(0, y), Math.max(0, up.y - 100));
        const scrolled = await page.evaluate(() => [scrollX, scrollY]);
        await page.tap(up.x - scrolled[0], up.y - scrolled[1]);
        await page.press('ArrowDown');
        await page.waitFor((taken) => Module.modlab.status().inputsTaken >= taken + 4, before.taken);
        // A point of the canvas in view.
        const canvas = await page.evaluate(() => {
          const box = document.getElementById('screen').getBoundingClientRect();
          return {x: box.x + box.width / 2, y: (Math.max(box.top, 0) + Math.min(box.bottom, innerHeight)) / 2,
                  touchAction: getComputedStyle(Module.canvas).touchAction};
        });
        assert.match(canvas.touchAction, /manipulation|pinch-zoom/, 'a pinch on the canvas may zoom the page');
        await page.tap(canvas.x, canvas.y);
        await page.waitFor((taken) => Module.modlab.status().inputsTaken >= taken + 6, before.taken);
        assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [...scrolled, 1],
                         'a tap on the canvas scrolled or zoomed the page');
        await closeWithoutErrors(page);
      }
    });

    test('the index lists the six programs with a picture and a heading each, targets apart', async () => {
      const page = await engine.open(siteUrl);
      await page.waitFor(() => document.readyState === 'complete');
      const entries = await page.evaluate(() => Array.from(document.querySelectorAll('.programs li'), (item) => {
        const image = item.querySelector('img');
        return {href: item.querySelector('a').getAttribute('href'), heading: item.querySelector('h2').textContent,
                loaded: image.complete && image.naturalWidth > 0,
                // The picture's pixels for each device pixel it is shown on: 1 at most, not larger.
                pixelsPerShown: image.naturalWidth / (image.getBoundingClientRect().width * devicePixelRatio)};
      }));
      assert.deepEqual(entries.map((e) => e.href), programs().map((p) => `${p.name}.html`));
      assert.deepEqual(entries.map((e) => e.heading), programs().map((p) => p.pageTitle));
      assert.ok(entries.every((e) => e.loaded), 'every picture loads');
      for (const entry of entries) assert.ok(entry.pixelsPerShown <= 1, `${entry.href}: ${entry.pixelsPerShown}`);
      // Each link and the snippet's summary at least 24 x 24 CSS px, none overlapping another (the
      // target-size rule).
      const targets = await page.evaluate(() => Array.from(document.querySelectorAll('.programs a, .programs summary'),
        (target) => target.getBoundingClientRect().toJSON()));
      for (const [i, a] of targets.entries()) {
        assert.ok(a.height >= 24 && a.width >= 24, `target ${i}: ${a.width} x ${a.height}`);
        for (const b of targets.slice(i + 1)) {
          const apart = a.bottom <= b.top || b.bottom <= a.top || a.right <= b.left || b.right <= a.left;
          assert.ok(apart, `targets ${i} and ${targets.indexOf(b)} overlap`);
        }
      }
      // It fetches ahead what every program page loads besides itself: the module and the faces.
      const pageScript = fs.readFileSync(path.join(site, `${programs()[0].name}.html`), 'utf8');
      const moduleName = /data-module="([^"]+)"/.exec(pageScript)[1];
      const faces = /data-faces="([^"]+)"/.exec(pageScript)[1].split(' ').map((face) => `fonts/${face}`);
      const ahead = await page.evaluate(() => Promise.all(Array.from(document.querySelectorAll('link[rel=prefetch]'),
        (link) => fetch(link.href).then((response) => [link.getAttribute('href'), response.ok]))));
      assert.deepEqual(ahead.sort(), [`${moduleName}.js`, `${moduleName}.wasm`, ...faces].sort().map((file) => [file, true]));
      await closeWithoutErrors(page);
    });
  });
}
