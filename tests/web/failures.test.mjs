// The web build when things go wrong, in real Chromium on an emulated phone: a song whose body
// comes short of its length is refused (logged, back to the menu, nothing played) and fetched
// afresh when the player picks it again; storage that refuses writes turns into one banner on
// screen while the game keeps running on this session's values. Serves build-web/site (or
// $FLICKBEAT_SITE) on 127.0.0.1, through a small proxy of its own that can cut the song short.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer, request as forward } from 'node:http';
import { join } from 'node:path';
import { site, assertSiteBuilt, launchChromium } from './chromium.mjs';
import { startServer } from '../../scripts/serve-web.mjs';

const SONG = 'FirstFlick';  // Constants::SHORT_SONG_1, the first row of the development menu
const SONG_PATH = `/assets/Songs/${SONG}.ogg`;
const PHONE = {
  viewport: { width: 360, height: 780 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
};
// The middle of the menu's first song row on PHONE: the canvas is scaled by width (360 / 2160)
// and the row spans 724..1024 reference units from the top (game/scenes/dev_menu_scene.cpp).
const FIRST_SONG_ROW = { x: 180, y: 146 };
const SAVING_STOPPED =
  'Progress cannot be saved right now: this session\'s progress will not be kept.';
let siteServer, proxy, browser, base, song, cutAt;
// How the proxy answers the song now ('whole' or 'cut'), and how often it was asked for it.
const songService = { mode: 'whole', asked: 0 };

// Everything goes to the site's own server, except the song while it is to be cut: its header
// promises the whole file, about half of it is sent, and the connection is dropped.
function startProxy(port) {
  const server = createServer((request, response) => {
    if (new URL(request.url, 'http://x').pathname === SONG_PATH) {
      songService.asked += 1;
      if (songService.mode === 'cut') {
        response.writeHead(200, { 'Content-Type': 'audio/ogg', 'Content-Length': song.length });
        response.write(song.subarray(0, cutAt), () => response.destroy());
        return;
      }
    }
    const onward = forward({ host: '127.0.0.1', port, path: request.url, method: request.method,
      headers: request.headers }, (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    // A page closed mid-download must not take the test run down with it.
    onward.on('error', () => response.destroy());
    request.pipe(onward);
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

before(async () => {
  assertSiteBuilt();
  song = readFileSync(join(site, SONG_PATH));
  // Cut on a page boundary of the Ogg stream: what arrives is well formed as far as it goes.
  cutAt = song.lastIndexOf('OggS', song.length >> 1);
  assert.ok(cutAt > 0, 'the song is not an Ogg stream');
  siteServer = await startServer(site, 0);
  proxy = await startProxy(siteServer.address().port);
  base = `http://127.0.0.1:${proxy.address().port}/`;
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  proxy?.close();
  siteServer?.close();
});

function level(page) {
  return page.evaluate(() =>
    JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], ['level'])));
}

// Opens `path` and waits for the module; `lines` collects the game's log, `errors` page errors.
async function openGame(context, path) {
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(base + path);
  await page.waitForFunction(() => window.flickbeatPage?.status === 'running', null,
    { timeout: 60000 });
  return { page, lines, errors };
}

// The first line of the game's log that holds `text`, waiting a little for it: the page's
// console reaches the test a moment after the page has moved on.
async function logLine(page, lines, text) {
  const seen = lines.find((l) => l.includes(text));
  if (seen) return seen;
  try {
    const m = await page.waitForEvent('console', { predicate: (m) => m.text().includes(text),
      timeout: 5000 });
    return m.text();
  } catch {
    assert.fail(`the game did not log "${text}"; its last lines:\n${lines.slice(-8).join('\n')}`);
  }
}

// Records, in the page, whether the music ever played: a cut-short song must never start.
function watchMusic(page) {
  return page.evaluate(() => {
    window.fbMusicHeard = false;
    setInterval(() => {
      const q = JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], ['level']));
      if (q.songTime !== null) window.fbMusicHeard = true;
    }, 20);
  });
}

// Taps the song's row until its loading starts: the menu ignores taps while it fades in.
async function pickSongFromMenu(page) {
  for (let attempt = 0; attempt < 10; attempt++) {
    await page.touchscreen.tap(FIRST_SONG_ROW.x, FIRST_SONG_ROW.y);
    try {
      await page.waitForFunction(() => JSON.parse(Module.ccall('flickbeat_debug_query', 'string',
        ['string'], ['level'])).scene !== 'MainMenu', null, { timeout: 1000 });
      return;
    } catch {
      // still on the menu: tap again
    }
  }
  assert.fail('the menu did not start the song');
}

