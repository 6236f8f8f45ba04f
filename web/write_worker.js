// Writes the site's service worker, service-worker.js, into the built site: the lines that name this
// build (a hash of all its files) and each file the worker keeps with its hash, then the worker itself
// (web/offline_worker.js). It keeps every file of the site but the one-file pages (offline/, downloads of
// their own), the module and faces as scripts (<module>.wasm.js, fonts/faces.js and each language's
// fonts/faces-<language>.js: only a page opened from disk loads them), the compressed copies and the
// worker. Run by scripts/build-web.sh.
//   node web/write_worker.js <site folder>
'use strict';
const {createHash} = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const worker = 'service-worker.js';
const [site] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node web/write_worker.js <site folder with index.html>');
  process.exit(2);
}

function kept(file) {
  return !file.startsWith('offline/') && !/\.(br|gz)$/.test(file) && !file.endsWith('.wasm.js') &&
         !/^fonts\/faces(-[^/]+)?\.js$/.test(file) && file !== worker;
}

function* files(folder, prefix = '') {
  for (const entry of fs.readdirSync(folder, {withFileTypes: true}).sort((a, b) => a.name.localeCompare(b.name))) {
    if (entry.isDirectory()) yield* files(path.join(folder, entry.name), `${prefix}${entry.name}/`);
    else if (entry.isFile()) yield prefix + entry.name;
  }
}

const siteFiles = {};
for (const file of files(site)) {
  if (!kept(file)) continue;
  siteFiles[file] = `sha256-${createHash('sha256').update(fs.readFileSync(path.join(site, file))).digest('base64')}`;
}
const build = createHash('sha256').update(JSON.stringify(siteFiles)).digest('hex').slice(0, 16);
const lines = [
  `// Written by web/write_worker.js: the build and the files the worker keeps, with their hashes.`,
  `const build = '${build}';`,
  `const siteFiles = ${JSON.stringify(siteFiles, null, 1)};`,
];
const code = fs.readFileSync(path.join(__dirname, 'offline_worker.js'), 'utf8');
fs.writeFileSync(path.join(site, worker), `${lines.join('\n')}\n${code}`);
