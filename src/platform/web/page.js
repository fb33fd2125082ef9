// The page's side of the web backend (web_backend.cpp calls it through
// Module.zokiiPage): key presses turned into the game's arrows and typed
// keys, the canvas and where it goes, the sound output and its mute button,
// the tab's visibility, the document's title and the files kept between
// visits. The page's other parts (touch controls, game controllers, level
// links, recordings) add themselves with addPart and press keys as the
// keyboard does.
Module.zokiiPage = (() => {
  const kScreenWidth = 640, kScreenHeight = 480;
  const kKeyWithoutCharacter = 256;  // function keys, Home, Insert and the like
  // The window's table of keys (platform/window_keys.h), handed over by
  // open(): arrows by the key's code (the arrow keys and keypad 8, 2, 4, 6, as
  // the PC's scan codes), F1, Home, End, Page Up and Page Down (keys without
  // a character that the level editor tells apart) and the page's own keys
  // (the status line, the scaling, the mute and the pause, as web_backend.h
  // numbers them) by the key's name.
  let keyTable = { arrows: {}, told: {}, page: {} };
  // A pointer event in the queue of keys: kPointerMark | shift << 22 | buttons << 20 | y << 10 | x,
  // the screen pixel clamped to 0 to 1023 (web_backend.cpp reads it back).
  const kPointerMark = 1 << 24;
  const kPointerShift = 1 << 22;
  const kPointerMostPixel = 1023;
  const kLatin1Limit = 256;          // character codes the game can show
  const kFirstCharacter = 32;        // codes below are control keys (Enter, Esc, Backspace, Tab, Ctrl+letter)
  const kMostKeysWaiting = 256;      // key presses held between delivery points
  // The names of the page's own kept files: plain names in its folder (no
  // temporaries, no folders), and no more bytes than the game reads.
  const kKeptName = /^[A-Za-z0-9_-][A-Za-z0-9._-]{0,254}$/;
  const kMostKeptBytes = 1 << 20;
  const kQuietSeconds = 2;           // of silence before the sound output rests

  // The PC's scan codes of the arrows, for the page's touch pad and controllers.
  const kScanCodes = { up: 72, down: 80, left: 75, right: 77 };
  // Keys that put nothing into the key queue.
  const kSilentKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn',
    'CapsLock', 'NumLock', 'ScrollLock', 'Dead', 'Compose', 'Process', 'Unidentified']);
  // Keys the browser keeps: reload, full screen and its developer tools.
  const kBrowserKeys = new Set(['F5', 'F11', 'F12']);
  const kControlKeys = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };

  // What a key press becomes: a negative scan code for an arrow, a typed key
  // (1 to 256), one of the page's own keys, or null for nothing. The same
  // rules as the desktop window.
  function translateKey(event) {
    if (event.code in keyTable.arrows) return -keyTable.arrows[event.code];
    if (event.key in keyTable.page) return event.repeat ? null : keyTable.page[event.key];
    if (kSilentKeys.has(event.key) || kBrowserKeys.has(event.key)) return null;
    const altGraph = event.getModifierState ? event.getModifierState('AltGraph') : false;
    // On the PC a key with the left Alt held has no character.
    if (event.altKey && !altGraph) return kKeyWithoutCharacter;
    if (event.key in kControlKeys) return kControlKeys[event.key];
    // F1 opens and closes the keys' panel: a held F1 does it once.
    if (event.key in keyTable.told) return event.key === 'F1' && event.repeat ? null : keyTable.told[event.key];
    const letter = /^Key([A-Z])$/.exec(event.code);
    if (event.ctrlKey && !event.altKey && letter) return letter[1].charCodeAt(0) - 64;  // Ctrl+A types 1
    const characters = [...event.key];
    return characters.length === 1 ? characterKey(characters[0]) : kKeyWithoutCharacter;
  }

  // A typed character as the game's key: its code, or a key without a
  // character beyond what the game can show.
  function characterKey(character) {
    const code = character.codePointAt(0);
    return code < kLatin1Limit ? code : kKeyWithoutCharacter;
  }

  let canvas = null, context = null, messages = null, muteButton = null, scalingButton = null;
  let baseTitle = document.title;  // the page's own title; play adds the level, lives and dots
  let running = false;
  let gameDir = '';      // the game's directory, and the browser's storage (IndexedDB) of the files
  let keptDir = '';      // kept from it, as web_backend.cpp names them
  let wholeScaling = false;
  const parts = [];      // the page's other parts (addPart)
  let anyKey = null;     // ends a wait for any key or tap, while one waits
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
    messages.classList.remove('notice');
    messages.textContent += (messages.textContent ? '\n' : '') + text;
  }

  // A word to the player that is no trouble, shown for a while.
  let noticeTimer = 0;
  function notice(text, seconds = 8) {
    if (!messages || (messages.textContent && !messages.classList.contains('notice'))) return;
    messages.classList.add('notice');
    messages.textContent = text;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { if (messages.classList.contains('notice')) messages.textContent = ''; },
      seconds * 1000);
  }

  // The room the picture has: the window below the page's bar, less what
  // the parts keep for themselves ({ left, right, bottom } CSS pixels).
  function room() {
    const bar = document.getElementById('bar');
    const top = bar ? bar.offsetHeight : 0;
    const space = { left: 0, right: 0, top, bottom: 0 };
    for (const part of parts) {
      const kept = part.room ? part.room(window.innerWidth, window.innerHeight - top) : null;
      if (kept) for (const side of ['left', 'right', 'bottom']) space[side] = Math.max(space[side], kept[side] || 0);
    }
    return { left: space.left, top, width: window.innerWidth - space.left - space.right,
      height: window.innerHeight - top - space.bottom, atTop: space.bottom > 0 };
  }

  // The canvas at the largest size that fits its room (with F8, the largest
  // whole multiple), as platform/screen_fit.h fits it, in whole device
  // pixels and at a whole device pixel, so that the browser's
  // nearest-neighbour scaling keeps every pixel crisp. The parts place their
  // controls by the CSS variables of where the picture is.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const place = room();
    const roomWidth = Math.max(1, Math.floor(place.width * ratio));
    const roomHeight = Math.max(1, Math.floor(place.height * ratio));
    const width = Module._zokii_fit_screen(roomWidth, roomHeight, wholeScaling ? 1 : 0);
    const height = width * kScreenHeight / kScreenWidth;
    const left = Math.round(place.left * ratio) + Math.max(0, Math.floor((roomWidth - width) / 2));
    const top = Math.round(place.top * ratio) + (place.atTop ? 0 : Math.max(0, Math.floor((roomHeight - height) / 2)));
    const at = { left: left / ratio, top: top / ratio, width: width / ratio, height: height / ratio };
    Object.assign(canvas.style, { left: `${at.left}px`, top: `${at.top}px`, width: `${at.width}px`, height: `${at.height}px` });
    const style = document.documentElement.style;
    Object.entries(at).forEach(([name, value]) => style.setProperty(`--picture-${name}`, `${value}px`));
  }

  // A key the page's own controls pressed, as the keyboard would (an arrow
  // as its negative scan code, a typed key, one of the page's keys).
  function press(key) {
    startSound();
    if (anyKey) {
      anyKey();  // the key that ends a wait for any key is that wait's
      return;
    }
    pageKey(key);
  }

  // The game's wait ends: the page has something for it.
  function wake() {
    if (wakeOnKey) wakeOnKey(1);
  }

  // The arrow held on one of the page's own controls (the touch pad, a game
  // controller), by its owner: pressed at once, then again after the delay
  // and once every period, as a held key repeats (controller_timing.h).
  const controller = { delayMs: 500, periodMs: 100, deadZone: 0.5 };
  let held = { scan: 0, owner: null, timer: 0 };
  function holdArrow(scan, owner) {
    if (held.scan === scan && held.owner === owner) return;
    releaseArrow();
    const repeat = () => {
      press(-scan);
      held.timer = setTimeout(repeat, controller.periodMs);
    };
    held = { scan, owner, timer: setTimeout(repeat, controller.delayMs) };
    press(-scan);
  }
  // Lets go of the held arrow (of that owner only, when one is named).
  function releaseArrow(owner) {
    if (owner !== undefined && held.owner !== owner) return;
    clearTimeout(held.timer);
    held = { scan: 0, owner: null, timer: 0 };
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

  // Browsers let a page make sound only after the player has pressed a key
  // or touched it; a press also lets a sound output play that the browser
  // held back.
  function wakeSound() {
    startSound();
    if (sound && sound.state === 'suspended') sound.resume();
  }

  function onKeyDown(event) {
    // Text typed into a field of the page (the level editor's name) is the
    // field's; a field of the game's keys (data-game-keys) passes on what
    // is no character, and its characters arrive as its input.
    const field = event.target instanceof HTMLInputElement;
    if (!running || (field && !('gameKeys' in event.target.dataset))) return;
    wakeSound();
    const key = translateKey(event);
    if (anyKey && key !== null) {
      event.preventDefault();
      anyKey();  // the key that ends a wait for any key is that wait's
      return;
    }
    if (key === null || (field && key >= kFirstCharacter && key < kKeyWithoutCharacter)) return;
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
    if (event.target.closest && event.target.closest('[data-page-control]')) return;  // the page's own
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

  // A key handed over like the keyboard's, also from the bar's buttons.
  function pageKey(key) {
    if (keys.length < kMostKeysWaiting) keys.push(key);
    wake();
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
          const name = path.startsWith(`${keptDir}/`) ? path.slice(keptDir.length + 1) : '';
          if (!kKeptName.test(name)) delete remote.entries[path];
        }
      }
      callback(error, remote);
    });
  }

  function syncKept(populate) {
    return new Promise((resolve, reject) => FS.syncfs(populate, (error) => (error ? reject(error) : resolve())));
  }

  // A file written into the game's directory and kept in the browser's
  // storage at once, as the game's own files are.
  async function keepNewFile(name, bytes) {
    FS.writeFile(`${gameDir}/${name}`, bytes);
    if (!keeping) return;
    FS.writeFile(`${keptDir}/${name}`, bytes);
    await syncKept(false);
  }

  return {
    translateKey,
    characterKey,
    counts,
    say,
    notice,
    press,
    wake,
    holdArrow,
    releaseArrow,
    controller,
    scanCodes: kScanCodes,
    keyCodes: kControlKeys,
    wakeSound,
    fit,
    keepNewFile,
    get gameDir() { return gameDir; },
    get keptDir() { return keptDir; },
    get canvas() { return canvas; },
    followsPointer() { return followPointer; },
    holdsUnsavedWork() { return unsaved; },
    // A part of the page: open() once the page is open; room(width, height)
    // the CSS pixels it keeps from the picture at each side.
    addPart(part) { parts.push(part); },

    open(speakerPointer, samplesPointer, sampleCapacity, keptDirectory, keys) {
      keyTable = keys;
      speaker = speakerPointer;
      samples = samplesPointer;
      capacity = sampleCapacity;
      keptDir = keptDirectory;
      canvas = document.getElementById('screen');
      messages = document.getElementById('messages');
      context = canvas.getContext('2d', { alpha: false, desynchronized: true });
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
      scalingButton = document.getElementById('scaling');
      [[muteButton, keyTable.page.F9], [scalingButton, keyTable.page.F8]].forEach(([button, key]) => {
        if (!button) return;
        button.addEventListener('click', () => {
          startSound();
          pageKey(key);
          button.blur();  // Enter and Space go on to the game, not to the button
        });
      });
      running = true;
      for (const part of parts) if (part.open) part.open();
      fit();
    },

    // How a held arrow repeats and where a stick points (controller_timing.h).
    controllerTiming(delayMs, periodMs, deadZone) {
      Object.assign(controller, { delayMs, periodMs, deadZone });
    },

    // Whole-number scaling on or off (F8): the picture is fitted again.
    showScaling(whole) {
      wholeScaling = whole;
      if (scalingButton) scalingButton.setAttribute('aria-pressed', whole ? 'true' : 'false');
      if (canvas) fit();
    },

    // Waits, with a word to the player, for any key, a tap or a click on
    // the picture.
    waitForAnyKey(text) {
      notice(text, 3600);
      return new Promise((resolve) => {
        const done = () => {
          anyKey = null;
          canvas.removeEventListener('pointerup', done);
          messages.textContent = '';
          resolve();
        };
        anyKey = done;
        canvas.addEventListener('pointerup', done);
      });
    },

    // Text handed to the program: a copy in its memory, as UTF-8, which the
    // program frees.
    cString(text) {
      const size = lengthBytesUTF8(text) + 1;
      const copy = _malloc(size);
      stringToUTF8(text, copy, size);
      return copy;
    },

    // The name of a level a link asks the game page to play (without its
    // extension), once kept in the browser; '' when there is none.
    async takeLevelLink() {
      return Module.zokiiLevelLink ? Module.zokiiLevelLink.takePlayLink() : '';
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
    async bringBackFiles(directory) {
      gameDir = directory;
      try {
        FS.mkdir(keptDir);
        FS.mount(IDBFS, {}, keptDir);
        takeOnlyOwnKeptFiles();
        await syncKept(true);
        let forgotten = false;
        for (const name of FS.readdir(keptDir)) {
          if (name === '.' || name === '..') continue;
          const kept = `${keptDir}/${name}`;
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
      const kept = `${keptDir}/${name}`;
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
  };
})();

// What the game writes to stderr (a file error, say) is shown on the page too.
Module.printErr = (text) => {
  console.error(text);
  Module.zokiiPage.say(text);
};
