// Recordings in the game's page, in headless Chromium: a game played with
// the keys (an option changed, a game started and steered, the quit
// question asked) is downloaded as a recording that the native zokii-replay
// plays to the same pixels at the same machine time; the page watches it as
// `zokii --watch` does, to the same last screen, keeping nothing in the
// browser's storage, and starts the game again after a key; Esc ends a
// recording early; a file that is no recording says why.
//
// node page_recordings_test.mjs --page DIR --replay ZOKII_REPLAY --data DATA_DIR
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import {
  canvasPixels, kQuestion, kScreenTimeoutMs, option, pageTestSetting, pngPixels, replayScripts, runTest, until,
  waitForScreen, withScreenshotAtItsEnd,
} from './page_driver.mjs';


const kScripts = {
  menus: '500 screenshot picture.png\n3300 screenshot title.png\n3400 key x\n6000 screenshot menu.png\n6100 stop\n',
  game: '3400 key x\n6100 key Enter\n9100 key Esc\n9600 screenshot question.png\n9700 stop\n',
};

async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) {
    await page.keyboard.press(key);
    await page.waitForTimeout(200);
  }
}

// What the browser keeps: every kept file with its contents.
const keptFiles = (page) => page.evaluate(() => Object.fromEntries(FS.readdir('/kept')
  .filter((name) => name !== '.' && name !== '..')
  .map((name) => [name, FS.readFile(`/kept/${name}`, { encoding: 'utf8' })])));

async function main() {
  const { references, server, browser, step, close } = await pageTestSetting(kScripts, 'menus');
  const errors = [];
  let native = null;
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 1000 }, acceptDownloads: true });
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(server.url);
    await waitForScreen(page, '/expected/title.png');
    await press(page, 'x');
    await waitForScreen(page, '/expected/menu.png');
    await press(page, 'ArrowDown', 2);
    await press(page, 'Enter');
    await page.waitForTimeout(800);
    await press(page, 'ArrowRight');
    await press(page, 'ArrowDown', 5);
    await press(page, 'Enter');
    await waitForScreen(page, '/expected/menu.png');
    await press(page, 'Enter');
    await page.waitForTimeout(2500);
    await press(page, 'ArrowLeft');
    await page.waitForTimeout(700);
    await press(page, 'ArrowUp');
    await page.waitForTimeout(900);
    // The download comes once the quit question stands on the screen, so
    // that the game stands still after it and Esc is among the keys the
    // recording holds, on a busy machine too. A ghost may catch the player
    // first, and an Esc that comes while the level is drawn again is not
    // the game's: Esc is pressed again until the question shows.
    const question = JSON.stringify(await pngPixels(page, readFileSync(join(references.game, 'question.png')),
      kQuestion.left, kQuestion.top, kQuestion.width, kQuestion.height));
    const questionShows = async () => JSON.stringify(
      await canvasPixels(page, kQuestion.left, kQuestion.top, kQuestion.width, kQuestion.height)) === question;
    for (let tries = 0; !(await questionShows()); ++tries) {
      if (tries === 8) throw new Error('the quit question never showed');
      await press(page, 'Escape');
      for (const end = Date.now() + 3000; Date.now() < end && !(await questionShows());) await page.waitForTimeout(50);
    }
    await page.waitForTimeout(500);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-recording')]);
    assert.match(download.suggestedFilename(), /^zokii-\d{4}-\d\d-\d\d-\d{6}\.replay$/);
    const recording = readFileSync(await download.path(), 'latin1');
    const { script, endMs } = withScreenshotAtItsEnd(recording, 'end.png');
    native = replayScripts(option('--replay'), option('--data'), { download: script });
    const last = readFileSync(join(native.download, 'end.png'));
    await waitForScreen(page, last);
    step(`a game played in the page, downloaded at ${endMs} ms of machine time, replays natively to the same pixels`);

    const before = await keptFiles(page);
    assert.ok('datae01.dat' in before, 'the option changed is kept');
    const keptBefore = await page.evaluate(() => Module.zokiiPage.counts.keptFiles);
    await page.reload();
    await waitForScreen(page, '/expected/picture.png');
    await page.setInputFiles('#watch-file', { name: 'game.replay', mimeType: 'text/plain', buffer: Buffer.from(recording, 'latin1') });
    await waitForScreen(page, last);
    await page.waitForFunction(() => document.getElementById('messages').textContent.includes('recording has ended'),
      null, { timeout: kScreenTimeoutMs });
    assert.deepEqual(await keptFiles(page), before, 'watching keeps nothing in the browser');
    assert.equal(await page.evaluate(() => Module.zokiiPage.counts.keptFiles), 0, 'and writes nothing there');
    assert.ok(keptBefore > 0);
    assert.equal(await page.isHidden('#recordings'), false, 'the recordings\' bar is back');
    await press(page, 'x');
    await waitForScreen(page, '/expected/title.png');
    step('the recording, chosen in the page, plays to the same last screen, keeps nothing, and a key plays on');

    await page.setInputFiles('#watch-file', { name: 'game.replay', mimeType: 'text/plain', buffer: Buffer.from(recording, 'latin1') });
    await until(page, 'the recording did not start', () => page.isHidden('#recordings'));
    await page.waitForTimeout(1500);
    await press(page, 'Escape');
    await waitForScreen(page, '/expected/title.png');
    assert.equal(await page.isHidden('#recordings'), false);
    step('Esc ends a recording early, and the game starts again');

    await page.setInputFiles('#watch-file', { name: 'bad.replay', mimeType: 'text/plain', buffer: Buffer.from('100 jump\n') });
    await page.waitForFunction(() => document.getElementById('messages').textContent.includes('cannot be watched'),
      null, { timeout: kScreenTimeoutMs });
    assert.match(await page.textContent('#messages'), /line 1: /);
    step('a file that is no recording says why');
    assert.deepEqual(errors, [], 'no errors on the page');
  } finally {
    await close();
    if (native) rmSync(native.dir, { recursive: true, force: true });
  }
}

runTest('page recordings', main);
