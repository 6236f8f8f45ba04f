// "Download picture (SVG)" and "Download picture (PNG)" on the program pages, in each browser engine
// (tests/web/engines.js; MODLAB_ENGINES picks some): pressed from the keyboard, the PNG holds the
// canvas's pixels at the program's own size and the SVG is the document modulation-lab-capture writes for
// the same keys; with the supporting text open both show it where the capture tool does. Needs the built
// site (scripts/build-web.sh); scripts/test-web.sh runs it.
'use strict';
const assert = require('node:assert/strict');
const {after, before, describe, test} = require('node:test');
const {launch, selectedEngines} = require('./engines.js');
const {closeWithoutErrors, difference, readPng, savedFile, serveSite} = require('./site_fixture.js');

let served;

before(async () => { served = await serveSite(); });
after(() => served?.stop());

// The main canvas's pixels as the page holds them: its size and RGBA bytes.
function canvasPixels() {
  const canvas = Module.canvas;
  const {data} = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  let text = '';
  for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
  return {width: canvas.width, height: canvas.height, rgba: btoa(text)};
}

for (const engineName of selectedEngines()) {
  describe(engineName, () => {
    let engine;
    before(async () => { engine = await launch(engineName); });
    after(async () => { await engine?.close(); });

    // Opens a page, waits until its downloads can be pressed and has the program take `keys`.
    async function openAfter(program, keys, viewport) {
      const page = await engine.open(`${served.url}${program}.html`, viewport ? {viewport} : {});
      await page.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0 &&
                               !document.getElementById('download-svg').disabled);
      for (const key of keys) await page.press(key);
      await page.evaluate(() => Module.modlab.captureNextFrame());
      return page;
    }

    // Focuses a button and presses it with a key, as the keyboard alone does.
    const pressWith = (page, id, key) => async () => {
      await page.evaluate((button) => document.getElementById(button).focus(), id);
      await page.press(key);
    };

    test('ccdf after ten Up keys, shrunk on the page: Enter saves the canvas as PNG, Space the capture tool\'s SVG',
         async () => {
      // A window narrower than the picture: the page shows it smaller than its pixels.
      const page = await openAfter('ccdf', Array(10).fill('ArrowUp'), {width: 800, height: 860});
      assert.ok(await page.evaluate(() => Module.canvas.getBoundingClientRect().width < Module.canvas.width - 100),
                'the picture is shown shrunk');
      const png = await savedFile(page, pressWith(page, 'download-png', 'Enter'));
      assert.equal(png.name, 'ccdf.png');
      assert.equal(png.type, 'image/png');
      const picture = readPng(png.bytes);
      assert.ok(picture.opaque, 'every pixel opaque');
      assert.equal(difference(await page.evaluate(canvasPixels), picture), null, 'the PNG holds the canvas\'s pixels');
      assert.equal(difference(await page.evaluate(canvasPixels), served.captured('ccdf', 'Up*10')), null,
                   'the canvas holds the capture tool\'s picture');

      const svg = await savedFile(page, pressWith(page, 'download-svg', 'Space'));
      assert.equal(svg.name, 'ccdf.svg');
      assert.equal(svg.type, 'image/svg+xml');
      assert.equal(svg.bytes.toString('utf8'), served.capturedText('ccdf', '-o', 'svg', 'Up*10'));
      assert.equal(await page.evaluate(() => document.activeElement.id), 'download-svg', 'the keyboard stays on it');
      await closeWithoutErrors(page);
    });

    test('phase-modulation with the supporting text open: both pictures show it where the capture tool does',
         async () => {
      const page = await openAfter('phase-modulation', ['ArrowUp', 'ArrowUp', 'ArrowUp', 'F2']);
      await page.waitFor(() => Module.modlab.status().openDialogs === 1);
      await page.evaluate(() => Module.modlab.captureNextFrame());
      // The page behind the dialog is inert but for what stays beside it: the downloads are pressed as a
      // screen reader presses them.
      const press = (id) => () => page.evaluate((button) => document.getElementById(button).click(), id);
      const png = readPng((await savedFile(page, press('download-png'))).bytes);
      const reference = served.captured('phase-modulation', 'Up*3 F2');
      const rgba = Buffer.alloc(reference.width * reference.height * 4, 255);
      for (let i = 0, j = 0; j < png.rgb.length; i += 4, j += 3) png.rgb.copy(rgba, i, j, j + 3);
      assert.equal(difference({width: png.width, height: png.height, rgba: rgba.toString('base64')}, reference), null,
                   'the PNG is the capture tool\'s, the dialog over the picture');

      const svg = (await savedFile(page, press('download-svg'))).bytes.toString('utf8');
      assert.equal(svg, served.capturedText('phase-modulation', '-o', 'svg', 'Up*3 F2'));
      assert.match(svg, /<text[^>]*>An unmodulated carrier wave can be written as<\/text>/,
                   'the supporting text is in it as text');
      await closeWithoutErrors(page);
    });
  });
}
