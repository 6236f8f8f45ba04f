// The program pages on emulated phones, tablets and a laptop's short screen, in Chromium (whose device
// emulation gives the screen, its pixel density and touch): the picture as large as the screen allows
// keeping its shape, the key buttons in view beside or under it, a touch on the picture free to pinch
// and scroll while a tap still reaches the program, turning the phone and back giving the same layout,
// "Fit to window" within the program's bounds, the dialog on a phone larger than the picture with a
// finger's drag scrolling its text, its text legible and OK a finger's target, and "Full screen". The
// smallest text on the picture is reported in CSS pixels.
// Needs the built site (scripts/build-web.sh); scripts/test-web.sh runs it.
'use strict';
const assert = require('node:assert/strict');
const {after, before, describe, test} = require('node:test');
const {programs} = require('../../scripts/programs.js');
const {launch} = require('./engines.js');
const {closeWithoutErrors, serveSite} = require('./site_fixture.js');
const {BOUNDS} = require('../../web/fit_to_window.js');
const pageText = require('../../web/page_text.js');

// CSS pixels across and down, device pixels per CSS pixel, touch; and whether the key buttons lie beside
// the picture or under it.
const viewports = {
  'phone': {width: 390, height: 844, deviceScaleFactor: 3, touch: true, beside: false},
  'phone turned': {width: 844, height: 390, deviceScaleFactor: 3, touch: true, beside: true},
  'tablet': {width: 820, height: 1180, deviceScaleFactor: 2, touch: true, beside: false},
  'laptop': {width: 1366, height: 657, deviceScaleFactor: 1, touch: false, beside: true},
};

// What the page shows: the picture's box, the client size, whether it is smoothed, the key buttons'
// boxes, the smallest text over the picture and the page's width and zoom.
function layout() {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
  };
  const texts = Array.from(document.querySelectorAll('#screen-area > .modlab-text-layer span'),
                           (span) => span.getBoundingClientRect().height);
  return {picture: box(Module.canvas), client: [Module.canvas.width, Module.canvas.height],
          smooth: Module.canvas.classList.contains('modlab-smooth'), ratio: devicePixelRatio,
          buttons: Array.from(document.querySelectorAll('#key-buttons button'), box),
          smallestText: Math.min(...texts), touchAction: getComputedStyle(Module.canvas).touchAction,
          pageWidth: document.documentElement.scrollWidth, scale: visualViewport.scale,
          innerWidth, innerHeight};
}

// The layout once the program has drawn at its size and the page has placed it.
async function settled(page) {
  await page.evaluate(() => Module.modlab.captureNextFrame());
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return page.evaluate(layout);
}

function checkFits(shown, viewport, at) {
  const {picture, client} = shown;
  assert.ok(Math.abs(picture.width / picture.height - client[0] / client[1]) < 0.01, `${at}: the picture keeps its shape`);
  assert.ok(picture.left >= 0 && picture.right <= viewport.width, `${at}: the picture lies across the screen`);
  assert.ok(picture.bottom <= viewport.height, `${at}: the picture lies within the screen, to ${picture.bottom}`);
  for (const button of shown.buttons) {
    assert.ok(button.left >= 0 && button.right <= viewport.width && button.bottom <= viewport.height,
              `${at}: a key button out of view at ${button.left}, ${button.top}`);
    if (viewport.beside) assert.ok(button.left >= picture.right, `${at}: a key button not beside the picture`);
  }
  const devicePixels = picture.width * shown.ratio / client[0];
  assert.equal(shown.smooth, Math.abs(devicePixels - Math.round(devicePixels)) > 1e-6 || devicePixels < 1,
               `${at}: ${devicePixels} device pixels a pixel, ${shown.smooth ? '' : 'not '}smoothed`);
  assert.equal(shown.pageWidth, viewport.width, `${at}: the page is wider than the screen`);
  assert.equal(shown.scale, 1, `${at}: the page is zoomed`);
}

let served;
before(async () => { served = await serveSite(); });
after(() => served?.stop());

