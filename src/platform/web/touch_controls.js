// Touch controls: on a touch screen the page shows, outside the picture, a
// direction pad, Enter and Esc, and a button that brings up the device's
// keyboard for names, level names and the quit dialog's codes (a hidden text
// field whose characters become the game's keys). A swipe on the picture is
// the arrow of its direction and a tap on it is Enter, unless the program
// follows the pointer (the level editor draws with it). Upright, the picture
// is on top and the controls below; on its side, the picture is in the
// middle with the pad on the left and the buttons on the right. A touch
// screen is told by its touch points or its first touch, never by the
// browser's name.
Module.zokiiPage.addPart((() => {
  const page = Module.zokiiPage;
  const kSwipePixels = 24;         // CSS pixels a finger moves for a swipe
  const kTapMs = 500;              // a touch held longer is no tap
  const kPadDeadCentre = 0.2;      // of the pad's radius: its middle points nowhere
  const kSideWidth = 150;          // CSS pixels kept for each side's controls, on its side
  const kBelowHeight = 200;        // CSS pixels kept for the controls under the picture, upright
  const kFieldSentinel = '_';      // the hidden field always holds this, so that deleting it is Backspace
  const kStyle = `
    #touch-pad, #touch-keys { position: fixed; display: none; align-items: center; justify-content: center; }
    body.touch #touch-pad, body.touch #touch-keys { display: flex; }
    body.touch.upright #touch-pad { left: 0; width: 50%; top: calc(var(--picture-top) + var(--picture-height)); bottom: 0; }
    body.touch.upright #touch-keys { right: 0; width: 50%; top: calc(var(--picture-top) + var(--picture-height)); bottom: 0; }
    body.touch.on-its-side #touch-pad { left: 0; width: var(--picture-left); top: var(--picture-top); bottom: 0; }
    body.touch.on-its-side #touch-keys { right: 0; width: var(--picture-left); top: var(--picture-top); bottom: 0; }
    #touch-keys { flex-direction: column; gap: 14px; }
    #pad { position: relative; width: min(170px, 88%, 80vh); aspect-ratio: 1; border-radius: 50%;
           background: #222; border: 2px solid #555; touch-action: none; }
    #pad span { position: absolute; color: #aaa; font: 28px sans-serif; transform: translate(-50%, -50%); }
    #pad[data-held="72"] .up, #pad[data-held="80"] .down, #pad[data-held="75"] .left,
    #pad[data-held="77"] .right { color: #ff5; }
    #touch-keys button { min-width: 64px; min-height: 56px; padding: 0 14px; border-radius: 28px;
                         border: 2px solid #555; background: #222; color: #ccc; font: 18px monospace; touch-action: none; }
    #touch-keys #touch-enter { min-width: 96px; min-height: 72px; border-radius: 36px; color: #ff5; }
    #touch-keys button:active { background: #444; }
    #touch-typing { position: fixed; left: 0; bottom: 0; width: 1px; height: 1px; overflow: hidden; opacity: 0; }
    #touch-text { font-size: 16px; width: 1px; }`;

  let shown = false, pad = null, field = null;

  const isTouchScreen = () => navigator.maxTouchPoints > 0
    || (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches);

  function element(tag, properties = {}, ...children) {
    const made = Object.assign(document.createElement(tag), properties);
    made.append(...children);
    return made;
  }

  // A button that presses a key of the game when touched.
  function keyButton(id, label, key) {
    const button = element('button', { id, type: 'button' }, label);
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // no focus, no emulated mouse
      page.press(key);
    });
    button.addEventListener('pointerup', page.wakeSound);
    return button;
  }

  // The pad points where the finger is from its middle, along the longer of
  // the two axes; the middle and a lifted finger point nowhere.
  function steer(event) {
    const box = pad.getBoundingClientRect();
    const dx = event.clientX - (box.left + box.width / 2), dy = event.clientY - (box.top + box.height / 2);
    if (Math.hypot(dx, dy) < kPadDeadCentre * box.width / 2) {
      letGo();
      return;
    }
    const codes = page.scanCodes;
    const scan = Math.abs(dx) > Math.abs(dy) ? (dx < 0 ? codes.left : codes.right) : (dy < 0 ? codes.up : codes.down);
    page.holdArrow(scan, 'touch');
    pad.dataset.held = String(scan);
  }
  function letGo() {
    page.releaseArrow('touch');
    delete pad.dataset.held;
  }

  function makePad() {
    pad = element('div', { id: 'pad', title: 'Arrows' },
      ...[['up', '▲', 50, 15], ['down', '▼', 50, 85], ['left', '◀', 15, 50], ['right', '▶', 85, 50]]
        .map(([name, glyph, x, y]) => element('span', { className: name, style: `left: ${x}%; top: ${y}%` }, glyph)));
    pad.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      pad.setPointerCapture(event.pointerId);
      steer(event);
    });
    pad.addEventListener('pointermove', (event) => { if (pad.hasPointerCapture(event.pointerId)) steer(event); });
    for (const type of ['pointerup', 'pointercancel']) pad.addEventListener(type, letGo);
    pad.addEventListener('pointerup', page.wakeSound);
    return element('div', { id: 'touch-pad' }, pad);
  }

  // The hidden field: what the device's keyboard types arrives as its input
  // and becomes the game's keys; its keys without a character (Enter,
  // Backspace, Esc, arrows) page.js takes as the keyboard's. Deleting the
  // sentinel it always holds is Backspace, for keyboards that send no key.
  function makeField() {
    field = element('input', {
      id: 'touch-text', type: 'text', autocomplete: 'off', autocapitalize: 'off', spellcheck: false,
    });
    [['autocorrect', 'off'], ['enterkeyhint', 'done'], ['data-game-keys', '']].forEach(([name, value]) => {
      field.setAttribute(name, value);
    });
    const reset = () => {
      field.value = kFieldSentinel;
      field.setSelectionRange(kFieldSentinel.length, kFieldSentinel.length);
    };
    field.addEventListener('focus', reset);
    field.addEventListener('input', () => {
      const text = field.value;
      if (text.startsWith(kFieldSentinel)) {
        for (const character of text.slice(kFieldSentinel.length)) page.press(page.characterKey(character));
      } else if (text.length < kFieldSentinel.length) {
        page.press(page.keyCodes.Backspace);
      } else {
        for (const character of text) page.press(page.characterKey(character));
      }
      reset();
    });
    const form = element('form', { id: 'touch-typing' }, field);
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      page.press(page.keyCodes.Enter);
    });
    return form;
  }

  function keyboardButton() {
    const button = element('button', { id: 'touch-keyboard', type: 'button', title: 'Type letters' }, 'abc');
    button.addEventListener('pointerdown', (event) => event.preventDefault());  // the field keeps the focus
    button.addEventListener('click', () => {
      page.wakeSound();
      if (document.activeElement === field) {
        field.blur();
      } else {
        field.focus();
      }
    });
    return button;
  }

  // A swipe on the picture is its arrow (a long one may turn, swipe by
  // swipe); a short touch that moved less is Enter.
  function followTouches(canvas) {
    let touch = null;
    canvas.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'mouse' || page.followsPointer()) return;
      event.preventDefault();
      touch = { id: event.pointerId, x: event.clientX, y: event.clientY, at: performance.now(), swiped: false };
    });
    canvas.addEventListener('pointermove', (event) => {
      if (!touch || touch.id !== event.pointerId) return;
      const dx = event.clientX - touch.x, dy = event.clientY - touch.y;
      if (Math.hypot(dx, dy) < kSwipePixels) return;
      const codes = page.scanCodes;
      page.press(-(Math.abs(dx) > Math.abs(dy) ? (dx < 0 ? codes.left : codes.right) : (dy < 0 ? codes.up : codes.down)));
      Object.assign(touch, { x: event.clientX, y: event.clientY, swiped: true });
    });
    canvas.addEventListener('pointerup', (event) => {
      if (!touch || touch.id !== event.pointerId) return;
      if (!touch.swiped && performance.now() - touch.at < kTapMs) page.press(page.keyCodes.Enter);
      touch = null;
      page.wakeSound();
    });
    canvas.addEventListener('pointercancel', () => { touch = null; });
  }

  function show() {
    if (shown) return;
    shown = true;
    document.head.append(element('style', {}, kStyle));
    const controls = [makePad(), element('div', { id: 'touch-keys' },
      keyButton('touch-enter', 'Enter', page.keyCodes.Enter), keyButton('touch-esc', 'Esc', page.keyCodes.Escape),
      keyboardButton()), makeField()];
    for (const control of controls) control.setAttribute('data-page-control', '');
    document.body.append(...controls);
    document.body.classList.add('touch');
    followTouches(page.canvas);
    page.fit();
  }

  return {
    open() {
      if (isTouchScreen()) show();
      window.addEventListener('pointerdown', (event) => { if (event.pointerType === 'touch') show(); });
    },

    // What the controls keep from the picture's room.
    room(width, height) {
      if (!shown) return null;
      const upright = height > width;
      document.body.classList.toggle('upright', upright);
      document.body.classList.toggle('on-its-side', !upright);
      return upright ? { bottom: kBelowHeight } : { left: kSideWidth, right: kSideWidth };
    },
  };
})());
