// Game controllers through the browser's Gamepad API, mapped as the desktop
// window maps them: the d-pad and the left stick are the four arrows (the
// d-pad button pressed last and still held wins over the stick, and the stick
// points along its stronger axis), repeated while held; A and Start are
// Enter, B and Back are Esc; a controller types no letters. The browser
// tells no presses, so the page looks at the controllers once a frame, and
// only while one is connected.
//
// While a page asks for controllers at all, the browser looks for them many
// times a second, which costs an idle page a good part of its CPU. So a
// visit asks only until the player takes to the keyboard or the screen
// instead; once a controller has been used here, every visit asks.
Module.zokiiPage.addPart((() => {
  const page = Module.zokiiPage;
  // Buttons of the standard mapping.
  const kEnterButtons = [0, 9];  // A, Start
  const kEscButtons = [1, 8];    // B, Back
  const kDpad = [[12, 'up'], [13, 'down'], [14, 'left'], [15, 'right']];
  const kStickX = 0, kStickY = 1;

  const kUsedKey = 'zokii-controller';  // in the page's local storage: a controller was used here
  const seen = new Map();  // each controller's index: { pressed buttons, d-pad buttons held in order, direction }
  let looking = false;

  const connected = () => [...(navigator.getGamepads ? navigator.getGamepads() : [])].filter((pad) => pad && pad.connected !== false);
  const pressed = (pad, button) => Boolean(pad.buttons[button] && pad.buttons[button].pressed);

  // The arrow a controller points, as a scan code; 0 for none.
  function direction(pad, state) {
    kDpad.forEach(([button, name]) => {
      const at = state.dpad.indexOf(name);
      if (pressed(pad, button) && at < 0) state.dpad.push(name);
      if (!pressed(pad, button) && at >= 0) state.dpad.splice(at, 1);
    });
    const codes = page.scanCodes;
    if (state.dpad.length > 0) return codes[state.dpad[state.dpad.length - 1]];
    const x = pad.axes[kStickX] || 0, y = pad.axes[kStickY] || 0;
    const zone = page.controller.deadZone;
    if (Math.abs(x) < zone && Math.abs(y) < zone) return 0;
    if (Math.abs(x) > Math.abs(y)) return x < 0 ? codes.left : codes.right;
    return y < 0 ? codes.up : codes.down;
  }

  function look(pad) {
    if (!seen.has(pad.index)) seen.set(pad.index, { buttons: new Set(), dpad: [], scan: 0 });
    const state = seen.get(pad.index);
    [[kEnterButtons, page.keyCodes.Enter], [kEscButtons, page.keyCodes.Escape]].forEach(([buttons, key]) => {
      for (const button of buttons) {
        if (pressed(pad, button) && !state.buttons.has(button)) page.press(key);
        if (pressed(pad, button)) state.buttons.add(button); else state.buttons.delete(button);
      }
    });
    const scan = direction(pad, state);
    if (scan === state.scan) return;
    state.scan = scan;
    if (scan) page.holdArrow(scan, `pad ${pad.index}`); else page.releaseArrow(`pad ${pad.index}`);
  }

  // Once a frame while a controller is connected; one pulled out lets go.
  function lookAround() {
    const pads = connected();
    for (const index of seen.keys()) {
      if (!pads.some((pad) => pad.index === index)) {
        page.releaseArrow(`pad ${index}`);
        seen.delete(index);
      }
    }
    if (pads.length === 0) {
      looking = false;
      return;
    }
    for (const pad of pads) look(pad);
    requestAnimationFrame(lookAround);
  }

  function startLooking() {
    window.removeEventListener('keydown', stopAsking);
    window.removeEventListener('pointerdown', stopAsking);
    try {
      localStorage.setItem(kUsedKey, 'yes');
    } catch {
      // no local storage: the next visit asks until the first key press again
    }
    if (looking) return;
    looking = true;
    requestAnimationFrame(lookAround);
  }

  // The player uses the keyboard or the screen, and no controller: the page
  // stops asking the browser for controllers.
  function stopAsking() {
    window.removeEventListener('keydown', stopAsking);
    window.removeEventListener('pointerdown', stopAsking);
    if (seen.size === 0) window.removeEventListener('gamepadconnected', startLooking);
  }

  function usedBefore() {
    try {
      return localStorage.getItem(kUsedKey) === 'yes';
    } catch {
      return false;
    }
  }

  return {
    open() {
      if (!navigator.getGamepads) return;
      window.addEventListener('gamepadconnected', startLooking);
      if (connected().length > 0) {
        startLooking();
      } else if (!usedBefore()) {
        window.addEventListener('keydown', stopAsking);
        window.addEventListener('pointerdown', stopAsking);
      }
    },
  };
})());
