// The bounds of "Fit to window" per program (web/fit_to_window.js) against modulation-lab-capture's
// visible texts: at the floor, and at the floor's corners with the highest and the widest shapes, every
// text the desktop's size shows is there, whole and apart; a step past each bound loses one, so that the
// table follows the programs (scripts/fit-floors.js prints it anew). Needs the desktop build.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {programs} = require('../../scripts/programs.js');
const {DEFAULT_SIZE, STEP, states, textProblems} = require('../../scripts/fit-floors.js');
const {BOUNDS} = require('../../web/fit_to_window.js');

// The problems of a program's texts at a size, in each of its states.
function problemsAt(program, width, height) {
  return states[program].flatMap((script) => textProblems(program, width, height, script));
}

for (const {name} of programs()) {
  test(`${name}: texts apart and whole within the bounds of fit to window, and not a step beyond`, () => {
    const {least, highest, widest} = BOUNDS[name];
    const top = highest || 2 * DEFAULT_SIZE[1];
    const within = [least, [least[0], top], [widest ? Math.floor(least[1] * widest) : 2 * DEFAULT_SIZE[0], least[1]],
                    DEFAULT_SIZE];
    for (const [width, height] of within) {
      assert.deepEqual(problemsAt(name, width, height), [], `at ${width} x ${height}`);
    }
    const beyond = [[least[0] - STEP, DEFAULT_SIZE[1]], [DEFAULT_SIZE[0], least[1] - STEP]];
    if (highest) beyond.push([DEFAULT_SIZE[0], highest + 4 * STEP]);
    if (widest) beyond.push([Math.ceil(least[1] * widest) + 4 * STEP, least[1]]);
    for (const [width, height] of beyond) {
      assert.notDeepEqual(problemsAt(name, width, height), [], `the bounds could be wider: ${width} x ${height} is fine`);
    }
  });
}
