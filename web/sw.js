// Keeps the game's build so that after the first visit it starts with no network. The cache is
// named after the build (filled in by scripts/web.sh): a new build fills a new cache and the
// old one is removed once the new worker takes over.
'use strict';
const CACHE = 'glimmerfizz-@BUILD@';
const FILES = ['./', 'index.html', 'page.js', 'glimmerfizz.js', 'glimmerfizz.wasm',
               'glimmerfizz.data', 'manifest.webmanifest', 'icons/icon-192.png',
               'icons/icon-512.png', 'privacy.html'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('glimmerfizz-') && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The build's own files come from the cache (the page whatever its query); everything else,
// and a file the cache lacks, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
