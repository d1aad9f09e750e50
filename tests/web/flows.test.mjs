// The flows that every engine must carry, in Chromium, Firefox ESR and
// WebKitGTK alike (engines.mjs), each compared with the same session on
// the native headless machine.
import { test, expect } from './fixtures.mjs';
import { openPage, pageUrl, toMainScreen, nativeScreen, nativeSession, expectScreen, playAndCompare, play,
         pagePoint, pictureBox, pictureBlock, gridEdges, hints, MainHints } from './kalvero.mjs';
import { serve } from './serve.mjs';
import { dirname } from 'node:path';
import { pagePath } from './kalvero.mjs';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const ToDescription = [['press', 'F10'], ['press', 'ArrowRight'], ['press', 'ArrowRight'], ['press', 'ArrowRight'],
                       ['press', 'Enter']];

test('@both the splash and then the main screen, as on the native machine', async ({ tab }) => {
  await openPage(tab);
  await expectScreen(tab, nativeScreen('').screen);
  await tab.press(' ');
  await expectScreen(tab, nativeScreen('k:32 w:1500').screen);
  await expect.poll(() => hints(tab)).toMatch(/Установите заряд/);
  expect(await tab.errors()).toEqual([]);
});

test('@both "-5" typed into the value dialog places a charge, the pointer drawn as on the desktop', async ({ tab }) => {
  await toMainScreen(tab);
  await play(tab, [['press', 'ArrowRight'], ['press', 'ArrowRight'], ['press', 'ArrowUp'], ['press', 'Enter']]);
  await expect.poll(() => hints(tab)).toContain('Введите');
  await playAndCompare(tab, [['type', '-5'], ['press', 'Enter']], {
    before: [['press', 'ArrowRight'], ['press', 'ArrowRight'], ['press', 'ArrowUp'], ['press', 'Enter']],
    withPointer: true,
  });
});

test('@both a value out of range is refused with its hint, and ESC leaves the dialog', async ({ tab }) => {
  await toMainScreen(tab);
  await play(tab, [['press', 'Enter'], ['type', '200'], ['press', 'Enter']]);
  await expect.poll(() => hints(tab)).toContain('Вы ввели неверное');
  await playAndCompare(tab, [['press', 'Escape']], { before: [['press', 'Enter'], ['type', '200'], ['press', 'Enter']] });
});

test('@both the description page, then the demonstration traces the same lines as the native machine', async ({ tab }) => {
  await toMainScreen(tab);
  await playAndCompare(tab, ToDescription);
  await playAndCompare(tab, [['press', 'Space']], { before: ToDescription, timeout: 60_000 });
});

test('@both a line traced from a click in build mode', async ({ tab }) => {
  await toMainScreen(tab);
  const placed = [['press', 'Enter'], ['type', '9'], ['press', 'Enter']];
  await playAndCompare(tab, placed);
  await playAndCompare(tab, [['press', 'F10'], ['press', 'Enter'], ['click', 380, 240]], { before: placed, timeout: 30_000 });
});

test('@both the right button leaves the menu', async ({ tab }) => {
  await toMainScreen(tab);
  await tab.press('F10');
  await expect.poll(() => hints(tab)).not.toContain(MainHints);
  await play(tab, [['rclick', 320, 240]]);
  await expect.poll(() => hints(tab)).toContain(MainHints);
});

// WebKitGTK sends no release for a right click, and goes on reporting the
// button down: the press must not stay, nor come back after the page has
// lost and regained the focus.
test('@both after a right click in the main loop F10 opens the menu and a left click opens the dialog', async ({ tab }) => {
  await toMainScreen(tab);
  await play(tab, [['rclick', 300, 200]]);
  await sleep(300);
  await tab.evaluate(() => window.dispatchEvent(new Event('blur')));
  const [x, y] = await pagePoint(tab, 310, 210);
  await tab.move(x, y);
  await sleep(300);
  await tab.press('F10');
  await expect.poll(() => hints(tab)).not.toContain(MainHints);
  await sleep(500);
  expect(await hints(tab)).not.toContain(MainHints);
  await tab.press('Escape');
  await expect.poll(() => hints(tab)).toContain(MainHints);
  await play(tab, [['click', 300, 200]]);
  await expect.poll(() => hints(tab)).toContain('Введите');
  await playAndCompare(tab, [['type', '4'], ['press', 'Enter']], {
    before: [['rclick', 300, 200], ['press', 'F10'], ['press', 'Escape'], ['click', 300, 200]],
  });
});

