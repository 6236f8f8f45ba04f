// Links that open a program in a given state (program.html#script=...), in headless Chromium: for each
// link of the table, from the server and from disk, the page's first picture equals the PNG that
// modulation-lab-capture writes for the same script, pixel for pixel, and the program then goes on live.
// A link the program cannot use starts it at its first screen with a one-line notice that names what
// was not understood, and nothing of the link reaches the page but that text.
'use strict';
const assert = require('node:assert/strict');
const {after, before, describe, test} = require('node:test');
const {links} = require('./link_table.js');
const {difference, openPage, patience, site, startSite} = require('./site_fixture.js');

// Links ccdf cannot use, and what its notice must say; the program starts at its first screen.
const badLinks = [
  ['Up*0', /repeat count/],
  ['Left', /unknown key 'Left' in the script \(keys: Up Down F1 F2\)/],
  ['wait%20-1s', /'wait -1s' needs a time/],
  ['wait%20601s', /'wait 601s' needs a time .* at most ten minutes/],
  ['wait%2011min', /'wait 11min' needs a time .* at most ten minutes/],
  ['Up%20'.repeat(1001), /longer than 2,000 characters/],
  ['F3', /a key this program does not read \(its keys: Up Down F1 F2\)/],
  ['Up%E0%A4%A', /not valid percent-encoding/],
  [encodeURIComponent('<img src=x onerror=alert(1)>'), /unknown key '<img'/],
];

let running;
let browser;
let siteUrl;

before(async () => {
  running = await startSite();
  ({browser, url: siteUrl} = running);
});

after(() => running?.stop());

// Opens a page with a link and returns it with its first picture; a dialog of the browser's own (an alert
// a link might smuggle in) counts as an error.
async function openFirstFrame(url) {
  const session = await openPage(browser, url, (page, problems) => {
    page.on('dialog', (dialog) => { problems.push(`a dialog opened: ${dialog.message()}`); dialog.dismiss(); });
  });
  session.firstFrame = await session.page.evaluate(() => Module.modlab.firstFrame());
  return session;
}

describe('a link shows the capture tool\'s picture of its script first', () => {
  for (const [program, script] of links) {
    test(`${program}#script=${script}`, async () => {
      const expected = running.captured(program, script);
      const fragment = `#script=${encodeURIComponent(script)}`;
      for (const base of [siteUrl, `file://${site}/`]) {
        const session = await openFirstFrame(`${base}${program}.html${fragment}`);
        assert.equal(difference(session.firstFrame, expected), null, `from ${base}`);
        assert.equal(await session.page.locator('#link-notice').isVisible(), false);
        await session.close();
      }
    });
  }

  test('the program goes on live from the scripted picture', async () => {
    const session = await openFirstFrame(`${siteUrl}amplitude-modulation-long.html#script=wait%202s`);
    const frames = (await session.page.evaluate(() => Module.modlab.status())).frames;
    await session.page.waitForFunction((seen) => Module.modlab.status().frames > seen + 5, frames,
                                       {timeout: patience, polling: 20});
    const later = await session.page.evaluate(() => Module.modlab.captureNextFrame());
    assert.notEqual(difference(later, running.captured('amplitude-modulation-long', 'wait 2s')), null,
                    'the sweep went on');
    await session.page.keyboard.press('F2');
    await session.page.waitForFunction(() => Module.modlab.status().openDialogs === 1, null, {timeout: patience});
    await session.close();
  });
});

