// The level editor in the web page, in headless Chromium: opened from the
// game page's link on its browser of levels, a new level named, drawn with
// the keys, saved into the browser's storage and downloaded as a .zml file,
// a delivered level copied under a new name, then the new level played from
// the level selection with "s". Each editor screen is checked pixel for pixel
// against a screenshot of the same moment made by the native zokii-level
// edit --script; a click of the mouse places a wall, an uploaded .zml file
// opens in the editor, and one larger than a level is refused. "Share" gives
// a #play= link that plays the level; a #edit= link opens its level in the
// editor, never over another level of its name, and a malformed one keeps
// nothing.
//
// node editor_page_test.mjs --page DIR --replay ZOKII_REPLAY --level ZOKII_LEVEL --data DATA_DIR
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { launchTestChromium, option, pixelsOf, replayScripts, runTest, servePage, until, waitForScreen } from './page_driver.mjs';

const kCellPixels = 30;   // the side of a maze cell
const kFieldOrigin = 1;   // pixels: x and y of cell (1, 1)
const kPlayerYellow = [0xFF, 0xFF, 0x55];  // palette colour 14
const kLevel = 'mine';
const kHome = { column: 11, row: 11 };
const kClick = { x: 315, y: 375 };  // a screen pixel of column 11, row 13: a click there places a wall


// The author's keys: the ghost start, the home cell, a wall painted along the
// cursor's way, as the kept scenario edit_saves_a_drawn_level draws them.
const kDrawingKeys = [
  ...Array(4).fill('ArrowDown'), ...Array(10).fill('ArrowRight'), 'c',
  ...Array(6).fill('ArrowDown'), 'h', ...Array(3).fill('ArrowUp'), ...Array(2).fill('ArrowLeft'),
  'w', 'p', ...Array(3).fill('ArrowLeft'), 'p',
];
const kScriptKeys = { ArrowDown: 'arrow down', ArrowUp: 'arrow up', ArrowLeft: 'arrow left', ArrowRight: 'arrow right' };

// The same keys for the native editor on the browser of levels, a tenth of a
// second apart: "n" and the new level's name, the drawing, the save, and "l"
// back to the levels.
function editorScript() {
  let ms = 1500;
  const lines = [`${ms} key n`, `${ms += 500} screenshot naming.png`, `${ms += 100} type ${kLevel}`,
    `${ms += 100} key Enter`, `${ms += 500} screenshot opened.png`];
  for (const key of kDrawingKeys) lines.push(`${ms += 100} ${kScriptKeys[key] || `key ${key}`}`);
  lines.push(`${ms += 1000} screenshot drawn.png`,
    `${ms += 100} pointer ${kClick.x} ${kClick.y} left`, `${ms += 100} pointer ${kClick.x} ${kClick.y}`,
    `${ms += 500} screenshot clicked.png`,
    `${ms += 100} key s`, `${ms += 500} screenshot saved.png`,
    `${ms += 100} key l`, `${ms += 1500} screenshot levels.png`, `${ms += 100} stop`);
  return `${lines.join('\n')}\n`;
}

// The game's title and main menu, and the level selection.
const kGameScript = `
3300 screenshot title.png
3400 key x
6000 screenshot menu.png
6100 arrow down
6400 key Enter
7400 screenshot select.png
7500 stop
`;

async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) {
    await page.keyboard.press(key);
    await page.waitForTimeout(100);
  }
}

