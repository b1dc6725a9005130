// The web build in real Chromium: it loads and draws, the phone's motion (or, on a desktop, the
// keyboard) reaches the engine, back leaves the page, the sensor check fits a desktop window,
// song audio is fetched from the page's origin, preferences survive a reload, the page plays
// offline once loaded, and a browser without WebGL2 is told so. Serves
// build-web/site (or $FLICKBEAT_SITE) on 127.0.0.1.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../scripts/serve-web.mjs';
import { decodePng } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.FLICKBEAT_SITE || join(here, '../../build-web/site'));
const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
const G = 9.80665;
let server, browser, base, profile;

before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), `no site at ${site}: run scripts/build-web`);
  server = await startServer(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  profile = mkdtempSync(join(tmpdir(), 'flickbeat-chromium-'));
  browser = await chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

// Opens the site at `path` (the renderer's sample scene with its song unless told); with
// `from`, that address of the site is visited first, so the page has somewhere to go back to.
async function openGame(context, path = '#scene=SampleScene', { from } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (from) await page.goto(base + from);
  await page.goto(base + path);
  await page.waitForFunction(() => window.flickbeatPage && window.flickbeatPage.status === 'running',
    null, { timeout: 60000 });
  await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._flickbeat_debug_state())).frames > 10,
    null, { timeout: 30000 });
  return { page, errors };
}

function state(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._flickbeat_debug_state())));
}

function query(page, name) {
  return page.evaluate((name) =>
    JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], [name])), name);
}

// After a reload the module may not be running yet: ask it only once the page says it is.
function songPlaying(page) {
  return page.waitForFunction(() => window.flickbeatPage?.status === 'running' &&
    JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], ['sample']))
      .playing === 'song', null, { timeout: 60000 });
}

test('the page loads, runs frames and draws the scene', async () => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
  const { page, errors } = await openGame(context);
  const s = await state(page);
  assert.equal(s.graphics, true);
  assert.ok(s.width > 0 && s.height > 0);
  await page.click('#start');
  const shot = decodePng(await page.screenshot());
  // The sample scene clears to dark navy and draws a bright title: neither black nor flat.
  const [r, g, b] = shot.pixel(5, 5);
  assert.ok(b > r && b > 10, `corner pixel ${[r, g, b]} is not the scene's background`);
  let brightest = 0;
  for (let y = 0; y < shot.height; y += 4) {
    for (let x = 0; x < shot.width; x += 4) brightest = Math.max(brightest, ...shot.pixel(x, y));
  }
  assert.ok(brightest > 200, `nothing bright was drawn (max ${brightest})`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a devicemotion forward flick reaches the engine as +z in g', async () => {
  const context = await browser.newContext();
  const { page } = await openGame(context);
  const send = (a, withGravity) => page.evaluate(([a, w]) => {
    window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      acceleration: { x: a[0], y: a[1], z: a[2] },
      accelerationIncludingGravity: { x: w[0], y: w[1], z: w[2] },
      interval: 16,
    }));
  }, [a, withGravity]);
  for (let i = 0; i < 5; i++) await send([0, 0, 0], [0, G, 0]);  // upright and still
  // Pushed away from the player: W3C acceleration.z is negative.
  await send([0, 0, -0.8 * G], [0, G, -0.8 * G]);
  await page.waitForFunction(() =>
    JSON.parse(UTF8ToString(Module._flickbeat_debug_state())).acceleration[2] > 0.5);
  const s = await state(page);
  assert.equal(s.motionSign, 1);
  assert.ok(Math.abs(s.acceleration[2] - 0.8) < 1e-3, `z = ${s.acceleration[2]}`);
  assert.ok(Math.abs(s.acceleration[1] + 1) < 1e-3);
  assert.deepEqual(s.gravity.map((v) => Math.round(v * 1000) / 1000), [0, -1, 0]);
  assert.equal(s.gyroscope, true);
  await context.close();
});

