// Offline play: the page's own files, with the picture packages its screen uses (named in the
// registration's "packages" query), are cached on install and served cache-first; anything else
// of this origin (song audio) is cached the first time it is fetched. Nothing from other origins
// is touched. build-web writes the version below, so each build replaces the cache.
'use strict';
const VERSION = 'flickbeat-@VERSION@';
const SHELL = ['./', 'index.html', 'app.js', 'style.css', 'manifest.webmanifest', 'flickbeat.js',
  'flickbeat.wasm', 'flickbeat.data', 'icons/icon-192.png', 'icons/icon-512.png',
  'icons/icon-maskable-512.png'];

function packageFiles() {
  const names = (new URL(self.location.href).searchParams.get('packages') || '').split(',');
  return names.filter(function (n) { return /^(sprites|screens)-[A-Za-z0-9]+$/.test(n); })
    .flatMap(function (n) { return [n + '.js', n + '.data']; });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(VERSION)
    .then(function (cache) { return cache.addAll(SHELL.concat(packageFiles())); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k !== VERSION; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(VERSION).then(function (cache) {
    return cache.match(request, {ignoreSearch: true}).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        if (response.ok) cache.put(request, response.clone());
        return response;
      });
    });
  }));
});
