// Lighthouse on the browser site, as a phone sees it: the index and two program pages, each served by
// web/serve.js from 127.0.0.1, in Lighthouse's mobile profile (a simulated slow 4G network and a slower
// processor), or with --desktop in its desktop profile (a wide screen, a fast network). Not a test: it
// prints the four scores, the metrics the performance score weighs and the page's transfer, and the
// audits that fail in the other three; it asserts nothing.
//   node bench/web_lighthouse.js [--desktop] [pages]   (after scripts/build-web.sh and `npm ci` in
//                                           tests/web, which pins Lighthouse; pages: a comma-separated
//                                           list of the site's files, default the index, ccdf.html and
//                                           angle-modulation.html)
// Chromium is Debian's (CHROME_PATH, else /usr/bin/chromium), headless; run as root it needs no sandbox.
'use strict';
const os = require('node:os');
const path = require('node:path');
const {createRequire} = require('node:module');
const {pathToFileURL} = require('node:url');

const repository = path.join(__dirname, '..');
const {serve} = require(path.join(repository, 'web/serve.js'));
const site = path.join(repository, 'build/web/site');
const fromTests = createRequire(path.join(repository, 'tests/web/package.json'));
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];

async function main() {
  const options = process.argv.slice(2);
  const desktop = options.includes('--desktop');
  const pages = (options.filter((option) => option !== '--desktop')[0] ||
                 'index.html,ccdf.html,angle-modulation.html').split(',');
  const {default: lighthouse} = await import(pathToFileURL(fromTests.resolve('lighthouse')).href);
  const profile = desktop
      ? (await import(pathToFileURL(fromTests.resolve('lighthouse/core/config/desktop-config.js')).href)).default
      : undefined;
  const chromeLauncher = await import(pathToFileURL(fromTests.resolve('chrome-launcher')).href);
  const {version} = fromTests('lighthouse/package.json');
  const {server, url} = await serve(site);
  const flags = ['--headless=new', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];
  console.log(`Lighthouse ${version}, ${desktop ? 'desktop' : 'mobile'}; load average ${os.loadavg().map((n) => n.toFixed(1)).join(' ')}`);
  try {
    for (const page of pages) {
      // A browser of its own for each page, so that nothing is kept from the page before.
      const chrome = await chromeLauncher.launch({chromePath: process.env.CHROME_PATH || '/usr/bin/chromium',
                                                  chromeFlags: flags});
      try {
        const {lhr} = await lighthouse(url + page, {port: chrome.port, output: 'json', logLevel: 'error',
                                                    onlyCategories: categories}, profile);
        const scores = categories.map((name) => `${name} ${Math.round(lhr.categories[name].score * 100)}`);
        const audit = (id) => lhr.audits[id];
        const metrics = [['FCP', 'first-contentful-paint'], ['LCP', 'largest-contentful-paint'],
                         ['TBT', 'total-blocking-time'], ['CLS', 'cumulative-layout-shift'], ['SI', 'speed-index']];
        console.log(`${page}: ${scores.join(', ')}`);
        console.log(`  ${metrics.map(([name, id]) => `${name} ${audit(id).displayValue}`).join(', ')}, transfer ` +
                    `${Math.round(audit('total-byte-weight').numericValue / 1024)} KB`);
        for (const name of categories) {
          const failing = lhr.categories[name].auditRefs.map((ref) => lhr.audits[ref.id])
              .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' &&
                             a.scoreDisplayMode !== 'notApplicable' && a.scoreDisplayMode !== 'manual');
          if (name !== 'performance' && failing.length) {
            console.log(`  ${name}: ${failing.map((a) => a.id).join(', ')}`);
          }
        }
      } finally {
        await chrome.kill();
      }
    }
  } finally {
    server.close();
  }
}

main().catch((error) => {
  console.error(`web_lighthouse: ${error.message}`);
  process.exit(1);
});