async function main() {
  const data = option('--data');
  const game = replayScripts(option('--replay'), data, { game: kGameScript });
  const editor = replayScripts(option('--level'), data, { editor: editorScript() },
    (script) => ['edit', '--script', script]);
  const saved = readFileSync(join(editor.editor, `${kLevel}.zml`));
  const server = await servePage(option('--page'), { '/game/': game.game, '/editor/': editor.editor });
  const browser = await launchTestChromium();
  const errors = [];
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 1000 }, acceptDownloads: true });
    page.on('pageerror', (error) => errors.push(error.message));
    const step = (text) => console.log(`- ${text}`);

    await page.goto(server.url);
    await page.click('#editor-link');
    await page.waitForSelector('#editor-bar');  // the editor runs and takes keys
    await press(page, 'n');
    await waitForScreen(page, '/editor/naming.png');
    assert.match(page.url(), /zokii-edit\.html$/);
    step('the editor opened from the game page\'s link on its levels, the delivered ones drawn small');
    for (const letter of kLevel) await press(page, letter);
    await press(page, 'Enter');
    await waitForScreen(page, '/editor/opened.png');
    assert.match(page.url(), /zokii-edit\.html\?level=mine$/, 'the page\'s address names the level');
    assert.match(await page.textContent('#editor-bar'), /mine\.zml/);
    step('a new level named');

    for (const key of kDrawingKeys) await press(page, key);
    await waitForScreen(page, '/editor/drawn.png');
    assert.equal(await page.evaluate(() => Module.zokiiPage.counts.keptFiles), 0, 'nothing saved yet');
    step('a level drawn with the keys');

    const canvas = await page.evaluate(() => {
      const rect = document.getElementById('screen').getBoundingClientRect();
      return { left: rect.left, top: rect.top, scale: rect.width / 640 };
    });
    await page.mouse.click(canvas.left + (kClick.x + 0.5) * canvas.scale, canvas.top + (kClick.y + 0.5) * canvas.scale);
    await waitForScreen(page, '/editor/clicked.png');
    step('a click of the mouse places a wall');

    await press(page, 's');
    await waitForScreen(page, '/editor/saved.png');
    const kept = await page.evaluate((name) => Array.from(FS.readFile(`/kept/${name}.zml`)), kLevel);
    assert.deepEqual(Buffer.from(kept), saved, 'the level saved as the native editor saves it, kept in the browser');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#editor-download')]);
    assert.equal(download.suggestedFilename(), `${kLevel}.zml`);
    assert.deepEqual(readFileSync(await download.path()), saved, 'the download is the saved level');
    step('the level saved, kept in the browser and downloaded');

    await page.click('#editor-share-button');
    const link = await page.inputValue('#editor-share');
    const codes = saved.toString('latin1').replace(/\r\n/g, '');
    assert.equal(link, `${new URL('zokii.html', page.url()).href}#play=${codes}&name=${kLevel}`);
    const player = await browser.newPage({ viewport: { width: 1280, height: 1000 } });
    await player.goto(link);
    const homeLeft = kCellPixels * (kHome.column - 1) + kFieldOrigin;
    const homeTop = kCellPixels * (kHome.row - 1) + kFieldOrigin;
    await until(player, 'the shared link did not play the level',
      async () => await pixelsOf(player, kPlayerYellow, homeLeft, homeTop, kCellPixels, kCellPixels) > 0);
    await player.close();
    step('"Share" gives a link that plays the level as saved');

    await press(page, 'l');
    await waitForScreen(page, '/editor/levels.png');
    await press(page, 'Home');
    await press(page, 'Enter');
    for (const letter of 'copy1') await press(page, letter);
    await press(page, 'Enter');
    await page.waitForURL(/\?level=copy1$/);
    await press(page, 's');
    await until(page, 'the copy was never kept', async () => page.evaluate(() => FS.analyzePath('/kept/copy1.zml').exists));
    const copy = await page.evaluate(() => Array.from(FS.readFile('/kept/copy1.zml')));
    assert.deepEqual(Buffer.from(copy), readFileSync(join(data, 'level001.zml')), 'the copy is the delivered level');
    assert.equal(await page.evaluate(() => FS.analyzePath('/kept/level001.zml').exists), false,
      'the delivered level stays as delivered');
    step('"l" back to the levels, the own level among them, and a delivered one copied under a new name');

    await press(page, 'q');
    await page.waitForURL(/zokii\.html$/);
    await waitForScreen(page, '/game/title.png');
    await press(page, 'x');
    await waitForScreen(page, '/game/menu.png');
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await waitForScreen(page, '/game/select.png');
    await press(page, 's');
    for (const letter of kLevel) await press(page, letter);
    await press(page, 'Enter');
    const left = kCellPixels * (kHome.column - 1) + kFieldOrigin;
    const top = kCellPixels * (kHome.row - 1) + kFieldOrigin;
    await until(page, 'the player never showed on the level\'s home cell',
      async () => await pixelsOf(page, kPlayerYellow, left, top, kCellPixels, kCellPixels) > 0);
    step('"q" back to the game, and the level played from the level selection');

    await page.goto(server.url.replace('zokii.html', `zokii-edit.html?level=${kLevel}`));
    await page.setInputFiles('#editor-upload', { name: 'up.zml', mimeType: 'application/octet-stream', buffer: saved });
    await page.waitForURL(/\?level=up$/);
    await page.waitForSelector('#editor-bar');
    assert.match(await page.textContent('#editor-bar'), /up\.zml/);
    const uploaded = await page.evaluate(() => Array.from(FS.readFile('/kept/up.zml')));
    assert.deepEqual(Buffer.from(uploaded), saved, 'the uploaded file is kept as it came');
    step('an uploaded .zml file kept and opened in the editor');

    await page.setInputFiles('#editor-upload',
      { name: 'big.zml', mimeType: 'application/octet-stream', buffer: Buffer.alloc(64 * 1024 + 1, 'A') });
    await page.waitForFunction(() => document.getElementById('messages').textContent.includes(
      'big.zml is larger than 64 KiB, more than a level file may hold: nothing was kept.'), null, { timeout: 5000 });
    assert.equal(await page.evaluate(() => FS.analyzePath('/kept/big.zml').exists), false, 'nothing kept');
    assert.match(page.url(), /\?level=up$/, 'the editor stays on its level');
    step('an upload larger than a level refused before it is read');

    const other = `${'1'.repeat(21)}${codes.slice(21)}`;
    await page.goto(server.url.replace('zokii.html', `zokii-edit.html#edit=${other}&name=${kLevel}`));
    await page.waitForURL(/\?level=mine-2$/);
    await page.waitForSelector('#editor-bar');
    const keptLevel = (name) => page.evaluate((name) => Array.from(FS.readFile(`/kept/${name}.zml`)), name);
    assert.deepEqual(Buffer.from(await keptLevel(kLevel)), saved, 'the level of that name stays as it was');
    assert.equal(Buffer.from(await keptLevel('mine-2')).toString('latin1').replace(/\r\n/g, ''), other);
    await page.goto(server.url.replace('zokii.html', 'zokii-edit.html#edit=12AB&name=odd'));
    await page.waitForFunction(() => document.getElementById('messages').textContent.includes('Nothing was kept'));
    assert.equal(await page.textContent('#editor-level'), 'Level editor: the levels', 'the browser of levels opens');
    assert.match(await page.textContent('#messages'), /4 cell codes.*Nothing was kept/);
    assert.equal(await page.evaluate(() => FS.analyzePath('/kept/odd.zml').exists), false);
    step('a #edit= link opens its level beside the one of its name; a malformed one keeps nothing');
    assert.deepEqual(errors, [], 'no errors on the page');
  } finally {
    await browser.close();
    await server.close();
    rmSync(game.dir, { recursive: true, force: true });
    rmSync(editor.dir, { recursive: true, force: true });
  }
}

runTest('editor page', main);
