// What the browser tests share: opening the page, sessions played both in
// the browser and on the native headless machine, and the canvas's pixels.
// Each takes a tab of engines.mjs or a Playwright page.
import { test, expect } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { playwrightTab } from './engines.mjs';
import { nativeScreen, nativeSession } from './native.mjs';

export { nativeSession, nativeScreen } from './native.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
export const pagePath = resolve(here, '../../build-web/kalvero.html');

// The page's address in this project: the file, or the run's server.
export function pageUrl() {
  return test.info().project.metadata.origin === 'http'
    ? `${process.env.KALVERO_WEB_ORIGIN}/kalvero.html`
    : pathToFileURL(pagePath).href;
}

const tabs = new WeakMap();
function asTab(page) {
  if (typeof page.engine === 'string') return page;
  if (!tabs.has(page)) tabs.set(page, playwrightTab(page));
  return tabs.get(page);
}

export const MainHints = 'F10 - меню ▌ Alt-X - выход в DOS';


export async function openPage(page) {
  await asTab(page).goto(pageUrl());
}

// The canvas as RGB; with the pointer, its picture laid over the screen
// as the page shows it.
export async function canvasRgb(page, withPointer = false) {
  const b64 = await page.evaluate((withPointer) => {
    const get = (id) => document.getElementById(id).getContext('2d').getImageData(0, 0, 640, 480).data;
    const screen = get('screen');
    const pointer = withPointer ? get('pointer') : null;
    const rgb = new Uint8Array(640 * 480 * 3);
    for (let i = 0, j = 0; i < screen.length; i += 4, j += 3) {
      const src = pointer && pointer[i + 3] ? pointer : screen;
      rgb[j] = src[i]; rgb[j + 1] = src[i + 1]; rgb[j + 2] = src[i + 2];
    }
    let s = '';
    for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return btoa(s);
  }, withPointer);
  return Buffer.from(b64, 'base64');
}

export function differingPixels(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 3) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++n;
  return n;
}

// Waits until the canvas shows exactly what the native machine left.
export async function expectScreen(page, expected, { withPointer = false, timeout = 20_000 } = {}) {
  // A page that is loading answers nothing yet.
  const differing = async () => {
    try {
      return differingPixels(await canvasRgb(page, withPointer), expected);
    } catch {
      return -1;
    }
  };
  await expect.poll(differing,
                    { timeout, message: 'pixels differing from the native headless machine' }).toBe(0);
}

export async function hints(page) {
  return page.evaluate(() => document.getElementById('hints').textContent);
}

// Past the splash to the main screen.
export async function toMainScreen(page) {
  await openPage(page);
  await expectScreen(page, nativeScreen('').screen);
  await asTab(page).press(' ');
  await expect.poll(() => hints(page)).toContain(MainHints);
}

// Where screen pixel (x, y) is on the page, at the middle of the pixel.
export async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { x: b.x, y: b.y, width: b.width, height: b.height };
  });
  return [r.x + (x + 0.5) * r.width / 640, r.y + (y + 0.5) * r.height / 480];
}

// Where the picture is in the viewport, in device pixels: #screen's box.
export async function pictureBox(page) {
  return page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    const d = devicePixelRatio;
    return { x: Math.round(b.x * d), y: Math.round(b.y * d), width: Math.round(b.width * d),
             height: Math.round(b.height * d), dpr: d };
  });
}

// How many device pixels a side each pixel of the picture shown takes:
// between whole scales the picture made at a whole fraction of its size in
// device pixels, else 1 (the grid check's own pixels are then the device's).
export async function pictureBlock(page) {
  return page.evaluate(() => {
    const p = document.getElementById('picture');
    if (!document.getElementById('frame').classList.contains('smooth') || !p.width) return 1;
    return Math.round(p.getBoundingClientRect().width * devicePixelRatio / p.width);
  });
}

// The main screen as the browser shows it, its field's grid crisp and
// even (the desktop's check, tests/window/lib/grid_crisp.py), in the
// picture's own pixels, each a block of device pixels of one colour, with
// the pointer moved away into the hint strip. Gives the edges crossed.
export async function gridEdges(page) {
  const tab = asTab(page);
  const [px, py] = await pagePoint(page, 600, 460);
  await tab.move(px, py);
  await new Promise((done) => setTimeout(done, 300));
  const box = await pictureBox(page);
  const block = await pictureBlock(page);
  const png = await tab.shot();
  const dir = mkdtempSync(join(tmpdir(), 'kalvero-shot-'));
  try {
    const rgb = join(dir, 'shot.rgb');
    const size = execFileSync('convert', ['png:-', '-depth', '8', '-format', '%w %h', '-write', 'info:-', `rgb:${rgb}`],
                              { input: png }).toString().trim().split(' ');
    const out = execFileSync('python3', [resolve(here, '../window/lib/grid_crisp.py'), rgb, ...size,
                                         box.x, box.y, box.width, box.height, block].map(String),
                             { stdio: ['ignore', 'pipe', 'pipe'] });
    return Number(out.toString().trim());
  } catch (e) {
    throw new Error(`the picture is not crisp and even: ${e.stderr || e.message}`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const keyNames = { Space: ' ' };

export async function play(page, steps) {
  const tab = asTab(page);
  for (const [kind, a, b] of steps) {
    switch (kind) {
      case 'press': await tab.press(keyNames[a] || a); break;
      case 'type': await tab.type(a); break;
      case 'click': case 'rclick': {
        const [px, py] = await pagePoint(page, a, b);
        await tab.click(px, py, kind === 'click' ? 'left' : 'right');
        break;
      }
      case 'tap': {
        const [px, py] = await pagePoint(page, a, b);
        await tab.tap(px, py);
        break;
      }
      case 'strip': {
        const label = a === '-' ? '−' : a;
        const [px, py] = await page.evaluate((label) => {
          const key = [...document.querySelectorAll('#keys button')].find((k) => k.textContent === label);
          const r = key.getBoundingClientRect();
          return [r.x + r.width / 2, r.y + r.height / 2];
        }, label);
        await tab.tap(px, py);
        break;
      }
      default: throw new Error(`unknown step ${kind}`);
    }
  }
}

// Plays the steps in the browser, where the steps before have been played
// since the main screen, and the whole session on the native machine; then
// waits for the same screen.
export async function playAndCompare(page, steps, { before = [], withPointer = false, timeout } = {}) {
  await play(page, steps);
  const native = nativeScreen(`k:32 w:1500 ${nativeSession([...before, ...steps])}`);
  await expectScreen(page, withPointer ? native.shown : native.screen, { withPointer, timeout });
  return native;
}
