// The web page in headless Chromium, from the page's load to a moving player.
// Each screen is checked pixel for pixel against a screenshot of the same
// moment made by the native zokii-replay from the same data files:
//   the title, a key, the main menu; an option changed and the options menu
//   left; the page reloaded and the setting still there; a game started and
//   the player moved by an arrow key.
// Also: the page's keyboard rules, at most 60 frames a second, the files the
// game writes kept in the browser's storage, the status line (F2), the mute
// (F9 and the sound button), a hidden tab resting the game, a first visit's
// hint, the document's title in play, F1's panel and F3's pause standing the
// game still, the key map switched on with K and steering, and a file error
// on the page.
//
// node web_page_test.mjs --page DIR --replay ZOKII_REPLAY --data DATA_DIR
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import {
  kAboveStatusBand, kScreenTimeoutMs, launchTestChromium, option, pixelsOf, replayScripts, runTest, servePage,
  until,
  waitForScreen,
} from './page_driver.mjs';

const kCellPixels = 30;   // the side of a maze cell
const kFieldOrigin = 1;   // pixels: x and y of cell (1, 1)
const kScreenWidth = 640;
const kPlayerYellow = [0xFF, 0xFF, 0x55];  // palette colour 14
const kStatusGrey = [0x55, 0x55, 0x55];    // palette colour 8
const kStatusTop = 464;                    // pixels: the status line fills the last 16 rows
const kHintGrey = [0xAA, 0xAA, 0xAA];      // palette colour 7: a first visit's hint
const kFrameCyan = [0x55, 0xFF, 0xFF];     // palette colour 11: the frame of F1's panel and of the pause
// Where the frames' top edges run on the page's canvas (two rows of pixels).
const kPanelFrame = { left: 68, top: 68, right: 572 };
const kPauseFrame = { left: 260, top: 212, right: 372 };
const kDash = '\u2013';


// The reference screenshots and files, made by the native game from the same
// key presses on its headless machine.
const kMenuScript = `
500 screenshot picture.png
3300 screenshot title.png
3400 key x
6000 screenshot menu.png
6100 arrow down
6400 arrow down
6700 key Enter
7600 screenshot options.png
7700 arrow right
8000 screenshot options-changed.png
8100 arrow down
8400 arrow down
8700 arrow down
9000 arrow down
9300 arrow down
9600 key Enter
11000 screenshot menu-again.png
11100 arrow down
11400 arrow down
11700 key Enter
12600 screenshot options-kept.png
12700 stop
`;
const kGameScript = `
3400 key x
6100 key Enter
9000 screenshot game.png
9000 state game.json
9100 stop
`;

const yellowPixels = (page, left, top, width, height) => pixelsOf(page, kPlayerYellow, left, top, width, height);
const statusPixels = (page) => pixelsOf(page, kStatusGrey, 0, kStatusTop, kScreenWidth, 480 - kStatusTop);
const hintPixels = (page) => pixelsOf(page, kHintGrey, 0, kStatusTop, kScreenWidth, 480 - kStatusTop);
const framed = async (page, frame) =>
  await pixelsOf(page, kFrameCyan, frame.left, frame.top, frame.right - frame.left, 2) === 2 * (frame.right - frame.left);

// A digest of the canvas's pixels, to tell two moments apart.
const canvasDigest = (page) => page.evaluate(() => {
  const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
  let hash = 2166136261;
  for (let i = 0; i < data.length; i += 4) hash = Math.imul(hash ^ data[i] ^ (data[i + 1] << 8) ^ (data[i + 2] << 16), 16777619);
  return hash >>> 0;
});

// The game in play moves: the canvas changes within a few seconds.
async function moves(page, what) {
  const before = await canvasDigest(page);
  await until(page, `the game did not move ${what}`, async () => await canvasDigest(page) !== before);
}

// The canvas stays as it is for most of a second; then what it shows is checked.
async function standsStill(page, what, frame) {
  await until(page, `${what} did not show`, () => framed(page, frame));
  const shown = await canvasDigest(page);
  await page.waitForTimeout(800);
  assert.equal(await canvasDigest(page), shown, `the game did not stand still under ${what}`);
}

// The centre of the player's yellow pixels across the field, in pixels.
const playerX = (page) => page.evaluate((yellow) => {
  const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 451).data;
  let sum = 0, count = 0;
  for (let i = 0; i < data.length; i += 4) {
    if (data[i] === yellow[0] && data[i + 1] === yellow[1] && data[i + 2] === yellow[2]) {
      sum += (i / 4) % 640;
      ++count;
    }
  }
  return count ? sum / count : -1;
}, kPlayerYellow);