test('the sensor check scene sees a forward flick on its forward detector', async () => {
  const context = await browser.newContext();
  const { page } = await openGame(context, '#sensors');
  const counts = () => query(page, 'sensors');
  assert.deepEqual((await counts()).fired, [0, 0, 0, 0, 0]);
  // A phone at 60 Hz: still, a push away from the player, the stop, still again.
  const samples = [];
  for (let i = 0; i < 20; i++) samples.push(0);
  for (let i = 0; i < 6; i++) samples.push(-0.9 * G);
  for (let i = 0; i < 18; i++) samples.push(0.3 * G);
  for (let i = 0; i < 40; i++) samples.push(0);
  for (const z of samples) {
    await page.evaluate((z) => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      acceleration: { x: 0, y: 0, z },
      accelerationIncludingGravity: { x: 0, y: 9.80665, z },
      interval: 16,
    })), z);
    await page.waitForTimeout(16);
  }
  await page.waitForFunction(() => JSON.parse(Module.ccall('flickbeat_debug_query', 'string',
    ['string'], ['sensors'])).fired[0] >= 1, null, { timeout: 5000 });
  const after = await counts();
  assert.equal(after.fired[0], 1, JSON.stringify(after));
  assert.deepEqual(after.fired.slice(1), [0, 0, 0, 0], JSON.stringify(after));
  await context.close();
});

test('without motion the keyboard plays: the up arrow fires the forward detector', async () => {
  const context = await browser.newContext();
  const { page } = await openGame(context, '#sensors');
  await page.click('#start');
  await page.keyboard.press('ArrowUp');
  await page.waitForFunction(() => JSON.parse(Module.ccall('flickbeat_debug_query', 'string',
    ['string'], ['sensors'])).fired[0] >= 1, null, { timeout: 5000 });
  await page.waitForTimeout(500);  // the movement's stop must not fire anything else
  const counts = await query(page, 'sensors');
  assert.deepEqual(counts.fired, [1, 0, 0, 0, 0], JSON.stringify(counts));
  await context.close();
});

test('back leaves the page from a scene that has no way back: the browser\'s and Escape', async () => {
  const ways = [
    { how: 'the browser\'s back', go: (page) => page.goBack() },
    { how: 'the Escape key', go: (page) => page.keyboard.press('Escape') },
  ];
  for (const way of ways) {
    const context = await browser.newContext();
    const { page, errors } = await openGame(context, '#sensors', { from: 'manifest.webmanifest' });
    await page.click('#start');  // the page's guard entry waits for the player's first gesture
    await page.waitForFunction(() => history.state?.flickbeatBack === 'guard', null,
      { timeout: 5000 });
    await way.go(page);
    await page.waitForURL(base + 'manifest.webmanifest', { timeout: 10000 });
    assert.deepEqual(errors, [], way.how);
    await context.close();
  }
});

// The row colours of the sensor check over its black background, at the idle highlight's
// opacity (game/scenes/sensor_check_view.cpp), from the forward row down to the up row.
const ROW_TINTS = [[0x65, 0xc0, 0xff], [0x8b, 0x2f, 0xe1], [0xe5, 0xbf, 0x3c], [0x32, 0xe6, 0x6e],
  [0xe3, 0x2f, 0x2f]].map((c) => c.map((v) => v * 0.15));

// The runs of row tint down the column x of a screenshot: [{row, top, bottom}] in order.
function rowBands(shot, x) {
  const bands = [];
  for (let y = 0; y < shot.height; y++) {
    const [r, g, b] = shot.pixel(x, y);
    const row = ROW_TINTS.findIndex((t) =>
      Math.abs(t[0] - r) <= 6 && Math.abs(t[1] - g) <= 6 && Math.abs(t[2] - b) <= 6);
    const last = bands[bands.length - 1];
    if (row >= 0 && last && last.row === row && last.bottom === y - 1) last.bottom = y;
    else if (row >= 0) bands.push({ row, top: y, bottom: y });
  }
  return bands.filter((band) => band.bottom - band.top >= 10);
}

