// Stability and pace of the browser pages in each engine, each as it starts. Not a test: it prints
// figures and asserts nothing.
//   node bench/web_stability.js [engines] [sweeps]     e.g. webkit 20; default: every engine, 20 sweeps
// (after scripts/build-web.sh and the npm packages of tests/web). Per engine: `sweeps` full sweeps of
// amplitude-modulation-long, each on a fresh page, with its rate against the program's 333.3 steps/s;
// `sweeps` sweeps of amplitude-modulation, each followed by F2 and ENTER (the supporting text opened and
// closed); and angle-modulation's timer ticks a second over five seconds (the program's timer gives 20).
// A page whose program stops answering, ends, or logs an error counts as a failure and is described.
'use strict';
const os = require('node:os');
const path = require('node:path');

const repository = path.join(__dirname, '..');
const {engineNames, launch} = require(path.join(repository, 'tests/web/engines.js'));
const {serve} = require(path.join(repository, 'web/serve.js'));

const site = path.join(repository, 'build/web/site');
const chosen = process.argv[2] ? process.argv[2].split(',') : engineNames;
const sweeps = Math.max(1, Number(process.argv[3] || 20));
const longSweepSteps = 5002;
const stepRate = 1000 / 3;
// A sweep at a tenth of its pace still ends within this.
const sweepPatience = 10 * (longSweepSteps / stepRate) * 1000;
const tickWindowMs = 5000;

const load = () => `load ${os.loadavg().map((x) => x.toFixed(2)).join(' ')}`;
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const timing = (page) => page.evaluate(() => Object.assign({status: Module.modlab.status(), now: performance.now()},
                                                           Module.modlab.timing()));

async function openProgram(engine, url, program) {
  const page = await engine.open(`${url}${program}.html`);
  await page.waitFor(() => window.Module && Module.modlab && Module.modlab.status().frames > 0);
  return page;
}

// Whether the page still runs its program with no error logged: null when it does, else what is wrong.
async function trouble(page) {
  try {
    const status = await page.evaluate(() => Module.modlab.status());
    const errors = await page.errors();
    if (status.ended) return `the program ended (exit code ${status.exitCode})`;
    if (errors.length > 0) return `errors: ${errors.join(' | ')}`;
    return null;
  } catch (error) {
    return `the page stopped answering: ${error.message.split('\n')[0]}`;
  }
}

// Runs `body` on a fresh page of `program` `sweeps` times; prints the faults and returns the figures
// `body` gave. After a fault the browser starts afresh: a crash may have taken its session along.
async function repeat(browser, url, program, body) {
  const failures = [];
  const figures = [];
  for (let run = 1; run <= sweeps; run++) {
    let page = null;
    let found;
    try {
      page = await openProgram(browser.engine, url, program);
      const figure = await body(page);
      found = await trouble(page);
      if (figure !== undefined) figures.push(figure);
    } catch (error) {
      found = (page && await trouble(page)) || error.message.split('\n')[0];
    }
    await page?.close().catch(() => {});
    if (found) {
      failures.push(`run ${run}: ${found}`);
      await browser.engine.close().catch(() => {});
      browser.engine = await launch(browser.engine.name);
    }
  }
  console.log(`  ${program}: ${sweeps - failures.length} of ${sweeps} runs without a fault`);
  failures.forEach((failure) => console.log(`    ${failure}`));
  return figures;
}

async function measure(engineName, url) {
  const started = Date.now();
  const browser = {engine: await launch(engineName)};
  console.log(`${engineName} (${load()})`);

  const rates = await repeat(browser, url, 'amplitude-modulation-long', async (page) => {
    await page.waitFor(() => Module.modlab.timing().unboundedWaits > 0, undefined,
                       {timeout: sweepPatience, polling: 1000});
    const t = await timing(page);
    return {rate: longSweepSteps / ((t.lastUnboundedWaitAt - t.firstFrameAt) / 1000),
            runningMs: t.runningMs / longSweepSteps, lateMs: t.lateMs / t.timeouts, frames: t.status.frames,
            drawMs: t.drawMs / t.draws};
  });
  if (rates.length > 0) {
    const rate = median(rates.map((r) => r.rate));
    console.log(`    sweep rate: median ${rate.toFixed(1)} steps/s (${(100 * rate / stepRate).toFixed(1)} % of ` +
                `333.3), slowest ${Math.min(...rates.map((r) => r.rate)).toFixed(1)}; program running ` +
                `${median(rates.map((r) => r.runningMs)).toFixed(2)} ms a step, waits ending ` +
                `${median(rates.map((r) => r.lateMs)).toFixed(2)} ms late; ` +
                `${median(rates.map((r) => r.frames))} presents a sweep taking ` +
                `${median(rates.map((r) => r.drawMs)).toFixed(3)} ms each (${load()})`);
  }

  await repeat(browser, url, 'amplitude-modulation', async (page) => {
    await page.waitFor(() => Module.modlab.timing().unboundedWaits > 0);
    const paused = (await timing(page)).unboundedWaits;
    await page.press('Enter');
    await page.waitFor((before) => Module.modlab.timing().unboundedWaits > before, paused,
                       {timeout: sweepPatience, polling: 1000});
    await page.press('F2');
    await page.waitFor(() => Module.modlab.status().openDialogs === 1);
    await page.press('Enter');
    await page.waitFor(() => Module.modlab.status().openDialogs === 0);
  });

  {
    const page = await openProgram(browser.engine, url, 'angle-modulation');
    const before = await timing(page);
    await page.waitFor((until) => performance.now() >= until, before.firstFrameAt + tickWindowMs,
                       {polling: 100});
    const after = await timing(page);
    const seconds = (after.now - before.now) / 1000;
    console.log(`  angle-modulation: ${((after.deadlines - before.deadlines) / seconds).toFixed(1)} ticks/s, ` +
                `${((after.status.frames - before.status.frames) / seconds).toFixed(1)} presents/s over ` +
                `${seconds.toFixed(1)} s (${load()})`);
    await page.close();
  }
  await browser.engine.close();
  console.log(`  ${((Date.now() - started) / 1000).toFixed(0)} s in all`);
}

async function main() {
  const {server, url} = await serve(site);
  for (const engineName of chosen) await measure(engineName, url);
  server.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