test('@both Alt-X shows the text screen with the pointer\'s position, exit code 1, and the page starts again', async ({ tab }) => {
  await toMainScreen(tab);
  const [x, y] = await pagePoint(tab, 123, 234);
  await tab.move(x, y);
  await tab.alt('x');
  const shown = () => tab.evaluate(() => ({
    console: document.getElementById('console').textContent,
    exitCode: document.body.dataset.exitCode,
    screenHidden: getComputedStyle(document.getElementById('screen')).display === 'none',
    colour: getComputedStyle(document.getElementById('console')).color,
  }));
  await expect.poll(shown).toEqual({ console: '123  234', exitCode: '1', screenHidden: true, colour: 'rgb(170, 170, 170)' });
  const [bx, by] = await tab.evaluate(() => {
    const r = document.getElementById('restart').getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  });
  await tab.click(bx, by);
  await expectScreen(tab, nativeScreen('').screen);
  expect(await tab.evaluate(() => 'exitCode' in document.body.dataset)).toBe(false);
});

test('@both the page fetches nothing, not even an icon', async ({ tab }) => {
  const http = test.info().project.metadata.origin === 'http';
  // A server of this test's own, which sees every request the engine makes.
  const server = http ? await serve(dirname(pagePath)) : null;
  try {
    await tab.goto(http ? `${server.origin}/kalvero.html` : pageUrl());
    await expectScreen(tab, nativeScreen('').screen);
    await tab.press(' ');
    await expect.poll(() => hints(tab)).toContain(MainHints);
    // Engines ask for an icon once the page has loaded.
    await sleep(1500);
    if (http) expect(server.requests).toEqual(['/kalvero.html']);
    expect(await tab.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name))).toEqual([]);
    expect(await tab.evaluate(() => document.querySelector('link[rel=icon]').href.startsWith('data:image/svg+xml,'))).toBe(true);
  } finally {
    await server?.close();
  }
});

// The largest 4:3 picture a 1200x700 window holds, 932x699, and in full
// screen the largest that the engine's full screen holds: Firefox's
// headless screen is 1366x768; headless Chromium keeps its viewport, and
// WebKitGTK with no window manager only drops its bar (and says for a few
// seconds over the page how to leave).
test('between whole scales the picture fills the window, crisp and even, a click lands on its pixel, and full screen fills the screen', async ({ engine }) => {
  const tab = await engine.newTab({ viewport: { width: 1200, height: 700 } });
  try {
    await toMainScreen(tab);
    expect(await pictureBox(tab)).toEqual({ x: 134, y: 0, width: 932, height: 699, dpr: 1 });
    expect(await gridEdges(tab)).toBe(570);
    await playAndCompare(tab, [['click', 200, 100], ['type', '5'], ['press', 'Enter']]);
    await tab.press('F11');
    await expect.poll(() => tab.evaluate(() => !!document.fullscreenElement)).toBe(true);
    await sleep(500);
    const [w, h] = await tab.evaluate(() => [innerWidth, innerHeight]);
    if (engine.engine === 'firefox') expect([w, h]).toEqual([1366, 768]);
    const k = Math.floor(Math.min(w / 4, h / 3));
    expect(await pictureBox(tab)).toEqual({ x: Math.floor((w - 4 * k) / 2), y: Math.floor((h - 3 * k) / 2),
                                            width: 4 * k, height: 3 * k, dpr: 1 });
    await expect.poll(() => gridEdges(tab).catch((e) => e.message), { timeout: 15_000 }).toBe(570);
    await playAndCompare(tab, [['click', 400, 300], ['type', '-5'], ['press', 'Enter']],
                         { before: [['click', 200, 100], ['type', '5'], ['press', 'Enter']] });
    expect(await tab.errors()).toEqual([]);
  } finally {
    await tab.close();
  }
});

