import { test, expect } from '@playwright/test';
import { toMainScreen, hints, pageUrl, MainHints } from './kalvero.mjs';

// What the page asks of the browser while the program waits, counted: the
// timers it sets, the animation frames it asks for and the frames the
// program shows. Counted from a script that runs before the page's own.
const countWakeUps = () => {
  const counts = { timers: 0, frames: 0 };
  window.kvWakeUps = counts;
  const setTimeoutOf = window.setTimeout, rafOf = window.requestAnimationFrame;
  window.setTimeout = function (...args) { ++counts.timers; return setTimeoutOf.apply(this, args); };
  window.requestAnimationFrame = function (...args) { ++counts.frames; return rafOf.apply(this, args); };
};

// Over about ms milliseconds; the page's own clock says how long it was
// (ms), which on a busy machine may be longer.
async function wakeUpsOver(page, ms) {
  const read = () => page.evaluate(() => ({ ...window.kvWakeUps, shown: KV.frames, at: performance.now() }));
  const before = await read();
  await page.waitForTimeout(ms);
  const after = await read();
  return { timers: after.timers - before.timers, frames: after.frames - before.frames, ms: after.at - before.at };
}
const counts = ({ timers, frames }) => ({ timers, frames });

test.describe.configure({ mode: 'serial' });

// Between whole scales and at whole scales only (where the pointer has a
// canvas of its own, and a pointer that once changed must not keep asking
// for frames), the hand's pointer shown.
for (const query of ['', '?pixel-perfect']) {
  test(`waiting in the main loop${query ? ` with ${query}` : ''} sets no timer and asks for no frame`, async ({ page }) => {
    await page.addInitScript(countWakeUps);
    await page.goto(pageUrl() + query);
    await page.waitForFunction(() => typeof KV === 'object' && KV.shown);
    await page.keyboard.press('Space');
    await expect.poll(() => hints(page)).toContain(MainHints);
    await page.mouse.move(300, 300);
    await page.waitForTimeout(500);
    expect(counts(await wakeUpsOver(page, 3000))).toEqual({ timers: 0, frames: 0 });
  });
}

test('waiting in the value dialog wakes only for the caret, and out of sight not at all', async ({ page }) => {
  await page.addInitScript(countWakeUps);
  await toMainScreen(page);
  await page.keyboard.press('Enter');
  await expect.poll(() => hints(page)).toContain('Введите');
  // Once the caret's period is known: a timer for each of its changes, two
  // a second, and a frame to show each.
  await page.waitForTimeout(2500);
  const blinking = await wakeUpsOver(page, 3000);
  expect(blinking.timers).toBeGreaterThanOrEqual(3);
  expect(blinking.timers).toBeLessThanOrEqual(Math.ceil(8 * blinking.ms / 3000));
  expect(blinking.frames).toBeLessThanOrEqual(blinking.timers + 1);
  // The page out of sight: nothing is counted.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForTimeout(300);
  expect(counts(await wakeUpsOver(page, 3000))).toEqual({ timers: 0, frames: 0 });
  // Shown again, the caret blinks again.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const again = await wakeUpsOver(page, 2000);
  expect(again.frames).toBeGreaterThanOrEqual(2);
});
