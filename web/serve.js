// A static file server for the built site, bound to 127.0.0.1: scripts/run-web.sh and the browser tests
// use it. Only regular files inside the folder are served (no listings, no paths that climb out of it, no
// FIFOs, sockets or devices), and every request gets an answer: a bad one never stops the server.
//   node web/serve.js <folder> [port] [page]     port 0 or none: any free port; prints the page's address
'use strict';
const {createHash} = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.png': 'image/png', '.txt': 'text/plain; charset=utf-8', '.wasm': 'application/wasm',
};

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
      return (await handle.stat()).isFile() ? {real, data: await handle.readFile()} : null;
    } finally {
      await handle.close();
    }
  } catch (error) {
    if (error.syscall) return null;  // missing, unreadable, a name too long: not found
    throw error;
  }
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
  // The browser keeps what it loaded and asks each time whether it is still current: a page after
  // another one loads only its own file, and a rebuilt file is never taken from the cache.
  const tag = `"${createHash('sha1').update(found.data).digest('base64url')}"`;
  const headers = {'Cache-Control': 'no-cache', 'ETag': tag};
  if (request.headers['if-none-match'] === tag) {
    response.writeHead(304, headers).end();
    return;
  }
  headers['Content-Type'] = types[path.extname(found.real)] || 'application/octet-stream';
  headers['Content-Length'] = found.data.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : found.data);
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
