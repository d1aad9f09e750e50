import { test, expect } from '@playwright/test';
import { openPage, pageUrl, toMainScreen, nativeScreen, expectScreen, playAndCompare, play, pagePoint, hints, canvasRgb, differingPixels,
         gridEdges, MainHints } from './kalvero.mjs';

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
  // Mouse: a click on an item of the bar opens the menu and takes the item
  // (the menu's first read sees the button still down, as on the PC); the
  // menu shows its choice and closes before the next click.
  const byBar = [...byKeys, ...placed, ['click', 200, 11]];
  await playAndCompare(page, [...placed, ['click', 200, 11]], { before: byKeys });
  // A click on the bar beside its items opens the menu, which waits; a
  // click on an item then takes it.
  const beside = [...placed, ['click', 450, 11]];
  await playAndCompare(page, beside, { before: byBar });
  await playAndCompare(page, [['click', 200, 11]], { before: [...byBar, ...beside] });
});

// Key events as a Russian layout sends them: the same places (code), other
// characters (key).
async function russianKey(page, code, key, { shiftKey = false, altKey = false } = {}) {
  await page.evaluate(({ code, key, shiftKey, altKey }) => {
    for (const type of ['keydown', 'keyup'])
      document.dispatchEvent(new KeyboardEvent(type, { code, key, shiftKey, altKey, bubbles: true, cancelable: true }));
  }, { code, key, shiftKey, altKey });
}

test('@both a Russian layout types digits, "+" and "-", and Alt-X ends by the key\'s place', async ({ page }) => {
  await toMainScreen(page);
  // Two charges, "-7" and "+3"; a letter typed between is the layout's own.
  await russianKey(page, 'Enter', 'Enter');
  await russianKey(page, 'Minus', '-');
  await russianKey(page, 'Digit7', '7');
  await russianKey(page, 'Enter', 'Enter');
  await play(page, [['press', 'ArrowLeft'], ['press', 'ArrowLeft'], ['press', 'ArrowLeft']]);
  await russianKey(page, 'Enter', 'Enter');
  await russianKey(page, 'Equal', '+', { shiftKey: true });
  await russianKey(page, 'Digit3', '3');
  await russianKey(page, 'Enter', 'Enter');
  const steps = 'k:13 t:-7 k:13 x:75 x:75 x:75 k:13 t:+3 k:13';
  await expectScreen(page, nativeScreen(`k:32 w:1500 ${steps}`).screen);
  // Alt and the key where X is: "ч" on this layout.
  await russianKey(page, 'KeyX', 'ч', { altKey: true });
  await expect(page.locator('#console')).toBeVisible();
  await expect(page.locator('body')).toHaveAttribute('data-exit-code', '1');
  expect(await page.locator('#console').textContent()).toBe(nativeScreen(`k:32 w:1500 ${steps} x:45`).console);
});

test('@both Alt-X shows the pointer\'s position on the text screen, exit code 1, and the page starts again', async ({ page }) => {
  await toMainScreen(page);
  const [x, y] = await pagePoint(page, 123, 234);
  await page.mouse.move(x, y);
  await page.keyboard.press('Alt+KeyX');
  const console = page.locator('#console');
  await expect(console).toHaveText('123  234');
  await expect(page.locator('#screen')).toBeHidden();
  await expect(page.locator('body')).toHaveAttribute('data-exit-code', '1');
  // Light grey on black.
  expect(await console.evaluate((e) => getComputedStyle(e).color)).toBe('rgb(170, 170, 170)');
  expect(await page.locator('#text-screen').evaluate((e) => getComputedStyle(e).backgroundColor)).toBe('rgb(0, 0, 0)');
  await page.getByRole('button', { name: 'Запустить снова' }).click();
  await expectScreen(page, nativeScreen('').screen);
  await expect(page.locator('body')).not.toHaveAttribute('data-exit-code', /./);
});

