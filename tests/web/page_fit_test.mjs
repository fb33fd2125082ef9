// The picture in windows of common sizes, in headless Chromium: at the
// largest 4:3 size that fits below the page's bar (at least 85 % of that
// room), crisp (only the palette's colours, each screen pixel where it
// belongs), and with F8 at the largest whole multiple, a choice the page
// keeps for the next visit. Game controllers through a stubbed Gamepad API:
// A ends the title, the d-pad moves the menu's cursor, Start starts a game,
// the stick steers and B is Esc; a visit where the keyboard came first
// leaves controllers alone, unless one was used on an earlier visit. Each
// screen is checked against a screenshot of the same moment made by the
// native zokii-replay.
//
// node page_fit_test.mjs --page DIR --replay ZOKII_REPLAY --data DATA_DIR
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  canvasPixels, kQuestion, menuToHighScores, pageTestSetting, pixelsOf, pngPixels, runTest, shownPicture, until,
  waitForScreen,
} from './page_driver.mjs';

const kCellPixels = 30;
const kFieldOrigin = 1;
const kScreenWidth = 640;
const kPlayerYellow = [0xFF, 0xFF, 0x55];


// The native game's screens: the title, the main menu, the cursor one down,
// the high-score table (which stands still), and a game's quit question.
const kScripts = {
  menus: `
3300 screenshot title.png
3400 key x
6000 screenshot menu.png
6100 arrow down
6600 screenshot menu-down.png
6700 arrow down
7000 arrow down
7300 key Enter
9000 screenshot scores.png
9100 stop
`,
  game: `
3400 key x
6100 key Enter
9000 state game.json
9100 key Esc
9600 screenshot question.png
9700 stop
`,
};

// The page's bar and the room it leaves, and the picture's place.
async function layout(page) {
  return page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    const bar = document.getElementById('bar');
    return { ratio: window.devicePixelRatio, width: innerWidth, height: innerHeight,
      bar: bar ? bar.getBoundingClientRect().height : 0,
      picture: { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height } };
  });
}

// The picture shows crisp: 4:3 in whole device pixels, only palette
// colours, every pixel where it belongs.
async function checkCrisp(page, what) {
  const shown = await shownPicture(page);
  assert.equal(shown.width * 3, shown.height * 4, `${what}: 4:3 in device pixels (${shown.width} x ${shown.height})`);
  assert.equal(shown.notPalette, 0, `${what}: only palette colours (${JSON.stringify(shown)})`);
  assert.equal(shown.misplaced, 0, `${what}: every pixel where it belongs (${JSON.stringify(shown)})`);
  return shown;
}

// The picture lies in the room under the bar and fills at least 85 % of
// the room's limiting side; it shows crisp.
async function checkFit(page, what) {
  const at = await layout(page);
  const room = { width: at.width, height: at.height - at.bar };
  assert.ok(at.picture.left >= 0 && at.picture.top >= at.bar - 0.01 && at.picture.right <= at.width + 0.01
    && at.picture.bottom <= at.height + 0.01, `${what}: the picture lies in the room (${JSON.stringify(at)})`);
  const filled = Math.max(at.picture.width / room.width, at.picture.height / room.height);
  assert.ok(filled >= 0.85, `${what}: the picture fills ${(filled * 100).toFixed(1)} % of the room`);
  return { shown: await checkCrisp(page, what), filled };
}

// A stubbed controller of the standard mapping, which the test presses. As
// a browser does, it shows the controller from its first press on, and then
// tells the page so.
function stubGamepad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  window.testPad = { index: 0, id: 'test pad', connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0], buttons };
  window.testPadShown = false;
  navigator.getGamepads = () => [window.testPadShown ? window.testPad : null, null, null, null];
}
const setButton = (page, button, pressed) => page.evaluate(({ button, pressed }) => {
  Object.assign(window.testPad.buttons[button], { pressed, value: pressed ? 1 : 0 });
  if (window.testPadShown) return;
  window.testPadShown = true;
  window.dispatchEvent(Object.assign(new Event('gamepadconnected'), { gamepad: window.testPad }));
}, { button, pressed });
const setStick = (page, x, y) => page.evaluate(({ x, y }) => { window.testPad.axes = [x, y, 0, 0]; }, { x, y });
async function tapButton(page, button) {
  await setButton(page, button, true);
  await page.waitForTimeout(100);
  await setButton(page, button, false);
  await page.waitForTimeout(100);
}

async function toHighScores(page) {
  await waitForScreen(page, '/expected/title.png');
  await page.keyboard.press('x');
  await waitForScreen(page, '/expected/menu.png');
  await menuToHighScores(page);
}

