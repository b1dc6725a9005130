// What the Chromium tests of the game share: the built site they serve, an emulated phone, and
// Chromium itself with software GL. Not a test file (node --test runs only *.test.mjs here).
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));

/// build-web/site, or $FLICKBEAT_SITE.
export const site = resolve(process.env.FLICKBEAT_SITE || join(here, '../../build-web/site'));

/// A phone's screen, touch and user agent.
export const PHONE = {
  viewport: { width: 360, height: 780 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/120.0.0.0 Mobile Safari/537.36',
};

/// Fails the test file at once when the site has not been built.
export function assertSiteBuilt() {
  assert.ok(existsSync(join(site, 'index.html')), `no site at ${site}: run scripts/build-web`);
}

/// Debian's Chromium (or $CHROMIUM), drawing with SwiftShader, sound allowed without a tap.
export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--no-first-run',
      '--autoplay-policy=no-user-gesture-required'],
  });
}
