// Writes beside each file of the built site that compresses (pages, scripts, style, WebAssembly, faces,
// texts) its brotli copy <file>.br and its gzip copy <file>.gz, each only where it is smaller, for
// web/serve.js and any static host that sends such copies by Accept-Encoding. Old copies are replaced.
// Run by scripts/build-web.sh once the site is whole.
//   node web/compress_site.js <site folder>
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const compressible = new Set(['.html', '.js', '.css', '.wasm', '.ttf', '.txt', '.webmanifest', '.svg']);
const textual = new Set(['.html', '.js', '.css', '.txt', '.webmanifest', '.svg']);

const [site] = process.argv.slice(2);
if (!site || !fs.existsSync(site)) {
  console.error('usage: node web/compress_site.js <site folder>');
  process.exit(2);
}

function* files(folder) {
  for (const entry of fs.readdirSync(folder, {withFileTypes: true})) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) yield* files(file);
    else if (entry.isFile() && compressible.has(path.extname(entry.name))) yield file;
  }
}

for (const file of files(site)) {
  const data = fs.readFileSync(file);
  const brotli = zlib.brotliCompressSync(data, {params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
    [zlib.constants.BROTLI_PARAM_MODE]: textual.has(path.extname(file)) ? zlib.constants.BROTLI_MODE_TEXT
                                                                          : zlib.constants.BROTLI_MODE_GENERIC,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
  }});
  const gzip = zlib.gzipSync(data, {level: zlib.constants.Z_BEST_COMPRESSION});
  for (const [suffix, copy] of [['.br', brotli], ['.gz', gzip]]) {
    fs.rmSync(file + suffix, {force: true});
    if (copy.length < data.length) fs.writeFileSync(file + suffix, copy);
  }
}
