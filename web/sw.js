// Offline play without downloading anything twice. The page registers this worker once its
// files are loaded; on install the worker copies the page's own files and the picture packages
// its screen uses (named in the registration's "packages" query) from the browser's HTTP cache,
// which the page has just filled, and the page then names what else it fetched before the
// worker controlled it (its first song). Everything is served cache-first; anything else of
// this origin (song audio) is cached the first time it comes through. A response shorter than
// its length is never kept, and a cache that cannot take more only means no offline copy.
// Nothing from other origins is touched. build-web writes the version below, so each build
// replaces the cache.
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

// Whether a response's body is as long as its header says (a cut connection gives less).
// Compressed bodies are measured by the browser after decoding, so only plain ones are checked.
function complete(response) {
  const length = Number(response.headers.get('Content-Length'));
  if (!length || response.headers.get('Content-Encoding')) return Promise.resolve(true);
  return response.clone().arrayBuffer().then(function (body) { return body.byteLength === length; });
}

// Keeps `response` (a copy of its own: its body is read here) for `request` if it is whole;
// never fails, so the page is served either way.
function keep(cache, request, response) {
  if (!response.ok) return Promise.resolve(false);
  return complete(response).then(function (whole) {
    if (!whole) {
      console.warn('Not kept for offline play (cut short): ' + response.url);
      return false;
    }
    return cache.put(request, response).then(function () { return true; });
  }).catch(function (e) {
    console.warn('Not kept for offline play (' + e + '): ' + response.url);
    return false;
  });
}

// Copies same-origin `urls` into the cache, from the HTTP cache where the page left them.
function copyIn(cache, urls) {
  return Promise.all(urls.map(function (url) {
    const request = new Request(url, {cache: 'force-cache'});
    if (new URL(request.url).origin !== self.location.origin) return false;
    return cache.match(request, {ignoreSearch: true}).then(function (hit) {
      if (hit) return true;
      return fetch(request).then(function (response) { return keep(cache, request, response); },
        function () { return false; });
    });
  }));
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(VERSION)
    .then(function (cache) { return copyIn(cache, SHELL.concat(packageFiles())); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k !== VERSION; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page names the files it fetched before this worker controlled it.
self.addEventListener('message', function (event) {
  const urls = event.data && event.data.fetched;
  if (!Array.isArray(urls)) return;
  event.waitUntil(caches.open(VERSION).then(function (cache) {
    return copyIn(cache, urls.filter(function (u) { return typeof u === 'string'; }));
  }));
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(VERSION).then(function (cache) {
    return cache.match(request, {ignoreSearch: true}).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        event.waitUntil(keep(cache, request, response.clone()));
        return response;
      });
    });
  }));
});
