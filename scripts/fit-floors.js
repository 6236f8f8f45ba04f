// Finds, per program, the smallest client size at which its texts stay apart and whole: the floor
// below which "Fit to window" scales the picture instead of shrinking the program's window
// (web/fit_floors.js holds the table; tests/web/fit_floor.test.js checks it). Reads the visible-texts
// list of modulation-lab-capture at each size it tries, in each state of `states`.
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

// The smallest side (a multiple of 8) at which the texts are fine while the other side stays the
// desktop's, and every larger side up to the desktop's is fine too.
function smallestSide(program, axis) {
  const at = (side) => axis === 0 ? fine(program, side, DEFAULT_SIZE[1]) : fine(program, DEFAULT_SIZE[0], side);
  let side = DEFAULT_SIZE[axis];
  while (side - 8 > 0 && at(side - 8)) side -= 8;
  return side;
}

function floorOf(program) {
  return [smallestSide(program, 0), smallestSide(program, 1)];
}

if (require.main === module) {
  const names = process.argv.length > 2 ? process.argv.slice(2) : programs().map((p) => p.name);
  for (const name of names) {
    const floor = floorOf(name);
    console.log(`  '${name}': [${floor[0]}, ${floor[1]}],${fine(name, ...floor) ? '' : '  // not fine at both'}`);
  }
}

module.exports = {DEFAULT_SIZE, fine, states, textProblems};
