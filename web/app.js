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

  window.Module = {
    canvas: document.getElementById('canvas'),
    onRuntimeInitialized: function () {
      window.flickbeatPage.status = 'running';
      hint.textContent = 'Tap to start';
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('Offline play unavailable: ' + e);
    });
  }

  const script = document.createElement('script');
  script.src = 'flickbeat.js';
  script.onerror = function () { hint.textContent = 'The game could not be loaded.'; };
  document.body.appendChild(script);
})();
