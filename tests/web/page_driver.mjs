// Plays the web page in headless Chromium: a small server for the page on
// 127.0.0.1, the browser, and a look at the game's canvas. Shared by the
// browser test and the web benchmark.
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { chromium } from 'playwright-core';

export const kScreenTimeoutMs = 20000;  // real time a screen may take to show
// Where the game asks its quit question, "Sure? (y/n)": text row 1, columns 1 to 11.
export const kQuestion = { left: 0, top: 0, width: 88, height: 16 };

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
// The sixteen colours of the palette, as RGB.
export const kPalette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];

// Serves the files of dir (and nothing outside it) on a free port of
// 127.0.0.1, and those of other directories under the URL prefixes of
// mounts ({ '/expected/': dir }). Resolves to { url, sent, close }; sent.bytes
// counts what was sent.
export function servePage(dir, mounts = {}) {
  const sent = { bytes: 0 };
  const roots = [...Object.entries(mounts), ['/', dir]];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    const [prefix, root] = roots.find(([start]) => path.startsWith(start));
    const file = resolve(root, `./${path.slice(prefix.length)}`);
    if (!file.startsWith(resolve(root) + sep) || !existsSync(file) || !(extname(file) in kTypes)) {
      response.writeHead(404).end();
      return;
    }
    const body = readFileSync(file);
    sent.bytes += body.length;
    response.writeHead(200, { 'Content-Type': kTypes[extname(file)], 'Cache-Control': 'no-store' }).end(body);
  });
  return new Promise((done) => {
    server.listen(0, '127.0.0.1', () => {
      done({
        url: `http://127.0.0.1:${server.address().port}/zokii.html`,
        sent,
        close: () => new Promise((closed) => server.close(closed)),
      });
    });
  });
}

// Runs the native game on its headless machine once per script, each in a
// fresh copy of the data files; resolves to { dir, <name>: its directory },
// where the screenshots, state dumps and written files are. argsFor gives the
// program's arguments for the script's file (zokii-replay's by default).
export function replayScripts(replay, dataDir, scripts, argsFor = (script) => [script]) {
  const dir = mkdtempSync(join(tmpdir(), 'zokii-web-'));
  const runs = { dir };
  for (const [name, script] of Object.entries(scripts)) {
    const game = join(dir, name);
    cpSync(dataDir, game, { recursive: true });
    writeFileSync(join(game, 'script.replay'), script);
    execFileSync(resolve(replay), argsFor('script.replay'), { cwd: game, stdio: 'inherit' });
    runs[name] = game;
  }
  return runs;
}

// The Chromium to drive: ZOKII_CHROMIUM, or the first one found on PATH.
export function findChromium() {
  if (process.env.ZOKII_CHROMIUM) return process.env.ZOKII_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  return null;
}

// What a page test plays in: the native game's screens of its scripts (made
// from --replay and --data), the page of --page served with the screens of
// the script `shown` at /expected/, and the browser. Resolves to
// { references, server, browser, step, close }: step says what was checked,
// close closes and removes it all.
export async function pageTestSetting(scripts, shown) {
  const references = replayScripts(option('--replay'), option('--data'), scripts);
  const server = await servePage(option('--page'), { '/expected/': references[shown] });
  const browser = await launchTestChromium();
  return {
    references, server, browser,
    step: (text) => console.log(`- ${text}`),
    close: async () => {
      await browser.close();
      await server.close();
      rmSync(references.dir, { recursive: true, force: true });
    },
  };
}

// An option of a test's command line (--page DIR and the like).
export function option(name) {
  const at = process.argv.indexOf(name);
  if (at <= 0 || at + 1 >= process.argv.length) throw new Error(`${process.argv[1]}: no ${name} given (its head says how to run it)`);
  return process.argv[at + 1];
}

// Runs a test's main(): it says so when every check passed, and ends the
// process with status 1 at the first that failed.
export function runTest(what, main) {
  main().then(() => console.log(`${what}: all checks passed`), (error) => {
    console.error(error);
    process.exit(1);
  });
}

// The browser of the tests: the Chromium findChromium finds, headless.
export async function launchTestChromium() {
  const chromium = findChromium();
  if (!chromium) throw new Error('no Chromium found: install Debian\'s chromium or set ZOKII_CHROMIUM');
  return launchChromium(chromium);
}

