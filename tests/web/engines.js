// The browser engines the page tests run in, each from Debian's packages and behind the same few
// operations: open a page, run a function in it, wait for a condition, press a key, read what it logged
// as errors. Chromium is driven by playwright-core, Firefox ESR by puppeteer-core over WebDriver BiDi,
// and WebKitGTK's MiniBrowser by classic WebDriver (WebKitWebDriver) in an X server of its own. No
// browser is ever downloaded.
//   const engine = await launch('firefox');
//   const page = await engine.open(url, {init: () => { ... }});   // init runs as the document starts
//   // or {viewport: {width, height, deviceScaleFactor, touch}}, where engine.emulates says it can
//   await page.resize({width, height}); await page.tap(x, y);     // CSS pixels of the viewport
//   await page.evaluate((x) => ..., arg); await page.waitFor(() => ..., arg, {timeout, polling});
//   await page.press('F2'); await page.press('Shift+Tab');            // modifiers joined by '+'
//   await page.errors(); await page.close(); await engine.close();
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const {spawn} = require('node:child_process');

// Nothing these tests run may fetch a browser of its own.
process.env.PUPPETEER_SKIP_DOWNLOAD = '1';

const engineNames = ['chromium', 'firefox', 'webkit'];
// The screen each browser reports: its width less a window's frame (8 pixels a side) is the full-screen
// client width the capture tool gives its programs, 1280, so the programs size their fonts alike.
const screenSize = {width: 1296, height: 1024};
const defaultViewport = {width: 1100, height: 860};
const patience = 60_000;

// The engines to test: MODLAB_ENGINES (a comma-separated list of engineNames), else all of them.
function selectedEngines() {
  const chosen = (process.env.MODLAB_ENGINES || engineNames.join(',')).split(',').map((name) => name.trim());
  for (const name of chosen) {
    if (!engineNames.includes(name)) throw new Error(`MODLAB_ENGINES: no engine ${name} (${engineNames})`);
  }
  return chosen;
}

async function launch(name) {
  if (name === 'chromium') return launchChromium();
  if (name === 'firefox') return launchFirefox();
  if (name === 'webkit') return launchWebKit();
  throw new Error(`no engine ${name}: one of ${engineNames}`);
}

// ---- Chromium and Firefox: both libraries take the same functions and key names; they differ in how a
// page is made and how a wait for a condition is spelled.
// Listens from before the page loads; `url` is opened once `prepare` has run.
async function libraryPage(page, url, {prepare, waitFor, resize, close}) {
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));
  await prepare();
  await page.goto(url);
  return {
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor,
    press: async (combination) => {
      const keys = combination.split('+');
      for (const modifier of keys.slice(0, -1)) await page.keyboard.down(modifier);
      await page.keyboard.press(keys[keys.length - 1]);
      for (const modifier of keys.slice(0, -1).reverse()) await page.keyboard.up(modifier);
    },
    tap: (x, y) => page.touchscreen.tap(x, y),
    resize,
    errors: async () => [...errors],
    close,
  };
}

async function launchChromium() {
  const {chromium} = require('playwright-core');
  // The memory benchmark reads the JavaScript heap: to the byte, after a collection it may ask for (gc()).
  const browser = await chromium.launch({executablePath: process.env.MODLAB_CHROMIUM || '/usr/bin/chromium',
                                         args: ['--no-sandbox', '--enable-precise-memory-info',
                                                '--js-flags=--expose-gc']});
  return {
    name: 'chromium',
    emulates: {deviceScaleFactor: true, touch: true},
    async open(url, {init, viewport = defaultViewport} = {}) {
      const {width, height, deviceScaleFactor = 1, touch = false} = viewport;
      const context = await browser.newContext({viewport: {width, height}, deviceScaleFactor, hasTouch: touch,
                                                isMobile: touch, screen: screenSize});
      const page = await context.newPage();
      return libraryPage(page, url, {
        prepare: async () => { if (init) await page.addInitScript(init); },
        waitFor: (condition, arg, {timeout = patience, polling = 20} = {}) =>
          page.waitForFunction(condition, arg, {timeout, polling}),
        resize: (size) => page.setViewportSize(size),
        close: () => context.close(),
      });
    },
    close: () => browser.close(),
  };
}