// During a game: the title; F1's panel and F3's pause, under which the game
// stands still, while it moves before and after; the key map, switched on
// with K on the panel, steering the player left with A.
async function checkPanelPauseAndKeyMap(page) {
  assert.match(await page.title(), new RegExp(`^ZOKII ${kDash} Level 001 ${kDash} Lives \\d ${kDash} Dots \\d+$`));
  await moves(page, 'before F1');
  await press(page, 'F1');
  await standsStill(page, 'F1\'s panel', kPanelFrame);
  await press(page, 'Escape');
  assert.ok(!(await framed(page, kPanelFrame)), 'Esc closed the panel');
  await moves(page, 'after F1\'s panel (Esc did not reach the game)');
  await press(page, 'F3');
  await standsStill(page, 'F3\'s pause', kPauseFrame);
  await press(page, 'F3');
  await moves(page, 'after F3\'s pause');

  await press(page, 'F1');
  await press(page, 'k');
  await press(page, 'F1');
  const kept = await page.evaluate(() => FS.readFile('/kept/preferences.txt', { encoding: 'utf8' }));
  assert.match(kept, /^key-map on$/m, 'K on the panel switched the key map on, kept for the next visit');
  const before = await playerX(page);
  await press(page, 'a');
  await until(page, 'A did not steer the player left', async () => {
    const x = await playerX(page);
    return x >= 0 && x < before - 30;
  });
}

// The tab hidden or shown, as the browser tells the page.
async function setTabHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// F2, F9 and the sound button during a game; then a hidden tab.
async function checkPageComforts(page) {
  await press(page, 'F2');
  await until(page, 'F2 showed no status line', async () => await statusPixels(page) > 0);
  const kept = await page.evaluate(() => FS.readFile('/kept/preferences.txt', { encoding: 'utf8' }));
  assert.match(kept, /^status-line on$/m, 'the status line is kept for the next visit');
  await press(page, 'F2');
  await until(page, 'F2 again left the status line', async () => await statusPixels(page) === 0);

  const muted = () => page.getAttribute('#mute', 'aria-pressed');
  await press(page, 'F9');
  await until(page, 'F9 did not mute', async () => await muted() === 'true');
  await page.click('#mute');
  await until(page, 'the sound button did not unmute', async () => await muted() === 'false');

  const waits = await page.evaluate(() => Module.zokiiPage.counts.hiddenWaits);
  await setTabHidden(page, true);
  await until(page, 'the game did not rest in a hidden tab',
    async () => await page.evaluate(() => Module.zokiiPage.counts.hiddenWaits) > waits);
  const counts = () => page.evaluate(() => [Module.zokiiPage.counts.presents, Module.zokiiPage.counts.turns]);
  const hiddenCounts = await counts();
  await page.waitForTimeout(600);
  assert.deepEqual(await counts(), hiddenCounts, 'nothing runs while the tab is hidden');
  await setTabHidden(page, false);
  await until(page, 'the game did not go on in the shown tab', async () => (await counts())[0] > hiddenCounts[0]);
}

// A new visit: the page loaded again, its title, a key and the main menu.
async function reloadToMainMenu(page) {
  await page.reload();
  await waitForScreen(page, '/expected/title.png');
  await press(page, 'x');
  await waitForScreen(page, '/expected/menu.png');
}

async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) {
    await page.keyboard.press(key);
    await page.waitForTimeout(150);
  }
}

