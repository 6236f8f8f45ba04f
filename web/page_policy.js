// Gives a built page its Content-Security-Policy: a <meta http-equiv> after its charset that lets scripts
// and styles come only from the site (or, opened from disk, from beside the page) and from the page's own
// inline ones, each named by its SHA-256 hash, and the WebAssembly compile ('wasm-unsafe-eval'); never
// 'unsafe-inline' or 'unsafe-eval'. The scripts a one-file page carries as text (web/offline_page.js) are
// hashed too, since the page's script runs them as inline scripts. A policy already there is replaced.
// Run by web/CMakeLists.txt on each page and used by web/offline_page.js.
//   node web/page_policy.js <page.html> <output.html>
'use strict';
const crypto = require('node:crypto');
const fs = require('node:fs');

const policyMeta = /<meta http-equiv="Content-Security-Policy" content="[^"]*">\n/;
const charset = '<meta charset="utf-8">\n';

function hashes(page, element) {
  const inline = new RegExp(`<${element}(\\s[^>]*)?>([\\s\\S]*?)</${element}>`, 'gi');
  return [...page.matchAll(inline)].filter((match) => !/\ssrc=/.test(match[1] || ''))
      .map((match) => `'sha256-${crypto.createHash('sha256').update(match[2]).digest('base64')}'`);
}

function withPolicy(page) {
  page = page.replace(policyMeta, '');
  if (!page.includes(charset)) throw new Error(`page_policy: the page has no ${charset.trim()}`);
  const policy = [
    "default-src 'self' file:",
    ["script-src 'self' file: 'wasm-unsafe-eval'", ...hashes(page, 'script')].join(' '),
    ["style-src 'self' file:", ...hashes(page, 'style')].join(' '),
    "img-src 'self' file: data:",
    "object-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
  return page.replace(charset, `${charset}<meta http-equiv="Content-Security-Policy" content="${policy}">\n`);
}

if (require.main === module) {
  const [input, output] = process.argv.slice(2);
  if (!input || !output) {
    console.error('usage: node web/page_policy.js <page.html> <output.html>');
    process.exit(2);
  }
  fs.writeFileSync(output, withPolicy(fs.readFileSync(input, 'utf8')));
}

module.exports = {withPolicy};