async function launchFirefox() {
  const puppeteer = require('puppeteer-core');
  // Headless Firefox takes its screen's size from these.
  const env = Object.assign({}, process.env, {MOZ_HEADLESS_WIDTH: String(screenSize.width),
                                              MOZ_HEADLESS_HEIGHT: String(screenSize.height)});
  const browser = await puppeteer.launch({browser: 'firefox', protocol: 'webDriverBiDi', headless: true, env,
                                          executablePath: process.env.MODLAB_FIREFOX || '/usr/bin/firefox-esr'});
  return {
    name: 'firefox',
    emulates: {deviceScaleFactor: true, touch: true},
    async open(url, {init, viewport = defaultViewport} = {}) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const {width, height, deviceScaleFactor = 1, touch = false} = viewport;
      const emulated = {deviceScaleFactor, hasTouch: touch, isMobile: touch};
      return libraryPage(page, url, {
        prepare: async () => {
          await page.setViewport(Object.assign({width, height}, emulated));
          if (init) await page.evaluateOnNewDocument(init);
        },
        waitFor: (condition, arg, {timeout = patience, polling = 20} = {}) =>
          page.waitForFunction(condition, {timeout, polling}, arg),
        resize: (size) => page.setViewport(Object.assign({}, size, emulated)),
        close: () => context.close(),
      });
    },
    close: () => browser.close(),
  };
}

// ---- WebKitGTK. Classic WebDriver over HTTP, a handful of commands. WebKitWebDriver has neither a
// console log nor scripts that run as a document starts, so every page it opens is handed over with a
// script put at the top of its <head>: an error hook (page errors, rejected promises, console.error)
// and the caller's init. Pages from a server come through a small rewriting server of our own, pages
// from disk from a folder of links beside a rewritten copy.
// WebDriver's codes of the keys the programs and their dialogs read.
const webDriverKeys = {ArrowUp: '\uE013', ArrowDown: '\uE015', Enter: '\uE007', Escape: '\uE00C', F1: '\uE031',
                       F2: '\uE032', F3: '\uE033', Tab: '\uE004', Shift: '\uE008'};

function errorHook() {
  const errors = [];
  window.__modlabErrors = errors;
  addEventListener('error', (event) => {
    errors.push(event.message || `${event.target && event.target.src || 'a resource'} failed to load`);
  }, true);
  addEventListener('unhandledrejection', (event) => errors.push(String(event.reason)));
  const consoleError = console.error;
  console.error = function(...args) {
    errors.push(args.map(String).join(' '));
    return consoleError.apply(console, args);
  };
}

function headScript(init) {
  const calls = [errorHook, init].filter(Boolean).map((fn) => `(${fn})();`).join('\n');
  return `<script>${calls}</script>`;
}

function withHeadScript(html, script) {
  const head = /<head[^>]*>/i.exec(html);
  const at = head ? head.index + head[0].length : 0;
  return html.slice(0, at) + script + html.slice(at);
}

// Serves any http: address given to `route` as itself, with `script` put into its HTML, on 127.0.0.1:
// each route is a path prefix standing for an address's folder, so the page's own relative addresses
// keep working.
async function rewritingServer() {
  const routes = new Map();
  const server = http.createServer(async (request, response) => {
    const [, key, rest] = /^\/(\d+)\/(.*)$/.exec(request.url) || [];
    const route = routes.get(key);
    if (!route) return response.writeHead(404).end();
    try {
      const upstream = await fetch(new URL(rest, route.base));
      const type = upstream.headers.get('Content-Type') || 'application/octet-stream';
      let body = Buffer.from(await upstream.arrayBuffer());
      if (/^text\/html/.test(type)) body = Buffer.from(withHeadScript(body.toString('utf8'), route.script));
      response.writeHead(upstream.status, {'Content-Type': type, 'Cache-Control': 'no-cache'}).end(body);
    } catch (error) {
      response.writeHead(502).end(String(error));
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  let next = 1;
  return {
    route(url, script) {
      const key = String(next++);
      const address = new URL(url);
      routes.set(key, {base: new URL('.', address), script});
      return `http://127.0.0.1:${server.address().port}/${key}/${address.pathname.split('/').pop()}${address.search}${address.hash}`;
    },
    close: () => server.close(),
  };
}

// A file: page as a rewritten copy in a new folder whose other entries are links to the page's neighbours.
function rewrittenFilePage(url, script, folders) {
  const page = new URL(url);
  const file = decodeURIComponent(page.pathname);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'modlab-page-'));
  folders.push(folder);
  for (const entry of fs.readdirSync(path.dirname(file))) {
    const target = path.join(path.dirname(file), entry);
    if (target !== file) fs.symlinkSync(target, path.join(folder, entry));
  }
  fs.writeFileSync(path.join(folder, path.basename(file)), withHeadScript(fs.readFileSync(file, 'utf8'), script));
  return `file://${path.join(folder, path.basename(file))}${page.search}${page.hash}`;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer().once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Asks `condition` every `polling` ms until it gives a true value, which it returns.
async function until(what, condition, {timeout = patience, polling = 20} = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, polling));
  }
}