test('in a 1280 x 800 browser the sensor check shows its five rows whole', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const { page } = await openGame(context, '#sensors');
  await page.click('#start');
  // The no-motion notice covers the bottom of the page until the player taps it away.
  await page.waitForSelector('#notice:not([hidden])', { timeout: 10000 });
  await page.click('#notice');
  await page.waitForSelector('#notice', { state: 'hidden' });
  const shot = decodePng(await page.screenshot());
  // On a landscape screen the rows stand in the right half; their middle is clear of text.
  const bands = rowBands(shot, Math.round(shot.width * 0.75));
  assert.deepEqual(bands.map((band) => band.row), [0, 1, 2, 3, 4], JSON.stringify(bands));
  const last = bands[4];
  assert.ok(last.top > 0 && last.bottom < shot.height - 1, `the up row runs ${JSON.stringify(last)}`);
  await context.close();
});

test('the sample song is fetched from the page origin, then decoded and played', async () => {
  const context = await browser.newContext();
  const requests = [];
  context.on('request', (r) => requests.push(r.url()));
  const { page } = await openGame(context);
  await songPlaying(page);
  const sample = await query(page, 'sample');
  assert.equal(sample.fetch, 'done');
  assert.ok(sample.total > 100000 && sample.received === sample.total, JSON.stringify(sample));
  assert.ok(requests.some((u) => u === `${base}assets/Songs/${sample.song}.ogg`),
    `no request for the song among ${requests.join(' ')}`);
  const elsewhere = requests.filter((u) => !u.startsWith(base) && !u.startsWith('data:'));
  assert.deepEqual(elsewhere, []);
  await context.close();
});

test('the page packages the picture folders its screen needs, as the game chooses them', async () => {
  const screens = [
    { width: 360, height: 640, deviceScaleFactor: 2, screens: 'iPhone6', sprites: '720' },
    { width: 412, height: 915, deviceScaleFactor: 2.625, screens: 'iPhoneX', sprites: '1080' },
    { width: 768, height: 1024, deviceScaleFactor: 2, screens: 'iPadPro12', sprites: '1440' },
    // The largest folder's package leaves out the tip pictures that every screen has.
    { width: 1080, height: 1920, deviceScaleFactor: 2, screens: 'iPadPro12', sprites: '2160' },
  ];
  for (const s of screens) {
    const context = await browser.newContext({
      viewport: { width: s.width, height: s.height }, deviceScaleFactor: s.deviceScaleFactor });
    const packages = new Set();  // the page's requests and the service worker's precache
    context.on('request', (r) => {
      const m = /\/((sprites|screens)-\w+)\.data$/.exec(r.url());
      if (m) packages.add(m[1]);
    });
    const { page } = await openGame(context);
    const label = `${s.width}x${s.height}@${s.deviceScaleFactor}`;
    assert.deepEqual(await page.evaluate(() => window.flickbeatPage.folders),
      { screens: s.screens, sprites: s.sprites }, label);
    assert.deepEqual(await query(page, 'pictureFolders'),
      { screens: s.screens, sprites: s.sprites, packaged: [true, true] }, label);
    assert.deepEqual([...packages].sort(), [`screens-${s.screens}`, `sprites-${s.sprites}`], label);
    await context.close();
  }
});

test('a preference survives a reload', async () => {
  const context = await browser.newContext();
  const { page } = await openGame(context);
  await page.evaluate(() => Module.ccall('flickbeat_debug_set_preference', null,
    ['string', 'string'], ['settings_check', 'kept across reloads']));
  await page.reload();
  await page.waitForFunction(() => window.flickbeatPage?.status === 'running', null,
    { timeout: 60000 });
  const value = await page.evaluate(() => Module.ccall('flickbeat_debug_get_preference',
    'string', ['string'], ['settings_check']));
  assert.equal(value, 'kept across reloads');
  await context.close();
});

