// The links of the browser tests and the benchmark: (program, script) pairs that open a program in a
// given state. Every program; key repeats; waits inside the animations (a sweep, a run, the phasors
// turning); and the supporting-text dialog open over the window. No test holds their pictures: the
// capture tool draws them.
'use strict';

const links = [
  ['phase-modulation', 'Up*12'],
  ['phase-modulation', 'Up*5 Enter wait 1.5s'],
  ['phase-modulation', 'Down*3 F2'],
  ['ccdf', 'Up*10'],
  ['ccdf', 'Down*4 wait 2s Up'],
  ['ccdf', 'F2'],
  ['amplitude-modulation', 'Up*3 Enter wait 2.5s'],
  ['amplitude-modulation', 'Down*2 Enter wait 40s'],
  ['amplitude-modulation-long', 'wait 3s'],
  ['amplitude-modulation-long', 'Up wait 1s F2'],
  ['angle-modulation', 'wait 2.5s'],
  ['angle-modulation', 'wait 1s Enter wait 500ms'],
  ['angle-modulation-b', 'Enter wait 4s F3'],
  ['angle-modulation-b', 'Enter*3 wait 700ms'],
];

module.exports = {links};
