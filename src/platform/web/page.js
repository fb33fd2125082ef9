// The page's side of the web backend (web_backend.cpp calls it through
// Module.zokiiPage): key presses turned into the game's arrows and typed
// keys, the canvas, the sound output and its mute button, the tab's
// visibility, the document's title and the files kept between visits.
Module.zokiiPage = (() => {
  const kScreenWidth = 640, kScreenHeight = 480;
  const kKeyWithoutCharacter = 256;  // function keys, Home, Insert and the like
  // F1, Home, End, Page Up and Page Down, which the game sees as keys without
  // a character and the level editor tells apart.
  const kToldKeys = { F1: 257, Home: 258, End: 259, PageUp: 260, PageDown: 261 };
  // A pointer event in the queue of keys: kPointerMark | shift << 22 | buttons << 20 | y << 10 | x,
  // the screen pixel clamped to 0 to 1023 (web_backend.cpp reads it back).
  const kPointerMark = 1 << 24;
  const kPointerShift = 1 << 22;
  const kPointerMostPixel = 1023;
  const kLatin1Limit = 256;          // character codes the game can show
  const kMostKeysWaiting = 256;      // key presses held between delivery points
  const kKeptDir = '/kept';          // the browser's storage (IndexedDB)
  // The names of the page's own kept files: plain names in that folder (no
  // temporaries, no folders), and no more bytes than the game reads.
  const kKeptName = /^[A-Za-z0-9_-][A-Za-z0-9._-]{0,254}$/;
  const kMostKeptBytes = 1 << 20;
  const kQuietSeconds = 2;           // of silence before the sound output rests

  // Arrow keys and keypad 8, 2, 4, 6 (with or without NumLock) are arrows,
  // as the PC's scan codes 72, 80, 75 and 77.
  const kArrows = {
    ArrowUp: 72, Numpad8: 72, ArrowDown: 80, Numpad2: 80,
    ArrowLeft: 75, Numpad4: 75, ArrowRight: 77, Numpad6: 77,
  };
  // Keys that put nothing into the key queue.
  const kSilentKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn',
    'CapsLock', 'NumLock', 'ScrollLock', 'Dead', 'Compose', 'Process', 'Unidentified']);
  // Keys the browser keeps: reload, full screen and its developer tools.
  const kBrowserKeys = new Set(['F5', 'F11', 'F12']);
  // The page's own keys, as web_backend.h numbers them: the status line, the
  // mute and the pause (F1, the keys' panel, goes over as kKeyF1).
  const kStatusLineKey = 1001, kMuteKey = 1002, kPauseKey = 1003;
  const kPageKeys = { F2: kStatusLineKey, F9: kMuteKey, F3: kPauseKey, Pause: kPauseKey };
  const kControlKeys = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };

  // What a key press becomes: a negative scan code for an arrow, a typed key
  // (1 to 256), one of the page's own keys, or null for nothing. The same
  // rules as the desktop window.
  function translateKey(event) {
    if (event.code in kArrows) return -kArrows[event.code];
    if (event.key in kPageKeys) return event.repeat ? null : kPageKeys[event.key];
    if (kSilentKeys.has(event.key) || kBrowserKeys.has(event.key)) return null;
    const altGraph = event.getModifierState ? event.getModifierState('AltGraph') : false;
    // On the PC a key with the left Alt held has no character.
    if (event.altKey && !altGraph) return kKeyWithoutCharacter;
    if (event.key in kControlKeys) return kControlKeys[event.key];
    // F1 opens and closes the keys' panel: a held F1 does it once.
    if (event.key in kToldKeys) return event.key === 'F1' && event.repeat ? null : kToldKeys[event.key];
    const letter = /^Key([A-Z])$/.exec(event.code);
    if (event.ctrlKey && !event.altKey && letter) return letter[1].charCodeAt(0) - 64;  // Ctrl+A types 1
    const characters = [...event.key];
    if (characters.length === 1) {
      const code = characters[0].codePointAt(0);
      return code < kLatin1Limit ? code : kKeyWithoutCharacter;
    }
    return kKeyWithoutCharacter;
  }

  let canvas = null, context = null, messages = null, muteButton = null;
  let baseTitle = document.title;  // the page's own title; play adds the level, lives and dots
  let running = false;
  const keys = [];
  let speaker = 0, samples = 0, capacity = 0, sound = null;
  let quietSamples = 0;  // samples of silence played in a row
  let keeping = false;
  let wakeOnKey = null;  // ends the game's wait for a key press, while it waits
  // What the page has done, for the browser test and the benchmark.
  const counts = { presents: 0, soundCallbacks: 0, loudCallbacks: 0, keptFiles: 0, turns: 0, hiddenWaits: 0 };
  let shown = null;  // ends the game's wait for the tab to show again, while it waits

  function say(text) {
    if (!messages) return;
    messages.textContent += (messages.textContent ? '\n' : '') + text;
  }

  // The canvas at the largest whole scale of device pixels that fits the
  // window, so every pixel stays a crisp square.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const factor = Math.max(1, Math.floor(Math.min(window.innerWidth * ratio / kScreenWidth,
      window.innerHeight * ratio / kScreenHeight)));
    canvas.style.width = `${kScreenWidth * factor / ratio}px`;
    canvas.style.height = `${kScreenHeight * factor / ratio}px`;
  }

  // Browsers let a page make sound only after the player has pressed a key.
  function startSound() {
    if (sound || !speaker) return;
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    try {
      sound = new AudioContext();
      const node = sound.createScriptProcessor(capacity, 0, 1);
      node.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        const count = Math.min(out.length, capacity);
        Module._zokii_fill_speaker(speaker, samples, count);
        const wave = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
        let loud = false;
        for (let i = 0; i < count; ++i) {
          out[i] = wave[i] / 32768;
          loud ||= wave[i] !== 0;
        }
        out.fill(0, count);
        ++counts.soundCallbacks;
        if (loud) ++counts.loudCallbacks;
        // A silent speaker rests the sound output, which costs the browser
        // its audio thread; the next tone wakes it.
        quietSamples = loud ? 0 : quietSamples + count;
        if (quietSamples >= kQuietSeconds * sound.sampleRate && sound.state === 'running') sound.suspend();
      };
      node.connect(sound.destination);
      Module._zokii_start_speaker(speaker, sound.sampleRate);
      sound.resume();
    } catch (error) {
      console.warn('zokii: no sound:', error);
    }
  }

  function onKeyDown(event) {
    // Text typed into a field of the page (the level editor's name) is the field's.
    if (!running || event.target instanceof HTMLInputElement) return;
    startSound();
    // A key press also lets a sound output play that the browser held back.
    if (sound && sound.state === 'suspended') sound.resume();
    const key = translateKey(event);
    if (key === null) return;
    // Browser shortcuts (Ctrl+R, Ctrl+W and the like) keep working.
    if (!event.ctrlKey && !event.metaKey) event.preventDefault();
    if (keys.length < kMostKeysWaiting) keys.push(key);
    if (wakeOnKey) wakeOnKey(1);
  }

  // While the program follows the pointer (the level editor), its presses,
  // moves and releases join the queue of keys, in their order with the keys;
  // a move after a move replaces it. Otherwise the page ignores the pointer.
  let followPointer = false;
  let unsaved = false;
  function onPointer(event) {
    if (!running || !followPointer) return;
    const rect = canvas.getBoundingClientRect();
    const pixel = (at, origin, size, screen) =>
      Math.min(kPointerMostPixel, Math.max(0, Math.floor((at - origin) * screen / size)));
    const x = pixel(event.clientX, rect.left, rect.width, kScreenWidth);
    const y = pixel(event.clientY, rect.top, rect.height, kScreenHeight);
    const code = kPointerMark | (event.shiftKey ? kPointerShift : 0) | ((event.buttons & 3) << 20) | (y << 10) | x;
    const last = keys.length > 0 ? keys[keys.length - 1] : 0;
    const move = event.type === 'pointermove';
    if (move && last >= kPointerMark && (last >> 20 & 7) === (code >> 20 & 7)) {
      keys[keys.length - 1] = code;
    } else if (keys.length < kMostKeysWaiting) {
      keys.push(code);
    }
    if (event.type === 'pointerdown' && event.target === canvas) event.preventDefault();
    if (wakeOnKey) wakeOnKey(1);
  }

  // A key of the page's own, handed over like the others, also from the
  // sound button.
  function pageKey(key) {
    if (keys.length < kMostKeysWaiting) keys.push(key);
    if (wakeOnKey) wakeOnKey(1);
  }

  // A hidden tab rests the game and its sound; shown again, both go on.
  function onVisibilityChange() {
    const hidden = document.visibilityState === 'hidden';
    if (sound && hidden && sound.state === 'running') sound.suspend();
    if (sound && !hidden && sound.state === 'suspended') sound.resume();
    if (!hidden && shown) shown();
  }

  // The browser's storage may hold anything under the page's database (an
  // older page, a hand-made entry): only the page's own files come back, so
  // that nothing lands outside its folder.
  function takeOnlyOwnKeptFiles() {
    const remoteSet = IDBFS.getRemoteSet;
    IDBFS.getRemoteSet = (mount, callback) => remoteSet(mount, (error, remote) => {
      if (!error) {
        for (const path of Object.keys(remote.entries)) {
          const name = path.startsWith(`${kKeptDir}/`) ? path.slice(kKeptDir.length + 1) : '';
          if (!kKeptName.test(name)) delete remote.entries[path];
        }
      }
      callback(error, remote);
    });
  }

  function syncKept(populate) {
    return new Promise((resolve, reject) => FS.syncfs(populate, (error) => (error ? reject(error) : resolve())));
  }

  return {
    translateKey,
    counts,

    open(speakerPointer, samplesPointer, sampleCapacity) {
      speaker = speakerPointer;
      samples = samplesPointer;
      capacity = sampleCapacity;
      canvas = document.getElementById('screen');
      messages = document.getElementById('messages');
      context = canvas.getContext('2d', { alpha: false, desynchronized: true });
      fit();
      window.addEventListener('resize', fit);
      window.addEventListener('keydown', onKeyDown);
      for (const type of ['pointerdown', 'pointermove', 'pointerup']) window.addEventListener(type, onPointer);
      canvas.addEventListener('contextmenu', (event) => { if (followPointer) event.preventDefault(); });
      window.addEventListener('beforeunload', (event) => {
        if (!unsaved) return;
        event.preventDefault();
        event.returnValue = '';
      });
      document.addEventListener('visibilitychange', onVisibilityChange);
      muteButton = document.getElementById('mute');
      if (muteButton) {
        muteButton.addEventListener('click', () => {
          startSound();
          pageKey(kMuteKey);
          muteButton.blur();  // Enter and Space go on to the game, not to the button
        });
      }
      running = true;
    },

    hidden() { return document.visibilityState === 'hidden'; },

    // The document's title, with what play adds to it ('' elsewhere).
    showTitle(play) { document.title = baseTitle + play; },

    // The machine stands still for F1's panel or F3's pause: so does the sound.
    standStill(still) {
      if (!sound) return;
      if (still && sound.state === 'running') sound.suspend();
      if (!still && sound.state === 'suspended') sound.resume();
    },

    // Resolves, once the tab shows again, to the milliseconds it was hidden.
    waitUntilShown() {
      ++counts.hiddenWaits;
      const since = performance.now();
      return new Promise((resolve) => {
        shown = () => { shown = null; resolve(performance.now() - since); };
        if (document.visibilityState !== 'hidden') shown();
      });
    },

    showMuted(muted) {
      if (!muteButton) return;
      muteButton.textContent = muted ? 'Sound off (F9)' : 'Sound on (F9)';
      muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
    },

    nextKey() { return keys.length > 0 ? keys.shift() : 0; },

    followPointer(on) { followPointer = on; },

    // The program holds work that leaving the page would lose: the browser
    // asks before a reload or a closed tab.
    holdUnsavedWork(holds) { unsaved = holds; },

    // A tone is queued: the sound output plays again if it was resting.
    toneQueued() {
      if (sound && sound.state === 'suspended') {
        quietSamples = 0;
        sound.resume();
      }
    },

    // The game's turn of waiting: resolves to 1 when a key press ended it
    // early (untilKey), to 0 after the milliseconds.
    sleep(milliseconds, untilKey) {
      ++counts.turns;
      return new Promise((resolve) => {
        const timer = setTimeout(() => { wakeOnKey = null; resolve(0); }, milliseconds);
        if (untilKey) {
          wakeOnKey = (pressed) => { clearTimeout(timer); wakeOnKey = null; resolve(pressed); };
        }
      });
    },

    // Rows first to last (exclusive) of the screen's RGBA pixels onto the canvas.
    present(rgba, width, height, first, last) {
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, first, width, last - first);
      ++counts.presents;
    },

    // The files the game wrote on earlier visits go back into its directory.
    async bringBackFiles(gameDir) {
      try {
        FS.mkdir(kKeptDir);
        FS.mount(IDBFS, {}, kKeptDir);
        takeOnlyOwnKeptFiles();
        await syncKept(true);
        let forgotten = false;
        for (const name of FS.readdir(kKeptDir)) {
          if (name === '.' || name === '..') continue;
          const kept = `${kKeptDir}/${name}`;
          // Only files come back; one larger than the game reads would cost
          // every visit its bytes. Both are forgotten.
          const stat = FS.stat(kept);
          if (!FS.isFile(stat.mode)) {
            FS.rmdir(kept);  // empty: what it held has no plain name of the folder
            forgotten = true;
            continue;
          }
          if (stat.size > kMostKeptBytes) {
            FS.unlink(kept);
            forgotten = true;
            say(`${name} is larger than 1 MiB, more than the game reads: it is forgotten.`);
            continue;
          }
          FS.writeFile(`${gameDir}/${name}`, FS.readFile(kept));
        }
        if (forgotten) await syncKept(false);
        keeping = true;
      } catch (error) {
        say(`The high scores and settings cannot be kept in this browser (${error}).`);
      }
    },

    // A file the game has written (or deleted) in its directory is kept (or
    // forgotten) in the browser's storage, which is synced at once.
    async keepFile(written, name) {
      if (!keeping) return;
      const kept = `${kKeptDir}/${name}`;
      try {
        if (written) {
          FS.writeFile(kept, FS.readFile(name));
        } else if (FS.analyzePath(kept).exists) {
          FS.unlink(kept);
        }
        await syncKept(false);
        ++counts.keptFiles;
      } catch (error) {
        say(`${name} could not be kept in this browser (${error}).`);
      }
    },

    ended(status) {
      running = false;
      if (sound) sound.close();
      say(status === 0 ? 'ZOKII has ended. Reload the page to play again.'
        : 'ZOKII has stopped. Reload the page to start it again; should it stop again, clear this '
          + 'site\'s stored data in the browser, which forgets the high scores and settings.');
    },

    say,
  };
})();

// What the game writes to stderr (a file error, say) is shown on the page too.
Module.printErr = (text) => {
  console.error(text);
  Module.zokiiPage.say(text);
};
