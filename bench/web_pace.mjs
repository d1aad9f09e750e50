// The pace of a traced line in Debian's headless Chromium with its processor
// throttled (the DevTools protocol's Emulation.setCPUThrottlingRate), a
// stand-in for a slow school machine: plotted pixels a second at each rate.
//
// In build mode around one charge, rings are traced from clicks. Which
// pixels each ring turns black comes from the same session on the native
// headless machine; a cheap probe on the page looks, at every animation
// frame, at a sample of them in the screen as last put on the canvas, and
// notes when each turns black. Sorted by that time, the k-th of S samples
// stands for the (k N / S)-th of the ring's N pixels; a line fitted through
// the middle of them gives the pace. The probe reads a few dozen pixels a
// frame: reading the whole canvas would cost the throttled page a large
// part of what is measured.
//
// Usage: node bench/web_pace.mjs [build-web/kalvero.html] [rates...]
// (default rates 1 4 8 16); KALVERO_PACE_RUNS runs at each rate (default 2).
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { nativeScreen } from '../tests/web/native.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const require = createRequire(resolve(here, '../tests/web/package.json'));
const { chromium } = require('playwright');

const args = process.argv.slice(2);
const pagePath = resolve(args[0] && !/^\d+$/.test(args[0]) ? args.shift() : resolve(here, '../build-web/kalvero.html'));
const rates = args.length ? args.map(Number) : [1, 4, 8, 16];
const runs = Number(process.env.KALVERO_PACE_RUNS || 2);
// KALVERO_WEB_VIEWPORT (WxH, default 1280x1000) and KALVERO_WEB_QUERY (say
// "?pixel-perfect"): the window and the address's query the page is paced in.
const [viewW, viewH] = (process.env.KALVERO_WEB_VIEWPORT || '1280x1000').split('x').map(Number);
const Viewport = { width: viewW, height: viewH };
const Samples = 64;

// A charge of +9 in the middle of the field, build mode, then rings from
// clicks further and further in.
const Charge = [320, 220];
const Radii = [175, 150, 125, 100];
const setup = `k:32 w:1500 c:${Charge[0]},${Charge[1]} t:9 k:13 x:68 k:13`;

function ringPixels() {
  const rings = [];
  let session = setup;
  let before = nativeScreen(session).screen;
  for (const r of Radii) {
    session += ` c:${Charge[0] + r},${Charge[1]} w:2000`;
    const after = nativeScreen(session).screen;
    const px = [];
    for (let i = 0; i < after.length; i += 3) {
      const black = !after[i] && !after[i + 1] && !after[i + 2];
      const was = !before[i] && !before[i + 1] && !before[i + 2];
      if (black && !was) px.push(i / 3);
    }
    rings.push(px);
    before = after;
  }
  return rings;
}

// Least squares slope of index against time, over the middle 80%.
function pace(times, n) {
  const t = [...times].sort((a, b) => a - b);
  const pts = t.map((ti, k) => [ti, (k + 0.5) * n / t.length]).slice(Math.floor(t.length * 0.1), Math.ceil(t.length * 0.9));
  const mt = pts.reduce((s, p) => s + p[0], 0) / pts.length, mi = pts.reduce((s, p) => s + p[1], 0) / pts.length;
  let num = 0, den = 0;
  for (const [ti, i] of pts) { num += (ti - mt) * (i - mi); den += (ti - mt) ** 2; }
  return num / den * 1000;
}

async function measure(browser, rate, rings) {
  const page = await browser.newPage({ viewport: Viewport });
  await page.goto(pathToFileURL(pagePath).href + (process.env.KALVERO_WEB_QUERY || ''));
  await page.waitForFunction(() => typeof KV === 'object' && KV.frames > 0);
  await page.waitForTimeout(300);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => document.getElementById('hints').textContent.startsWith('F10'));
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return [r.x, r.y, r.width / 640];
  });
  const at = (x, y) => [box[0] + (x + 0.5) * box[2], box[1] + (y + 0.5) * box[2]];
  await page.mouse.click(...at(...Charge));
  await page.keyboard.type('9');
  await page.keyboard.press('Enter');
  await page.keyboard.press('F10');
  await page.keyboard.press('Enter');
  await page.waitForTimeout(300);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  const results = [];
  for (let i = 0; i < Radii.length; ++i) {
    const ring = rings[i];
    const step = ring.length / Samples;
    const sample = Array.from({ length: Samples }, (_, k) => ring[Math.floor(k * step)]);
    await page.evaluate((sample) => {
      const seen = new Map();
      window.kvPace = { seen, done: false };
      const look = () => {
        const d = KV.screenImage && KV.screenImage.data;
        if (d) {
          const now = performance.now();
          for (const p of sample) {
            if (seen.has(p)) continue;
            const j = p * 4;
            if (!d[j] && !d[j + 1] && !d[j + 2]) seen.set(p, now);
          }
        }
        if (seen.size < sample.length) requestAnimationFrame(look);
        else window.kvPace.done = true;
      };
      requestAnimationFrame(look);
    }, sample);
    await page.mouse.click(...at(Charge[0] + Radii[i], Charge[1]));
    await page.waitForFunction(() => window.kvPace.done, null, { timeout: 60_000, polling: 200 });
    const times = await page.evaluate(() => [...window.kvPace.seen.values()]);
    results.push({ pixels: ring.length, rate: pace(times, ring.length) });
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await page.close();
  return results;
}

const rings = ringPixels();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
console.log(`rings of ${rings.map((r) => r.length).join(', ')} pixels; ${Samples} samples each; ${runs} run(s) at each rate`);
const summary = [];
for (const rate of rates) {
  const paces = [];
  for (let r = 0; r < runs; ++r) for (const ring of await measure(browser, rate, rings)) paces.push(ring.rate);
  const median = [...paces].sort((a, b) => a - b)[Math.floor(paces.length / 2)];
  summary.push([rate, median, Math.min(...paces), Math.max(...paces)]);
  console.log(`throttled ${String(rate).padStart(2)}x: ${median.toFixed(0)} plotted pixels a second ` +
              `(median of ${paces.length} rings; ${Math.min(...paces).toFixed(0)} to ${Math.max(...paces).toFixed(0)})`);
}
await browser.close();
process.exit(summary.every(([, m]) => m >= 1900) ? 0 : 1);