test('after one load the page plays offline, its song included', async () => {
  const context = await browser.newContext();
  const { page } = await openGame(context);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
    }
  });
  // The song is cached once it has been fetched through the service worker.
  await page.reload();
  await songPlaying(page);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() =>
    window.flickbeatPage?.status === 'running' &&
    JSON.parse(UTF8ToString(Module._flickbeat_debug_state())).frames > 5, null, { timeout: 60000 });
  await songPlaying(page);
  await context.close();
});

test('audio is silent before the tap and plays after it', async () => {
  const context = await browser.newContext();
  // Headless Chromium does not enforce its autoplay rule, whatever the flags; enforce it here
  // as a phone's browser does: a context starts suspended and may resume only once the player
  // has touched the page (a trusted input event).
  await context.addInitScript(() => {
    let gestured = false;
    for (const type of ['pointerdown', 'mousedown', 'touchend', 'keydown', 'click']) {
      window.addEventListener(type, (e) => { if (e.isTrusted) gestured = true; }, true);
    }
    const Native = window.AudioContext;
    window.AudioContext = class extends Native {
      constructor(...args) {
        super(...args);
        super.suspend();
      }
      resume() {
        return gestured ? super.resume() : Promise.resolve();
      }
    };
  });
  const { page } = await openGame(context);
  const listen = () => page.evaluate(async () => {
    const audio = Module.fbAudio;
    if (!window.fbAnalyser) {
      window.fbAnalyser = audio.context.createAnalyser();
      audio.output.connect(window.fbAnalyser);
    }
    let peak = 0;
    const data = new Float32Array(window.fbAnalyser.fftSize);
    for (let i = 0; i < 10; i++) {
      await new Promise((done) => setTimeout(done, 50));
      window.fbAnalyser.getFloatTimeDomainData(data);
      for (const v of data) peak = Math.max(peak, Math.abs(v));
    }
    return { state: audio.context.state, peak };
  });
  // No sound may start before the player's gesture.
  const before = await listen();
  assert.equal(before.state, 'suspended');
  assert.ok(before.peak < 1e-4, `heard ${before.peak} before the tap`);
  await page.click('#start');
  await page.waitForFunction(() => Module.fbAudio.context.state === 'running');
  const after = await listen();
  assert.ok(after.peak > 0.01, `heard only ${after.peak} after the tap`);
  await context.close();
});

test('when the browser takes the graphics away, the page says so and restarts on their return',
  async () => {
    const context = await browser.newContext();
    const { page } = await openGame(context);
    await page.evaluate(() => {
      window.fbLose = document.getElementById('canvas').getContext('webgl2')
        .getExtension('WEBGL_lose_context');
      window.fbLose.loseContext();
    });
    await page.waitForFunction(() => !document.getElementById('notice').hidden);
    assert.match(await page.textContent('#notice'), /reset the graphics/);
    await Promise.all([
      page.waitForNavigation(),
      page.evaluate(() => window.fbLose.restoreContext()),
    ]);
    await page.waitForFunction(() => window.flickbeatPage?.status === 'running' &&
      JSON.parse(UTF8ToString(Module._flickbeat_debug_state())).frames > 5, null,
    { timeout: 60000 });
    assert.equal((await state(page)).graphics, true);
    await context.close();
  });

test('on a touch screen a tap starts the game, drawn at the phone\'s pixels', async () => {
  const context = await browser.newContext({ hasTouch: true, isMobile: true,
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
  const { page } = await openGame(context);
  await page.tap('#start');
  await page.waitForFunction(() => window.flickbeatPage.tapped &&
    document.getElementById('start').hidden);
  const s = await state(page);
  assert.equal(s.width, 1170);
  assert.equal(s.height, 2532);
  await context.close();
});

test('without WebGL2 the page says so', async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForFunction(() => window.flickbeatPage?.status === 'no-webgl2');
  assert.match(await page.textContent('#start-hint'), /WebGL2/);
  await context.close();
});