// Awkward widths: just above the screen's (where a picture enlarged to
// twice the screen and brought down by the browser had lines of uneven
// width) and on the way to twice it, each the largest 4:3 picture the
// window holds, crisp and even.
for (const width of [700, 760, 853, 1000]) {
  test(`a window ${width} wide shows the grid crisp and even`, async ({ engine }) => {
    const tab = await engine.newTab({ viewport: { width, height: 760 } });
    try {
      await toMainScreen(tab);
      const [w, h] = await tab.evaluate(() => [innerWidth, innerHeight]);
      const box = await pictureBox(tab);
      expect(box.width * 3).toBe(box.height * 4);
      // The tools keep a corner free: the picture is at most the window's.
      expect(box.width).toBeLessThanOrEqual(4 * Math.floor(Math.min(w / 4, h / 3)));
      expect(box.width).toBeGreaterThan(640);
      expect(await gridEdges(tab)).toBe(570);
    } finally {
      await tab.close();
    }
  });
}

// A change of the device-pixel ratio alone (a window taken to a monitor
// of other scaling, the browser's zoom) fits the picture again in device
// pixels, crisp, in blocks beyond 1600x1200 of them. Firefox's
// driver changes it as a monitor does, and the page hears its media
// query; Chromium's changes it without a word, and the next frame, which
// the hand's move brings, fits it.
test('a change of the device-pixel ratio alone fits the picture again', async ({ engine }) => {
  const tab = await engine.newTab({ viewport: { width: 1200, height: 700 } });
  try {
    test.skip(!tab.setRatio, 'WebKitGTK\'s driver cannot change the device-pixel ratio');
    await toMainScreen(tab);
    expect(await pictureBox(tab)).toEqual({ x: 134, y: 0, width: 932, height: 699, dpr: 1 });
    for (const [dpr, box, block] of [[1.5, { x: 204, y: 3, width: 1392, height: 1044, dpr: 1.5 }, 1],
                                     [2, { x: 268, y: 0, width: 1864, height: 1398, dpr: 2 }, 2],
                                     [3, { x: 402, y: 0, width: 2796, height: 2097, dpr: 3 }, 3]]) {
      await tab.setRatio(dpr);
      if (engine.engine === 'chromium') await tab.move(300, 300 + dpr);
      await expect.poll(() => tab.evaluate(() => document.getElementById('picture').width)).toBe(box.width / block);
      expect(await pictureBox(tab)).toEqual(box);
      expect(await pictureBlock(tab)).toBe(block);
      expect(await gridEdges(tab)).toBe(570);
    }
  } finally {
    await tab.close();
  }
});

// Between whole scales the picture is made only where the screen and the
// pointer changed, from the rows that changed, and a canvas just sized is
// taken as black. After a menu, a dialog, a charge placed, a ring traced
// and the pointer moved, it is the picture made anew in one go: the canvas
// sized again makes it so. Below twice the screen's size and above it,
// where most rows are copies of the row below.
for (const [width, height] of [[1000, 760], [1500, 1130]]) {
  test(`in a ${width}x${height} window the picture made where it changed is the picture made anew`, async ({ engine }) => {
    const tab = await engine.newTab({ viewport: { width, height } });
    try {
      await toMainScreen(tab);
      const steps = [['press', 'F10'], ['press', 'Escape'], ['click', 200, 150], ['type', '7'], ['press', 'Enter'],
                     ['press', 'F10'], ['press', 'Enter'], ['click', 290, 150]];
      await playAndCompare(tab, steps, { timeout: 30_000 });
      const [px, py] = await pagePoint(tab, 420, 333);
      await tab.move(px, py);
      await expect.poll(() => tab.evaluate(() => { const b = KV.pointerBox; return !!b && b[0] <= 420 && 420 < b[0] + b[2]; }))
        .toBe(true);
      const differing = () => tab.evaluate(() => {
        const c = document.getElementById('picture');
        const now = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        if (!window.kvMade) {
          window.kvMade = now;
          c.width = 0;
          KV.layout();
          return -1;
        }
        let n = 0;
        for (let i = 0; i < now.length; ++i) n += now[i] !== window.kvMade[i];
        return n;
      });
      expect(await tab.evaluate(() => document.getElementById('picture').width)).toBeGreaterThan(640);
      expect(await differing()).toBe(-1);
      await expect.poll(differing).toBe(0);
    } finally {
      await tab.close();
    }
  });
}

