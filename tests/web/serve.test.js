// The site's server: what it serves, what it refuses, and the validation that lets a browser keep the
// shared module and faces from one page to the next. Needs no browser.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, test} = require('node:test');
const {serve} = require('../../web/serve.js');

let folder;
let running;

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'modlab-serve-'));
  fs.mkdirSync(path.join(folder, 'site'));
  fs.writeFileSync(path.join(folder, 'site', 'index.html'), '<p>index</p>');
  fs.writeFileSync(path.join(folder, 'site', 'module.wasm'), Buffer.from([0, 97, 115, 109]));
  fs.writeFileSync(path.join(folder, 'outside.txt'), 'not served');
  running = await serve(path.join(folder, 'site'));
});

after(() => {
  running?.server.close();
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
