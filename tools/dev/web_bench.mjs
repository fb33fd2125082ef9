// The web page's figures (a benchmark, not a test): what a first visit
// transfers (with what a service worker fetches for offline play) and what
// the next visit does, the time from the page's load to the title picture in
// headless Chromium, and the CPU share of all of Chromium while the page
// idles in the main menu, beside a blank page open as long (the floor). Each
// figure is taken in several runs, the pages' runs interleaved, and printed as
// minimum, median and maximum; the share above the blank page is taken run by
// run.
//
// node tools/dev/web_bench.mjs [--runs N] [--seconds S] ZOKII_REPLAY DATA_DIR LABEL=PAGE_DIR...
// (tools/dev/bench runs it)
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  findChromium, kAboveStatusBand, kScreenTimeoutMs, launchChromium, replayScripts, servePage, waitForScreen,
} from '../../tests/web/page_driver.mjs';

const kClockTicks = 100;  // of /proc/PID/stat per second (USER_HZ)

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  return at < 0 ? fallback : Number(argv.splice(at, 2)[1]);
};
const runs = option('--runs', 5);
const idleSeconds = option('--seconds', 20);
const [replay, dataDir, ...pageArgs] = argv;
const pages = pageArgs.map((arg) => {
  const [label, dir] = arg.split('=');
  return {
    label, dir, loads: [], nextLoads: [], idle: [], aboveBlank: [], turns: [], presents: [], sounds: [], transferred: 0, again: 0,
  };
});
const blank = { idle: [] };
const blankDir = mkdtempSync(join(tmpdir(), 'zokii-bench-'));
writeFileSync(join(blankDir, 'blank.html'), '<!doctype html><title>blank</title>\n');
const screens = replayScripts(replay, dataDir, {
  title: '500 screenshot picture.png\n3400 key x\n6000 screenshot menu.png\n6100 stop\n',
});

// CPU ticks of the descendants of a process (here: the browser Playwright
// started), the ended ones included as far as their parents have reaped them.
function treeTicks(rootPid) {
  const stats = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const text = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      stats.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // the process has gone
    }
  }
  const below = (pid) => stats.has(pid) && pid > 1 && (stats.get(pid).parent === rootPid || below(stats.get(pid).parent));
  return [...stats].filter(([pid]) => below(pid)).reduce((sum, [, s]) => sum + s.ticks, 0);
}

function summary(values, unit, digits) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted.length % 2 ? sorted[sorted.length >> 1]
    : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  return `min ${sorted[0].toFixed(digits)}${unit}, median ${median.toFixed(digits)}${unit}, `
    + `max ${sorted[sorted.length - 1].toFixed(digits)}${unit}`;
}

// The CPU share of all of Chromium over idleSeconds, in % of one core.
async function idleShare() {
  const ticks = treeTicks(process.pid);
  await new Promise((done) => setTimeout(done, idleSeconds * 1000));
  return (treeTicks(process.pid) - ticks) / kClockTicks / idleSeconds * 100;
}

// Until a page's service worker, if it has one, has taken charge of it.
async function settled(tab) {
  await tab.waitForLoadState('networkidle');
  await tab.evaluate(async () => {
    if (!navigator.serviceWorker || !(await navigator.serviceWorker.getRegistration())) return;
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((done) => setTimeout(done, 50));
  });
}

// One visit: the time to the title picture, what was sent, and, when
// measureIdle, the CPU share of the idle main menu (resolving to the age of
// the tab when that began, in milliseconds); otherwise what the next visit
// sends.
async function visit(browser, server, page, measureIdle) {
  const tab = await browser.newPage();
  const sentBefore = server.sent.bytes;
  const openedMs = performance.now();
  await tab.goto(server.url);
  // A first visit: the hint of the page's keys covers the status band.
  page.loads.push(await waitForScreen(tab, '/expected/picture.png', kScreenTimeoutMs, kAboveStatusBand));
  await settled(tab);
  page.transferred = server.sent.bytes - sentBefore;
  if (!measureIdle) {
    const again = server.sent.bytes;
    await tab.reload();
    page.nextLoads.push(await waitForScreen(tab, '/expected/picture.png'));
    await settled(tab);
    page.again = server.sent.bytes - again;
  }
  let ageMs = 0;
  if (measureIdle) {
    await tab.waitForTimeout(3600);
    await tab.keyboard.press('x');
    await waitForScreen(tab, '/expected/menu.png');
    await tab.waitForTimeout(1000);
    ageMs = performance.now() - openedMs;
    const counts = () => tab.evaluate(() => ({ ...Module.zokiiPage.counts }));
    const before = await counts();
    page.idle.push(await idleShare());
    const after = await counts();
    page.turns.push((after.turns - before.turns) / idleSeconds);
    page.presents.push((after.presents - before.presents) / idleSeconds);
    page.sounds.push((after.soundCallbacks - before.soundCallbacks) / idleSeconds);
  }
  await tab.close();
  return ageMs;
}

// A blank page, idling from the same age on as the game's page did.
async function visitBlank(browser, server, ageMs) {
  const tab = await browser.newPage();
  await tab.goto(server.url.replace(/zokii\.html$/, 'blank/blank.html'));
  await tab.waitForTimeout(ageMs);
  const share = await idleShare();
  await tab.close();
  return share;
}

const browser = await launchChromium(findChromium());
try {
  for (let run = 0; run < runs; ++run) {
    for (const page of pages) {
      const server = await servePage(page.dir, { '/expected/': screens.title, '/blank/': blankDir });
      try {
        await visit(browser, server, page, false);
        const ageMs = await visit(browser, server, page, true);
        const floor = await visitBlank(browser, server, ageMs);
        blank.idle.push(floor);
        page.aboveBlank.push(page.idle[page.idle.length - 1] - floor);
      } finally {
        await server.close();
      }
    }
  }
  const reference = statSync(join(screens.title, 'picture.png')).size;
  for (const page of pages) {
    const files = readdirSync(page.dir).map((name) => `${name} ${(statSync(join(page.dir, name)).size / 1024).toFixed(0)} KiB`);
    console.log(`  ${page.label}: page files ${files.join(', ')}; a first visit transfers `
      + `${((page.transferred - reference) / 1048576).toFixed(2)} MB, the next `
      + `${((page.again - reference) / 1048576).toFixed(2)} MB (uncompressed, nothing kept by HTTP caching)`);
    console.log(`  ${page.label}: load to the title picture (${page.loads.length} loads): ${summary(page.loads, ' ms', 0)}; `
      + `on the next visit: ${summary(page.nextLoads, ' ms', 0)}`);
    console.log(`  ${page.label}: idle ${idleSeconds} s in the main menu, all of Chromium: `
      + `${summary(page.idle, ' % of one core', 2)}`);
    console.log(`  ${page.label}: the same, above a blank page as old, run by run: `
      + `${summary(page.aboveBlank, ' points', 2)}`);
    console.log(`  ${page.label}: the game's turns per second meanwhile: ${summary(page.turns, '', 1)}; `
      + `presents per second: ${summary(page.presents, '', 1)}; sound callbacks per second: ${summary(page.sounds, '', 1)}`);
  }
  console.log(`  a blank page as old, idle ${idleSeconds} s, all of Chromium: ${summary(blank.idle, ' % of one core', 2)}`);
} finally {
  await browser.close();
  rmSync(screens.dir, { recursive: true, force: true });
  rmSync(blankDir, { recursive: true, force: true });
}