// The teacher's tools where engines differ: a link changed while the
// opening screen waits, the link box's keyboard, the notice's layout.
const pixelOf = (tab, x, y) => tab.evaluate(([x, y]) =>
  Array.from(document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3)), [x, y]);
const elementBox = (tab, id) => tab.evaluate((id) => {
  const r = document.getElementById(id).getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, x: r.x + r.width / 2, y: r.y + r.height / 2 };
}, id);

test('a link changed while the opening screen waits is taken as a fresh page takes it', async ({ engine }) => {
  const tab = await engine.newTab();
  try {
    await tab.goto(`${pageUrl()}#charges=200,100,10`);
    await expectScreen(tab, nativeScreen('').screen);
    await tab.evaluate(() => {
      window.kvOld = true;
      location.hash = '#charges=300,200,-5';
    });
    // The page starts again on the new link, its opening screen waiting.
    await expect.poll(() => tab.evaluate(() => typeof KV === 'object' && KV.frames > 0 && !window.kvOld)
      .catch(() => false)).toBe(true);
    await expectScreen(tab, nativeScreen('').screen);
    await tab.press(' ');
    await expect.poll(() => hints(tab)).toContain(MainHints);
    expect(await tab.evaluate(() => location.hash)).toBe('#charges=300,200,-5');
    expect(await pixelOf(tab, 300, 200)).toEqual([0, 0, 0]);
    expect(await pixelOf(tab, 200, 100)).not.toEqual([0, 0, 0]);
  } finally {
    await tab.close();
  }
});

test('a click on the screen puts the link box away and the keys typed next reach the program', async ({ engine }) => {
  const tab = await engine.newTab();
  try {
    await toMainScreen(tab);
    // A browser that will not let the page write to the clipboard.
    await tab.evaluate(() => {
      Object.defineProperty(navigator, 'clipboard', {
        configurable: true, value: { writeText: () => Promise.reject(new Error('refused')) } });
    });
    const copy = await elementBox(tab, 'copy-link');
    await tab.click(copy.x, copy.y);
    await expect.poll(() => tab.evaluate(() => !document.getElementById('link-box').hidden &&
                                               document.activeElement.id === 'link-field')).toBe(true);
    const [x, y] = await pagePoint(tab, 300, 200);
    await tab.click(x, y);
    await expect.poll(() => hints(tab)).toContain('Введите');
    expect(await tab.evaluate(() => document.getElementById('link-box').hidden)).toBe(true);
    await play(tab, [['type', '5'], ['press', 'Enter']]);
    await expect.poll(() => tab.evaluate(() => location.hash)).toBe('#charges=300,200,5');
  } finally {
    await tab.close();
  }
});

test('the notice of a refused link wraps within a small window, clear of the tools, its × in sight', async ({ engine }) => {
  const tab = await engine.newTab({ viewport: { width: 320, height: 200 } });
  try {
    await tab.goto(`${pageUrl()}#charges=300,200,${'7'.repeat(5000)}`);
    await expect.poll(() => tab.evaluate(() => !document.getElementById('layout-notice').hidden)).toBe(true);
    const [w, h] = await tab.evaluate(() => [innerWidth, innerHeight]);
    const [notice, close, tools] = [await elementBox(tab, 'layout-notice'), await elementBox(tab, 'layout-notice-close'),
                                    await elementBox(tab, 'tools')];
    expect(notice.right).toBeLessThanOrEqual(tools.left);
    expect(notice.bottom).toBeLessThanOrEqual(h);
    expect(close.right).toBeLessThanOrEqual(w);
    expect(close.bottom).toBeLessThanOrEqual(h);
    await tab.click(close.x, close.y);
    await expect.poll(() => tab.evaluate(() => document.getElementById('layout-notice').hidden)).toBe(true);
    // The tools answer: full screen from its button.
    await tab.click(tools.x, tools.top + 8);
    await expect.poll(() => tab.evaluate(() => !!document.fullscreenElement)).toBe(true);
  } finally {
    await tab.close();
  }
});

