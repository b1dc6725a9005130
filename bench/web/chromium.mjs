// Chromium for the web figures: a browser process of our own (so that it can be killed), driven
// over CDP by playwright-core (tests/web's copy), and the site served on 127.0.0.1.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../scripts/serve-web.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const { chromium } = createRequire(join(root, 'tests/web/package.json'))('playwright-core');
const executable = process.env.CHROMIUM || '/usr/bin/chromium';
const flags = ['--headless=new', '--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
  '--no-first-run', '--no-default-browser-check', '--remote-debugging-port=0',
  ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];

/// Serves `site` (build-web/site unless given); exits 2 when there is no site.
export async function serveSite(site = join(root, 'build-web/site')) {
  if (!existsSync(join(site, 'index.html'))) {
    console.error(`no site at ${site}: run scripts/build-web`);
    process.exit(2);
  }
  const server = await startServer(resolve(site), 0);
  return { server, base: `http://127.0.0.1:${server.address().port}/` };
}

/// A browser on `profile`: { child (its main process), browser (connected over CDP) }.
export async function startBrowser(profile) {
  const child = spawn(executable, [...flags, `--user-data-dir=${profile}`, 'about:blank'],
    { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((done, fail) => {
    let text = '';
    child.stderr.on('data', (chunk) => {
      text += chunk;
      const found = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (found) done(found[1]);
    });
    child.on('exit', () => fail(new Error(`chromium exited: ${text}`)));
  });
  return { child, browser: await chromium.connectOverCDP(endpoint) };
}

/// Ends every process of the browser `child` leads (its group, which we started).
export function killGroup(child) {
  try { process.kill(-child.pid, 'SIGKILL'); } catch { /* already gone */ }
}

/// Opens the game at `path` of the site and waits until its module runs.
export async function openGame(browser, base, path = '#scene=SampleScene') {
  const page = await browser.contexts()[0].newPage();
  await page.goto(base + path);
  await page.waitForFunction(() => window.flickbeatPage?.status === 'running', null,
    { timeout: 60000 });
  return page;
}

export function query(page, name) {
  return page.evaluate((n) =>
    JSON.parse(Module.ccall('flickbeat_debug_query', 'string', ['string'], [n])), name);
}
