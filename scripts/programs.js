// The list of the programs (programs.tsv) for the JavaScript tests and benchmarks:
// require it and call programs() for the rows, each {name, folder, title, keys, pageTitle, indexLine,
// gallery}.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const table = path.join(__dirname, '..', 'programs.tsv');

// The rows of the table, in its order.
function programs() {
  return fs.readFileSync(table, 'utf8').split('\n')
      .filter((line) => line && !line.startsWith('#'))
      .map((line) => {
        const [name, folder, title, keys, pageTitle, indexLine, gallery] = line.split('\t');
        return {name, folder, title, keys: keys.split(' '), pageTitle, indexLine, gallery};
      });
}

module.exports = {programs};
