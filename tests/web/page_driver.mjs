// Plays the web page in headless Chromium: a small server for the page on
// 127.0.0.1, the browser, and a look at the game's canvas. Shared by the
// browser test and the web benchmark.
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { chromium } from 'playwright-core';

export const kScreenTimeoutMs = 20000;  // real time a screen may take to show

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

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
// /expected/...) in its first `rows` rows (all of them by default); blinking
// screens match once per blink. Resolves to the page's clock (ms since its
// navigation began) at the match.
export async function waitForScreen(page, reference, { timeoutMs = kScreenTimeoutMs, rows = 480 } = {}) {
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
    throw new Error(`the canvas never showed ${reference} (at best ${found.differing} pixels differed)`);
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