export async function launchChromium(executablePath) {
  return chromium.launch({
    executablePath,
    headless: true,
    // No connections of the browser's own: the machine may have no network.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// The screen's rows above the status band, where a first visit's hint shows
// for a few seconds (the page draws it over the game's picture).
export const kAboveStatusBand = 464;

// Waits until the canvas shows exactly the reference picture (served at
// /expected/..., or a PNG's bytes) in its first `rows` rows (all of them by
// default); blinking screens match once per blink. Resolves to the page's
// clock (ms since its navigation began) at the match.
export async function waitForScreen(page, reference, timeoutMs = kScreenTimeoutMs, rows = 480) {
  if (Buffer.isBuffer(reference)) reference = `data:image/png;base64,${reference.toString('base64')}`;
  const found = await page.evaluate(async ({ reference, timeoutMs, rows }) => {
    const image = await createImageBitmap(await (await fetch(reference)).blob(),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const scratch = new OffscreenCanvas(image.width, image.height);
    const scratchContext = scratch.getContext('2d');
    scratchContext.drawImage(image, 0, 0);
    const expected = scratchContext.getImageData(0, 0, image.width, image.height).data;
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d');
    const until = performance.now() + timeoutMs;
    let fewest = Infinity;
    while (performance.now() < until) {
      const shown = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let differing = 0;
      for (let i = 0; i < canvas.width * rows * 4; i += 4) {
        if (shown[i] !== expected[i] || shown[i + 1] !== expected[i + 1] || shown[i + 2] !== expected[i + 2]) ++differing;
      }
      if (differing === 0) return { differing, at: performance.now() };
      fewest = Math.min(fewest, differing);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    return { differing: fewest };
  }, { reference, timeoutMs, rows });
  if (found.differing !== 0) {
    throw new Error(`the canvas never showed ${reference.slice(0, 80)} (at best ${found.differing} pixels differed)`);
  }
  return found.at;
}

// Pixels of a colour ([r, g, b]) in a rectangle of the canvas.
export async function pixelsOf(page, colour, left, top, width, height) {
  return page.evaluate(({ left, top, width, height, colour }) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(left, top, width, height).data;
    let count = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === colour[0] && data[i + 1] === colour[1] && data[i + 2] === colour[2]) ++count;
    }
    return count;
  }, { left, top, width, height, colour });
}

// Waits until condition() resolves to true; fails with what when a screen's
// time has passed.
export async function until(page, what, condition) {
  for (const end = Date.now() + kScreenTimeoutMs; !(await condition());) {
    if (Date.now() >= end) throw new Error(what);
    await page.waitForTimeout(20);
  }
}

// From the main menu to the high-score table, by the keyboard: the screen
// that stands still.
export async function menuToHighScores(page) {
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press('ArrowDown');
    await page.waitForTimeout(150);
  }
  await page.keyboard.press('Enter');
  await waitForScreen(page, '/expected/scores.png');
}

// The picture as the browser shows it, against the canvas: a screenshot of
// the page in device pixels, where the canvas is. Resolves to its place and
// size in device pixels, the pixels of no palette colour, and the misplaced
// ones: those unlike every screen pixel within one device pixel of the one
// under their middle (nearest-neighbour scaling may spread the screen's
// pixels unevenly by one device pixel, no more). The canvas must stand
// still meanwhile: a change before or during the screenshot takes another.
// Headless Chromium now and then shows a canvas's latest rows only a few
// seconds late (a blink of the dots behind, also with nothing else on the
// page), and something the page shows for a moment may lie over it: a
// picture with pixels off is looked at again, for a while, before it counts.
// Where they lie (device pixels within the picture), a few of their colours
// and the page's messages come with it, to tell what covered the picture.
export async function shownPicture(page) {
  const off = (shown) => shown.notPalette + shown.misplaced > 0;
  let shown = null;
  for (const end = Date.now() + kScreenTimeoutMs / 2; !shown || (off(shown) && Date.now() < end);) {
    shown = await shownPictureOnce(page);
    if (off(shown)) {
      console.log(`  (the picture shows ${shown.notPalette + shown.misplaced} pixels off; looking again)`);
      await page.waitForTimeout(250);
    }
  }
  if (off(shown)) shown.messages = await page.textContent('#messages');
  return shown;
}

async function shownPictureOnce(page) {
  const canvasData = () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data).join();
  });
  for (let attempt = 0; attempt < 10; ++attempt) {
    const before = await canvasData();
    await page.waitForTimeout(150);  // the browser shows what the canvas holds
    if (await canvasData() !== before) continue;
    const shot = await page.screenshot();
    if (await canvasData() !== before) continue;
    return page.evaluate(async ({ png, palette }) => {
      const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob(),
        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const scratch = new OffscreenCanvas(image.width, image.height).getContext('2d');
      scratch.drawImage(image, 0, 0);
      const shown = scratch.getImageData(0, 0, image.width, image.height).data;
      const canvas = document.getElementById('screen');
      const source = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const ratio = window.devicePixelRatio, box = canvas.getBoundingClientRect();
      const left = Math.round(box.left * ratio), top = Math.round(box.top * ratio);
      const width = Math.round(box.width * ratio), height = Math.round(box.height * ratio);
      const colours = new Set(palette);
      const rgb = (data, at) => (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
      const under = (at, size, screen) => Math.min(screen - 1, Math.max(0, Math.floor((at + 0.5) * screen / size)));
      let notPalette = 0, misplaced = 0;
      const offBox = { left: width, top: height, right: -1, bottom: -1 }, offColours = new Set();
      const countOff = (x, y, colour) => {
        Object.assign(offBox, { left: Math.min(offBox.left, x), top: Math.min(offBox.top, y),
          right: Math.max(offBox.right, x), bottom: Math.max(offBox.bottom, y) });
        if (offColours.size < 6) offColours.add(colour.toString(16).padStart(6, '0'));
      };
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const colour = rgb(shown, ((top + y) * image.width + left + x) * 4);
          const inPalette = colours.has(colour);
          if (!inPalette) ++notPalette;
          let near = false;
          for (const dy of [0, -1, 1]) {
            for (const dx of [0, -1, 1]) {
              const sx = under(x + dx, width, canvas.width), sy = under(y + dy, height, canvas.height);
              near ||= rgb(source, (sy * canvas.width + sx) * 4) === colour;
            }
          }
          if (!near) ++misplaced;
          if (!inPalette || !near) countOff(x, y, colour);
        }
      }
      const off = offBox.right < 0 ? null : { ...offBox, colours: [...offColours] };
      return { left, top, width, height, notPalette, misplaced, off };
    }, { png: shot.toString('base64'), palette: kPalette });
  }
  throw new Error('the canvas never stood still for a screenshot');
}