// Two ways a body comes short: the connection drops (the browser reports a network error), or
// something between (here Playwright's routing, with the worker blocked so that it sees the
// page's request) hands over fewer bytes than the header declares without any error, which
// only the game's own length check can see.
const SHORT_BODIES = [
  // Chromium's words for a connection that closed early.
  { how: 'the connection drops half-way', workers: 'allow', reason: /network error/ },
  { how: 'the body ends early without an error', workers: 'block',
    reason: /the body ended after \d+ of \d+ bytes/,
    route: (context) => context.route(`**${SONG_PATH}`, (route) => {
      if (songService.mode !== 'cut') return route.continue();
      songService.asked += 1;
      return route.fulfill({ status: 200, body: song.subarray(0, cutAt),
        headers: { 'Content-Type': 'audio/ogg', 'Content-Length': String(song.length) } });
    }) },
];

for (const short of SHORT_BODIES) {
  test(`a song cut short (${short.how}) is refused, then fetched again and played`, async () => {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: short.workers });
    await short.route?.(context);
    songService.mode = 'cut';
    songService.asked = 0;
    const { page, lines, errors } = await openGame(context, `#song=${SONG}`);
    await watchMusic(page);
    await page.tap('#start');
    await page.waitForFunction(() => window.fbMusicHeard || JSON.parse(Module.ccall(
      'flickbeat_debug_query', 'string', ['string'], ['level'])).scene === 'MainMenu', null,
    { timeout: 60000 });
    assert.equal(await page.evaluate(() => window.fbMusicHeard), false, 'a cut-short song played');
    const failure = await logLine(page, lines, `could not fetch "Songs/${SONG}.ogg"`);
    assert.match(failure, short.reason);
    await logLine(page, lines, `the audio of ${SONG} could not be loaded`);
    assert.equal(songService.asked, 1);

    // Picked again in the same session, once the file is whole: nothing of the cut copy was
    // kept, by the game or the worker, so it is asked for again and plays from the start.
    songService.mode = 'whole';
    await pickSongFromMenu(page);
    await page.waitForFunction(() => {
      const q = JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], ['level']));
      return q.songTime > 1 || q.scene === 'MainMenu';
    }, null, { timeout: 60000 });
    assert.equal(songService.asked, 2, 'the song was not fetched again');
    const playing = await level(page);
    assert.ok(playing.scene === 'GameScene' && playing.songTime > 1, JSON.stringify(playing));
    assert.equal(playing.songId, SONG);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// Storage that refuses: full (every write throws the quota error: the first write brings the
// banner) or disabled (even reaching localStorage throws, as in some private modes: reading the
// saved progress at start already fails).
const REFUSING_STORAGE = [
  { how: 'full', bannersBeforeWrite: 0, script: () => {
    Storage.prototype.setItem = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  } },
  { how: 'disabled', bannersBeforeWrite: 1, script: () => {
    Object.defineProperty(window, 'localStorage', { get() {
      throw new DOMException('Access is denied for this document.', 'SecurityError');
    } });
  } },
];

function setPreference(page, key, value) {
  return page.evaluate(([key, value]) => Module.ccall('flickbeat_debug_set_preference', null,
    ['string', 'string'], [key, value]), [key, value]);
}

function frames(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._flickbeat_debug_state())).frames);
}

for (const storage of REFUSING_STORAGE) {
  test(`with storage ${storage.how}, saving stops behind one banner and the game runs on`,
    async () => {
      const context = await browser.newContext(PHONE);
      await context.addInitScript(storage.script);
      const { page, errors } = await openGame(context, '#scene=SampleScene');
      await page.tap('#start');
      const banner = page.locator('#fb-saving-stopped');
      assert.equal(await banner.count(), storage.bannersBeforeWrite);
      await setPreference(page, 'settings_check', 'this session only');
      await banner.waitFor({ state: 'visible', timeout: 10000 });
      assert.equal((await banner.textContent()).trim(), SAVING_STOPPED);
      // On screen and on top: inside the viewport, and what a tap at its middle would hit.
      const box = await banner.boundingBox();
      assert.ok(box.width > 0 && box.height > 0 && box.x >= 0 && box.y >= 0 &&
        box.x + box.width <= PHONE.viewport.width && box.y + box.height <= PHONE.viewport.height,
      `the banner is at ${JSON.stringify(box)}`);
      const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.id,
        [box.x + box.width / 2, box.y + box.height / 2]);
      assert.equal(hit, 'fb-saving-stopped');

      // More writes do not add banners; once tapped away it stays away for the session.
      await setPreference(page, 'settings_check', 'still this session only');
      assert.equal(await banner.count(), 1);
      await banner.tap();
      await banner.waitFor({ state: 'detached', timeout: 5000 });
      await setPreference(page, 'settings_other', 'a third write');
      const before = await frames(page);
      await page.waitForFunction((n) =>
        JSON.parse(UTF8ToString(Module._flickbeat_debug_state())).frames > n + 30, before,
      { timeout: 10000 });
      assert.equal(await banner.count(), 0, 'the banner came back');
      // The session keeps what it was told, though nothing reached storage.
      const kept = await page.evaluate(() => Module.ccall('flickbeat_debug_get_preference',
        'string', ['string'], ['settings_check']));
      assert.equal(kept, 'still this session only');
      assert.equal(await page.evaluate(() => window.flickbeatPage.status), 'running');
      assert.deepEqual(errors, []);
      await context.close();
    });
}