async function main() {
  const { references, server, browser, step, close } = await pageTestSetting(kScripts, 'menus');
  const errors = [];
  try {
    for (const [width, height] of [[1280, 800], [1366, 768], [1920, 950]]) {
      const context = await browser.newContext({ viewport: { width, height } });
      const page = await context.newPage();
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(server.url);
      await toHighScores(page);
      const { shown, filled } = await checkFit(page, `${width} x ${height}`);
      step(`${width} x ${height}: the picture ${shown.width} x ${shown.height}, ${(filled * 100).toFixed(1)} % of its room, crisp`);
      if (width === 1280) {
        await page.keyboard.press('F8');
        await until(page, 'F8 made no whole multiple', async () => (await layout(page)).picture.width === kScreenWidth);
        assert.equal((await checkCrisp(page, 'whole-number scaling')).width, kScreenWidth, 'one whole multiple fits');
        const kept = await page.evaluate(() => FS.readFile('/kept/preferences.txt', { encoding: 'utf8' }));
        assert.match(kept, /^whole-number-scaling on$/m, 'the choice is kept for the next visit');
        await page.reload();
        await toHighScores(page);
        assert.equal((await layout(page)).picture.width, kScreenWidth, 'the next visit keeps whole-number scaling');
        assert.equal(await page.getAttribute('#scaling', 'aria-pressed'), 'true');
        await page.click('#scaling');
        await until(page, 'the scaling button gave no largest size', async () => (await layout(page)).picture.width > kScreenWidth);
        step('F8: whole multiples, kept for the next visit; the bar\'s button switches back');
      }
      await context.close();
    }

    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.addInitScript(stubGamepad);
    const page = await context.newPage();
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(server.url);
    await waitForScreen(page, '/expected/title.png');
    await tapButton(page, 0);
    await waitForScreen(page, '/expected/menu.png');
    step('a controller\'s A ends the title');
    await tapButton(page, 13);
    await waitForScreen(page, '/expected/menu-down.png');
    await tapButton(page, 12);
    await waitForScreen(page, '/expected/menu.png');
    step('its d-pad moves the cursor down and up');
    await tapButton(page, 9);
    const start = JSON.parse(readFileSync(join(references.game, 'game.json'), 'utf8'));
    const left = kCellPixels * (start.playerCol - 1) + kFieldOrigin;
    const top = kCellPixels * (start.playerRow - 1) + kFieldOrigin;
    const yellow = (x, y, w, h) => pixelsOf(page, kPlayerYellow, x, y, w, h);
    await until(page, 'Start started no game', async () => await yellow(left, top, kCellPixels, kCellPixels) > 0);
    await setStick(page, 0.9, 0.1);
    const right = left + kCellPixels;
    await until(page, 'the stick did not steer right',
      async () => await yellow(right, top, kScreenWidth - right, kCellPixels) > 100);
    await setStick(page, 0, 0);
    step('Start starts a game and the stick steers');
    await tapButton(page, 1);
    const question = readFileSync(join(references.game, 'question.png'));
    const expected = await pngPixels(page, question, kQuestion.left, kQuestion.top, kQuestion.width, kQuestion.height);
    await until(page, 'B asked no quit question', async () => JSON.stringify(await canvasPixels(page,
      kQuestion.left, kQuestion.top, kQuestion.width, kQuestion.height)) === JSON.stringify(expected));
    step('B is Esc: the quit question');

    await page.reload();
    await waitForScreen(page, '/expected/title.png');
    await page.keyboard.press('x');
    await waitForScreen(page, '/expected/menu.png');
    await tapButton(page, 13);
    await waitForScreen(page, '/expected/menu-down.png');
    step('once a controller was used, the next visit takes it after the keyboard too');
    await context.close();

    const keyboardFirst = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await keyboardFirst.addInitScript(stubGamepad);
    const keys = await keyboardFirst.newPage();
    keys.on('pageerror', (error) => errors.push(error.message));
    await keys.goto(server.url);
    await waitForScreen(keys, '/expected/title.png');
    await keys.keyboard.press('x');
    await waitForScreen(keys, '/expected/menu.png');
    await tapButton(keys, 13);
    await keys.waitForTimeout(500);
    await waitForScreen(keys, '/expected/menu.png', 100);
    step('a first visit that takes to the keyboard leaves controllers alone');
    await keyboardFirst.close();
    assert.deepEqual(errors, [], 'no errors on the pages');
  } finally {
    await close();
  }
}

runTest('page fit and controllers', main);