async function launchWebKit() {
  const children = [];
  const stopChildren = () => children.forEach((child) => child.exitCode === null && child.kill());
  process.on('exit', stopChildren);
  // An X server of our own, on the first free display, with the screen the tests expect. It reports
  // each display it finds taken on its error output: kept quiet, and its exit code tells a failure.
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0',
                              `${screenSize.width}x${screenSize.height}x24`],
                     {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  children.push(xvfb);
  const display = await new Promise((resolve, reject) => {
    xvfb.once('exit', (code) => reject(new Error(`Xvfb did not start (exit code ${code})`)));
    xvfb.stdio[3].once('data', (data) => resolve(`:${String(data).trim()}`));
  });
  const port = await freePort();
  const driver = spawn(process.env.MODLAB_WEBKIT_DRIVER || 'WebKitWebDriver', [`--port=${port}`],
                       {env: Object.assign({}, process.env, {DISPLAY: display}), stdio: ['ignore', 'ignore', 'inherit']});
  children.push(driver);
  const base = `http://127.0.0.1:${port}`;
  await until('WebKitWebDriver', () => fetch(`${base}/status`).then((r) => r.ok, () => false));

  async function command(method, route, body) {
    const response = await fetch(base + route, {method, headers: {'Content-Type': 'application/json'},
                                                body: body === undefined ? undefined : JSON.stringify(body)});
    const {value} = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${route}: ${value.error}: ${value.message}`);
    return value;
  }
  const browserOptions = {binary: process.env.MODLAB_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                          args: ['--automation']};
  const {sessionId} = await command('POST', '/session',
                                    {capabilities: {alwaysMatch: {'webkitgtk:browserOptions': browserOptions}}});
  const session = `/session/${sessionId}`;
  await command('POST', `${session}/timeouts`, {script: patience, pageLoad: patience});
  const firstWindow = await command('GET', `${session}/window`);
  const server = await rewritingServer();
  const folders = [];

  // Runs fn(arg) in the page and returns its (awaited) value; thrown errors come back as errors.
  async function evaluate(fn, arg) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(arguments[0]))
        .then((value) => done({value: value === undefined ? null : value}), (error) => done({error: String(error)}));`;
    const result = await command('POST', `${session}/execute/async`, {script, args: [arg === undefined ? null : arg]});
    if (result.error) throw new Error(result.error);
    return result.value;
  }

  return {
    name: 'webkit',
    emulates: {deviceScaleFactor: false, touch: false},
    // Each page in a window of its own, like the other engines' contexts; the session's first window
    // stays, so that the session outlives its pages.
    async open(url, {init, viewport = defaultViewport} = {}) {
      const script = headScript(init);
      const {protocol} = new URL(url);
      if (protocol !== 'http:' && protocol !== 'file:') throw new Error(`the webkit engine opens http: and file: pages, not ${url}`);
      const address = protocol === 'file:' ? rewrittenFilePage(url, script, folders) : server.route(url, script);
      const {handle} = await command('POST', `${session}/window/new`, {type: 'window'});
      await command('POST', `${session}/window`, {handle});
      // The window's outer size: the page gets what MiniBrowser's own bars leave of it.
      const resize = ({width, height}) => command('POST', `${session}/window/rect`, {width, height});
      await resize(viewport);
      await command('POST', `${session}/url`, {url: address});
      return {
        evaluate,
        waitFor: (condition, arg, {timeout = patience, polling = 20} = {}) =>
          until(`${condition}`, () => evaluate(condition, arg), {timeout, polling}),
        press: (combination) => {
          const values = combination.split('+').map((key) => webDriverKeys[key] || key);
          const downs = values.map((value) => ({type: 'keyDown', value}));
          const ups = values.reverse().map((value) => ({type: 'keyUp', value}));
          return command('POST', `${session}/actions`, {actions: [{type: 'key', id: 'keyboard',
            actions: downs.concat(ups)}]});
        },
        // WebKitWebDriver gives no touch (emulates.touch): a tap is a click there.
        tap: (x, y) => command('POST', `${session}/actions`, {actions: [{type: 'pointer', id: 'mouse',
          parameters: {pointerType: 'mouse'}, actions: [{type: 'pointerMove', x: Math.round(x), y: Math.round(y)},
                                                        {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]}]}),
        resize,
        errors: () => evaluate(() => window.__modlabErrors.slice()),
        close: async () => {
          await command('DELETE', `${session}/window`);
          await command('POST', `${session}/window`, {handle: firstWindow});
        },
      };
    },
    async close() {
      await command('DELETE', session).catch(() => {});
      server.close();
      stopChildren();
      process.removeListener('exit', stopChildren);
      folders.forEach((folder) => fs.rmSync(folder, {recursive: true, force: true}));
    },
  };
}

module.exports = {engineNames, selectedEngines, launch, screenSize, patience};
