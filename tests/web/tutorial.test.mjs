// The forward tutorial in Chromium on an emulated phone: opened by "#tutorial=poum", completed by
// synthetic devicemotion flicks timed on the tutorial's clock (the page's "tutorial" query gives
// the clock and the next target), and its "GOOD JOB!" dialog confirmed by a tap on its button,
// which takes the player to the tier's first song. Each flick is the simulated player's: a quiet
// tick, a 0.1 s half-sine push of 1 g, a 0.3 s stop of the same impulse, started so that the
// push crosses the detector's threshold on the target's time. FLICKBEAT_WEB_SCREENSHOTS=<folder>
// keeps the dialog's frame. Serves build-web/site (or $FLICKBEAT_SITE) on 127.0.0.1.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { PHONE, site, assertSiteBuilt, launchChromium } from './chromium.mjs';
import { startServer } from '../../scripts/serve-web.mjs';

let server, browser, base;

before(async () => {
  assertSiteBuilt();
  server = await startServer(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const query = (page, name) => page.evaluate((name) =>
  JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], [name])), name);

test('the forward tutorial completed by devicemotion flicks, its dialog confirmed by a tap', async () => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${base}#tutorial=poum`);
  await page.waitForFunction(() => window.flickbeatPage && window.flickbeatPage.status === 'running',
    null, { timeout: 60000 });
  assert.equal((await query(page, 'level')).scene, 'TutorialScene');

  // In the page, like a phone's sensor: one devicemotion event per 60 Hz tick of tutorial time
  // (W3C signs: acceleration is the negative of ours, times g), a forward flick on every target
  // the tutorial shows, until its dialog is up.
  await page.evaluate(() => {
    const G = 9.80665, RATE = 60, QUIET = 1 / RATE, PUSH = 0.1, STOP = 0.3;
    const CROSS = QUIET + PUSH * Math.asin(0.45) / Math.PI;  // the push reaches 0.45 g
    const halfSine = (t, len) => (t <= 0 || t >= len ? 0 : Math.sin(Math.PI * t / len));
    const targets = [];
    const forward = (time) => {
      let latest = null;
      for (const target of targets) {
        const since = time - (target - CROSS);
        if (since >= 0 && since < QUIET + PUSH + STOP && (latest === null || since < latest)) latest = since;
      }
      if (latest === null) return 0;
      const t = latest - QUIET;
      return halfSine(t, PUSH) - (PUSH / STOP) * halfSine(t - PUSH, STOP);
    };
    const send = (z) => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      acceleration: { x: 0, y: 0, z: -z * G },
      accelerationIncludingGravity: { x: 0, y: G, z: -z * G },
      interval: 1000 / RATE,
    }));
    const state = () => JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], ['tutorial']));
    let tick = null;
    const timer = setInterval(() => {
      const s = state();
      if (!s.running || s.ok) {
        clearInterval(timer);
        window.tutorialDialog = s.ok || null;
        return;
      }
      if (s.next !== null && !targets.includes(s.next)) targets.push(s.next);
      const now = Math.floor(s.time * RATE);
      if (tick === null || now < tick) tick = now;
      for (; tick <= now; tick++) send(forward(tick / RATE));
    }, 1000 / RATE);
  });
  await page.tap('#start');
  await page.waitForFunction(() => window.tutorialDialog !== undefined, null, { timeout: 120000 });
  const ok = await page.evaluate(() => window.tutorialDialog);
  assert.ok(ok, 'the tutorial left its scene without its dialog');
  assert.ok((await query(page, 'tutorial')).hits >= 4);
  await page.waitForTimeout(600);  // the dialog's entry
  if (process.env.FLICKBEAT_WEB_SCREENSHOTS)
    await page.screenshot({ path: join(process.env.FLICKBEAT_WEB_SCREENSHOTS, 'tutorial_dialog.png') });
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + ok[0] * box.width, box.y + ok[1] * box.height);
  await page.waitForFunction(() => {
    const q = JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], ['level']));
    return q.scene === 'LoadingScene' || q.scene === 'GameScene';
  }, null, { timeout: 30000 });
  assert.equal((await query(page, 'level')).songId, 'FirstFlick');
  assert.deepEqual(errors, []);
  await context.close();
});
