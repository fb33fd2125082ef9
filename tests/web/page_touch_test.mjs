// The page on phones, emulated with touch in headless Chromium. Upright
// (390 x 844): a level opened by a #play= link plays by touch alone: a swipe
// on the picture steers, so do the pad, Esc asks the quit question, the
// keyboard button types its answer, and a tap on the picture is Enter; the
// sound starts with the first touch; nothing scrolls, zooms or selects; the
// recording of it all, downloaded, replays natively to the same pixels, the
// level's file carried along. On its side (844 x 390): the picture in the
// middle with the controls beside it, and a tap ends the title. Both fit the
// screen and show crisp. A malformed link says why and keeps nothing.
//
// node page_touch_test.mjs --page DIR --replay ZOKII_REPLAY --data DATA_DIR
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import {
  canvasPixels, kQuestion, kScreenTimeoutMs, menuToHighScores, option, pageTestSetting, pixelsOf, pngPixels,
  replayScripts, runTest, scriptFileLine, shownPicture, until, waitForScreen, withScreenshotAtItsEnd,
} from './page_driver.mjs';

const kCellPixels = 30;
const kFieldOrigin = 1;
const kScreenWidth = 640;
const kPlayerYellow = [0xFF, 0xFF, 0x55];
const kHome = { column: 11, row: 8 };
const kPhone = { hasTouch: true, isMobile: true, deviceScaleFactor: 3 };


// The linked level: its home cell at column 11, row 8, its ghosts walled in.
function linkedRows() {
  const field = 'A'.repeat(16);
  const rows = [`1${'6'.repeat(19)}2`, `5162${field}5`, `55C5${field}5`, `5364${field}5`];
  for (let row = 5; row <= 14; ++row) rows.push(`5${'A'.repeat(19)}5`);
  rows[kHome.row - 1] = `5${'A'.repeat(9)}H${'A'.repeat(9)}5`;
  rows.push(`3${'6'.repeat(19)}4`);
  return rows;
}
const kLinkedFile = Buffer.from(linkedRows().map((row) => `${row}\r\n`).join(''), 'latin1');

// The native game's screens: the title, the main menu and the high-score
// table (which stands still, unlike the blinking menus); the linked level
// reached by its name, at its start, its quit question asked and answered
// "n"; a game's first level.
const kScripts = {
  menus: '3300 screenshot title.png\n3400 key x\n6000 screenshot menu.png\n6100 arrow down\n6400 arrow down\n'
    + '6700 arrow down\n7000 key Enter\n9000 screenshot scores.png\n9100 stop\n',
  linked: `${scriptFileLine('linked.zml', kLinkedFile)}3400 key x\n6100 arrow down\n6400 key Enter\n7500 key s\n`
    + '7700 type linked\n8000 key Enter\n9400 screenshot start.png\n9500 key Esc\n10000 screenshot question.png\n10100 key n\n'
    + '10600 screenshot answered.png\n10700 stop\n',
  game: '3400 key x\n6100 key Enter\n9000 state game.json\n9100 stop\n',
};

const yellowIn = (page, left, top, width, height) => pixelsOf(page, kPlayerYellow, left, top, width, height);
const cellLeft = (column) => kCellPixels * (column - 1) + kFieldOrigin;

async function boxOf(page, selector) {
  return page.evaluate((selector) => {
    const box = document.querySelector(selector).getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height };
  }, selector);
}

// A point of the picture, in the page's CSS pixels, at screen pixel (x, y).
async function pointOnPicture(page, x, y) {
  const box = await boxOf(page, '#screen');
  return { x: box.left + (x + 0.5) * box.width / kScreenWidth, y: box.top + (y + 0.5) * box.height / 480 };
}

