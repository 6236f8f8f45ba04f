// A static file server for the built site, bound to 127.0.0.1: scripts/run-web.sh and the browser tests
// use it. Only regular files inside the folder are served (no listings, no paths that climb out of it, no
// FIFOs, sockets or devices), and every request gets an answer: a bad one never stops the server. A file
// goes out as the brotli or gzip copy the build wrote beside it (web/compress_site.js) where the browser
// takes that encoding, and one whose name carries its content's hash (web/hashed_copies.js) may be kept
// for a year.
//   node web/serve.js <folder> [port] [page]     port 0 or none: any free port; prints the page's address
'use strict';
const {createHash} = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const {hashLength} = require('./hashed_copies.js');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.png': 'image/png', '.txt': 'text/plain; charset=utf-8', '.wasm': 'application/wasm',
  '.ttf': 'font/ttf', '.webmanifest': 'application/manifest+json', '.webp': 'image/webp',
};

// The copies the build may write beside a file, the best first, and the name each is sent under.
const encodings = [['br', '.br'], ['gzip', '.gz']];

// The encodings an Accept-Encoding header takes: every one it names without q=0 ("*" stands for the rest).
function acceptedEncodings(header = '') {
  const taken = new Set();
  const refused = new Set();
  for (const part of header.split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    (q && Number(q[1]) === 0 ? refused : taken).add(name);
  }
  return encodings.map(([name]) => name).filter((name) => !refused.has(name) && (taken.has(name) || taken.has('*')));
}

// The cache rules. A name with its content's hash, <base>.<hash>.<extension>, always holds the same
// bytes: the browser keeps it a year and never asks again. Every other file the browser keeps and asks
// about each time (an ETag answered with 304), so that a page after another loads only its own file and
// a rebuilt page is never taken from the cache.
const hashedName = new RegExp(`\\.[0-9a-f]{${hashLength}}\\.\\w+$`);
const cacheRule = (file) => (hashedName.test(path.basename(file)) ? 'public, max-age=31536000, immutable' : 'no-cache');

// The browser takes each answer as the type it is given, never as one it guesses from the bytes.
const noSniffing = ['X-Content-Type-Options', 'nosniff'];

function inside(root, file) {
  return file === root || file.startsWith(root + path.sep);
}

// The request's path inside the folder, or null when it is no path at all (bad percent-encoding, a NUL).
function requestedPath(request) {
  let relative;
  try {
    relative = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (relative.includes('\0')) return null;
  return relative.endsWith('/') ? relative + 'index.html' : relative;
}

// The contents of a regular file inside the root, or null for anything else. The kind is checked before
// the file is opened, as opening a FIFO for reading waits for a writer; the open does not wait either,
// and the opened file is checked again in case another took its place in between.
async function regularFile(root, file) {
  try {
    const real = await fs.promises.realpath(file);
    if (!inside(root, real) || !(await fs.promises.stat(real)).isFile()) return null;
    const handle = await fs.promises.open(real, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
    try {
      const stat = await handle.stat();
      return stat.isFile() ? {real, data: await handle.readFile(), modified: stat.mtimeMs} : null;
    } finally {
      await handle.close();
    }
  } catch (error) {
    if (error.syscall) return null;  // missing, unreadable, a name too long: not found
    throw error;
  }
}

// The copy of `found` in the best encoding the request takes, or `found` itself: a copy is used only when
// it is no older than the file, so that a file rebuilt without its copies is never sent as it was.
async function encodedFile(root, found, request) {
  const accepted = acceptedEncodings(request.headers['accept-encoding']);
  for (const [name, suffix] of encodings) {
    if (!accepted.includes(name)) continue;
    const copy = await regularFile(root, found.real + suffix);
    if (copy && copy.modified >= found.modified) return {...copy, encoding: name};
  }
  return {...found, encoding: null};
}

// An answer with no body, and a Content-Length of 0 that says so, to HEAD as to GET.
function refuse(response, status, headers = {}) {
  response.writeHead(status, {...headers, 'Content-Length': 0}).end();
}

async function answer(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    refuse(response, 405, {Allow: 'GET, HEAD'});
    return;
  }
  const relative = requestedPath(request);
  if (relative === null) {
    refuse(response, 400);
    return;
  }
  const file = path.resolve(root, '.' + relative);
  const found = inside(root, file) ? await regularFile(root, file) : null;
  if (!found) {
    refuse(response, 404);
    return;
  }
  // Each encoding has a tag of its own, the hash of the bytes sent, and caches keep an answer for the
  // Accept-Encoding it was given for.
  const sent = await encodedFile(root, found, request);
  const tag = `"${createHash('sha1').update(sent.data).digest('base64url')}"`;
  const headers = {'Cache-Control': cacheRule(found.real), 'ETag': tag, 'Vary': 'Accept-Encoding'};
  if (request.headers['if-none-match'] === tag) {
    response.writeHead(304, headers).end();
    return;
  }
  headers['Content-Type'] = types[path.extname(found.real)] || 'application/octet-stream';
  if (sent.encoding) headers['Content-Encoding'] = sent.encoding;
  headers['Content-Length'] = sent.data.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : sent.data);
}

// A fault of the server's own is answered with 500 and one line on stderr; the server goes on.
function failed(request, response, error) {
  console.error(`serve: ${request.method} ${request.url}: ${error.message}`);
  if (response.headersSent) response.destroy();
  else refuse(response, 500);
}

function serve(folder, port = 0) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((request, response) => {
    response.setHeader(...noSniffing);
    answer(root, request, response).catch((error) => failed(request, response, error));
  });
  // A request that cannot even be parsed (a path beyond the header limit, say) is answered here, as node
  // would answer it, with the same header as every other answer.
  server.on('clientError', (error, socket) => {
    if (error.code === 'ECONNRESET' || !socket.writable) {
      socket.destroy();
      return;
    }
    const status = {HPE_HEADER_OVERFLOW: 431, ERR_HTTP_REQUEST_TIMEOUT: 408}[error.code] || 400;
    const head = [`HTTP/1.1 ${status} ${http.STATUS_CODES[status]}`, 'Connection: close', noSniffing.join(': ')];
    socket.end(`${head.join('\r\n')}\r\nContent-Length: 0\r\n\r\n`);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({server, url: `http://127.0.0.1:${server.address().port}/`});
    });
  });
}

module.exports = {serve};

if (require.main === module) {
  const [folder, port, page = ''] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('usage: node web/serve.js <site folder with index.html> [port] [page]');
    process.exit(2);
  }
  // The address is printed only once the port is ours, so a taken port never shows an address to open.
  serve(folder, Number(port || 0)).then(({url}) => {
    const file = path.join(folder, page || 'index.html');
    console.log(`open ${url}${page} (or ${file} straight from disk); Ctrl+C stops the server`);
  }, (error) => {
    const reason = error.code === 'EADDRINUSE' ? 'another program uses it; give a free port' : error.message;
    console.error(`serve: cannot serve on 127.0.0.1:${port || 0}: ${reason}`);
    process.exit(1);
  });
}
