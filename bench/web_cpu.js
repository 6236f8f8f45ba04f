// The CPU the pages cost in each engine, beside the desktop build in the same run. Not a test: it prints
// figures and asserts nothing.
//   node bench/web_cpu.js [seconds] [engines] [site]   (after scripts/build.sh, scripts/build-web.sh and
//                                                       the npm packages of tests/web; defaults: 10 s, all
//                                                       engines, build/web/site)
// For the sweep of amplitude-modulation-long and for angle-modulation running, it measures the user and
// system time of whole process trees over `seconds`, from /proc, starting half a second after the first
// picture: the desktop executable in an X server of its own, and each engine's processes (every process
// this script started, less the X server, which is given apart: WebKitGTK draws through one, headless
// Chromium and Firefox draw through none). Each engine's floor is a page of our own that draws one short
// line 20 times a second on a canvas of the program's size, and beside it the same at every animation
// frame, as often as the sweep's picture changes. The program's deadlines over the same time
// give its pace (333 steps/s, 20 ticks/s). Where the CPU goes: each tree by process (Chromium's by
// --type), and the page's own share, the program's running time and the canvas draws (putImageData),
// in milliseconds a second of the page's main thread. The machine's load average is printed with each part: on a
// shared machine every figure moves with it.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {execFileSync, spawn} = require('node:child_process');

const repository = path.join(__dirname, '..');
const {engineNames, launch} = require(path.join(repository, 'tests/web/engines.js'));
const {serve} = require(path.join(repository, 'web/serve.js'));

const seconds = Number(process.argv[2] || 10);
const chosen = process.argv[3] ? process.argv[3].split(',') : engineNames;
const site = path.resolve(process.argv[4] || path.join(repository, 'build/web/site'));
const desktopBin = path.join(repository, 'build/default/bin');
const clockTicks = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}));
const settleMs = 500;
const runs = [{program: 'amplitude-modulation-long', what: 'sweep', rate: 1000 / 3},
              {program: 'angle-modulation', what: 'running', rate: 20}];
const load = () => `load average ${os.loadavg().map((x) => x.toFixed(2)).join(' ')}`;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The floor: one short line, moved 20 times a second (or, ?frames, at every animation frame), on a
// canvas of the program's client size.
const floorPage = `<!doctype html><html><head><meta charset="utf-8"><title>floor</title></head><body>
<canvas id="c" width="984" height="661"></canvas><script>
var context = document.getElementById('c').getContext('2d'), draws = 0;
function draw() {
  var x = 100 + draws % 50 * 4;
  context.clearRect(0, 300, 984, 20);
  context.beginPath(); context.moveTo(x, 310); context.lineTo(x + 30, 310); context.stroke();
  window.floorDraws = ++draws;
}
if (location.search === '?frames') {
  requestAnimationFrame(function frame() { draw(); requestAnimationFrame(frame); });
} else {
  setInterval(draw, 50);
}
</script></body></html>`;

// User and system seconds of every process below `root`, the X servers apart.
function treeSeconds(root) {
  const processes = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      const name = stat.slice(stat.indexOf('(') + 1, close);
      const fields = stat.slice(close + 2).split(' ');
      const type = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8'));
      processes.push({pid: Number(entry), parent: Number(fields[1]), name: type ? type[1] : name,
                      seconds: (Number(fields[11]) + Number(fields[12])) / clockTicks});
    } catch {
      // It ended meanwhile.
    }
  }
  const below = new Set([root]);
  let grown = true;
  while (grown) {
    grown = false;
    for (const p of processes) {
      if (!below.has(p.pid) && below.has(p.parent)) {
        below.add(p.pid);
        grown = true;
      }
    }
  }
  const sum = {program: 0, x: 0, byName: {}};
  for (const p of processes) {
    if (p.pid === root || !below.has(p.pid)) continue;
    if (p.name === 'Xvfb') {
      sum.x += p.seconds;
    } else {
      sum.program += p.seconds;
      sum.byName[p.name] = (sum.byName[p.name] || 0) + p.seconds;
    }
  }
  return sum;
}

// Percent of a core over `seconds`, from two readings; `during` runs meanwhile and gives the pace.
async function overWindow(root, during) {
  const before = treeSeconds(root);
  const started = Date.now();
  const pace = await during();
  const wall = (Date.now() - started) / 1000;
  const after = treeSeconds(root);
  const byName = Object.keys(after.byName).map((name) =>
    [name, 100 * (after.byName[name] - (before.byName[name] || 0)) / wall]).sort((a, b) => b[1] - a[1]);
  return {program: 100 * (after.program - before.program) / wall, x: 100 * (after.x - before.x) / wall, pace,
          byName: byName.filter(([, percent]) => percent >= 0.5)};
}

