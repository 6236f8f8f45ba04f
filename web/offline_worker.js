// The site's service worker, for use offline: once a page of the site has been opened from a server, it
// keeps every file of the site's build in a cache of that build's own and answers the pages from there,
// network or none. scripts/build-web.sh writes it into the site as service-worker.js behind the lines
// that name the build and its files (web/write_worker.js), so a new build is a new worker. That worker
// fetches the whole new build, each file checked against its hash, before it takes over, and takes over
// only once no page of the old build is open; it then deletes the old build's cache. A page is thus
// always served by one build, and a build that cannot be fetched whole leaves the old one in place.
// `build` (the build's hash) and `siteFiles` ({file: its integrity}) come from those lines.
'use strict';
// The caches of every copy of the site on this origin, each under its own folder (the worker's scope).
const cachePrefix = `modulation-lab ${self.registration.scope} `;
const cacheName = cachePrefix + build;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => Promise.all(Object.entries(siteFiles).map(
    ([file, integrity]) => fetch(new Request(file, {cache: 'no-cache', integrity})).then((response) => {
      if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
      return cache.put(file, response);
    })))).catch((error) => caches.delete(cacheName).then(() => { throw error; })));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith(cachePrefix) && name !== cacheName).map((name) => caches.delete(name)))));
});

// A folder's address is its index. Addresses are kept without their query (?embed, a link's script),
// and whatever the request's encoding: the cache holds each file once, decoded.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  url.search = '';
  if (url.pathname.endsWith('/')) url.pathname += 'index.html';
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(url.href, {ignoreVary: true}))
    .then((kept) => kept || fetch(event.request)));
});
