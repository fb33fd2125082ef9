// The page installs and plays offline, in headless Chromium: the manifest
// names the game, its icons (made from the title picture, 192 and 512 pixels
// square), a standalone or full-screen display and its colours, and Chromium
// reads it without complaint; after a first visit the service worker holds
// the pages' own files and nothing else, and with the network gone a reload
// shows the title picture. On the first visit the game's files come down
// once, through the worker. A new build's files replace the cached ones on
// the next visit.
//
// node page_offline_test.mjs --page DIR --replay ZOKII_REPLAY --data DATA_DIR
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  kAboveStatusBand, kScreenTimeoutMs, launchTestChromium, option, replayScripts, runTest, servePage, until,
  waitForScreen,
} from './page_driver.mjs';


const kGamesFiles = ['zokii.html', 'zokii.js', 'zokii.wasm', 'zokii.data', 'zokii.webmanifest', 'zokii-192.png',
  'zokii-512.png'];
const kEditorsFiles = ['zokii-edit.html', 'zokii-edit.js', 'zokii-edit.wasm', 'zokii-edit.data'];

// The cache names, and the files of each by their path.
const cached = (page) => page.evaluate(async () => {
  const found = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    found[name] = (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)).sort();
  }
  return found;
});

async function checkManifest(page, context) {
  const manifest = await page.evaluate(async () => (await fetch('zokii.webmanifest')).json());
  assert.equal(manifest.name, 'ZOKII');
  assert.ok(['standalone', 'fullscreen'].includes(manifest.display), `display ${manifest.display}`);
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/i);
  const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
    const image = await createImageBitmap(await (await fetch(icon.src)).blob());
    return `${icon.sizes} ${icon.type} ${image.width}x${image.height}`;
  })), manifest.icons);
  assert.deepEqual(sizes.sort(), ['192x192 image/png 192x192', '512x512 image/png 512x512']);
  const cdp = await context.newCDPSession(page);
  const read = await cdp.send('Page.getAppManifest');
  assert.deepEqual(read.errors, [], 'Chromium reads the manifest without complaint');
  assert.match(read.url, /zokii\.webmanifest$/);
}

async function main() {
  const references = replayScripts(option('--replay'), option('--data'), {
    title: '500 screenshot picture.png\n600 stop\n',
  });
  const picture = readFileSync(join(references.title, 'picture.png'));
  const site = mkdtempSync(join(tmpdir(), 'zokii-offline-'));
  cpSync(option('--page'), site, { recursive: true });
  const server = await servePage(site, { '/elsewhere/': references.title });
  const browser = await launchTestChromium();
  const errors = [];
  const step = (text) => console.log(`- ${text}`);
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(server.url);
    await waitForScreen(page, picture, kScreenTimeoutMs, kAboveStatusBand);  // a first visit's hint under it
    const files = kGamesFiles.reduce((sum, name) => sum + statSync(join(site, name)).size, 0);
    const sent = server.sent.bytes;
    assert.ok(sent < files * 1.1, `a first visit sends the game's files once: ${sent} bytes for ${files}`);
    await checkManifest(page, context);
    step('the manifest: the name, a standalone or full-screen display, colours, both icons; Chromium reads it');

    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await until(page, 'the service worker took no charge of the page',
      () => page.evaluate(() => Boolean(navigator.serviceWorker.controller)));
    await page.evaluate(() => fetch('/elsewhere/picture.png'));  // not one of the pages' files
    let caches = await cached(page);
    assert.equal(Object.keys(caches).length, 1, `one cache: ${JSON.stringify(caches)}`);
    const [firstCache] = Object.keys(caches);
    assert.match(firstCache, /^zokii-[0-9a-f]{16}$/);
    assert.deepEqual(caches[firstCache], [...kGamesFiles].sort(), 'the game\'s page, and nothing else');
    step(`after the first visit the worker keeps the game's page in ${firstCache}, and nothing else`);

    await context.setOffline(true);
    await page.reload();
    await waitForScreen(page, picture);
    await context.setOffline(false);
    step('offline, a reload shows the title picture');

    await page.goto(server.url.replace('zokii.html', 'zokii-edit.html?level=mine'));
    await page.waitForSelector('#editor-bar', { timeout: kScreenTimeoutMs });
    caches = await cached(page);
    assert.deepEqual(caches[firstCache], [...kGamesFiles, ...kEditorsFiles].sort(), 'the editor once it is opened');
    await context.setOffline(true);
    await page.reload();
    await page.waitForSelector('#editor-bar', { timeout: kScreenTimeoutMs });
    await context.setOffline(false);
    step('the editor\'s page is kept once opened, and opens offline too');

    // A new build: other files, and so a worker with another cache.
    const html = readFileSync(join(site, 'zokii.html'), 'utf8');
    writeFileSync(join(site, 'zokii.html'), html.replace('<title>ZOKII</title>', '<title>ZOKII, built again</title>'));
    const worker = readFileSync(join(site, 'zokii-sw.js'), 'utf8');
    writeFileSync(join(site, 'zokii-sw.js'), worker.replace(firstCache, 'zokii-0123456789abcdef'));
    await page.goto(server.url);
    await until(page, 'the new build never showed', async () => await page.title() === 'ZOKII, built again');
    await waitForScreen(page, picture);
    caches = await cached(page);
    assert.deepEqual(Object.keys(caches), ['zokii-0123456789abcdef'], 'the old cache is gone');
    step('a new build\'s files replace the cached ones on the next visit');
    await context.close();
    assert.deepEqual(errors, [], 'no errors on the page');
  } finally {
    await browser.close();
    await server.close();
    rmSync(references.dir, { recursive: true, force: true });
    rmSync(site, { recursive: true, force: true });
  }
}

runTest('page offline', main);