function startX() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1296x1024x24'],
                     {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  return new Promise((resolve, reject) => {
    xvfb.once('exit', (code) => reject(new Error(`Xvfb did not start (exit code ${code})`)));
    xvfb.stdio[3].once('data', (data) => resolve({xvfb, display: `:${String(data).trim()}`}));
  });
}

// The desktop executable in a real window, measured from half a second after its first present; its
// pace from the frame log is not comparable, so none is given.
async function desktop(display, program) {
  const child = spawn(path.join(desktopBin, program), [], {env: Object.assign({}, process.env, {DISPLAY: display,
                                                                                          MODLAB_FRAME_LOG: '1'}),
                                                         stdio: ['ignore', 'ignore', 'pipe']});
  let log = '';
  await new Promise((resolve, reject) => {
    child.stderr.on('data', (data) => {
      log += data;
      if (log.includes('first-present')) resolve();
    });
    child.once('exit', (code) => reject(new Error(`${program} ended (exit code ${code}) before its first picture`)));
  });
  await sleep(settleMs);
  const figures = await overWindow(process.pid, () => sleep(seconds * 1000));
  child.kill('SIGTERM');
  await new Promise((resolve) => child.once('exit', resolve));
  return figures;
}

async function page(engine, url, ready, pace) {
  const opened = await engine.open(url);
  await opened.waitFor(ready, undefined, {polling: 50});
  await sleep(settleMs);
  const figures = await overWindow(process.pid, async () => {
    const before = await opened.evaluate(pace);
    await sleep(seconds * 1000);
    const after = await opened.evaluate(pace);
    const perSecond = (key) => (after[key] - before[key]) / ((after.now - before.now) / 1000);
    return {rate: perSecond('count'), running: perSecond('runningMs'), drawing: perSecond('drawMs')};
  });
  await opened.close();
  return figures;
}

const programReady = () => window.Module && Module.modlab && Module.modlab.status().frames > 0;
const programPace = () => {
  const timing = Module.modlab.timing();
  return {count: timing.deadlines, runningMs: timing.runningMs, drawMs: timing.drawMs, now: performance.now()};
};
const floorReady = () => window.floorDraws > 0;
const floorPace = () => ({count: window.floorDraws, runningMs: 0, drawMs: 0, now: performance.now()});

async function main() {
  const {server, url} = await serve(site);
  const floorServer = http.createServer((request, response) =>
    response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'}).end(floorPage));
  await new Promise((resolve) => floorServer.listen(0, '127.0.0.1', resolve));
  const floorUrl = `http://127.0.0.1:${floorServer.address().port}/floor.html`;
  const rows = [];
  const {xvfb, display} = await startX();
  for (const {program, what} of runs) {
    console.log(`desktop: ${program} (${load()})`);
    rows.push({engine: 'desktop', page: `${program} ${what}`, ...(await desktop(display, program))});
  }
  xvfb.kill();
  for (const engineName of chosen) {
    const engine = await launch(engineName);
    for (const {program, what} of runs) {
      console.log(`${engineName}: ${program} (${load()})`);
      rows.push({engine: engineName, page: `${program} ${what}`,
                 ...(await page(engine, `${url}${program}.html`, programReady, programPace))});
    }
    console.log(`${engineName}: floor (${load()})`);
    rows.push({engine: engineName, page: 'floor: a line 20 times a second',
               ...(await page(engine, floorUrl, floorReady, floorPace))});
    rows.push({engine: engineName, page: 'a line at every frame',
               ...(await page(engine, `${floorUrl}?frames`, floorReady, floorPace))});
    await engine.close();
  }
  server.close();
  floorServer.close();

  console.log(`\nCPU over ${seconds} s, % of a core (whole process trees; the X server apart), and the pace`);
  console.log(`${'engine'.padEnd(10)}${'page'.padEnd(36)}${'CPU %'.padStart(8)}${'X %'.padStart(8)}` +
              `${'per second'.padStart(12)}${'run ms/s'.padStart(10)}${'draw ms/s'.padStart(10)}  by process, %`);
  const cell = (value, width) => (value === undefined ? '' : value.toFixed(1)).padStart(width);
  for (const row of rows) {
    const {rate, running, drawing} = row.pace || {};
    console.log(`${row.engine.padEnd(10)}${row.page.padEnd(36)}${cell(row.program, 8)}${cell(row.x, 8)}` +
                `${cell(rate, 12)}${cell(running, 10)}${cell(drawing, 10)}  ` +
                row.byName.map(([name, percent]) => `${name} ${percent.toFixed(1)}`).join(', '));
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