// A finger put down at from, moved to to, and lifted.
async function swipe(cdp, from, to, steps = 8) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
  for (let i = 1; i <= steps; ++i) {
    const at = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A finger held on a point for a while.
async function hold(cdp, page, at, ms) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await page.waitForTimeout(ms);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function regionShows(page, png, region, what) {
  const expected = JSON.stringify(await pngPixels(page, png, region.left, region.top, region.width, region.height));
  await until(page, what, async () => JSON.stringify(
    await canvasPixels(page, region.left, region.top, region.width, region.height)) === expected);
}

// Nothing scrolls, zooms or is selected, and the picture and the controls
// lie on the screen.
async function checkStill(page, what) {
  const still = await page.evaluate(() => ({
    scrolled: document.scrollingElement.scrollTop + document.scrollingElement.scrollLeft,
    overflow: document.scrollingElement.scrollHeight - innerHeight + document.scrollingElement.scrollWidth - innerWidth,
    zoom: window.visualViewport.scale,
    selected: String(window.getSelection()),
  }));
  assert.deepEqual(still, { scrolled: 0, overflow: 0, zoom: 1, selected: '' }, `${what}: the page stands still`);
  const viewport = page.viewportSize();
  for (const selector of ['#screen', '#pad', '#touch-enter', '#touch-esc', '#touch-keyboard']) {
    const box = await boxOf(page, selector);
    assert.ok(box.width > 0 && box.left >= 0 && box.top >= 0 && box.right <= viewport.width + 0.01
      && box.bottom <= viewport.height + 0.01, `${what}: ${selector} lies on the screen (${JSON.stringify(box)})`);
  }
  const shown = await shownPicture(page);
  assert.equal(shown.notPalette + shown.misplaced, 0, `${what}: the picture shows crisp (${JSON.stringify(shown)})`);
}

// Upright: a level by link, played by touch alone.
async function playLinkUpright(browser, server, references, step) {
  const context = await browser.newContext({ ...kPhone, viewport: { width: 390, height: 844 }, acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const cdp = await context.newCDPSession(page);
  const codes = linkedRows().join('');
  await page.goto(`${server.url}#play=${codes}&name=linked`);
  const homeLeft = cellLeft(kHome.column), homeTop = cellLeft(kHome.row);
  await waitForScreen(page, readFileSync(join(references.linked, 'start.png')));
  const kept = await page.evaluate(() => Array.from(FS.readFile('/kept/linked.zml')));
  assert.deepEqual(Buffer.from(kept), kLinkedFile, 'the link\'s level is kept as a level file');
  assert.match(await page.textContent('#messages'), /linked\.zml/);
  assert.equal(await page.evaluate(() => Module.zokiiPage.counts.soundCallbacks), 0, 'no sound before a touch');
  const picture = await boxOf(page, '#screen');
  assert.ok(picture.width >= 0.85 * 390, `the picture takes the width (${picture.width})`);
  assert.ok((await boxOf(page, '#pad')).top >= picture.bottom, 'the pad is under the picture');
  await checkStill(page, 'upright');
  step('upright: a #play= link plays its level, kept in the browser; the picture on top, crisp');

  const home = await pointOnPicture(page, homeLeft + 15, homeTop + 15);
  await swipe(cdp, home, { x: home.x + 60, y: home.y });
  const right = homeLeft + kCellPixels;
  await until(page, 'a swipe to the right did not steer',
    async () => await yellowIn(page, right, homeTop, kScreenWidth - right, kCellPixels) > 100
      && await yellowIn(page, homeLeft, homeTop, kCellPixels, kCellPixels) === 0);
  await until(page, 'the first touch started no sound',
    async () => await page.evaluate(() => Module.zokiiPage.counts.soundCallbacks) > 0);
  const again = await pointOnPicture(page, 320, 400);
  await page.touchscreen.tap(again.x, again.y);
  await page.waitForTimeout(80);
  await page.touchscreen.tap(again.x, again.y);
  await checkStill(page, 'after a swipe and a double tap');
  step('a swipe steers; the sound starts with it; a double tap zooms nothing');

  const pad = await boxOf(page, '#pad');
  const below = cellLeft(kHome.row + 1);
  await hold(cdp, page, { x: pad.left + pad.width / 2, y: pad.top + pad.height * 0.9 }, 300);
  await until(page, 'the pad did not steer down',
    async () => await yellowIn(page, 0, below, kScreenWidth, 480 - below) > 100);
  step('the pad steers');

  const question = readFileSync(join(references.linked, 'question.png'));
  await page.tap('#touch-esc');
  await regionShows(page, question, kQuestion, 'Esc asked no quit question');
  await page.tap('#touch-keyboard');
  await until(page, 'the keyboard button focused no field',
    async () => await page.evaluate(() => document.activeElement.id) === 'touch-text');
  await page.keyboard.insertText('n');
  await regionShows(page, readFileSync(join(references.linked, 'answered.png')), kQuestion, '"n" did not answer');
  await page.tap('#touch-esc');
  await regionShows(page, question, kQuestion, 'Esc asked no quit question again');
  step('Esc asks the quit question; the keyboard button types its answer');

  const [download] = await Promise.all([page.waitForEvent('download'), page.tap('#download-recording')]);
  const recording = readFileSync(await download.path(), 'latin1');
  const native = replayScripts(option('--replay'), option('--data'),
    { download: withScreenshotAtItsEnd(recording, 'end.png').script });
  try {
    await waitForScreen(page, readFileSync(join(native.download, 'end.png')));
  } finally {
    rmSync(native.dir, { recursive: true, force: true });
  }
  step('the recording, downloaded, replays natively to the same pixels without the level\'s file');

  await page.tap('#touch-keyboard');  // the download took the focus
  await page.keyboard.insertText('y');
  await waitForScreen(page, '/expected/menu.png');
  const middle = await pointOnPicture(page, 320, 240);
  await page.touchscreen.tap(middle.x, middle.y);
  const start = JSON.parse(readFileSync(join(references.game, 'game.json'), 'utf8'));
  await until(page, 'a tap on the main menu started no game', async () => await yellowIn(page,
    cellLeft(start.playerCol), cellLeft(start.playerRow), kCellPixels, kCellPixels) > 0);
  step('"y" leaves for the main menu; a tap there is Enter');
  assert.deepEqual(errors, [], 'no errors on the page');
  await context.close();
}

// On its side: the controls beside the picture; a tap ends the title.
async function onItsSide(browser, server, step) {
  const context = await browser.newContext({ ...kPhone, viewport: { width: 844, height: 390 } });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.zokiiPage.counts.presents > 0, null,
    { timeout: kScreenTimeoutMs });
  const centre = await pointOnPicture(page, 320, 240);
  await page.touchscreen.tap(centre.x, centre.y);
  await waitForScreen(page, '/expected/menu.png');
  const picture = await boxOf(page, '#screen');
  const bar = await boxOf(page, '#bar');
  assert.ok(picture.height >= 0.85 * (390 - bar.height), `the picture takes the height (${picture.height})`);
  assert.ok((await boxOf(page, '#pad')).right <= picture.left, 'the pad is left of the picture');
  assert.ok((await boxOf(page, '#touch-keys')).left >= picture.right, 'the buttons are right of it');
  // Crispness is judged on a screen that stands still: headless Chromium at
  // times shows a blinking screen's rows a blink late.
  await menuToHighScores(page);
  await checkStill(page, 'on its side');
  step('on its side: the picture in the middle, the controls beside it; a tap ends the title; the high scores crisp');

  await page.goto(`${server.url.replace('zokii.html', 'zokii.html?again')}#play=123&name=bad`);
  await page.waitForFunction(() => document.getElementById('messages').textContent.includes('Nothing was kept'),
    null, { timeout: kScreenTimeoutMs });
  assert.match(await page.textContent('#messages'), /3 cell codes, not the 315/);
  await page.goto(`${server.url.replace('zokii.html', 'zokii.html?more')}#play=${'D'.repeat(315)}&name=..%2Fx`);
  await page.waitForFunction(() => document.getElementById('messages').textContent.includes('no level name'),
    null, { timeout: kScreenTimeoutMs });
  await waitForScreen(page, '/expected/title.png');
  const levels = await page.evaluate(() => FS.readdir('/kept').filter((name) => name.endsWith('.zml')));
  assert.deepEqual(levels, [], 'a malformed link keeps nothing');
  step('a malformed link says why, keeps nothing, and the game starts as ever');
  await context.close();
}

async function main() {
  const { references, server, browser, step, close } = await pageTestSetting(kScripts, 'menus');
  try {
    await playLinkUpright(browser, server, references, step);
    await onItsSide(browser, server, step);
  } finally {
    await close();
  }
}

runTest('page on phones', main);
