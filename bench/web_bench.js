// Timing of the browser site in headless Chromium. Not a test: it prints figures and asserts nothing.
//   node bench/web_bench.js [runs]     (after scripts/build-web.sh; playwright-core from tests/web)
// Measures, per program page: what it loads from a server, gzip-compressed; the time from navigation to
// the first presented frame (served from 127.0.0.1), over `runs` loads (default 5); the sweep rate of
// amplitude-modulation-long (5002 steps from the first frame to the first wait without a deadline, which
// comes when the sweep has ended), over `runs` sweeps; and the tick rate of angle-modulation (waits that
// end on their deadline, one per WM_TIMER, over five seconds). The machine's load average is printed
// with each part: on a shared machine every figure moves with it.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const repository = path.join(__dirname, '..');
const {chromium} = require(require.resolve('playwright-core', {paths: [path.join(repository, 'tests/web')]}));
const {serve} = require(path.join(repository, 'web/serve.js'));

const site = path.join(repository, 'build/web/site');
const programs = require(path.join(repository, 'scripts/programs.js')).programs().map((program) => program.name);
const runs = Math.max(1, Number(process.argv[2] || 5));
const sweepSteps = 5002;
const tickWindowMs = 5000;

function compressedKb(files) {
  const bytes = files.reduce((sum, file) => sum + zlib.gzipSync(fs.readFileSync(path.join(site, file)), {level: 9}).length, 0);
  return (bytes / 1024).toFixed(0);
}
const load = () => `load average ${os.loadavg().map((x) => x.toFixed(2)).join(' ')}`;
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

async function main() {
  const {server, url} = await serve(site);
  const browser = await chromium.launch({executablePath: process.env.MODLAB_CHROMIUM || '/usr/bin/chromium',
                                         args: ['--no-sandbox']});
  const open = async (program) => {
    const page = await browser.newPage({viewport: {width: 1100, height: 860}});
    await page.goto(`${url}${program}.html`);
    await page.waitForFunction(() => window.Module && Module.modlab && Module.modlab.status().frames > 0,
                               null, {timeout: 60_000, polling: 10});
    return page;
  };
  // The runtime's timing, with the presents the page has counted.
  const figures = (page) => page.evaluate(() => Object.assign({frames: Module.modlab.status().frames},
                                                              Module.modlab.timing()));

  console.log(`first frames (${load()})`);
  console.log('page                          loads (gzip)   first frame: median, fastest, every run (ms)');
  for (const program of programs) {
    const times = [];
    for (let run = 0; run < runs; run++) {
      const page = await open(program);
      times.push((await figures(page)).firstFrameAt);
      await page.close();
    }
    const files = [`${program}.html`, `${program}.js`, `${program}.wasm`, 'style.css'];
    console.log(`${(program + '.html').padEnd(30)}${compressedKb(files).padStart(6)} KB` +
                `${median(times).toFixed(0).padStart(11)}${Math.min(...times).toFixed(0).padStart(7)}   ` +
                times.map((t) => t.toFixed(0)).join(' '));
  }

  console.log(`amplitude-modulation-long sweeps (${load()})`);
  const rates = [];
  for (let run = 0; run < runs; run++) {
    const page = await open('amplitude-modulation-long');
    // Polled once a second: the end is the page's own record, and each poll takes the page's thread.
    await page.waitForFunction(() => Module.modlab.timing().unboundedWaits > 0, null, {timeout: 120_000, polling: 1000});
    const s = await figures(page);
    const seconds = (s.lastUnboundedWaitAt - s.firstFrameAt) / 1000;
    const rate = sweepSteps / seconds;
    rates.push(rate);
    console.log(`  ${sweepSteps} steps in ${seconds.toFixed(2)} s, ${rate.toFixed(1)} steps/s ` +
                `(${(100 * rate / (1000 / 3)).toFixed(1)} % of 333.3); program running ` +
                `${(s.runningMs / sweepSteps).toFixed(2)} ms a step, waits ending ` +
                `${(s.lateMs / s.timeouts).toFixed(3)} ms late on average, ${s.frames} presents (${load()})`);
    await page.close();
  }
  console.log(`  median ${median(rates).toFixed(1)} steps/s (${(100 * median(rates) / (1000 / 3)).toFixed(1)} %)`);

  {
    const page = await open('angle-modulation');
    const before = await figures(page);
    const start = Date.now();
    await page.waitForFunction((until) => performance.now() >= until, before.firstFrameAt + tickWindowMs,
                               {timeout: 60_000, polling: 50});
    const after = await figures(page);
    const seconds = (Date.now() - start) / 1000;
    console.log(`angle-modulation timer: ${((after.timeouts - before.timeouts) / seconds).toFixed(1)} ticks/s ` +
                `over ${seconds.toFixed(1)} s, ${((after.frames - before.frames) / seconds).toFixed(1)} presents/s ` +
                `(${load()})`);
    await page.close();
  }

  await browser.close();
  server.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
