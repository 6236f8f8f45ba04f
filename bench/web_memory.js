// Memory of the browser pages in each engine over long sweeping and input storms. Not a test: it prints
// figures and asserts nothing.
//   node bench/web_memory.js [engines] [minutes] [storm events] [swept programs]
//   e.g. node bench/web_memory.js chromium 60        default: every engine, 10 minutes, 10000 events,
//                                                    both amplitude-modulation pages
// (after scripts/build-web.sh and the npm packages of tests/web). Per engine:
// - amplitude-modulation-long and amplitude-modulation (or the swept programs given, a comma-separated
//   list) each swept again and again on one page for `minutes` (F1, ENTER, the sweep to its end; every
//   fifth sweep also F2 and ENTER: the supporting text opened and closed), the memory read at the first
//   frame, after the first sweep and once a minute;
// - each of the six pages at its first frame, after a storm of `storm events` key and pointer events
//   (bench/web_storm.js) and after a second storm as long.
// Memory is the program's WebAssembly memory (which only ever grows) and the page's JavaScript heap
// where the engine tells it (Chromium, after a garbage collection); the machine's load average is printed
// with each part.
'use strict';
const os = require('node:os');
const path = require('node:path');

const repository = path.join(__dirname, '..');
const {engineNames, launch} = require(path.join(repository, 'tests/web/engines.js'));
const {serve} = require(path.join(repository, 'web/serve.js'));
const {storm} = require('./web_storm.js');

const site = path.join(repository, 'build/web/site');
const programs = require(path.join(repository, 'scripts/programs.js')).programs().map((program) => program.name);
const chosen = process.argv[2] ? process.argv[2].split(',') : engineNames;
const minutes = Math.max(1, Number(process.argv[3] || 10));
const stormEvents = Math.max(1, Number(process.argv[4] || 10000));
const swept = process.argv[5] ? process.argv[5].split(',') : ['amplitude-modulation-long', 'amplitude-modulation'];
const sweepPatience = 10 * 60_000;

const load = () => `load ${os.loadavg().map((x) => x.toFixed(2)).join(' ')}`;
const mb = (bytes) => (bytes === null ? '-' : (bytes / 1048576).toFixed(2));

// The memory now, in MB: WebAssembly and (where told) the JavaScript heap.
async function memory(page) {
  const m = await page.evaluate(() => {
    if (typeof gc === 'function') gc();
    return Module.modlab.memory();
  });
  return `wasm ${mb(m.wasmBytes)} MB, JS heap ${mb(m.jsHeapBytes)} MB`;
}

async function openProgram(engine, url, program) {
  const page = await engine.open(`${url}${program}.html`);
  await page.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0);
  return page;
}

const unboundedWaits = (page) => page.evaluate(() => Module.modlab.timing().unboundedWaits);

// One sweep from the start: F1 (the program then waits for input), ENTER, and the wait that follows the
// sweep's end; with `dialog`, F2 and ENTER after it. A key's press and release are taken before the
// count of waits is read: the program waits between them.
async function sweep(page, dialog) {
  await page.press('F1');
  await page.waitFor(() => Module.modlab.status().queued === 0);
  const waits = await unboundedWaits(page);
  await page.press('Enter');
  await page.waitFor((before) => Module.modlab.timing().unboundedWaits > before, waits,
                     {timeout: sweepPatience, polling: 500});
  if (!dialog) return;
  await page.press('F2');
  await page.waitFor(() => Module.modlab.status().openDialogs === 1);
  await page.press('Enter');
  await page.waitFor(() => Module.modlab.status().openDialogs === 0);
}

async function sweepFor(engine, url, program) {
  const page = await openProgram(engine, url, program);
  console.log(`  ${program}: first frame: ${await memory(page)} (${load()})`);
  const started = Date.now();
  let sweeps = 0;
  let nextReport = started + 60_000;
  while (Date.now() - started < minutes * 60_000) {
    await sweep(page, sweeps % 5 === 4);
    sweeps++;
    if (sweeps === 1 || Date.now() >= nextReport) {
      const at = ((Date.now() - started) / 60_000).toFixed(1);
      console.log(`  ${program}: ${sweeps} sweeps, ${at} min: ${await memory(page)} (${load()})`);
      if (sweeps > 1) nextReport += 60_000;
    }
  }
  const errors = await page.errors();
  console.log(`  ${program}: ${sweeps} sweeps in ${((Date.now() - started) / 60_000).toFixed(1)} min, ` +
              `${await memory(page)}, ${errors.length} errors logged (${load()})`);
  await page.close();
}

async function stormed(engine, url, program) {
  const page = await openProgram(engine, url, program);
  const figures = [`start ${await memory(page)}`];
  for (const round of [1, 2]) {
    const started = Date.now();
    await storm(page, {seed: round, count: stormEvents});
    figures.push(`after storm ${round} (${((Date.now() - started) / 1000).toFixed(0)} s) ${await memory(page)}`);
  }
  const status = await page.evaluate(() => Module.modlab.status());
  const errors = await page.errors();
  console.log(`  ${program}: ${figures.join('; ')}; ${status.inputsTaken} records taken, ` +
              `${status.ended ? 'ended' : 'running'}, ${errors.length} errors logged (${load()})`);
  await page.close();
}

async function main() {
  const {server, url} = await serve(site);
  for (const engineName of chosen) {
    const engine = await launch(engineName);
    console.log(`${engineName}: sweeping for ${minutes} min a program (${load()})`);
    for (const program of swept) await sweepFor(engine, url, program);
    console.log(`${engineName}: storms of ${stormEvents} events (${load()})`);
    for (const program of programs) await stormed(engine, url, program);
    await engine.close();
  }
  server.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
