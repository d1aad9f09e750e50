import { test, expect } from '@playwright/test';
import { toMainScreen, hints, pageUrl, MainHints } from './kalvero.mjs';

// Processor use as the browser counts it: the page's main-thread tasks.
async function idleUse(page, seconds) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const frames = () => page.evaluate(() => KV.frames);
  const [t0, f0] = [await taskSeconds(), await frames()];
  await page.waitForTimeout(seconds * 1000);
  const [t1, f1] = [await taskSeconds(), await frames()];
  return { share: (t1 - t0) / seconds, frames: f1 - f0 };
}

test.describe.configure({ mode: 'serial' });

// Between whole scales and at whole scales only (where the pointer has a
// canvas of its own, and a pointer that once changed must not keep asking
// for frames), the hand's pointer shown.
for (const query of ['', '?pixel-perfect']) {
  test(`waiting in the main loop${query ? ` with ${query}` : ''} uses under 2% of a core and shows no frame`, async ({ page }) => {
    await page.goto(pageUrl() + query);
    await page.waitForFunction(() => typeof KV === 'object' && KV.shown);
    await page.keyboard.press('Space');
    await expect.poll(() => hints(page)).toContain(MainHints);
    await page.mouse.move(300, 300);
    await page.waitForTimeout(500);
    const use = await idleUse(page, 4);
    expect(use.share).toBeLessThan(0.02);
    expect(use.frames).toBe(0);
  });
}

test('waiting in the value dialog uses under 2% of a core while its caret blinks', async ({ page }) => {
  await toMainScreen(page);
  await page.keyboard.press('Enter');
  await expect.poll(() => hints(page)).toContain('Введите');
  await page.waitForTimeout(500);
  const use = await idleUse(page, 4);
  expect(use.share).toBeLessThan(0.02);
  // The caret changes colour about every half second; a frame for each.
  expect(use.frames).toBeGreaterThanOrEqual(4);
  expect(use.frames).toBeLessThanOrEqual(12);
});
