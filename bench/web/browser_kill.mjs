// What a killed browser loses: the game writes a preference (it returns to the game at once:
// that is "acknowledged" on the web), the browser's main process, where localStorage lives, is
// killed with SIGKILL after a delay, and a new browser on the same profile reads it back.
// Prints, per delay, how many of the writes survived.
// Usage: node bench/web/browser_kill.mjs [site folder] [repeats]   (default build-web/site, 3)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { killGroup, openGame, serveSite, startBrowser } from './chromium.mjs';

const repeats = Number(process.argv[3] || 3);
const delays = [0, 500, 1000, 2000, 4000, 8000, 16000];  // ms from the write to the kill

async function trial(base, delay, n) {
  const profile = mkdtempSync(join(tmpdir(), 'flickbeat-kill-'));
  const value = `written-${delay}-${n}`;
  try {
    const first = await startBrowser(profile);
    const page = await openGame(first.browser, base);
    await page.evaluate((v) => Module.ccall('flickbeat_debug_set_preference', null,
      ['string', 'string'], ['kill_check', v]), value);
    await new Promise((done) => setTimeout(done, delay));
    process.kill(first.child.pid, 'SIGKILL');  // the browser process, where localStorage lives
    await new Promise((done) => first.child.once('exit', done));
    killGroup(first.child);
    const second = await startBrowser(profile);
    const kept = await (await openGame(second.browser, base)).evaluate(() =>
      Module.ccall('flickbeat_debug_get_preference', 'string', ['string'], ['kill_check']));
    await second.browser.close();
    killGroup(second.child);
    return kept === value;
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
}

const { server, base } = await serveSite(process.argv[2]);
for (const delay of delays) {
  let kept = 0;
  for (let n = 0; n < repeats; ++n) kept += (await trial(base, delay, n)) ? 1 : 0;
  console.log(`killed ${delay} ms after the write: ${kept} of ${repeats} writes kept`);
}
server.close();
