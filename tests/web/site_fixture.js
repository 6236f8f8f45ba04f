// What the browser tests share: where the built site and the capture tool are, the screen the pages see,
// and the capture tool's PNGs read back and compared with a page's picture.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {chromium} = require('playwright-core');
const {serve} = require('../../web/serve.js');
const {readPng} = require('../../web/shrink_picture.js');
const {patience, screenSize} = require('./engines.js');

const repository = path.join(__dirname, '../..');
const site = path.join(repository, 'build/web/site');
const captureCommand = path.join(repository, 'build/default/bin/modulation-lab-capture');
const chromiumPath = process.env.MODLAB_CHROMIUM || '/usr/bin/chromium';

// Null when the page's picture equals the reference, else what differs.
function difference(shown, reference) {
  if (!shown) return 'the page has shown no picture';
  if (shown.width !== reference.width || shown.height !== reference.height) {
    return `size ${shown.width} x ${shown.height}, expected ${reference.width} x ${reference.height}`;
  }
  const rgba = Buffer.from(shown.rgba, 'base64');
  let differing = 0;
  let first = null;
  for (let i = 0, j = 0; j < reference.rgb.length; i += 4, j += 3) {
    if (rgba[i] !== reference.rgb[j] || rgba[i + 1] !== reference.rgb[j + 1] || rgba[i + 2] !== reference.rgb[j + 2]) {
      if (differing++ === 0) first = [(j / 3) % reference.width, Math.floor(j / 3 / reference.width)];
    }
  }
  return differing === 0 ? null : `${differing} pixels differ, the first at (${first})`;
}

// Serves the built site and makes a scratch folder for the capture tool's pictures, for one test file;
// stop() ends both, captured(program, script) is the capture tool's picture of a program after a script,
// capturedText(program, option, extension, script) the text of the file it writes with an option (-o
// for a figure, --data for the values).
async function serveSite() {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run scripts/build-web.sh first`);
  const {server, url} = await serve(site);
  const pictures = fs.mkdtempSync(path.join(os.tmpdir(), 'modlab-web-'));
  const stop = () => {
    server.close();
    fs.rmSync(pictures, {recursive: true, force: true});
  };
  const capturedFile = (program, option, extension, script) => {
    const file = path.join(pictures, `${program}-${fs.readdirSync(pictures).length}.${extension}`);
    execFileSync(captureCommand, [program, option, file, '--script', script], {stdio: 'inherit'});
    return file;
  };
  const captured = (program, script) => readPng(capturedFile(program, '-o', 'png', script));
  const capturedText = (program, option, extension, script) =>
    fs.readFileSync(capturedFile(program, option, extension, script), 'utf8');
  return {url, pictures, stop, captured, capturedText};
}

// The same with Chromium started too, which stop() also ends.
async function startSite() {
  const served = await serveSite();
  const browser = await chromium.launch({executablePath: chromiumPath, args: ['--no-sandbox']});
  const stop = async () => {
    await browser.close();
    served.stop();
  };
  return {...served, browser, stop};
}

// Opens a page in Chromium at the desktop's screen size and waits for the program's first frame;
// `prepare(page, problems)` may set the page up before it loads and add to its problems.
// close() ends the page and asserts that it logged no error (nor any other problem).
async function openPage(browser, url, prepare) {
  const context = await browser.newContext({viewport: {width: 1100, height: 860}, screen: screenSize});
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  page.on('pageerror', (error) => problems.push(error.message));
  if (prepare) await prepare(page, problems);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.modlab && Module.modlab.status().frames > 0, null,
                             {timeout: patience, polling: 20});
  return {
    page,
    close: async () => {
      await context.close();
      assert.deepEqual(problems, [], 'the page logged errors');
    },
  };
}

// Catches the next file the page saves, as it hands it to the browser: the blob it makes the link's
// address of (read here, since the page's policy lets nothing fetch a blob) and the name the link gives
// it, in window.savedFile as {name, type, base64}. Runs in the page.
function catchNextSave() {
  window.savedFile = null;
  const createObjectURL = URL.createObjectURL;
  const click = HTMLAnchorElement.prototype.click;
  let blob = null;
  URL.createObjectURL = (object) => {
    blob = object;
    return createObjectURL.call(URL, object);
  };
  HTMLAnchorElement.prototype.click = function() {
    URL.createObjectURL = createObjectURL;
    HTMLAnchorElement.prototype.click = click;
    const name = this.download;
    blob.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      window.savedFile = {name, type: blob.type, base64: btoa(text)};
    });
  };
}

// The file an engines.js page saves when `press` presses a download button: {name, type, bytes}.
async function savedFile(page, press) {
  await page.evaluate(catchNextSave);
  await press();
  await page.waitFor(() => window.savedFile !== null);
  const file = await page.evaluate(() => window.savedFile);
  return {...file, bytes: Buffer.from(file.base64, 'base64')};
}

// Closes an engines.js page and checks that it logged no error.
async function closeWithoutErrors(page) {
  const errors = await page.errors();
  await page.close();
  assert.deepEqual(errors, [], 'the page logged errors');
}

module.exports = {captureCommand, closeWithoutErrors, difference, openPage, patience, readPng, savedFile, screenSize, serveSite,
                  site, startSite};