test('a key held when the page loses focus stops repeating', async ({ page }) => {
  await toMainScreen(page);
  const pointerX = () => page.evaluate(() => KV.pointerBox && KV.pointerBox[0]);
  const start = await pointerX();
  await page.keyboard.down('ArrowRight');
  // The program's own repeat: after 250 ms, 30 a second.
  await expect.poll(pointerX).toBeGreaterThan(start + 20);
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  const atBlur = await pointerX();
  await page.waitForTimeout(600);
  expect(await pointerX()).toBe(atBlur);
  await page.keyboard.up('ArrowRight');
});

test('the browser\'s own actions are kept from the program\'s keys, and the context menu from the screen', async ({ page }) => {
  await toMainScreen(page);
  const prevented = await page.evaluate(() => {
    const out = {};
    for (const [code, key, altKey] of [['F10', 'F10'], ['ArrowDown', 'ArrowDown'], ['Space', ' '],
                                       ['Backspace', 'Backspace'], ['KeyF', 'f', true]]) {
      const e = new KeyboardEvent('keydown', { code, key, altKey, bubbles: true, cancelable: true });
      document.dispatchEvent(e);
      document.dispatchEvent(new KeyboardEvent('keyup', { code, key, altKey, bubbles: true, cancelable: true }));
      out[code] = e.defaultPrevented;
    }
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    document.getElementById('screen').dispatchEvent(menu);
    out.contextmenu = menu.defaultPrevented;
    return out;
  });
  expect(prevented).toEqual({ F10: true, ArrowDown: true, Space: true, Backspace: true, KeyF: true, contextmenu: true });
});

test('the speaker sounds through the audio context after the first key, which rests while silent', async ({ page }) => {
  await openPage(page);
  await expectScreen(page, nativeScreen('').screen);
  expect(await page.evaluate(() => KV.audio)).toBeNull();
  await page.keyboard.press('Space');
  await expect.poll(() => hints(page)).toContain(MainHints);
  // A value out of range: the error hint and its beep.
  await play(page, [['press', 'Enter'], ['type', '200'], ['press', 'Enter']]);
  await expect.poll(() => hints(page)).toContain('Вы ввели неверное');
  await expect.poll(() => page.evaluate(() => KV.tonesStarted)).toBe(1);
  await expect.poll(() => page.evaluate(() => KV.audio.state)).toBe('suspended');
});

