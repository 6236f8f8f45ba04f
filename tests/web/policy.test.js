// Every page under its own Content-Security-Policy, in each browser engine (tests/web/engines.js;
// MODLAB_ENGINES picks some): the index, each program page from the server and each one-file page from
// disk carry a policy without 'unsafe-inline' or 'unsafe-eval', run (the program draws its first frame)
// with no violation reported, and the policy holds: a script put into the page afterwards does not run.
// A page under a stricter policy that refuses the program's WebAssembly or every script says so in one
// line. The one-file pages link to nothing that is not beside them. Needs the built site (scripts/build-web.sh).
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const {programs} = require('../../scripts/programs.js');
const {launch, selectedEngines} = require('./engines.js');
const {serve} = require('../../web/serve.js');
const {serveSite, site} = require('./site_fixture.js');

const offline = path.join(site, '..', 'offline');

let served;
// The site again with pages whose policy is stricter than their own, as a server's or a host's may be.
let stricter;

// ccdf.html with its policy changed by `change`, as `name` in a copy of the site.
function stricterPage(folder, name, change) {
  const page = fs.readFileSync(path.join(site, 'ccdf.html'), 'utf8');
  const changed = page.replace(/(<meta http-equiv="Content-Security-Policy" content=")([^"]*)/,
                               (all, start, policy) => start + change(policy));
  assert.notEqual(changed, page);
  fs.writeFileSync(path.join(folder, name), changed);
}

before(async () => {
  served = await serveSite();
  const folder = path.join(served.pictures, 'stricter');
  fs.cpSync(site, folder, {recursive: true});
  stricterPage(folder, 'no-webassembly.html', (policy) => policy.replace(" 'wasm-unsafe-eval'", ''));
  stricterPage(folder, 'no-scripts.html', (policy) => policy.replace(/script-src [^;]*/, "script-src 'none'"));
  stricter = await serve(folder);
});
after(() => {
  stricter?.server.close();
  served?.stop();
});

// Runs as the document starts, before the page's policy: gathers the violations the page reports.
function listenForViolations() {
  window.__violations = [];
  document.addEventListener('securitypolicyviolation', (event) => {
    window.__violations.push(`${event.violatedDirective}: ${event.blockedURI || 'inline'}`);
  });
}

// The page's policy; then a script added as the page runs, which the policy must stop.
function policyAndInjectedScript() {
  const meta = document.querySelector('meta[http-equiv="Content-Security-Policy"]');
  const script = document.createElement('script');
  script.textContent = 'window.__injectedRan = true;';
  document.head.appendChild(script);
  return {policy: meta && meta.content, injectedRan: window.__injectedRan === true};
}

test('the one-file pages link only to what they carry', () => {
  for (const file of fs.readdirSync(offline)) {
    const page = fs.readFileSync(path.join(offline, file), 'utf8');
    const addresses = [...page.matchAll(/\s(?:href|src)="([^"]*)"/g)].map((match) => match[1]);
    assert.deepEqual(addresses.filter((address) => !/^(data:|#)/.test(address)), [], file);
  }
});

for (const engineName of selectedEngines()) {
  describe(engineName, () => {
    let engine;
    before(async () => { engine = await launch(engineName); });
    after(async () => { await engine?.close(); });

    const pages = [['index', () => `${served.url}index.html`]];
    for (const program of programs()) {
      pages.push([`${program.name}.html`, () => `${served.url}${program.name}.html`]);
      pages.push([`offline/${program.name}.html`, () => `file://${offline}/${program.name}.html`]);
    }
    for (const [name, address] of pages) {
      test(`${name}: runs under its policy with no violation`, async () => {
        const page = await engine.open(address(), {init: listenForViolations});
        if (name === 'index') {
          await page.waitFor(() => document.readyState === 'complete' &&
                             Array.from(document.images).every((image) => image.complete && image.naturalWidth > 0));
        } else {
          await page.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0);
        }
        assert.deepEqual(await page.evaluate(() => window.__violations), [], 'violations while it ran');
        assert.deepEqual(await page.errors(), [], 'the page logged errors');
        // The refused script is reported (and logged by some engines): the page is closed unchecked.
        const {policy, injectedRan} = await page.evaluate(policyAndInjectedScript);
        assert.match(policy, /script-src [^;]*'sha256-/);
        assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'/);
        assert.equal(injectedRan, false, 'a script added later ran');
        await page.waitFor(() => window.__violations.length > 0);
        await page.close();
      });
    }

    // What a page shows when a policy keeps the program from starting: one line, in place of the picture.
    for (const [name, line] of [['no-webassembly.html', 'refused-by-policy'], ['no-scripts.html', 'not-started']]) {
      test(`${name}: a policy that keeps the program from starting gets one line`, async () => {
        const page = await engine.open(`${stricter.url}${name}`);
        const shownLines = () => Array.from(document.querySelectorAll('.notice'), (element) => element)
            .filter((element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility === 'visible')
            .map((element) => element.id);
        await page.waitFor((id) => document.getElementById(id).getClientRects().length > 0 &&
                                   getComputedStyle(document.getElementById(id)).visibility === 'visible', line);
        assert.deepEqual(await page.evaluate(shownLines), [line]);
        assert.equal(await page.evaluate(() => document.getElementById('screen-area').getClientRects().length > 0),
                     line === 'not-started', 'the picture gives way to the line once the page\'s script knows');
        await page.close();
      });
    }
  });
}
