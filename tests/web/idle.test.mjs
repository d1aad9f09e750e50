import { test, expect } from '@playwright/test';
import { toMainScreen, hints, pageUrl, MainHints } from './kalvero.mjs';

// What the page asks of the browser while the program waits, counted: the
// timers it sets, the animation frames it asks for and the frames the
// program shows; and the longest the page was held up, in milliseconds:
// the latest any timer came after its moment, any message the program sent
// itself (its turns between polls) after it was sent, and the longest any
// one task took (the browser's long tasks). Counted from a script that
// runs before the page's own.
const countWakeUps = () => {
  const counts = { timers: 0, frames: 0, heldUpMs: 0, asked: [] };
  window.kvWakeUps = counts;
  const late = (by) => { counts.heldUpMs = Math.max(counts.heldUpMs, by); };
  const setTimeoutOf = window.setTimeout, rafOf = window.requestAnimationFrame;
  window.setTimeout = function (callback, ms, ...rest) {
    ++counts.timers;
    counts.asked.push(Math.round(Number(ms) || 0));
    const due = performance.now() + (Number(ms) || 0);
    const timed = typeof callback !== 'function' ? callback : function (...args) {
      late(performance.now() - due);
      return callback.apply(this, args);
    };
    return setTimeoutOf.call(this, timed, ms, ...rest);
  };
  let postedAt = 0;
  const postOf = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (...args) {
    postedAt = performance.now();
    return postOf.apply(this, args);
  };
  const onmessage = Object.getOwnPropertyDescriptor(MessagePort.prototype, 'onmessage');
  Object.defineProperty(MessagePort.prototype, 'onmessage', {
    configurable: true,
    get() { return onmessage.get.call(this); },
    set(handler) {
      onmessage.set.call(this, typeof handler !== 'function' ? handler : function (...args) {
        late(performance.now() - postedAt);
        return handler.apply(this, args);
      });
    },
  });
  new PerformanceObserver((list) => list.getEntries().forEach((task) => late(task.duration)))
    .observe({ type: 'longtask' });
  window.requestAnimationFrame = function (...args) { ++counts.frames; return rafOf.apply(this, args); };
};

// Over about ms milliseconds; the page's own clock says how long it was
// (ms), which on a busy machine may be longer.
async function wakeUpsOver(page, ms) {
  const read = () => page.evaluate(() => ({ ...window.kvWakeUps, shown: KV.frames, at: performance.now() }));
  // And the input the page handed the program (KV.inputCame after each).
  await page.evaluate(() => {
    const counts = window.kvWakeUps;
    if (counts.inputs === undefined) {
      counts.inputs = 0;
      const inputCame = KV.inputCame;
      KV.inputCame = function (...args) { ++counts.inputs; return inputCame.apply(this, args); };
    }
    counts.heldUpMs = 0;
    counts.asked = [];
  });
  const before = await read();
  await page.waitForTimeout(ms);
  const after = await read();
  return { timers: after.timers - before.timers, frames: after.frames - before.frames, ms: after.at - before.at,
           heldUpMs: after.heldUpMs, inputs: after.inputs - before.inputs, asked: after.asked };
}

// The same, over a span in which nothing held the page up for 50 ms (no
// timer or message so late, no task so long) and no input came. A machine
// too busy for that (the page held up over 100 ms, so that the program's
// polls fall behind their times), or input, has the program forget its
// caret's period and learn it again, resting a tenth of a second at a
// time meanwhile: right, but not what is counted.
async function wakeUpsOnTimeOver(page, ms) {
  let span;
  for (let tries = 0; tries < 12; ++tries) {
    span = await wakeUpsOver(page, ms);
    if (span.heldUpMs < 50 && span.inputs === 0) return span;
    // A span with a late timer is followed by the period learnt again.
    await page.waitForTimeout(1500);
  }
  throw new Error(`no span of ${ms} ms in 12 went without input or the page held up for 50 ms; the last: ${JSON.stringify(span)}`);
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
  test.setTimeout(180_000);
  await page.addInitScript(countWakeUps);
  await toMainScreen(page);
  await page.keyboard.press('Enter');
  await expect.poll(() => hints(page)).toContain('Введите');
  // Once the caret's period is known (the program's last two rests each
  // as long as a phase of the caret, where it rests a tenth of a second at
  // a time while it learns it): a timer for each of its changes, two a
  // second, and a frame to show each.
  await expect.poll(() => page.evaluate(() => window.kvWakeUps.asked.slice(-2)
    .filter((ms) => ms >= 400).length)).toBe(2);
  const blinking = await wakeUpsOnTimeOver(page, 3000);
  const span = `over ${JSON.stringify(blinking)}`;
  expect(blinking.timers, span).toBeGreaterThanOrEqual(3);
  expect(blinking.timers, span).toBeLessThanOrEqual(Math.ceil(8 * blinking.ms / 3000));
  expect(blinking.frames, span).toBeLessThanOrEqual(blinking.timers + 1);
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
