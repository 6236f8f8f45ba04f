// Puts files into the built site under names that carry a hash of their contents, so that a browser
// may keep them for a year without asking (web/serve.js sends them as immutable): a changed file is a
// new name. Each <name>=<file> is copied to <name's folder>/<base>.<hash>.<extension> in the site, the
// copies of that name from earlier builds (and their compressed copies) are removed, and <names.json>
// maps each name to its copy's. The site holds such a file under its copy's name only.
// Run by web/CMakeLists.txt; web/site_names.js writes the copies' names into the pages.
//   node web/hashed_copies.js <names.json> <site folder> <name>=<file>...
'use strict';
const {createHash} = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

// A name with its hash: <base>.<16 hex digits>.<extension>. web/serve.js knows such names by the same form.
const hashLength = 16;

function hashedName(name, data) {
  const extension = path.extname(name);
  const hash = createHash('sha256').update(data).digest('hex').slice(0, hashLength);
  return `${name.slice(0, -extension.length)}.${hash}${extension}`;
}

// The copies of `name` from any build: the same base and extension around a hash, the file under its
// own name (which a build before the names carried hashes put there, and no page names now), and the
// compressed copies beside them (web/compress_site.js).
function isCopyOf(name, file) {
  const extension = path.extname(name);
  const base = path.basename(name, extension);
  const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return new RegExp(`^${escape(base)}(\\.[0-9a-f]{${hashLength}})?${escape(extension)}(\\.br|\\.gz)?$`).test(file);
}

function main() {
  const [namesFile, site, ...pairs] = process.argv.slice(2);
  if (!namesFile || !site || pairs.length === 0 || pairs.some((pair) => !pair.includes('='))) {
    console.error('usage: node web/hashed_copies.js <names.json> <site folder> <name>=<file>...');
    process.exit(2);
  }
  const names = {};
  for (const pair of pairs) {
    const [name, file] = [pair.slice(0, pair.indexOf('=')), pair.slice(pair.indexOf('=') + 1)];
    const data = fs.readFileSync(file);
    const copy = hashedName(name, data);
    const folder = path.join(site, path.dirname(name));
    fs.mkdirSync(folder, {recursive: true});
    for (const old of fs.readdirSync(folder)) {
      if (isCopyOf(name, old) && old !== path.basename(copy)) fs.rmSync(path.join(folder, old));
    }
    fs.writeFileSync(path.join(site, copy), data);
    names[name] = copy;
  }
  fs.writeFileSync(namesFile, `${JSON.stringify(names, null, 1)}\n`);
}

if (require.main === module) main();

module.exports = {hashedName, isCopyOf, hashLength};
