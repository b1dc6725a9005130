// The page around the game: checks WebGL2, loads the wasm build, and turns the first tap into
// what browsers require a gesture for: audio, and on iOS the motion permission.
'use strict';

(function () {
  const start = document.getElementById('start');
  const hint = document.getElementById('start-hint');
  const notice = document.getElementById('notice');
  let motionSeen = false;

  function say(text) {
    notice.textContent = text;
    notice.hidden = !text;
  }
  // A notice stays until the player taps it away: it may cover the bottom of the game.
  notice.title = 'Tap to close';
  notice.addEventListener('click', function () { say(''); });

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  if (!hasWebGL2()) {
    hint.textContent = 'This browser cannot show the game: it does not offer WebGL2.';
    say('Try a current Chrome, Firefox or Safari, or turn on hardware acceleration.');
    window.flickbeatPage = { status: 'no-webgl2' };
    return;
  }

  window.addEventListener('devicemotion', function (e) {
    const g = e.accelerationIncludingGravity;
    if (g && (g.x || g.y || g.z)) motionSeen = true;
  });

  // Hooks the game's modules add (the audio engine resumes its context here).
  const tapHooks = [];
  window.flickbeatPage = {
    status: 'loading',
    onTap: function (hook) { tapHooks.push(hook); },
    tapped: false,
  };

  function afterTap(permission) {
    if (permission === 'denied') {
      say('Motion access was refused, so flicks cannot be felt. Allow "Motion & Orientation" ' +
          'for this site in your browser settings and reload, or play with the keyboard: ' +
          'arrows and space.');
      return;
    }
    setTimeout(function () {
      if (!motionSeen) {
        say('This device reports no motion. Play with the keyboard: up = flick forward, ' +
            'down = towards you, left and right, space = move up.');
      }
    }, 1500);
  }

  function onTap() {
    if (window.flickbeatPage.tapped) return;
    window.flickbeatPage.tapped = true;
    start.hidden = true;
    tapHooks.forEach(function (hook) { hook(); });
    // iOS asks inside the gesture, before anything else is awaited.
    const Motion = window.DeviceMotionEvent;
    if (Motion && typeof Motion.requestPermission === 'function') {
      Motion.requestPermission().then(afterTap, function () { afterTap('denied'); });
    } else {
      afterTap(Motion ? 'granted' : 'absent');
    }
  }
  start.addEventListener('click', onTap);
  start.addEventListener('touchend', function (e) { e.preventDefault(); onTap(); });

  // A phone's browser may take the GPU away (memory pressure, a long time in the background).
  // Every texture and shader goes with it, so once the context comes back the page starts
  // afresh; progress and settings are in localStorage.
  const canvas = document.getElementById('canvas');
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();  // asks the browser to give the context back
    say('The browser reset the graphics. The game restarts as soon as they are back.');
  });
  canvas.addEventListener('webglcontextrestored', function () { window.location.reload(); });

  window.Module = {
    canvas: canvas,
    onRuntimeInitialized: function () {
      window.flickbeatPage.status = 'running';
      offlinePlay();
      hint.textContent = 'Tap to start';
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // The picture folders this screen needs, chosen as the game's asset loader chooses them
  // (game/foundation/asset_classes.cpp; a browser test holds the two to the same answer).
  function pictureFolders() {
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const w = Math.round(box.width * ratio);
    const h = Math.round(box.height * ratio);
    const long = Math.max(w, h);
    const short = Math.min(w, h);
    const screens = [['iPhone5', 1136, 640], ['iPhone6', 1334, 750],
      ['iPhone6Plus', 1920, 1080], ['iPhoneX', 2436, 1125], ['iPadPro12', 2732, 2048]];
    const exact = screens.find((s) => s[1] === long && s[2] === short);
    const large = screens.find((s) => s[1] >= long && s[2] >= short);
    const screen = (exact || large || screens[4])[0];
    const widths = [720, 1080, 1440, 2160];
    const i = widths.findIndex((width) => width >= short);
    let sprites = 2160;
    if (i === 0 || widths[i] === short) sprites = widths[i];
    else if (i > 0) sprites = short - widths[i - 1] < widths[i] - short ? widths[i - 1] : widths[i];
    return { screens: screen, sprites: String(sprites) };
  }
  const folders = pictureFolders();
  const packages = ['sprites-' + folders.sprites, 'screens-' + folders.screens];
  window.flickbeatPage.folders = folders;

  // The worker is registered once the page has its files, so that it copies them from the
  // browser's cache instead of downloading them a second time; then it is told what else the
  // page fetched before it took control (the first song), for the same reason.
  function offlinePlay() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const sw = navigator.serviceWorker;
    function tellFetched() {
      const fetched = performance.getEntriesByType('resource').map(function (e) { return e.name; })
        .filter(function (url) { return new URL(url).origin === window.location.origin; });
      if (sw.controller) sw.controller.postMessage({ fetched: fetched });
    }
    if (sw.controller) tellFetched();
    else sw.addEventListener('controllerchange', tellFetched, { once: true });
    sw.register('sw.js?packages=' + packages.join(',')).catch(function (e) {
      console.warn('Offline play unavailable: ' + e);
    });
  }

  // Each package registers its files before the game's module starts: scripts run in order.
  packages.concat(['flickbeat']).forEach(function (name) {
    const script = document.createElement('script');
    script.src = name + '.js';
    script.async = false;
    script.onerror = function () { hint.textContent = 'The game could not be loaded.'; };
    document.body.appendChild(script);
  });
})();
