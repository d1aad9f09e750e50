import { test, expect } from '@playwright/test';
import { openPage, toMainScreen, nativeScreen, expectScreen, playAndCompare, play, pagePoint, hints,
         MainHints } from './kalvero.mjs';

test('@both the splash and then the main screen, as on the native machine', async ({ page }) => {
  await openPage(page);
  await expectScreen(page, nativeScreen('').screen);
  await page.keyboard.press('Space');
  await expectScreen(page, nativeScreen('k:32 w:1500').screen);
  await expect(page.locator('#hints')).toHaveText(/Установите заряд/);
});

test('@both a charge placed with the keyboard, the pointer drawn as on the desktop', async ({ page }) => {
  await toMainScreen(page);
  await playAndCompare(page, [['press', 'ArrowRight'], ['press', 'ArrowRight'], ['press', 'ArrowUp'],
                              ['press', 'Enter'], ['type', '25'], ['press', 'Enter']], { withPointer: true });
});

test.describe('on a touch screen', () => {
  test.use({ hasTouch: true });

  test('a tap places a charge where it lands', async ({ page }) => {
    await toMainScreen(page);
    await expect(page.locator('#keys')).toBeVisible();
    await playAndCompare(page, [['tap', 200, 150], ['type', '7'], ['press', 'Enter']]);
  });

  test('"-5" typed on the key strip', async ({ page }) => {
    await toMainScreen(page);
    await playAndCompare(page, [['tap', 400, 300], ['strip', '-'], ['strip', '5'], ['strip', 'Enter']]);
  });

  test('a long press is the right button: it leaves the menu', async ({ page }) => {
    await toMainScreen(page);
    await play(page, [['strip', 'F10']]);
    await expect.poll(() => hints(page)).not.toContain(MainHints);
    const [x, y] = await pagePoint(page, 320, 240);
    const session = await page.context().newCDPSession(page);
    const touch = (type, points) => session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await touch('touchStart', [{ x, y }]);
    await page.waitForTimeout(800);
    await touch('touchEnd', []);
    await expect.poll(() => hints(page)).toContain(MainHints);
  });
});

test('the demonstration traces the same lines as the native machine', async ({ page }) => {
  await toMainScreen(page);
  await playAndCompare(page, [['press', 'F10'], ['press', 'ArrowRight'], ['press', 'ArrowRight'],
                              ['press', 'ArrowRight'], ['press', 'Enter'], ['press', 'Space']], { timeout: 60_000 });
});

test('the menu with the keyboard and with the mouse', async ({ page }) => {
  await toMainScreen(page);
  const placed = [['press', 'Enter'], ['type', '9'], ['press', 'Enter']];
  // Keyboard: the third item clears the field.
  const byKeys = [...placed, ['press', 'F10'], ['press', 'ArrowRight'], ['press', 'ArrowRight'], ['press', 'Enter']];
  await playAndCompare(page, byKeys);
  // Mouse: a click on the bar opens the menu, a click on an item chooses it.
  await playAndCompare(page, [...placed, ['click', 200, 11], ['click', 200, 11]], { before: byKeys });
});
