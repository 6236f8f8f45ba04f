// A static file server for the built site, bound to 127.0.0.1: scripts/run-web.sh and the browser tests
// use it. Only files inside the folder are served (no listings, no paths that climb out of it).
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

function serve(folder, port = 0) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((request, response) => {
    let relative;
    try {
      relative = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (error) {
      response.writeHead(400).end();
      return;
    }
    if (relative.endsWith('/')) relative += 'index.html';
    const file = path.resolve(root, '.' + relative);
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    fs.realpath(file, (error, real) => {
      if (error || (real !== root && !real.startsWith(root + path.sep))) {
        response.writeHead(404).end();
        return;
      }
      fs.readFile(real, (readError, data) => {
        if (readError) {
          response.writeHead(404).end();
          return;
        }
        // The browser keeps what it loaded and asks each time whether it is still current: a page after
        // another one loads only its own file, and a rebuilt file is never taken from the cache.
        const tag = `"${createHash('sha1').update(data).digest('base64url')}"`;
        const headers = {'Cache-Control': 'no-cache', 'ETag': tag};
        if (request.headers['if-none-match'] === tag) {
          response.writeHead(304, headers).end();
          return;
        }
        headers['Content-Type'] = types[path.extname(real)] || 'application/octet-stream';
        response.writeHead(200, headers);
        response.end(request.method === 'HEAD' ? undefined : data);
      });
    });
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
