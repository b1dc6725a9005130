// A whole song in Chromium on an emulated phone: the first short song, played through by
// synthetic devicemotion events timed on its chart, reaches the results with three hearts.
// The movements are the simulated player's (tests/support/simulated_player): a quiet tick, a
// 0.1 s half-sine push of 1 g, a 0.3 s stop of the same impulse, started so that the push
// crosses the detector's threshold on the entry's time. Serves build-web/site (or
// $FLICKBEAT_SITE) on 127.0.0.1.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { PHONE, site, assertSiteBuilt, launchChromium } from './chromium.mjs';
import { startServer } from '../../scripts/serve-web.mjs';

const SONG = 'FirstFlick';  // Constants::SHORT_SONG_1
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

// The decisive excursion of each movement in the engine's axes (user acceleration, g).
const DIRECTIONS = {
  poum: [0, 0, 1], diamond: [0, 0, 1], tchic: [0, 0, -1], left: [1, 0, 0], right: [-1, 0, 0], up: [0, -1, 0],
};

// The chart the game builds from a song file: scripted sections shifted by their first beat,
// loop sections one beat per step ("none" steps rest), each entry timed on the fixed tempo.
function chartTimes(song) {
  const bpm = song.customBeatTrackBPM > 0 ? song.customBeatTrackBPM : 100;
  const beat = 60 / bpm;
  const entries = [];
  for (const section of song.sections || []) {
    const steps = section.motionControls || [];
    if (section.type === 'scripted') {
      for (const e of steps) entries.push({ ...e, beat: e.beat + section.beatNumberStart });
    } else if (section.type === 'loop') {
      for (let r = 0; r < section.numberOfLoops; r++) {
        steps.forEach((e, k) => {
          if (e.type !== 'none') entries.push({ ...e, beat: section.beatNumberStart + r * steps.length + k });
        });
      }
    }
  }
  return entries.filter((e) => e.type in DIRECTIONS).map((e) => ({
    dir: DIRECTIONS[e.type],
    time: song.customBeatTrackStartTime + e.beat * beat + (e.offset || 0) + (e.half ? e.part * 0.5 * beat : 0),
  }));
}

test('the first short song played by devicemotion reaches the results with three hearts', async () => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${base}#song=${SONG}`);
  await page.waitForFunction(() => window.flickbeatPage && window.flickbeatPage.status === 'running',
    null, { timeout: 60000 });
  const songFile = await page.evaluate(() =>
    JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], ['songFile'])));
  assert.equal(songFile.id, SONG);
  const takes = chartTimes(songFile);
  assert.ok(takes.length > 10, `only ${takes.length} movements in the chart`);

  // In the page, like a phone's sensor from the first moment: one devicemotion event per 60 Hz
  // tick (W3C signs: acceleration is the negative of ours, times g), the phone at rest until the
  // music plays, then every tick of song time that has passed, until the results show.
  await page.evaluate((takes) => {
    const G = 9.80665, RATE = 60, QUIET = 1 / RATE, PUSH = 0.1, STOP = 0.3;
    const CROSS = QUIET + PUSH * Math.asin(0.45) / Math.PI;  // the push reaches 0.45 g
    const halfSine = (t, len) => (t <= 0 || t >= len ? 0 : Math.sin(Math.PI * t / len));
    const user = (songTime) => {
      let latest = null;  // one movement at a time: a new one cuts the last one's stop short
      for (const take of takes) {
        const since = songTime - (take.time - CROSS);
        if (since >= 0 && since < QUIET + PUSH + STOP && (!latest || since < latest.since)) latest = { take, since };
      }
      if (!latest) return [0, 0, 0];
      const t = latest.since - QUIET;
      const v = halfSine(t, PUSH) - (PUSH / STOP) * halfSine(t - PUSH, STOP);
      return latest.take.dir.map((d) => d * v);
    };
    const send = ([x, y, z]) => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      acceleration: { x: -x * G, y: -y * G, z: -z * G },
      accelerationIncludingGravity: { x: -x * G, y: (1 - y) * G, z: -z * G },
      interval: 1000 / RATE,
    }));
    const query = () => JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], ['level']));
    let tick = null;
    const timer = setInterval(() => {
      const q = query();
      if (q.scene === 'EndGame' || q.scene === 'MainMenu') {
        clearInterval(timer);
        window.playedSongEndedIn = q.scene;
        return;
      }
      if (q.songTime === null) {
        send([0, 0, 0]);
        return;
      }
      const now = Math.floor(q.songTime * RATE);
      if (tick === null || now < tick) tick = now;  // the first tick, or the music went back
      for (; tick <= now; tick++) send(user(tick / RATE));
    }, 1000 / RATE);
  }, takes);
  await page.tap('#start');
  await page.waitForFunction(() => window.playedSongEndedIn !== undefined, null, { timeout: 180000 });
  const finalScene = await page.evaluate(() => window.playedSongEndedIn);
  assert.equal(finalScene, 'EndGame');
  const result = await page.evaluate(() =>
    JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], ['level'])));
  assert.equal(result.hearts, 3, JSON.stringify(result));
  assert.ok(result.accuracy > 0.8, JSON.stringify(result));
  assert.deepEqual(errors, []);
  await context.close();
});
