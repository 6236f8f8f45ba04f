// Timing of the browser site in each engine, side by side. Not a test: it prints figures and asserts
// nothing.
//   node bench/web_bench.js [runs] [engines]   (after scripts/build-web.sh and the npm packages of
//                                               tests/web; engines: a comma-separated list, default all)
// Measures, per engine and program page: the time from navigation to the first presented frame (served
// from 127.0.0.1), median over `runs` loads (default 5); what the page downloads, gzip-compressed as a
// server would send it: every file the page's own record of its loads names (the document and each
// resource), in all when it is the first page a visitor opens, and what it adds when the visitor comes
// from another page with that page's files cached (the most over the other pages);
// the time to the first picture of each link of tests/web/link_table.js (the script played first);
// the sweep rate of amplitude-modulation-long (5002 steps from the first frame to the first wait without
// a deadline, which comes when the sweep has ended), median over `runs` sweeps; and the tick rate of
// angle-modulation (deadlines its clock reaches, one per WM_TIMER, over five seconds). The
// machine's load average is printed with each part: on a shared machine every figure moves with it.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const repository = path.join(__dirname, '..');
const {engineNames, launch} = require(path.join(repository, 'tests/web/engines.js'));
const {serve} = require(path.join(repository, 'web/serve.js'));
const {links} = require(path.join(repository, 'tests/web/link_table.js'));

const site = path.join(repository, 'build/web/site');
const programs = require(path.join(repository, 'scripts/programs.js')).programs().map((program) => program.name);
const runs = Math.max(1, Number(process.argv[2] || 5));
const chosen = process.argv[3] ? process.argv[3].split(',') : engineNames;
const sweepSteps = 5002;
const stepRate = 1000 / 3;
const tickWindowMs = 5000;

const compressedSizes = new Map();
function compressedBytes(file) {
  if (!compressedSizes.has(file)) {
    compressedSizes.set(file, zlib.gzipSync(fs.readFileSync(path.join(site, file)), {level: 9}).length);
  }
  return compressedSizes.get(file);
}
const kilobytes = (files) => Math.round(files.reduce((sum, file) => sum + compressedBytes(file), 0) / 1024);
const load = () => `load average ${os.loadavg().map((x) => x.toFixed(2)).join(' ')}`;
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const column = (text) => String(text).padStart(14);

async function open(engine, url, program, fragment = '') {
  const page = await engine.open(`${url}${program}.html${fragment}`);
  await page.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0, undefined,
                     {polling: 10});
  return page;
}
// The site's files the page has fetched, by their paths in the site: the document and every resource in
// the page's record of its loads (data: addresses are not fetched and not in it). Paths are taken from
// the page's folder, the site's top, which an engine's driver may serve under a prefix of its own.
const fetchedFiles = (page) => page.evaluate(() => {
  const top = new URL('.', location.href).href;
  return [location.href, ...performance.getEntriesByType('resource').map((entry) => entry.name)]
    .map((address) => new URL(address)).filter((address) => address.href.startsWith(top))
    .map((address) => decodeURIComponent(address.origin + address.pathname).slice(top.length));
});
// The runtime's timing, with the presents the page has counted and the page's clock.
const figures = (page) => page.evaluate(() => Object.assign({frames: Module.modlab.status().frames, now: performance.now()},
                                                            Module.modlab.timing()));