// Chromium's and Firefox's drivers emulate touch; WebKitGTK's turns touch
// actions into mouse events, so there the tap is a left click.
test('@both a tap places a charge where it lands', async ({ engine }) => {
  const tab = await engine.newTab({ touch: true });
  try {
    await toMainScreen(tab);
    await tab.evaluate(() => {
      window.kvPointerTypes = new Set();
      document.addEventListener('pointerdown', (e) => window.kvPointerTypes.add(e.pointerType), true);
    });
    await playAndCompare(tab, [['tap', 200, 150], ['type', '7'], ['press', 'Enter']]);
    expect(await tab.evaluate(() => [...window.kvPointerTypes])).toEqual([tab.touches]);
  } finally {
    await tab.close();
  }
});

test('@both "-5" typed on the key strip that the first touch brings', async ({ engine }) => {
  test.skip(engine.engine === 'webkit', 'WebKitGTK\'s driver has no touch to bring the strip');
  const tab = await engine.newTab({ touch: true });
  try {
    await toMainScreen(tab);
    await playAndCompare(tab, [['tap', 400, 300], ['strip', '-'], ['strip', '5'], ['strip', 'Enter']]);
    expect(await tab.evaluate(() => document.getElementById('keys').hidden)).toBe(false);
  } finally {
    await tab.close();
  }
});

// A teacher's layout in the page's address. The same charges placed by
// hand on the native machine give the same screen, and the same line.
const LinkLayout = '200,100,10;400,300,10;200,300,-5';
const ByHand = [['click', 200, 100], ['type', '10'], ['press', 'Enter'], ['click', 400, 300], ['type', '10'],
                ['press', 'Enter'], ['click', 200, 300], ['type', '-5'], ['press', 'Enter']];
const address = (tab) => tab.evaluate(() => location.hash);

test('@both a link\'s layout opens with its charges, and a line traced among them is the one traced after placing them by hand', async ({ tab }) => {
  await tab.goto(`${pageUrl()}#charges=${LinkLayout.replace('400,300,10', '400,300,+10')}`);
  await expectScreen(tab, nativeScreen('').screen);
  await tab.press(' ');
  await expectScreen(tab, nativeScreen(`k:32 w:1500 ${nativeSession(ByHand)}`).screen);
  // The page writes the layout as the program does.
  await expect.poll(() => address(tab)).toBe(`#charges=${LinkLayout}`);
  const trace = [['press', 'F10'], ['press', 'Enter'], ['click', 300, 200]];
  await play(tab, trace);
  await expectScreen(tab, nativeScreen(`k:32 w:1500 ${nativeSession([...ByHand, ...trace])}`).screen, { timeout: 30_000 });
  expect(await tab.errors()).toEqual([]);
});

test('@both the address follows the charges placed, deleted and cleared, and a reload brings them back', async ({ tab }) => {
  await toMainScreen(tab);
  expect(await address(tab)).toBe('');
  const historyLength = await tab.evaluate(() => history.length);
  await play(tab, [['click', 100, 100], ['type', '7'], ['press', 'Enter']]);
  await expect.poll(() => address(tab)).toBe('#charges=100,100,7');
  await play(tab, [['click', 500, 350], ['type', '-12'], ['press', 'Enter']]);
  await expect.poll(() => address(tab)).toBe('#charges=100,100,7;500,350,-12');
  // "УДАЛИТЬ" the first.
  await play(tab, [['press', 'F10'], ['press', 'ArrowRight'], ['press', 'Enter'], ['click', 100, 100]]);
  await expect.poll(() => address(tab)).toBe('#charges=500,350,-12');
  expect(await tab.evaluate(() => history.length)).toBe(historyLength);

  // The reload comes after the call has answered; the page that answers
  // without the mark is the new one.
  await tab.evaluate(() => { window.kvOldPage = true; setTimeout(() => location.reload(), 0); });
  await expect.poll(() => tab.evaluate(() => !window.kvOldPage).catch(() => false)).toBe(true);
  await expectScreen(tab, nativeScreen('').screen);
  await tab.press(' ');
  await expectScreen(tab, nativeScreen(`k:32 w:1500 ${nativeSession([['click', 500, 350], ['type', '-12'], ['press', 'Enter']])}`).screen);

  // "ОЧИСТИТЬ": no charges, no layout.
  await play(tab, [['press', 'F10'], ['press', 'ArrowRight'], ['press', 'ArrowRight'], ['press', 'Enter']]);
  await expect.poll(() => address(tab)).toBe('');
  expect(await tab.errors()).toEqual([]);
});