describe('a new fragment on an open page is a new link', () => {
  test('the page starts again from each new script, and from none', async () => {
    const session = await openFirstFrame(`${siteUrl}ccdf.html#script=Up*3`);
    const {page} = session;
    for (const script of ['Down*2', 'Up Left', '']) {
      // The new fragment as a link to it followed on the page, a fresh program's first picture after it.
      await Promise.all([page.waitForEvent('load'), page.evaluate((hash) => { location.hash = hash; },
                                                                  script ? `#script=${encodeURIComponent(script)}` : '')]);
      await page.waitForFunction(() => window.Module && Module.modlab && Module.modlab.status().frames > 0, null,
                                 {timeout: patience, polling: 20});
      const usable = script !== 'Up Left';
      assert.equal(difference(await page.evaluate(() => Module.modlab.firstFrame()),
                              running.captured('ccdf', usable ? script : '')), null, script);
      assert.equal(await page.locator('#link-notice').isVisible(), !usable, `${script}: the notice`);
    }
    await session.close();
  });

  test('from disk, "Link to this picture" says that the link opens only on this computer', async () => {
    const session = await openFirstFrame(`file://${site}/ccdf.html`);
    await session.page.locator('#link-button').click();
    await session.page.locator('#link-status').waitFor({state: 'visible', timeout: patience});
    assert.match(await session.page.locator('#link-status').textContent(), /the link opens only here/);
    await session.close();
  });
});

describe('a link the program cannot use starts it at its first screen with a notice', () => {
  const firstScreen = () => running.captured('ccdf', '');
  for (const [fragment, says] of badLinks) {
    test(`#script=${fragment.slice(0, 40)}`, async () => {
      const session = await openFirstFrame(`${siteUrl}ccdf.html#script=${fragment}`);
      assert.equal(difference(session.firstFrame, firstScreen()), null);
      const notice = session.page.locator('#link-notice');
      assert.equal(await notice.isVisible(), true);
      const text = await notice.textContent();
      assert.match(text, says);
      assert.equal(text.split('\n').length, 1, 'one line');
      assert.equal(await notice.evaluate((element) => element.children.length), 0, 'the notice is text only');
      await session.close();
    });
  }
});

// "Link to this picture": keys pressed with real pauses between them (ms to wait before each), then the
// link taken once the picture has settled (an animation paused, or nothing running). The picture on
// screen is the capture tool's picture of the link's script, and a page opened from the link shows it.
const visits = [
  ['phase-modulation', [[0, 'ArrowUp'], [400, 'ArrowUp'], [300, 'Enter'], [1200, 'Enter']]],
  ['ccdf', [[0, 'ArrowUp'], [150, 'ArrowUp'], [150, 'ArrowUp'], [900, 'ArrowDown']]],
  ['amplitude-modulation', [[0, 'ArrowUp'], [500, 'Enter'], [1500, 'Enter']]],
  ['angle-modulation', [[1300, 'Enter'], [200, 'F3']]],
];

describe('"Link to this picture" leads back to the same picture', () => {
  for (const [program, presses] of visits) {
    test(`${program}: ${presses.map(([pause, key]) => `${pause}ms ${key}`).join(', ')}`, async () => {
      const session = await openFirstFrame(`${siteUrl}${program}.html`);
      const {page} = session;
      await page.locator('#screen').focus();
      for (const [pause, key] of presses) {
        if (pause > 0) await page.waitForTimeout(pause);  // the visitor's pause is the point of the test
        await page.keyboard.press(key);
      }
      const shown = await page.evaluate(() => Module.modlab.captureNextFrame());
      await page.locator('#link-button').click();
      const output = page.locator('#link-output');
      await output.waitFor({state: 'visible', timeout: patience});
      await page.locator('#link-status').waitFor({state: 'visible', timeout: patience});
      const status = await page.locator('#link-status').textContent();
      assert.match(status, /^(Link copied\.|Copy the link from the box\.)$/, 'kept the pace, took no clicks');
      const link = await output.inputValue();
      const script = decodeURIComponent(new URL(link).hash.replace(/^#script=/, '').replace(/\+/g, ' '));
      assert.ok(link.length < 200, `a short link: ${link}`);
      assert.equal(difference(shown, running.captured(program, script)), null, `the link's script: ${script}`);
      const again = await openFirstFrame(link);
      assert.equal(difference(again.firstFrame, running.captured(program, script)), null);
      await again.close();
      await session.close();
    });
  }
});
