// Start-up figures in Chromium: from the navigation to the first menu's frames (a fresh
// profile, so nothing cached), and from the player's first tap on a song's page to the music
// playing. The median of five of each, in milliseconds.
// Usage: node bench/web/startup.mjs [site folder]   (default build-web/site)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { killGroup, query, serveSite, startBrowser } from './chromium.mjs';

const RUNS = 5;
const SONG = 'FirstFlick';

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Milliseconds from the navigation until `ready` holds, in a fresh browser.
async function timed(base, path, ready, tap = false) {
  const profile = mkdtempSync(join(tmpdir(), 'flickbeat-startup-'));
  const { child, browser } = await startBrowser(profile);
  try {
    const page = await browser.contexts()[0].newPage();
    await page.setViewportSize({ width: 360, height: 640 });  // a phone held upright
    const start = Date.now();
    await page.goto(base + path);
    await page.waitForFunction(() => window.flickbeatPage?.status === 'running', null,
      { timeout: 60000 });
    let from = start;
    if (tap) {
      await page.click('#start');
      from = Date.now();
    }
    while (!ready(await query(page, 'level'))) await page.waitForTimeout(5);
    return Date.now() - from;
  } finally {
    await browser.close();
    killGroup(child);
    rmSync(profile, { recursive: true, force: true });
  }
}

const { server, base } = await serveSite(process.argv[2]);
const menu = [];
const music = [];
for (let i = 0; i < RUNS; ++i) {
  menu.push(await timed(base, '', (level) => /Menu/.test(level.scene)));
  music.push(await timed(base, `#song=${SONG}`, (level) => level.songTime !== null, true));
}
console.log(`start-up to the menu: median ${median(menu)} ms (runs ${menu.join(', ')})`);
console.log(`music start after the tap (${SONG}): median ${median(music)} ms (runs ${music.join(', ')})`);
server.close();
