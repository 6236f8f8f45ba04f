// A program page inside another site's page, as a course page embeds it: a host page on a server of its
// own (another origin) with a text field that has the focus and an iframe of ccdf.html?embed, in
// headless Chromium. The frame shows only the picture and its keys, fitted to the frame; it leaves the
// focus with the host page as it loads; the host page scrolls with the keys while the frame does not have
// the focus; one click into the frame gives it the keys; Tab goes from the host's field through the
// frame's picture and controls and on to the host's link, Shift+Tab back.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const {serve} = require('../../web/serve.js');
const {patience, screenSize, site, startSite} = require('./site_fixture.js');
// The key table the web build writes from keys.tsv.
const keyTable = require('../../build/web/cmake/keys/key_table.js');
const {programs} = require('../../scripts/programs.js');

let running;
let host;
let hostUrl;
let narrowHostUrl;

before(async () => {
  running = await startSite();
  const folder = path.join(running.pictures, 'host');
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, 'index.html'), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>A course page</title><link rel="icon" href="data:,"></head>
<body><label>Notes <input id="notes" autofocus></label>
<p><iframe src="${running.url}ccdf.html?embed" width="700" height="560" title="CCDF"></iframe></p>
<div style="height: 3000px"><a id="more" href="#more">More of the course.</a></div></body></html>`);
  // A course page for phones, with the index's snippet for amplitude-modulation (the page with the most
  // key buttons) as a teacher copies it.
  const index = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const snippet = /data-page="amplitude-modulation.html">([^<]*)<\/code>/.exec(index)[1]
      .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"')
      .replace('src="amplitude-modulation.html', `src="${running.url}amplitude-modulation.html`);
  fs.writeFileSync(path.join(folder, 'narrow.html'), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>A course page on a phone</title><link rel="icon" href="data:,"></head>
<body><p>Before the frame.</p>${snippet}<p>After the frame.</p></body></html>`);
  ({server: host, url: hostUrl} = await serve(folder));
  narrowHostUrl = `${hostUrl}narrow.html`;
});

after(async () => {
  host?.close();
  await running?.stop();
});

// The host page's scroll position once it has stayed the same for three animation frames.
function settledScroll(page) {
  return page.evaluate(() => new Promise((resolve) => {
    let last = window.scrollY, same = 0;
    (function look() {
      requestAnimationFrame(() => {
        same = window.scrollY === last ? same + 1 : 0;
        last = window.scrollY;
        if (same === 3) resolve(last); else look();
      });
    })();
  }));
}

// The host page with the frame's program running; `errors` gathers what either page logs as errors.
async function openHost() {
  const context = await running.browser.newContext({viewport: {width: 1000, height: 700}, screen: screenSize});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.goto(hostUrl);
  const frame = page.frames().find((f) => f.url().includes('ccdf.html'));
  assert.ok(frame, 'the frame loaded');
  await frame.waitForFunction(() => window.Module && Module.modlab && Module.modlab.status().frames > 0, null,
                              {timeout: patience, polling: 20});
  return {context, page, frame, errors};
}

test('an embedded page leaves the focus to the host, fits the frame and takes the keys after a click', async () => {
  const {context, page, frame, errors} = await openHost();

  assert.equal(await page.evaluate(() => document.activeElement.id), 'notes', 'the host keeps the focus');
  const before = await frame.evaluate(() => Module.modlab.captureNextFrame());
  await page.keyboard.press('ArrowUp');
  await page.keyboard.type('ok');
  assert.equal(await page.inputValue('#notes'), 'ok');
  assert.equal((await frame.evaluate(() => Module.modlab.captureNextFrame())).rgba, before.rgba,
               'no key reached the program');

  assert.equal(await frame.locator('header').isVisible(), false, 'only the picture and its keys');
  const canvasWidth = await frame.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
  assert.ok(canvasWidth <= 700, `the picture fits the frame (${canvasWidth} CSS px wide)`);

  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('PageDown');
  await page.waitForFunction(() => window.scrollY > 0, null, {timeout: patience});

  await frame.locator('#screen').click();  // scrolls the frame into view first
  const scrolled = await settledScroll(page);
  await page.keyboard.press('ArrowUp');
  const afterUp = await frame.evaluate(() => Module.modlab.captureNextFrame());
  assert.notEqual(afterUp.rgba, before.rgba, 'Up moved the criterion');
  assert.equal(await settledScroll(page), scrolled, 'the key went to the program, not the page');
  await context.close();
  assert.deepEqual(errors, []);
});

test('Tab goes from the host page through the frame\'s picture and controls and on, Shift+Tab comes back', async () => {
  const {context, page, frame, errors} = await openHost();
  // The host's element with the keyboard, or inside the frame the frame's (a key button by its code).
  const focused = async () => {
    const host = await page.evaluate(() => document.activeElement.tagName !== 'IFRAME' && document.activeElement.id);
    return host || frame.evaluate(() => document.activeElement.dataset.code || document.activeElement.id);
  };
  const keys = programs().find((row) => row.name === 'ccdf').keys;
  const order = ['notes', 'screen', ...keys.map((name) => keyTable.find((row) => row.script === name).code),
                 'link-button', 'more'];
  assert.equal(await focused(), 'notes');
  for (const at of order.slice(1)) {
    await page.keyboard.press('Tab');
    assert.equal(await focused(), at, `Tab to ${at}`);
  }
  for (const at of order.slice(0, -1).reverse()) {
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), at, `Shift+Tab to ${at}`);
  }
  await context.close();
  assert.deepEqual(errors, []);
});

test('the index\'s snippet fits a 390-pixel course page, and the frame holds all it shows', async () => {
  const context = await running.browser.newContext({viewport: {width: 390, height: 844}, screen: screenSize});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(narrowHostUrl);
  const frameElement = page.locator('iframe');
  assert.equal(await frameElement.getAttribute('allow'), 'clipboard-write');
  assert.equal(await frameElement.getAttribute('title'), 'Amplitude Modulation');
  const frame = page.frames().find((f) => f.url().includes('amplitude-modulation.html'));
  await frame.waitForFunction(() => window.Module && Module.modlab && Module.modlab.status().frames > 0, null,
                              {timeout: patience, polling: 20});
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= 390, 'the host page stays 390 px wide');
  // Everything the framed page lays out lies within the frame: no scrolling either way.
  const inside = () => frame.evaluate(() => {
    const root = document.documentElement;
    const answer = document.getElementById('link-answer').getBoundingClientRect();
    return {overflow: [root.scrollWidth - innerWidth, root.scrollHeight - innerHeight],
            answer: document.getElementById('link-answer').hidden ||
                (answer.left >= 0 && answer.top >= 0 && answer.right <= innerWidth && answer.bottom <= innerHeight)};
  });
  assert.deepEqual(await inside(), {overflow: [0, 0], answer: true});
  await frame.locator('#link-button').click();
  await frame.locator('#link-status').waitFor({state: 'visible', timeout: patience});
  assert.deepEqual(await inside(), {overflow: [0, 0], answer: true}, 'the link\'s box stays inside the frame');
  assert.equal(await frame.locator('#link-status').textContent(), 'Link copied.', 'the frame may use the clipboard');
  await frame.locator('#link-close').click();
  assert.equal(await frame.locator('#link-answer').isVisible(), false);
  assert.equal(await frame.evaluate(() => document.activeElement.id), 'link-button');
  await context.close();
  assert.deepEqual(errors, []);
});
