// The browser build's figures in Debian's headless Chromium: the page's
// size, navigation to the splash beside a blank page's load, processor use
// in each place the program waits (beside a blank page in the same run)
// and the rate at which the demonstration's lines grow.
// Usage: node bench/web_figures.mjs [build-web/kalvero.html]
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { descendants, ticksBetween } from '../tests/web/descendants.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const require = createRequire(resolve(here, '../tests/web/package.json'));
const { chromium } = require('playwright');

const pagePath = resolve(process.argv[2] || resolve(here, '../build-web/kalvero.html'));
// KALVERO_WEB_VIEWPORT (WxH, default 1280x1000) and KALVERO_WEB_QUERY (say
// "?pixel-perfect"): the window and the address's query the page is measured in.
const [viewW, viewH] = (process.env.KALVERO_WEB_VIEWPORT || '1280x1000').split('x').map(Number);
const Viewport = { width: viewW, height: viewH };
const pageUrl = pathToFileURL(pagePath).href + (process.env.KALVERO_WEB_QUERY || '');
const baselineDir = mkdtempSync(join(tmpdir(), 'kalvero-baseline-'));
writeFileSync(join(baselineDir, 'blank.html'), '<!doctype html><html lang="ru"><title>blank</title></html>');
// Wakes as often as the waiting program does (ten times a second) and does
// nothing: what the browser spends on the wakes alone.
writeFileSync(join(baselineDir, 'timer.html'),
              '<!doctype html><html lang="ru"><title>timer</title><script>(function f() { setTimeout(f, 100); })();</script></html>');
const blankUrl = pathToFileURL(join(baselineDir, 'blank.html')).href;
const timerUrl = pathToFileURL(join(baselineDir, 'timer.html')).href;
const seconds = Number(process.env.KALVERO_FIGURES_SECONDS || 5);
const ticksPerSecond = 100;  // the kernel's USER_HZ

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function mainThreadShare(page, s) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = await task(), c0 = descendants();
  await page.waitForTimeout(s * 1000);
  const t1 = await task(), c1 = descendants();
  await cdp.detach();
  return { page: (t1 - t0) / s * 100, browser: ticksBetween(c0, c1) / ticksPerSecond / s * 100 };
}

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const context = await browser.newContext({ viewport: Viewport });

// Size.
const html = readFileSync(pagePath);
const size = { bytes: html.length, gzip: gzipSync(html, { level: 9 }).length };

// Navigation to the splash's first drawn pixel, and to a blank page's load.
const splashMs = [], blankMs = [];
for (let i = 0; i < 5; ++i) {
  const page = await context.newPage();
  await page.goto(blankUrl);
  blankMs.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
  await page.close();
  const p2 = await context.newPage();
  await p2.goto(pageUrl, { waitUntil: 'commit' });
  splashMs.push(await p2.evaluate(() => new Promise((done) => {
    const look = () => {
      const c = document.getElementById('screen');
      if (c) {
        const d = c.getContext('2d').getImageData(0, 0, 640, 480).data;
        for (let i = 0; i < d.length; i += 4) if (d[i] | d[i + 1] | d[i + 2]) return done(performance.now());
      }
      requestAnimationFrame(look);
    };
    look();
  })));
  await p2.close();
}

// Idle processor use in each place the program waits, each in a browser of
// its own, so that no other page's start or end falls into the window.
async function fresh(ctx) {
  const page = await ctx.newPage();
  await page.goto(pageUrl);
  await page.waitForFunction(() => typeof KV === 'object' && KV.frames > 0);
  await page.waitForTimeout(300);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => document.getElementById('hints').textContent.startsWith('F10'));
  return page;
}
const places = [
  ['main loop', []],
  ['menu', ['F10']],
  ['value dialog', ['Enter']],
  ['build mode', ['F10', 'Enter']],
  ['delete mode', ['Enter', '5', 'Enter', 'F10', 'ArrowRight', 'Enter']],
  ['description page', ['F10', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter']],
];
const idle = [];
for (const [name, what] of [['blank page', blankUrl], ['100 ms timer page', timerUrl], ...places]) {
  const own = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  const ctx = await own.newContext({ viewport: Viewport });
  let page;
  if (typeof what === 'string') {
    page = await ctx.newPage();
    await page.goto(what);
  } else {
    page = await fresh(ctx);
    for (const k of what) await page.keyboard.press(k);
  }
  // The audio context's rest and the compiler's second tier come first.
  await page.waitForTimeout(3000);
  idle.push([name, await mainThreadShare(page, seconds)]);
  await own.close();
}

// The demonstration's lines: plotted pixels a second while they grow.
let traceRate = 0;
{
  const page = await fresh(context);
  for (const k of ['F10', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter']) await page.keyboard.press(k);
  await page.waitForTimeout(500);
  const black = () => page.evaluate(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) n += (d[i] | d[i + 1] | d[i + 2]) === 0;
    return [performance.now(), n];
  });
  const before = await black();
  await page.keyboard.press('Space');
  const samples = [before];
  for (let i = 0; i < 80; ++i) {
    await page.waitForTimeout(100);
    samples.push(await black());
  }
  // Between the first and the last sample that grew.
  const grew = samples.filter((s, i) => i > 0 && s[1] > samples[i - 1][1]);
  if (grew.length > 1) {
    const first = samples[samples.indexOf(grew[0]) - 1], last = grew[grew.length - 1];
    traceRate = (last[1] - first[1]) / (last[0] - first[0]) * 1000;
  }
  await page.close();
}
await browser.close();

const pct = (x) => `${x.toFixed(2)}%`;
console.log(`window ${viewW}x${viewH}${process.env.KALVERO_WEB_QUERY || ''}`);
console.log(`page: ${size.bytes} bytes, ${size.gzip} bytes gzip-compressed (${(size.gzip / 1024).toFixed(0)} KiB)`);
console.log(`navigation to the splash: ${median(splashMs).toFixed(0)} ms median of 5 ` +
            `(a blank page's load: ${median(blankMs).toFixed(0)} ms; ratio ${(median(splashMs) / median(blankMs)).toFixed(1)}x)`);
console.log(`idle over ${seconds} s: the page's main thread / the whole browser, % of one core`);
for (const [name, u] of idle) console.log(`  ${name.padEnd(17)} ${pct(u.page).padStart(7)} ${pct(u.browser).padStart(7)}`);
console.log(`demonstration's lines: ${traceRate.toFixed(0)} plotted pixels a second`);
const over = idle.filter(([name, u]) => places.some(([p]) => p === name) && u.page >= 2);
process.exit(over.length ? 1 : 0);
