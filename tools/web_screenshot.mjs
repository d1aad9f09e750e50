// The README's picture of the browser build: the page in headless Chromium
// on a touch screen, with three charges placed and four lines traced.
// Usage: node tools/web_screenshot.mjs build-web/kalvero.html docs/kalvero-web.png
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const { chromium } = createRequire(resolve(here, '../tests/web/package.json'))('playwright');
const [pagePath, out] = process.argv.slice(2);

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const page = await browser.newPage({ viewport: { width: 960, height: 640 }, hasTouch: true });
await page.goto(pathToFileURL(resolve(pagePath)).href);
await page.waitForFunction(() => typeof KV === 'object' && KV.frames > 0);
await page.waitForTimeout(1500);
await page.keyboard.press('Space');
await page.waitForFunction(() => document.getElementById('hints').textContent.startsWith('F10'));
const at = async (x, y) => {
  const r = await page.locator('#screen').boundingBox();
  return [r.x + (x + 0.5) * r.width / 640, r.y + (y + 0.5) * r.height / 480];
};
for (const [x, y, value] of [[240, 170, '20'], [400, 170, '-20'], [320, 300, '10']]) {
  await page.touchscreen.tap(...(await at(x, y)));
  await page.waitForTimeout(200);
  for (const c of value) await page.locator('#keys button', { hasText: new RegExp(`^${c === '-' ? '−' : c}$`) }).tap();
  await page.locator('#keys button', { hasText: /^Enter$/ }).tap();
  await page.waitForTimeout(200);
}
await page.keyboard.press('F10');
await page.keyboard.press('Enter');
for (const [x, y] of [[240, 130], [400, 120], [320, 250], [200, 230]]) {
  await page.mouse.click(...(await at(x, y)));
  await page.waitForTimeout(4000);
}
await page.mouse.move(...(await at(470, 330)));
await page.waitForTimeout(300);
await page.screenshot({ path: out });
await browser.close();