// The window's size -> the picture's size on the page, in CSS pixels: the
// largest 4:3 picture the window holds in device pixels, below or beside
// the page's tools where it would run under them, whichever is larger, on
// whole device pixels and on whole CSS pixels where one is near; crisp and even between whole
// scales, made in blocks of device pixels beyond 1600x1200 of them (block);
// the pointer read in screen pixels at every scale.
const layouts = [
  { what: 'the commonest school laptop', window: [1366, 768], screen: [1024, 768, 171, 0] },
  { what: 'a projector', window: [1280, 800], screen: [1064, 798, 108, 1] },
  { what: 'a classroom\'s monitor', window: [1920, 1080], screen: [1440, 1080, 240, 0] },
  { what: 'the laptop at two device pixels a point', window: [1366, 768], dpr: 2, screen: [1024, 768, 171, 0], block: 2 },
  { what: 'the projector at two device pixels a point', window: [1280, 800], dpr: 2, screen: [1064, 798, 108, 1], block: 2 },
  { what: 'the monitor at one and a half device pixels a point', window: [1920, 1080], dpr: 1.5, screen: [1440, 1080, 240, 0], block: 2 },
  { what: 'the monitor at two device pixels a point', window: [1920, 1080], dpr: 2, screen: [1440, 1080, 240, 0], block: 3 },
  { what: 'a small window at three device pixels a point', window: [1280, 720], dpr: 3, screen: [960, 720, 160, 0], block: 3 },
  { what: 'a whole multiple, the plain nearest picture', window: [1366, 960], screen: [1280, 960, 43, 0] },
  { what: 'a window nearly 4:3, below the tools', window: [1280, 1100], screen: [1256, 942, 12, 158] },
  { what: 'a small window, beside the tools', window: [700, 500], screen: [616, 462, 42, 19] },
  { what: 'a phone', window: [390, 700], dpr: 2, screen: [388, 291, 1, 204] },
  // ?pixel-perfect: the largest whole multiple of the screen in device
  // pixels, whatever a CSS pixel is...
  { what: 'whole scales', query: '?pixel-perfect', window: [1366, 768], screen: [640, 480, 363, 144] },
  { what: 'whole scales', query: '?pixel-perfect', window: [2000, 1500], screen: [1920, 1440, 40, 30] },
  { what: 'whole scales', query: '?pixel-perfect', window: [1000, 800], dpr: 2, screen: [960, 720, 20, 40] },
  { what: 'whole scales', query: '?pixel-perfect', window: [390, 700], dpr: 2, screen: [320, 240, 35, 230] },
  { what: 'whole scales', query: '?pixel-perfect', window: [700, 500], dpr: 1.5, screen: [640 / 1.5, 320, 136, 90] },
  { what: 'whole scales', query: '?pixel-perfect', window: [853, 667], dpr: 1.5, screen: [640 / 1.5, 320, 212, 172] },
  // ...shrunk to fit only where not even the screen's own size fits...
  { what: 'whole scales', query: '?pixel-perfect', window: [300, 600], dpr: 2, screen: [300, 225, 0, 187] },
  // ...and =0, =false and =no say the default.
  { what: 'the default', query: '?pixel-perfect=0', window: [1366, 768], screen: [1024, 768, 171, 0] },
  { what: 'the default', query: '?pixel-perfect=false', window: [1366, 768], screen: [1024, 768, 171, 0] },
  { what: 'the default', query: '?pixel-perfect=No', window: [1366, 768], screen: [1024, 768, 171, 0] },
];
for (const { what, query = '', window: [w, h], dpr = 1, screen: [sw, sh, sx, sy], block = 1 } of layouts) {
  test(`${what}${query}: in a ${w}x${h} window at ${dpr} device pixels a point the picture is ${sw}x${sh} at (${sx}, ${sy})${block > 1 ? ` in blocks of ${block}` : ''}, and the pointer reads in screen pixels`, async ({ browser }) => {
    const page = await browser.newPage({ viewport: { width: w, height: h }, deviceScaleFactor: dpr });
    await page.goto(pageUrl() + query);
    await expectScreen(page, nativeScreen('').screen);
    await page.keyboard.press('Space');
    await expect.poll(() => hints(page)).toContain(MainHints);
    const box = await page.locator('#screen').boundingBox();
    // In device pixels, as the browser lays out in 64ths of a CSS pixel.
    const device = (v) => Math.round(v * dpr);
    expect([box.width, box.height, box.x, box.y].map(device)).toEqual([sw, sh, sx, sy].map(device));
    // The picture is the screen's canvas at whole scales, and between them
    // the picture made at its size in blocks of device pixels, in the same
    // place.
    const smooth = what !== 'whole scales' && !Number.isInteger(device(sw) / 640);
    if (smooth) {
      expect(await page.locator('#picture').evaluate((c) => [c.width, c.height]))
        .toEqual([Math.round(sw * dpr / block), Math.round(sh * dpr / block)]);
    }
    expect(await page.locator('#frame').evaluate((e) => e.classList.contains('smooth'))).toBe(smooth);
    expect(await page.locator(smooth ? '#picture' : '#screen').boundingBox()).toEqual(box);
    expect(await page.locator('#screen').evaluate((e) => [getComputedStyle(e).imageRendering, getComputedStyle(e).cursor]))
      .toEqual(['pixelated', 'none']);
    if (sw * dpr >= 640) expect(await gridEdges(page)).toBe(570);
    const [x, y] = await pagePoint(page, 601, 17);
    await page.mouse.move(x, y);
    await page.keyboard.press('Alt+KeyX');
    await expect(page.locator('#console')).toHaveText('601  17');
  });
}

