// The site's server: what it serves, what it refuses (hostile paths, files that are not regular files),
// the validation that lets a browser keep a page from one visit to the next, the long keeping of the
// files whose names carry their hash (the shared module and faces), and the build's brotli and gzip
// copies sent by Accept-Encoding. Needs no browser.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {execFileSync} = require('node:child_process');
const {after, before, test} = require('node:test');
const {serve} = require('../../web/serve.js');

let folder;
let running;
let socketInFolder;
const page = Buffer.from('<p>' + 'a page that compresses well '.repeat(40) + '</p>');

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'modlab-serve-'));
  fs.mkdirSync(path.join(folder, 'site'));
  fs.writeFileSync(path.join(folder, 'site', 'index.html'), '<p>index</p>');
  fs.writeFileSync(path.join(folder, 'site', 'module.wasm'), Buffer.from([0, 97, 115, 109]));
  fs.writeFileSync(path.join(folder, 'outside.txt'), 'not served');
  // A page with both compressed copies beside it, as web/compress_site.js writes them.
  fs.writeFileSync(path.join(folder, 'site', 'page.html'), page);
  fs.writeFileSync(path.join(folder, 'site', 'page.html.br'), zlib.brotliCompressSync(page));
  fs.writeFileSync(path.join(folder, 'site', 'page.html.gz'), zlib.gzipSync(page));
  fs.mkdirSync(path.join(folder, 'site', 'folder'));
  fs.symlinkSync('../outside.txt', path.join(folder, 'site', 'out.txt'));
  fs.symlinkSync('index.html', path.join(folder, 'site', 'alias.html'));
  execFileSync('mkfifo', [path.join(folder, 'site', 'pipe')]);
  socketInFolder = net.createServer();
  await new Promise((resolve) => socketInFolder.listen(path.join(folder, 'site', 'socket'), resolve));
  running = await serve(path.join(folder, 'site'));
});

after(() => {
  running?.server.close();
  socketInFolder?.close();
  if (folder) fs.rmSync(folder, {recursive: true, force: true});
});

test('files of the folder are served with their type; nothing outside it, nothing but GET and HEAD', async () => {
  const cases = [
    ['', 'GET', 200, 'text/html; charset=utf-8'],
    ['module.wasm', 'GET', 200, 'application/wasm'],
    ['module.wasm', 'HEAD', 200, 'application/wasm'],
    ['missing.js', 'GET', 404, null],
    ['..%2Foutside.txt', 'GET', 404, null],
    ['%E0%A4%A', 'GET', 400, null],
    ['index.html', 'POST', 405, null],
  ];
  for (const [file, method, status, type] of cases) {
    const response = await fetch(running.url + file, {method});
    assert.equal(response.status, status, `${method} ${file}`);
    if (type) assert.equal(response.headers.get('content-type'), type, file);
  }
});

test('a file the browser already holds is answered with 304 until it changes', async () => {
  const url = running.url + 'module.wasm';
  const first = await fetch(url);
  const tag = first.headers.get('etag');
  assert.ok(tag, 'no ETag');
  assert.equal(first.headers.get('cache-control'), 'no-cache');

  const again = await fetch(url, {headers: {'If-None-Match': tag}});
  assert.equal(again.status, 304);
  assert.equal((await again.arrayBuffer()).byteLength, 0);

  fs.writeFileSync(path.join(folder, 'site', 'module.wasm'), Buffer.from([0, 97, 115, 109, 1]));
  const rebuilt = await fetch(url, {headers: {'If-None-Match': tag}});
  assert.equal(rebuilt.status, 200);
  assert.equal((await rebuilt.arrayBuffer()).byteLength, 5);
  assert.notEqual(rebuilt.headers.get('etag'), tag);
});

