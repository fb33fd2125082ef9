// A page served by someone else's server (tools/build-web --serve) loads in
// headless Chromium: every file it asks for arrives, no script fails, and the
// canvas shows the yellow of the title picture, which comes from the game's
// data files.
//
// node served_page_test.mjs URL
import assert from 'node:assert/strict';
import { kScreenTimeoutMs, launchTestChromium, runTest } from './page_driver.mjs';

const kTitleYellow = [0xFF, 0xFF, 0x55];  // palette colour 14: the figure in the title picture

async function main() {
  const url = process.argv[2];
  assert.ok(url, `usage: ${process.argv[1]} URL`);
  const browser = await launchTestChromium();
  const problems = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (error) => problems.push(`script error: ${error.message}`));
    page.on('requestfailed', (request) => problems.push(`failed: ${request.url()}`));
    page.on('response', (response) => {
      if (response.status() >= 400) problems.push(`${response.status()}: ${response.url()}`);
    });
    await page.goto(url);
    await page.waitForFunction((yellow) => {
      const canvas = document.getElementById('screen');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] === yellow[0] && data[i + 1] === yellow[1] && data[i + 2] === yellow[2]) return true;
      }
      return false;
    }, kTitleYellow, { timeout: kScreenTimeoutMs, polling: 50 });
    assert.deepEqual(problems, [], 'the page loaded with problems');
    console.log(`passed: ${url} loads and shows the title picture`);
  } finally {
    await browser.close();
  }
}

runTest('served page', main);
