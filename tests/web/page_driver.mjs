// Plays the web page in headless Chromium: a small server for the page on
// 127.0.0.1, the browser, and a look at the game's canvas. Shared by the
// browser test and the web benchmark.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, resolve, sep } from 'node:path';
import { chromium } from 'playwright-core';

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