test.describe('on a 1024x768 tablet', () => {
  test.use({ hasTouch: true, viewport: { width: 1024, height: 768 } });

  test('the picture fills the height the key strip leaves, beside the tools, crisp, and a tap lands on its pixel', async ({ page }) => {
    await toMainScreen(page);
    const [box, strip, tools] = await page.evaluate(() => ['screen', 'keys', 'tools'].map((id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, right: r.right, bottom: r.bottom };
    }));
    expect(box.width * 3).toBe(box.height * 4);
    // Clear of the tools, in the middle, and within four pixels (the 4:3
    // steps) of the height above the strip.
    expect(box.x + box.width).toBeLessThanOrEqual(tools.x);
    expect(box.y + box.height).toBeLessThanOrEqual(strip.y);
    expect(strip.y - box.height).toBeLessThan(4);
    expect(Math.abs(box.x + box.width / 2 - 512)).toBeLessThanOrEqual(1);
    expect(await gridEdges(page)).toBe(570);
    await playAndCompare(page, [['tap', 200, 150], ['type', '7'], ['press', 'Enter']]);
  });
});

test.describe('the right button', () => {
  test.use({ hasTouch: true });
  const ways = {
    'a right click': async (page, x, y) => page.mouse.click(x, y, { button: 'right' }),
    'a long press': async (page, x, y, touch) => {
      await touch('touchStart', [{ x, y }]);
      await page.waitForTimeout(800);
      await touch('touchEnd', []);
    },
    'a two-finger tap': async (page, x, y, touch) => {
      await touch('touchStart', [{ x, y, id: 1 }]);
      await touch('touchStart', [{ x, y, id: 1 }, { x: x + 80, y, id: 2 }]);
      await touch('touchEnd', []);
    },
  };
  for (const [name, press] of Object.entries(ways)) {
    test(`${name} leaves the menu`, async ({ page }) => {
      await toMainScreen(page);
      await page.keyboard.press('F10');
      await expect.poll(() => hints(page)).not.toContain(MainHints);
      const [x, y] = await pagePoint(page, 320, 240);
      const cdp = await page.context().newCDPSession(page);
      await press(page, x, y, (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints }));
      await expect.poll(() => hints(page)).toContain(MainHints);
    });
  }
});

test('@both the page is one file: nothing else is fetched, and it says its language and title', async ({ page }) => {
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  await toMainScreen(page);
  expect(requests).toEqual([pageUrl()]);
  expect(await page.locator('html').getAttribute('lang')).toBe('ru');
  await expect(page).toHaveTitle(/KALVERO/);
});

test('F11 and Alt+Enter toggle fullscreen and never reach the program', async ({ page }) => {
  await toMainScreen(page);
  const before = await canvasRgb(page);
  await page.keyboard.press('Alt+Enter');
  await expect.poll(() => page.evaluate(() => !!document.fullscreenElement)).toBe(true);
  await page.keyboard.press('F11');
  await expect.poll(() => page.evaluate(() => !!document.fullscreenElement)).toBe(false);
  await page.getByRole('button', { name: 'Во весь экран' }).click();
  await expect.poll(() => page.evaluate(() => !!document.fullscreenElement)).toBe(true);
  // Enter would have opened the value dialog.
  await page.waitForTimeout(300);
  expect(await hints(page)).toContain(MainHints);
  expect(differingPixels(await canvasRgb(page), before)).toBe(0);
});

test('the pointer\'s picture follows the hand within the move\'s own event', async ({ page }) => {
  await toMainScreen(page);
  const [x, y] = await pagePoint(page, 500, 300);
  const box = await page.evaluate(([x, y]) => {
    document.getElementById('frame').dispatchEvent(
      new PointerEvent('pointermove', { clientX: x, clientY: y, pointerType: 'mouse', bubbles: true }));
    // Read before the program or the next frame has run.
    return KV.pointerBox;
  }, [x, y]);
  // The target's hot spot is the middle of its 16x16 cells.
  expect(box).toEqual([500 - 7, 300 - 7, 16, 16]);
});
