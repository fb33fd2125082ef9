// The web page's figures (a benchmark, not a test): what a first visit
// transfers, the time from the page's load to the title picture in headless
// Chromium, and the CPU share of the page idling in the main menu.
//
// node tools/web_bench.mjs PAGE_DIR ZOKII_REPLAY DATA_DIR   (tools/bench runs it)
import { readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { join } from 'node:path';
import {
  findChromium, launchChromium, replayScripts, servePage, waitForScreen,
} from '../tests/web/page_driver.mjs';

const kLoads = 5;          // page loads timed
const kIdleSeconds = 10;   // seconds of idling measured
const kClockTicks = 100;   // of /proc/PID/stat per second (USER_HZ)

const [pageDir, replay, dataDir] = process.argv.slice(2);
const screens = replayScripts(replay, dataDir, {
  title: '100 screenshot picture.png\n3400 key x\n6000 screenshot menu.png\n6100 stop\n',
});

// CPU ticks of the descendants of a process (here: the browser Playwright
// started): { total, processes: [[pid, name, ticks]] }.
function treeTicks(rootPid) {
  const stats = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const text = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      const cmdline = readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      const type = /--type=([a-z-]+)/.exec(cmdline);
      stats.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]),
        name: type ? type[1] : cmdline.split('\0')[0].split('/').pop() });
    } catch {
      // the process has gone
    }
  }
  const below = (pid) => stats.has(pid) && pid > 1 && (stats.get(pid).parent === rootPid || below(stats.get(pid).parent));
  const processes = [...stats].filter(([pid]) => below(pid)).map(([pid, s]) => [pid, s.name, s.ticks]);
  return { total: processes.reduce((sum, [, , ticks]) => sum + ticks, 0), processes };
}

const server = await servePage(pageDir, { '/expected/': screens.title });
const browser = await launchChromium(findChromium());
try {
  const files = readdirSync(pageDir).map((name) => [name, statSync(join(pageDir, name)).size]);
  const loads = [];
  let transferred = 0;
  for (let i = 0; i < kLoads; ++i) {
    const page = await browser.newPage();
    const before = server.sent.bytes;
    await page.goto(server.url);
    loads.push(await waitForScreen(page, '/expected/picture.png'));
    await page.waitForLoadState('networkidle');
    transferred = server.sent.bytes - before;
    await page.close();
  }
  loads.sort((a, b) => a - b);
  console.log(`page files: ${files.map(([name, size]) => `${name} ${(size / 1024).toFixed(0)} KiB`).join(', ')}`);
  console.log(`transferred on a visit (uncompressed, without the reference picture): ${
    ((transferred - statSync(join(screens.title, 'picture.png')).size) / 1048576).toFixed(2)} MB`);
  console.log(`load to the title picture: median ${loads[kLoads >> 1].toFixed(0)} ms, `
    + `worst ${loads[kLoads - 1].toFixed(0)} ms of ${kLoads} loads`);

  const page = await browser.newPage();
  await page.goto(server.url);
  await page.waitForTimeout(3600);
  await page.keyboard.press('x');
  await waitForScreen(page, '/expected/menu.png');
  await page.waitForTimeout(1000);
  const pid = process.pid;
  const before = treeTicks(pid);
  await new Promise((done) => setTimeout(done, kIdleSeconds * 1000));
  const after = treeTicks(pid);
  const share = (ticks) => `${(ticks / kClockTicks / kIdleSeconds * 100).toFixed(1)} %`;
  const each = after.processes.map(([p, name, ticks]) => {
    const earlier = before.processes.find(([q]) => q === p);
    return [name, ticks - (earlier ? earlier[2] : 0)];
  }).filter(([, ticks]) => ticks > 0);
  console.log(`idle in the main menu for ${kIdleSeconds} s: ${share(after.total - before.total)} of one core `
    + `for all of Chromium (${each.map(([name, ticks]) => `${name} ${share(ticks)}`).join(', ')})`);
} finally {
  await browser.close();
  await server.close();
  rmSync(screens.dir, { recursive: true, force: true });
}