test('a name that carries its content\'s hash is kept a year without asking; every other is asked about', async () => {
  const long = 'public, max-age=31536000, immutable';
  const cases = [
    // [file, its cache rule]
    ['module.0123456789abcdef.wasm', long],
    ['fonts/Face-Bold.fedcba9876543210.ttf', long],
    ['module.wasm', 'no-cache'],
    ['module.0123456789ABCDEF.wasm', 'no-cache'],
    ['module.0123456789abcde.wasm', 'no-cache'],
    ['module.0123456789abcdef.wasm.js', 'no-cache'],
    ['0123456789abcdef/module.wasm', 'no-cache'],
  ];
  for (const [file] of cases) {
    fs.mkdirSync(path.dirname(path.join(folder, 'site', file)), {recursive: true});
    fs.writeFileSync(path.join(folder, 'site', file), page);
  }
  // The rule is the file's, whichever encoding goes out, and a 304 repeats it.
  const hashed = path.join(folder, 'site', cases[0][0]);
  fs.writeFileSync(`${hashed}.br`, zlib.brotliCompressSync(page));
  for (const [file, rule] of cases) {
    for (const accepted of ['identity', 'br']) {
      const answer = await ask('GET', `/${file}`, {'Accept-Encoding': accepted});
      assert.equal(answer.status, 200, file);
      assert.equal(answer.headers['cache-control'], rule, `${file}, ${accepted}`);
      const again = await ask('GET', `/${file}`, {'Accept-Encoding': accepted, 'If-None-Match': answer.headers.etag});
      assert.equal(again.status, 304, file);
      assert.equal(again.headers['cache-control'], rule, `${file}, ${accepted}, revalidated`);
    }
  }
  assert.equal((await ask('GET', `/${cases[0][0]}`, {'Accept-Encoding': 'br'})).headers['content-encoding'], 'br');
});

// One request sent as written (no client-side clean-up of the path) and its whole answer; a server that
// never answers fails the request after a few seconds instead of hanging the test.
function ask(method, target, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = http.request(running.url, {method, path: target, headers, timeout: 5000}, (response) => {
      const body = [];
      response.on('data', (chunk) => body.push(chunk));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers,
                                        body: Buffer.concat(body)}));
    });
    request.on('timeout', () => request.destroy(new Error('no answer within 5 s')));
    request.on('error', reject);
    request.end();
  });
}

test('every path and kind of file gets an answer with nosniff, and the server answers on after them', async () => {
  const index = Buffer.byteLength('<p>index</p>');
  const {etag} = (await ask('GET', '/index.html')).headers;
  const cases = [
    // [method, path, request headers, status, Content-Length (and body length for GET)]
    ['GET', '/%00', {}, 400],
    ['GET', '/index.html%00.png', {}, 400],
    ['GET', '/%zz', {}, 400],
    ['GET', '/../outside.txt', {}, 404],
    ['GET', '/%2e%2e%2foutside.txt', {}, 404],
    ['GET', '/folder/..%2F..%2Foutside.txt', {}, 404],
    ['GET', '/' + 'a'.repeat(300), {}, 404],
    ['GET', '/' + 'a/'.repeat(3000), {}, 404],
    ['GET', '/' + 'a'.repeat(20000), {}, 431],
    ['GET', '/pipe', {}, 404],
    ['GET', '/socket', {}, 404],
    ['GET', '/folder', {}, 404],
    ['GET', '/folder/', {}, 404],
    ['GET', '/out.txt', {}, 404],
    ['GET', '/alias.html', {}, 200, index],
    ['GET', '/index.html', {}, 200, index],
    ['HEAD', '/index.html', {}, 200, index],
    ['GET', '/index.html', {'If-None-Match': etag}, 304],
    ['DELETE', '/index.html', {}, 405],
  ];
  for (const [method, target, headers, status, length] of cases) {
    const name = `${method} ${target.slice(0, 40)}`;
    const answer = await ask(method, target, headers);
    assert.equal(answer.status, status, name);
    assert.equal(answer.headers['x-content-type-options'], 'nosniff', name);
    if (length !== undefined) {
      assert.equal(answer.headers['content-length'], String(length), name);
      assert.equal(answer.body.length, method === 'HEAD' ? 0 : length, name);
    }
  }
  // More requests for the FIFO at once than node has threads for files: none may keep a thread waiting.
  const fifo = await Promise.all(Array.from({length: 8}, () => ask('GET', '/pipe')));
  assert.deepEqual(fifo.map((answer) => answer.status), Array(8).fill(404));
  assert.equal((await ask('GET', '/')).status, 200);
});

