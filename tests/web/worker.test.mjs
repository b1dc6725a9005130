// The service worker's fetch handler in node, with the browser's cache and network made up: a
// response shorter than its length is served but never kept, a cache that refuses to take a
// response still serves it, and a whole response is kept once and then served from the cache.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = dirname(fileURLToPath(import.meta.url));
const source = readFileSync(join(here, '../../web/sw.js'), 'utf8');
const ORIGIN = 'http://127.0.0.1:8080';

// Runs the worker against `network` (url -> Response maker) and a cache whose put may fail.
function worker(network, { putFails = false } = {}) {
  const stored = new Map();
  const handlers = {};
  const cache = {
    match: async (request) => stored.get(new URL(request.url ?? request).pathname)?.clone(),
    put: async (request, response) => {
      if (putFails) throw new Error('QuotaExceededError');
      stored.set(new URL(request.url).pathname, response);
    },
  };
  const fetched = [];
  const self = {
    location: { href: `${ORIGIN}/sw.js?packages=`, origin: ORIGIN },
    addEventListener: (type, handler) => { handlers[type] = handler; },
  };
  vm.runInNewContext(source, {
    self, Request, Response, URL, Promise, console: { warn: () => {} },
    caches: { open: async () => cache, keys: async () => [] },
    fetch: async (request) => { fetched.push(new URL(request.url).pathname); return network[new URL(request.url).pathname](); },
  });
  async function get(path) {
    const waits = [];
    let answer;
    handlers.fetch({
      request: new Request(ORIGIN + path),
      respondWith: (p) => { answer = p; },
      waitUntil: (p) => waits.push(p),
    });
    const response = await answer;
    const body = await response.text();
    await Promise.all(waits);
    return body;
  }
  return { get, stored, fetched };
}

const whole = () => new Response('0123456789', { headers: { 'Content-Length': '10' } });
const cut = () => new Response('01234', { headers: { 'Content-Length': '10' } });

test('the worker keeps only whole responses and survives a cache that refuses them', async () => {
  const cases = [
    { name: 'whole', make: whole, putFails: false, kept: true },
    { name: 'cut short', make: cut, putFails: false, kept: false },
    { name: 'cache full', make: whole, putFails: true, kept: false },
  ];
  for (const c of cases) {
    const w = worker({ '/assets/Songs/A.ogg': c.make }, { putFails: c.putFails });
    const body = await w.get('/assets/Songs/A.ogg');
    assert.equal(body, c.make === cut ? '01234' : '0123456789', c.name);
    assert.equal(w.stored.has('/assets/Songs/A.ogg'), c.kept, c.name);
    await w.get('/assets/Songs/A.ogg');
    assert.equal(w.fetched.length, c.kept ? 1 : 2, `${c.name}: fetched ${w.fetched}`);
  }
});