// The canvas's pixels in a rectangle, as RGB numbers.
export async function canvasPixels(page, left, top, width, height) {
  return page.evaluate(({ left, top, width, height }) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(left, top, width, height).data;
    const pixels = [];
    for (let i = 0; i < data.length; i += 4) pixels.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return pixels;
  }, { left, top, width, height });
}

// A PNG's pixels in a rectangle, as RGB numbers, read in the page.
export async function pngPixels(page, png, left, top, width, height) {
  return page.evaluate(async ({ png, left, top, width, height }) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob(),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const scratch = new OffscreenCanvas(image.width, image.height).getContext('2d');
    scratch.drawImage(image, 0, 0);
    const data = scratch.getImageData(left, top, width, height).data;
    const pixels = [];
    for (let i = 0; i < data.length; i += 4) pixels.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return pixels;
  }, { png: png.toString('base64'), left, top, width, height });
}

// A recording as the page hands it over, ending "MS stop", with a screenshot
// FILE at that time just before the stop; and the time.
export function withScreenshotAtItsEnd(recording, file) {
  const end = /^(\d+(?:\.\d+)?) stop\n$/m.exec(recording);
  if (!end || !recording.endsWith(end[0])) throw new Error(`the recording ends with no stop: ${recording.slice(-200)}`);
  return { script: `${recording.slice(0, end.index)}${end[1]} screenshot ${file}\n${end[0]}`, endMs: Number(end[1]) };
}

// A file's contents as a replay script's "file" line gives them.
export function scriptFileLine(name, bytes) {
  const escaped = [...bytes].map((byte) => {
    if (byte === 0x5C) return '\\\\';
    if (byte === 0x0D) return '\\r';
    if (byte === 0x0A) return '\\n';
    if (byte >= 0x20 && byte < 0x7F) return String.fromCharCode(byte);
    return `\\x${byte.toString(16).padStart(2, '0')}`;
  }).join('');
  return `file ${name} ${escaped}\n`;
}