// What key presses become (negative: an arrow's scan code; null: nothing),
// and which of them the page keeps from the browser.
async function checkKeyboardRules(page) {
  const cases = [
    [{ key: 'ArrowUp', code: 'ArrowUp' }, -72], [{ key: '8', code: 'Numpad8' }, -72],
    [{ key: 'ArrowDown', code: 'Numpad2' }, -80], [{ key: 'ArrowLeft', code: 'ArrowLeft' }, -75],
    [{ key: '6', code: 'Numpad6' }, -77], [{ key: 'x', code: 'KeyX' }, 120], [{ key: 'Y', code: 'KeyY', shiftKey: true }, 89],
    [{ key: ' ', code: 'Space' }, 32], [{ key: 'é', code: 'Quote' }, 233], [{ key: '€', code: 'KeyE' }, 256],
    [{ key: 'Enter', code: 'NumpadEnter' }, 13], [{ key: 'Escape', code: 'Escape' }, 27],
    [{ key: 'Backspace', code: 'Backspace' }, 8], [{ key: 'Tab', code: 'Tab' }, 9],
    [{ key: 'a', code: 'KeyA', ctrlKey: true }, 1], [{ key: 'x', code: 'KeyX', altKey: true }, 256],
    [{ key: 'F1', code: 'F1' }, 257], [{ key: 'Home', code: 'Home' }, 258], [{ key: 'End', code: 'End' }, 259],
    [{ key: 'PageUp', code: 'PageUp' }, 260], [{ key: 'PageDown', code: 'PageDown' }, 261],
    [{ key: 'Insert', code: 'Insert' }, 256],
    [{ key: 'Shift', code: 'ShiftLeft' }, null], [{ key: 'Dead', code: 'BracketLeft' }, null],
    [{ key: 'F5', code: 'F5' }, null], [{ key: 'F12', code: 'F12' }, null],
    [{ key: 'F2', code: 'F2' }, 1001], [{ key: 'F9', code: 'F9' }, 1002], [{ key: 'F9', code: 'F9', repeat: true }, null],
    [{ key: 'F8', code: 'F8' }, 1003], [{ key: 'F3', code: 'F3' }, 1004], [{ key: 'Pause', code: 'Pause' }, 1004],
    [{ key: 'F1', code: 'F1', repeat: true }, null],
  ];
  const got = await page.evaluate((cases) => cases.map(([init]) =>
    Module.zokiiPage.translateKey(new KeyboardEvent('keydown', init))), cases);
  cases.forEach(([init, expected], i) => assert.equal(got[i], expected, `key ${JSON.stringify(init)}`));
  // Arrows never scroll the page; browser shortcuts keep working.
  const kept = await page.evaluate(() => ['ArrowDown', ' ', 'r'].map((key, i) => {
    const event = new KeyboardEvent('keydown', { key, code: key === ' ' ? 'Space' : key, ctrlKey: i === 2, cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
  }));
  assert.deepEqual(kept, [true, true, false], 'arrows and blanks are the game\'s; Ctrl+R is the browser\'s');
}

async function main() {
  const pageDir = option('--page');
  const references = replayScripts(option('--replay'), option('--data'), { menus: kMenuScript, game: kGameScript });
  const server = await servePage(pageDir, { '/expected/': references.menus, '/game/': references.game });
  const browser = await launchTestChromium();
  const errors = [];
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 1000 } });
    page.on('pageerror', (error) => errors.push(error.message));
    const step = (text) => console.log(`- ${text}`);

    await page.goto(server.url);
    await waitForScreen(page, '/expected/picture.png', kScreenTimeoutMs, kAboveStatusBand);
    assert.ok(await hintPixels(page) > 0, 'a first visit shows the hint in the status band');
    step('the title picture, and a first visit\'s hint under it');
    await waitForScreen(page, '/expected/title.png');
    assert.equal(await page.title(), 'ZOKII');
    step('the title, the hint gone');
    const scale = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width / 640);
    assert.equal(scale, 2, 'a 1280 x 1000 window shows the screen at twice its size');

    await press(page, 'x');
    await waitForScreen(page, '/expected/menu.png');
    step('a key, and the main menu');

    await press(page, 'ArrowDown', 2);
    await press(page, 'Enter');
    await waitForScreen(page, '/expected/options.png');
    await press(page, 'ArrowRight');
    await waitForScreen(page, '/expected/options-changed.png');
    await press(page, 'ArrowDown', 5);
    await press(page, 'Enter');
    await waitForScreen(page, '/expected/menu-again.png');
    const settings = readFileSync(join(references.menus, 'datae01.dat'), 'latin1');
    const written = await page.evaluate(() => FS.readFile('/kept/datae01.dat', { encoding: 'utf8' }));
    assert.equal(written, settings, 'the settings the game wrote are kept in the browser');
    step('an option changed, the options menu left and the settings kept');

    await reloadToMainMenu(page);
    await press(page, 'ArrowDown', 2);
    await press(page, 'Enter');
    await waitForScreen(page, '/expected/options-kept.png');
    step('the page reloaded, and the setting still there');
    await checkKeyboardRules(page);
    step('the keyboard rules');

    await reloadToMainMenu(page);
    await press(page, 'Enter');
    const start = JSON.parse(readFileSync(join(references.game, 'game.json'), 'utf8'));
    const left = kCellPixels * (start.playerCol - 1) + kFieldOrigin;
    const top = kCellPixels * (start.playerRow - 1) + kFieldOrigin;
    await until(page, 'the player never showed at its start',
      async () => await yellowPixels(page, left, top, kCellPixels, kCellPixels) > 0);
    const rowRight = left + kCellPixels;
    assert.equal(await yellowPixels(page, rowRight, top, kScreenWidth - rowRight, kCellPixels), 0,
      'nothing yellow right of the player before it moves');
    const presentsBefore = await page.evaluate(() => Module.zokiiPage.counts.presents);
    const movedAt = Date.now();
    await page.keyboard.press('ArrowRight');
    await page.waitForTimeout(1500);
    const presents = await page.evaluate(() => Module.zokiiPage.counts.presents) - presentsBefore;
    const seconds = (Date.now() - movedAt) / 1000;
    assert.ok(presents > 0 && presents <= 60 * seconds + 1, `${presents} frames in ${seconds} s: at most 60 a second`);
    assert.equal(await yellowPixels(page, left, top, kCellPixels, kCellPixels), 0, 'the player left its start');
    assert.ok(await yellowPixels(page, rowRight, top, kScreenWidth - rowRight, kCellPixels) > 100,
      'the player is further right in its row');
    step('a game started, and the player moved right');
    await checkPageComforts(page);
    step('the status line, the mute and a hidden tab');
    await checkPanelPauseAndKeyMap(page);
    step('the title in play, F1\'s panel and F3\'s pause, and the key map');
    const counts = await page.evaluate(() => Module.zokiiPage.counts);
    assert.ok(counts.loudCallbacks > 0, 'the speaker sounded through the page\'s sound output');

    // The browser's storage may hold entries that are not the page's own: a
    // path outside its folder, a folder, a file larger than the game reads.
    // None of them reaches the game's files; the large one is forgotten.
    const planted = '9,9,9,9,9\r\n';
    await page.evaluate((planted) => new Promise((done, fail) => IDBFS.getDB('/kept', (error, db) => {
      if (error) {
        fail(error);
        return;
      }
      const transaction = db.transaction(['FILE_DATA'], 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      const file = (contents) => ({ timestamp: new Date(), mode: 0o100644, contents });
      store.put(file(new TextEncoder().encode(planted)), '/zokii/datae01.dat');
      store.put(file(new TextEncoder().encode(planted)), '/kept/../zokii/hs.dat');
      store.put({ timestamp: new Date(), mode: 0o40755 }, '/kept/folder');
      store.put(file(new TextEncoder().encode(planted)), '/kept/folder/datae01.dat');
      store.put(file(new Uint8Array(2 << 20)), '/kept/big.zml');
      transaction.oncomplete = () => done();
      transaction.onerror = () => fail(transaction.error);
    })), planted);
    await reloadToMainMenu(page);
    const files = await page.evaluate(() => ({
      settings: FS.readFile('/zokii/datae01.dat', { encoding: 'utf8' }),
      scores: FS.readFile('/zokii/hs.dat', { encoding: 'utf8' }),
      folder: FS.analyzePath('/kept/folder').exists,
      big: FS.analyzePath('/kept/big.zml').exists || FS.analyzePath('/zokii/big.zml').exists,
    }));
    assert.equal(files.settings, settings, 'the settings the game kept, not an entry outside its folder');
    assert.notEqual(files.scores, planted);
    assert.equal(files.folder, false, 'no folder comes back');
    assert.equal(files.big, false, 'a file larger than the game reads is forgotten');
    assert.match(await page.textContent('#messages'), /big\.zml is larger than 1 MiB/);
    step('entries of the browser\'s storage that are not the page\'s own left out');

    // A kept file the game cannot read stops it, and the page says why.
    await page.evaluate(async () => {
      FS.writeFile('/kept/hs.dat', 'not a table of scores');
      await new Promise((done) => FS.syncfs(false, done));
    });
    await page.reload();
    await page.waitForFunction(() => document.getElementById('messages').textContent.includes('ZOKII has stopped'),
      null, { timeout: kScreenTimeoutMs });
    assert.match(await page.textContent('#messages'), /File error: hs\.dat/);
    step('a broken kept file: the file error on the page');
    assert.deepEqual(errors, [], 'no errors on the page');
  } finally {
    await browser.close();
    await server.close();
    rmSync(references.dir, { recursive: true, force: true });
  }
}

runTest('web page', main);