describe('chromium', () => {
  let engine;
  before(async () => { engine = await launch('chromium'); });
  after(async () => { await engine?.close(); });

  async function open(program, viewport) {
    const page = await engine.open(`${served.url}${program}.html`, {viewport});
    await page.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0);
    return page;
  }

  for (const [name, viewport] of Object.entries(viewports)) {
    test(`${name} (${viewport.width} x ${viewport.height}): every picture as large as the screen allows, its keys in view`,
         async (t) => {
      const smallest = [];
      for (const {name: program} of programs()) {
        const page = await open(program, viewport);
        const shown = await settled(page);
        checkFits(shown, viewport, `${program} on the ${name}`);
        // Upright, the picture takes the page's width (less its margins).
        if (!viewport.beside) assert.ok(shown.picture.width >= viewport.width - 16 - 1e-6, `${program}: ${shown.picture.width} wide`);
        // A touch on the picture may pinch and scroll the page; a tap still reaches the program.
        assert.match(shown.touchAction, /manipulation|pinch-zoom/);
        smallest.push(shown.smallestText);
        await closeWithoutErrors(page);
      }
      t.diagnostic(`smallest text on the picture: ${Math.min(...smallest).toFixed(1)} to ${Math.max(...smallest).toFixed(1)} CSS px`);
    });
  }

  // Nothing on the page moves as it loads and the program starts: the parts under the picture come in
  // whole, and what changes as a program runs (angle-modulation's description, every frame) moves
  // nothing below it. Chromium reports each layout shift (the Layout Instability API).
  test('nothing on the page moves as it loads and the program runs, on the phone and the laptop', async () => {
    const recordShifts = () => {
      window.layoutShifts = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          const moved = entry.sources.map((source) => source.node?.id || source.node?.nodeName);
          window.layoutShifts.push({value: entry.value, moved});
        }
      }).observe({type: 'layout-shift', buffered: true});
    };
    for (const [name, viewport] of [['phone', viewports.phone], ['laptop', viewports.laptop]]) {
      for (const [program, frames] of [['ccdf', 1], ['angle-modulation', 30]]) {
        const page = await engine.open(`${served.url}${program}.html`, {viewport, init: recordShifts});
        await page.waitFor((least) => window.Module && Module.modlab && Module.modlab.status().frames >= least &&
                                      document.documentElement.classList.contains('modlab-described'), frames);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        assert.deepEqual(await page.evaluate(() => window.layoutShifts), [], `${program} on the ${name}`);
        await closeWithoutErrors(page);
      }
    }
  });

  test('a tap on the picture reaches the program and leaves the page unzoomed; turning the phone and back gives the same layout',
       async () => {
    const phone = viewports.phone;
    const page = await open('ccdf', phone);
    const upright = await settled(page);
    const taken = await page.evaluate(() => Module.modlab.status().inputsTaken);
    const {picture} = upright;
    await page.tap(picture.left + picture.width / 2, picture.top + picture.height / 2);
    await page.waitFor((before) => Module.modlab.status().inputsTaken >= before + 2, taken);
    for (const size of [{width: phone.height, height: phone.width}, {width: phone.width, height: phone.height}]) {
      await page.resize(size);
      await page.waitFor((width) => Module.canvas.getBoundingClientRect().right <= width, size.width);
      checkFits(await settled(page), Object.assign({}, size, {beside: size.width > size.height}), `${size.width} x ${size.height}`);
    }
    assert.deepEqual(await settled(page), upright, 'turned back, the page is laid out as before');
    await closeWithoutErrors(page);
  });

  // Two fingers spread on the picture zoom the page, as on any page (playwright's own page, for the
  // browser's touch input).
  test('a pinch on the picture zooms the page', async () => {
    const {chromium} = require('playwright-core');
    const browser = await chromium.launch({executablePath: process.env.MODLAB_CHROMIUM || '/usr/bin/chromium',
                                           args: ['--no-sandbox']});
    try {
      const {width, height, deviceScaleFactor} = viewports.phone;
      const context = await browser.newContext({viewport: {width, height}, deviceScaleFactor, hasTouch: true, isMobile: true});
      const page = await context.newPage();
      await page.goto(`${served.url}ccdf.html`);
      await page.waitForFunction(() => window.Module && Module.modlab && Module.modlab.status().frames > 0);
      const [x, y] = await page.evaluate(() => {
        const box = Module.canvas.getBoundingClientRect();
        return [box.left + box.width / 2, box.top + box.height / 2];
      });
      const input = await context.newCDPSession(page);
      const fingers = (apart) => [{x: x - apart, y, id: 1}, {x: x + apart, y, id: 2}];
      await input.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(20)});
      for (let apart = 30; apart <= 100; apart += 10) {
        await input.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(apart)});
      }
      await input.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      await page.waitForFunction(() => visualViewport.scale > 1.5, null, {timeout: 10_000});
    } finally {
      await browser.close();
    }
  });

  test('"Full screen" gives the page the screen and takes it back, where the browser offers it', async () => {
    const page = await open('ccdf', viewports.tablet);
    const state = () => page.evaluate(() => [document.fullscreenElement === document.documentElement,
                                             document.getElementById('full-screen').textContent]);
    assert.equal(await page.evaluate(() => document.fullscreenEnabled), true);
    assert.deepEqual(await state(), [false, pageText.text('fullScreenEnter', {})]);
    await page.evaluate(() => document.getElementById('full-screen').click());
    await page.waitFor((label) => document.getElementById('full-screen').textContent === label,
                       pageText.text('fullScreenLeave', {}));
    assert.deepEqual(await state(), [true, pageText.text('fullScreenLeave', {})]);
    await page.evaluate(() => document.getElementById('full-screen').click());
    await page.waitFor((label) => document.getElementById('full-screen').textContent === label,
                       pageText.text('fullScreenEnter', {}));
    assert.deepEqual(await state(), [false, pageText.text('fullScreenEnter', {})]);
    await closeWithoutErrors(page);
  });

  test('"Fit to window" on a phone and a laptop never lays a program out beyond its bounds; the picture fits', async () => {
    for (const [name, viewport] of [['phone', viewports.phone], ['laptop', viewports.laptop]]) {
      for (const program of ['phase-modulation', 'amplitude-modulation', 'angle-modulation']) {
        const page = await open(program, viewport);
        await page.evaluate(() => document.getElementById('fit-to-window').click());
        await page.waitFor(() => Module.canvas.width !== 984 || Module.canvas.height !== 661);
        const shown = await settled(page);
        const {least, highest, widest} = BOUNDS[program];
        const [width, height] = shown.client;
        const at = `${program} on the ${name}: ${width} x ${height}`;
        assert.ok(width >= least[0] && height >= least[1] && (!highest || height <= highest) &&
                  (!widest || width <= Math.max(least[0], height * widest)), `${at} is beyond its bounds`);
        checkFits(shown, viewport, at);
        await closeWithoutErrors(page);
      }
    }
  });

  test('on a phone the dialog is larger than the picture, inside the screen, and a finger drags its text', async () => {
    const page = await open('ccdf', viewports.phone);
    const picture = await settled(page);
    await page.press('F2');
    await page.waitFor(() => Module.modlab.status().openDialogs === 1);
    await page.evaluate(() => Module.modlab.captureNextFrame());
    const dialog = await page.evaluate(() => {
      const canvas = document.querySelector('.modlab-dialog canvas');
      const frame = document.querySelector('.modlab-dialog').getBoundingClientRect();
      const box = canvas.getBoundingClientRect();
      return {scale: box.width / canvas.width, left: frame.left, right: frame.right, box: [box.left, box.top, box.width, box.height],
              touchAction: getComputedStyle(canvas).touchAction};
    });
    assert.ok(dialog.scale > picture.picture.width / picture.client[0] * 1.5, `the dialog at ${dialog.scale} CSS px a pixel`);
    assert.ok(dialog.left >= 0 && dialog.right <= viewports.phone.width, `the dialog's frame from ${dialog.left} to ${dialog.right}`);
    assert.equal(dialog.touchAction, 'pinch-zoom');
    // A finger drawn up the text scrolls it down: the page's copy of the text follows the program's view.
    const scrolled = () => page.evaluate(() => document.querySelector('.modlab-dialog .modlab-dialog-text').scrollTop);
    const before = await scrolled();
    const [left, top, width, height] = dialog.box;
    const x = left + width / 2;
    await page.evaluate(({x, from, to}) => {
      const canvas = document.querySelector('.modlab-dialog canvas');
      const touch = (type, y) => canvas.dispatchEvent(new PointerEvent(type, {pointerId: 7, pointerType: 'touch', isPrimary: true,
                                                                         clientX: x, clientY: y, bubbles: true, buttons: 1}));
      touch('pointerdown', from);
      for (let step = 1; step <= 10; step++) touch('pointermove', from + (to - from) * step / 10);
      touch('pointerup', to);
    }, {x, from: top + height * 0.6, to: top + height * 0.2});
    await page.waitFor((top) => document.querySelector('.modlab-dialog .modlab-dialog-text').scrollTop > top, before);
    await closeWithoutErrors(page);
  });

  // A touch screen reads the page's copy of the dialog: legible, scrolled by the browser under a finger
  // (the program's view follows), and OK a target a finger hits, also away from the drawn button.
  test('on a phone the dialog\'s text is legible and scrolls under a finger, the program following; OK is a finger\'s target; turned, the dialog shows whole',
       async () => {
    const page = await open('amplitude-modulation', viewports.phone);
    await settled(page);
    await page.press('F2');
    await page.waitFor(() => Module.modlab.status().openDialogs === 1);
    await page.evaluate(() => Module.modlab.captureNextFrame());
    const shown = await page.evaluate(() => {
      const view = document.querySelector('.modlab-dialog .modlab-dialog-text');
      const canvas = document.querySelector('.modlab-dialog canvas');
      const scale = canvas.getBoundingClientRect().width / canvas.width;
      const style = getComputedStyle(view);
      const button = document.querySelector('.modlab-dialog-button').getBoundingClientRect();
      const frame = document.querySelector('.modlab-dialog').getBoundingClientRect();
      return {textPx: parseFloat(style.fontSize) * scale, color: style.color, overflowY: style.overflowY,
              touchAction: style.touchAction, userSelect: style.userSelect, scrollable: view.scrollHeight > view.clientHeight,
              button: {left: button.left, top: button.top, width: button.width, height: button.height},
              inFrame: button.left >= frame.left && button.right <= frame.right && button.bottom <= frame.bottom};
    });
    assert.ok(shown.textPx >= 16 - 1e-3, `the dialog's text at ${shown.textPx} CSS px`);
    assert.notEqual(shown.color, 'rgba(0, 0, 0, 0)', 'the dialog\'s text is shown');
    assert.deepEqual([shown.overflowY, shown.touchAction, shown.userSelect, shown.scrollable], ['auto', 'pan-y', 'none', true]);
    assert.ok(shown.button.width >= 44 && shown.button.height >= 44 && shown.inFrame,
              `OK is ${shown.button.width} x ${shown.button.height} CSS px, in the dialog: ${shown.inFrame}`);
    // The page's text scrolled as a finger scrolls it: the program draws its view further on.
    const before = await page.evaluate(() => {
      window.drawnDialog = () => {
        const canvas = document.querySelector('.modlab-dialog canvas');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let hash = 0;
        for (let i = 0; i < pixels.length; i += 4) hash = (hash * 31 + pixels[i] + 7 * pixels[i + 1]) | 0;
        return hash;
      };
      return drawnDialog();
    });
    const top = await page.evaluate(() => {
      const view = document.querySelector('.modlab-dialog .modlab-dialog-text');
      view.scrollTop = view.scrollHeight / 2;
      return view.scrollTop;
    });
    await page.waitFor((hash) => drawnDialog() !== hash, before);
    assert.equal(await page.evaluate(() => document.querySelector('.modlab-dialog .modlab-dialog-text').scrollTop), top,
                 'the text stays where the finger left it');
    // Turned on its side, the phone shows the whole dialog, OK a target still.
    const turned = viewports['phone turned'];
    await page.resize({width: turned.width, height: turned.height});
    await page.waitFor(() => Module.canvas.getBoundingClientRect().right <= innerWidth);
    await page.evaluate(() => Module.modlab.captureNextFrame());
    await page.waitFor(({width, height}) => {
      const frame = document.querySelector('.modlab-dialog').getBoundingClientRect();
      const button = document.querySelector('.modlab-dialog-button').getBoundingClientRect();
      return frame.top >= 0 && frame.bottom <= height && frame.right <= width && button.width >= 44 && button.height >= 44;
    }, turned);
    // A tap near the target's corner, beyond the drawn button, presses OK.
    const {left, top: buttonTop} = await page.evaluate(() => {
      const box = document.querySelector('.modlab-dialog-button').getBoundingClientRect();
      return {left: box.left, top: box.top};
    });
    await page.tap(left + 3, buttonTop + 3);
    await page.waitFor(() => Module.modlab.status().openDialogs === 0);
    await closeWithoutErrors(page);
  });
});
