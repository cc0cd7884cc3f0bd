// The offline copy: every file of the site is cached when the worker installs, and served from the
// cache first, so a phone plays without a network once the game has been opened. A new build has a
// new cache name (stamped in when the site is assembled) and drops the old one.
'use strict';
const CACHE = 'horncrash-@SITE_VERSION@';
const FILES = @SITE_FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('horncrash-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address may carry a query (a scripted input): the page itself is the same file.
  const ignoreSearch = request.mode === 'navigate';
  event.respondWith(
    caches.match(request, { ignoreSearch }).then((hit) => hit || fetch(request)));
});
