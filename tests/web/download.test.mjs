// What the web build downloads, counted by the server in real Chromium: a first load asks for
// each file once (the service worker copies what the page loaded instead of asking again), a
// reload asks for nothing but the worker script's update check, and the server answers
// revalidations with 304. Serves build-web/site (or $FLICKBEAT_SITE) on 127.0.0.1.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../scripts/serve-web.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.FLICKBEAT_SITE || join(here, '../../build-web/site'));
const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
// What a reload may still download: the worker script, which the browser checks for an update.
const RELOAD_ALLOWANCE = 16 * 1024;
let server, browser, base;
let sent = [];  // [path, bytes] of every file the server answered (0 bytes for a 304)

before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), `no site at ${site}: run scripts/build-web`);
  server = await startServer(site, 0, { onSent: (path, bytes) => sent.push([path, bytes]) });
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

function songPlaying(page) {
  return page.waitForFunction(() => window.flickbeatPage?.status === 'running' &&
    JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], ['sample']))
      .playing === 'song', null, { timeout: 60000 });
}

// Waits until the worker controls the page and its cache holds every file the page fetched.
function cachedForOffline(page) {
  return page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    if (names.length !== 1) return false;
    const cache = await caches.open(names[0]);
    const fetched = performance.getEntriesByType('resource').map((e) => e.name)
      .filter((url) => new URL(url).origin === location.origin && !url.endsWith('sw.js') &&
        !url.includes('sw.js?'));
    const hits = await Promise.all(fetched.map((url) => cache.match(url, { ignoreSearch: true })));
    return fetched.length > 0 && hits.every(Boolean);
  }, null, { timeout: 60000, polling: 250 });
}

function total(list) {
  return list.reduce((sum, [, bytes]) => sum + bytes, 0);
}

test('a first load asks for every file once and a reload for nothing but the worker', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  sent = [];
  await page.goto(base + '#scene=SampleScene');
  await songPlaying(page);
  await cachedForOffline(page);
  const first = sent;
  const counts = new Map();
  for (const [path] of first) counts.set(path, (counts.get(path) || 0) + 1);
  const twice = [...counts].filter(([, n]) => n > 1).map(([path]) => path);
  assert.deepEqual(twice, [], 'asked for more than once on the first load');
  assert.ok(first.some(([path]) => path.endsWith('.ogg')), 'the song was not fetched');
  console.log(`first load: ${first.length} requests, ${(total(first) / 1e6).toFixed(2)} MB`);

  sent = [];
  await page.reload();
  await songPlaying(page);
  console.log(`reload: ${sent.length} requests, ${total(sent)} bytes (${sent.map(([p]) => p)})`);
  assert.ok(sent.every(([path]) => path === '/sw.js'), `a reload fetched ${sent.map(([p]) => p)}`);
  assert.ok(total(sent) <= RELOAD_ALLOWANCE, `a reload downloaded ${total(sent)} bytes`);
  await context.close();
});

test('the server answers a revalidation with 304 and no body', async () => {
  const first = await fetch(base + 'app.js');
  await first.arrayBuffer();
  const etag = first.headers.get('etag');
  const modified = first.headers.get('last-modified');
  assert.ok(etag && modified, 'no validators');
  const cases = [
    [{ 'If-None-Match': etag }, 304],
    [{ 'If-None-Match': '"other"' }, 200],
    [{ 'If-Modified-Since': modified }, 304],
    [{ 'If-Modified-Since': new Date(Date.parse(modified) - 60000).toUTCString() }, 200],
  ];
  for (const [headers, status] of cases) {
    const response = await fetch(base + 'app.js', { headers });
    const body = await response.arrayBuffer();
    assert.equal(response.status, status, JSON.stringify(headers));
    assert.equal(body.byteLength === 0, status === 304, JSON.stringify(headers));
  }
});