test('a file goes out in the best encoding the request takes, each with its own tag, varying by it', async () => {
  const decode = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, identity: (body) => body};
  const cases = [
    // [Accept-Encoding (undefined: none sent), the encoding sent]
    [undefined, 'identity'],
    ['identity', 'identity'],
    ['gzip, deflate', 'gzip'],
    ['gzip, deflate, br', 'br'],
    ['br;q=0, gzip', 'gzip'],
    ['BR;q=0.5', 'br'],
    ['*', 'br'],
    ['gzip;q=0, br;q=0', 'identity'],
    ['deflate', 'identity'],
  ];
  const tags = {};
  for (const [accepted, encoding] of cases) {
    const headers = accepted === undefined ? {} : {'Accept-Encoding': accepted};
    for (const method of ['GET', 'HEAD']) {
      const answer = await ask(method, '/page.html', headers);
      const name = `${method} with ${accepted}`;
      assert.equal(answer.status, 200, name);
      assert.equal(answer.headers['content-encoding'], encoding === 'identity' ? undefined : encoding, name);
      assert.equal(answer.headers['content-type'], 'text/html; charset=utf-8', name);
      assert.equal(answer.headers.vary, 'Accept-Encoding', name);
      assert.equal(answer.headers['cache-control'], 'no-cache', name);
      const length = Number(answer.headers['content-length']);
      if (method === 'GET') {
        assert.equal(answer.body.length, length, name);
        assert.deepEqual(decode[encoding](answer.body), page, name);
      } else {
        assert.equal(answer.body.length, 0, name);
      }
      if (encoding !== 'identity') assert.ok(length < page.length, `${name}: the copy is no smaller`);
      tags[encoding] ??= answer.headers.etag;
      assert.equal(answer.headers.etag, tags[encoding], `${name}: the tag is not the encoding's`);
    }
  }
  assert.equal(new Set(Object.values(tags)).size, 3, 'two encodings share a tag');

  // Each encoding's tag validates that encoding only: another encoding's tag gets the whole answer.
  for (const [encoding, tag] of Object.entries(tags)) {
    for (const [accepted, status] of [[encoding, 304], [encoding === 'br' ? 'gzip' : 'br', 200]]) {
      for (const method of ['GET', 'HEAD']) {
        const answer = await ask(method, '/page.html', {'Accept-Encoding': accepted, 'If-None-Match': tag});
        assert.equal(answer.status, status, `${method} ${accepted} with the ${encoding} tag`);
        assert.equal(answer.headers.vary, 'Accept-Encoding');
        if (status === 304) {
          assert.equal(answer.headers.etag, tag);
          assert.equal(answer.body.length, 0);
        }
      }
    }
  }

  // A file with no copies is sent as it is, whatever the request takes.
  const plain = await ask('GET', '/index.html', {'Accept-Encoding': 'br, gzip'});
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.body.toString(), '<p>index</p>');
});

test('copies older than their file are not sent: a file rebuilt without them goes out as it is', async () => {
  const rebuilt = Buffer.from('<p>rebuilt</p>');
  const file = path.join(folder, 'site', 'page.html');
  fs.writeFileSync(file, rebuilt);
  const later = new Date(Date.now() + 60_000);
  fs.utimesSync(file, later, later);
  for (const accepted of ['br', 'gzip']) {
    const answer = await ask('GET', '/page.html', {'Accept-Encoding': accepted});
    assert.equal(answer.headers['content-encoding'], undefined, accepted);
    assert.deepEqual(answer.body, rebuilt, accepted);
  }
});
