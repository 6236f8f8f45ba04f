// Finds, per program, the client sizes at which its texts stay apart and whole: the smallest (the floor
// below which "Fit to window" scales the picture instead of shrinking the program's window), and where
// taller or wider shapes lose a text. The table is in web/fit_to_window.js; tests/web/fit_floor.test.js
// checks it. Reads the visible-texts list of modulation-lab-capture at each size it tries, in each state
// of `states`.
// Usage: node scripts/fit-floors.js [program...]   (after scripts/build.sh; prints the table)
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {programs} = require('./programs.js');

const capture = path.join(__dirname, '..', 'build/default/bin/modulation-lab-capture');
const DEFAULT_SIZE = [984, 661];
// The states looked at: the first screen and one with the program's readouts at work (the dialog is a
// window of its own and keeps its size).
const states = {
  'phase-modulation': ['', 'Up*30 Enter wait 2s'],
  'ccdf': ['', 'Up*20'],
  'amplitude-modulation': ['', 'Up*5 Enter wait 3s'],
  'amplitude-modulation-long': ['', 'wait 6s'],
  'angle-modulation': ['', 'wait 3s'],
  'angle-modulation-b': ['', 'Enter wait 3s'],
};

// The texts of `program` after `script` at a client size of width x height.
function textsAt(program, width, height, script) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'modlab-floor-'));
  try {
    const file = path.join(folder, 'texts.json');
    execFileSync(capture, [program, '--texts', file, '--size', `${width}x${height}`, '--script', script]);
    return JSON.parse(fs.readFileSync(file, 'utf8')).texts;
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

function overlap(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// What is wrong with the texts at a size, against the same state at the desktop's size: a text missing,
// cut (narrower than the same string in the same font there) or overlapping another that it stays apart
// from there (lines set close share a row of their cells at any size). [] when nothing.
function textProblems(program, width, height, script) {
  const reference = textsAt(program, ...DEFAULT_SIZE, script);
  const texts = textsAt(program, width, height, script);
  const problems = [];
  const count = (list, text) => list.filter((t) => t.text === text).length;
  for (const text of new Set(reference.map((t) => t.text))) {
    if (count(texts, text) < count(reference, text)) problems.push(`"${text}" is missing`);
  }
  for (const text of texts) {
    const whole = reference.find((t) => t.text === text.text && t.size === text.size);
    if (whole && text.width < whole.width) problems.push(`"${text.text}" is cut`);
  }
  const touching = new Set();
  reference.forEach((a, i) => reference.slice(i + 1).forEach((b) => {
    if (overlap(a, b)) touching.add(`${a.text}\n${b.text}`);
  }));
  texts.forEach((a, i) => texts.slice(i + 1).forEach((b) => {
    if (overlap(a, b) && !touching.has(`${a.text}\n${b.text}`)) problems.push(`"${a.text}" overlaps "${b.text}"`);
  }));
  return problems;
}

function fine(program, width, height) {
  return states[program].every((script) => textProblems(program, width, height, script).length === 0);
}

// Sizes are tried in steps of 8 pixels up to SEARCHED, beyond which a side counts as unbounded.
const STEP = 8;
const SEARCHED = 2048;

// The last side reached from `from` in steps of `step` (down when negative), never past `limit`, at
// every step of which `at` holds.
function lastFine(at, from, step, limit) {
  let side = from;
  while ((step < 0 ? side + step >= limit : side + step <= limit) && at(side + step)) side += step;
  return side;
}

// The bounds of a program's client size within which its texts are fine: the smallest width at the
// desktop's height and the smallest height at its width (least), the largest height at its width
// (highest, null when unbounded up to SEARCHED), and the widest shape, width over height, at the
// smallest height and at the desktop's (widest, null when unbounded).
function boundsOf(program) {
  const [width, height] = DEFAULT_SIZE;
  const least = [lastFine((w) => fine(program, w, height), width, -STEP, STEP),
                 lastFine((h) => fine(program, width, h), height, -STEP, STEP)];
  const highest = lastFine((h) => fine(program, width, h), height, 4 * STEP, SEARCHED);
  const widths = [least[1], height].map((h) => lastFine((w) => fine(program, w, h), width, 4 * STEP, SEARCHED));
  const widest = Math.min(...widths.map((w, i) => w / [least[1], height][i]));
  return {least, highest: highest + 4 * STEP > SEARCHED ? null : highest,
          widest: widths.every((w) => w + 4 * STEP > SEARCHED) ? null : Math.floor(widest * 100) / 100};
}

if (require.main === module) {
  const names = process.argv.length > 2 ? process.argv.slice(2) : programs().map((p) => p.name);
  for (const name of names) {
    const {least, highest, widest} = boundsOf(name);
    console.log(`    '${name}': {least: [${least.join(', ')}], highest: ${highest}, widest: ${widest}},`);
  }
}

module.exports = {DEFAULT_SIZE, STEP, fine, states, textProblems};