// One engine's figures: first frames by page, sweep rates, tick rate.
async function measure(engineName, url) {
  const engine = await launch(engineName);
  const result = {firstFrames: {}, files: {}, sweeps: [], ticks: 0, linkFrames: []};
  console.log(`${engineName}: first frames (${load()})`);
  for (const program of programs) {
    const times = [];
    for (let run = 0; run < runs; run++) {
      const page = await open(engine, url, program);
      times.push((await figures(page)).firstFrameAt);
      if (run === 0) result.files[program] = [...new Set(await fetchedFiles(page))];
      await page.close();
    }
    result.firstFrames[program] = times;
  }

  console.log(`${engineName}: first frames of the links (${load()})`);
  for (const [program, script] of links) {
    const page = await open(engine, url, program, `#script=${encodeURIComponent(script)}`);
    result.linkFrames.push((await figures(page)).firstFrameAt);
    await page.close();
  }

  console.log(`${engineName}: amplitude-modulation-long sweeps (${load()})`);
  for (let run = 0; run < runs; run++) {
    const page = await open(engine, url, 'amplitude-modulation-long');
    // Polled once a second: the end is the page's own record, and each poll takes the page's thread.
    await page.waitFor(() => Module.modlab.timing().unboundedWaits > 0, undefined, {timeout: 300_000, polling: 1000});
    const s = await figures(page);
    const seconds = (s.lastUnboundedWaitAt - s.firstFrameAt) / 1000;
    result.sweeps.push(sweepSteps / seconds);
    console.log(`  ${sweepSteps} steps in ${seconds.toFixed(2)} s, ${(sweepSteps / seconds).toFixed(1)} steps/s; ` +
                `program running ${(s.runningMs / sweepSteps).toFixed(2)} ms a step, waits ending ` +
                `${(s.lateMs / s.timeouts).toFixed(3)} ms late on average, ${s.frames} presents taking ` +
                `${(s.drawMs / s.draws).toFixed(3)} ms each (${load()})`);
    await page.close();
  }

  {
    const page = await open(engine, url, 'angle-modulation');
    const before = await figures(page);
    await page.waitFor((until) => performance.now() >= until, before.now + tickWindowMs, {polling: 50});
    const after = await figures(page);
    result.ticks = (after.deadlines - before.deadlines) / ((after.now - before.now) / 1000);
    console.log(`${engineName}: angle-modulation ${result.ticks.toFixed(1)} ticks/s, ` +
                `${((after.frames - before.frames) / ((after.now - before.now) / 1000)).toFixed(1)} presents/s (${load()})`);
    await page.close();
  }
  await engine.close();
  return result;
}

async function main() {
  const {server, url} = await serve(site);
  const results = {};
  for (const engineName of chosen) results[engineName] = await measure(engineName, url);
  server.close();

  console.log(`\nfirst frame after navigation, median of ${runs} (ms); what the page downloads as the first page ` +
              `(KB gzip), and what it adds after another page (+KB)`);
  console.log(`${'page'.padEnd(30)}` +
              chosen.map((e) => `${column(e + ' ms')}${column(e + ' KB')}${column(e + ' +KB')}`).join(''));
  for (const program of programs) {
    const cells = chosen.map((e) => {
      const files = results[e].files[program];
      const added = Math.max(...programs.filter((other) => other !== program).map((other) =>
        kilobytes(files.filter((file) => !results[e].files[other].includes(file)))));
      return column(median(results[e].firstFrames[program]).toFixed(0)) + column(kilobytes(files)) + column(added);
    });
    console.log(`${(program + '.html').padEnd(30)}${cells.join('')}`);
  }
  console.log(`\n${''.padEnd(30)}${chosen.map(column).join('')}`);
  console.log(`${'sweep, steps/s (median)'.padEnd(30)}` +
              chosen.map((e) => column(median(results[e].sweeps).toFixed(1))).join(''));
  console.log(`${'sweep, % of 333.3'.padEnd(30)}` +
              chosen.map((e) => column((100 * median(results[e].sweeps) / stepRate).toFixed(1))).join(''));
  console.log(`${'angle-modulation, ticks/s'.padEnd(30)}` + chosen.map((e) => column(results[e].ticks.toFixed(1))).join(''));
  console.log(`${'first scripted picture, ms'.padEnd(30)}` +
              chosen.map((e) => column(median(results[e].linkFrames).toFixed(0))).join(''));
  console.log(`${`  (median of ${links.length} links; slowest)`.padEnd(30)}` +
              chosen.map((e) => column(Math.max(...results[e].linkFrames).toFixed(0))).join(''));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
