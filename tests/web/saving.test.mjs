// "Save picture" on an iPad's home-screen app, which saves no download:
// there the picture goes to the share sheet as a PNG file, or, where the
// sheet takes no files or fails, it stands in a view of the page's own
// with the way back to the program. And a saved picture opened again,
// dropped on the page: its field comes back, and a file the page refuses
// changes nothing. Safari's home-screen app is not to be
// had here: each engine is told it is one (navigator.standalone, which
// only iOS's Safari has), and its share sheet is stood in for by a
// script that keeps what it was given.
import { test, expect } from './fixtures.mjs';
import { clickOn } from './engines.mjs';
import { canvasRgb, differingPixels, expectScreen, hints, MainHints, nativeScreen, nativeSession, pageUrl, play, toMainScreen } from './kalvero.mjs';
import { dropFile, notice, refusedFiles } from './pictures.mjs';

// The share sheet: taking files, or not, and what the user does with it.
const Sheets = [
  { sheet: 'takes the file', canShare: true, answer: null, shared: true, view: false },
  { sheet: 'is closed by the user', canShare: true, answer: 'AbortError', shared: true, view: false },
  { sheet: 'refuses to open', canShare: true, answer: 'NotAllowedError', shared: true, view: true },
  { sheet: 'takes no files (before iPadOS 15)', canShare: false, answer: null, shared: false, view: true },
];

// Pixels of a picture (a File or an image's address) that differ from the
// screen's canvas, and its size.
const differing = (tab, source) => tab.evaluate(async (source) => {
  const blob = source === 'shared' ? window.kvShared[0] : await (await fetch(document.querySelector('#picture-view img').src)).blob();
  const picture = await createImageBitmap(blob);
  const c = document.createElement('canvas');
  c.width = picture.width;
  c.height = picture.height;
  const ctx = c.getContext('2d');
  ctx.drawImage(picture, 0, 0);
  const saved = ctx.getImageData(0, 0, c.width, c.height).data;
  const shown = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
  // Each screen pixel a square of 3x3.
  let n = 0;
  for (let y = 0; y < c.height; ++y)
    for (let x = 0; x < c.width; ++x)
      for (let k = 0; k < 4; ++k)
        if (saved[(y * c.width + x) * 4 + k] !== shown[((Math.floor(y / 3) * 640) + Math.floor(x / 3)) * 4 + k]) ++n;
  return { width: picture.width, height: picture.height, differing: n };
}, source);

const viewShown = (tab) => tab.evaluate(() => !document.getElementById('picture-view').hidden);

for (const { sheet, canShare, answer, shared, view } of Sheets) {
  test(`on an iPad's home-screen app, where the share sheet ${sheet}, the picture is saved and the keys are the program's`, async ({ tab }) => {
    await toMainScreen(tab);
    await tab.evaluate(({ canShare, answer }) => {
      Object.defineProperty(navigator, 'standalone', { configurable: true, value: true });
      window.kvShared = null;
      navigator.canShare = canShare ? (data) => !!(data.files && data.files.length) : undefined;
      navigator.share = (data) => {
        window.kvShared = data.files;
        return answer ? Promise.reject(new DOMException('the sheet', answer)) : Promise.resolve();
      };
    }, { canShare, answer });
    await clickOn(tab, 'save-picture');
    if (shared) {
      await expect.poll(() => tab.evaluate(() => window.kvShared && window.kvShared.map((f) => [f.type, /^kalvero-\d{4}-\d\d-\d\d-\d{6}\.png$/.test(f.name)])))
        .toEqual([['image/png', true]]);
      expect(await differing(tab, 'shared')).toEqual({ width: 1920, height: 1440, differing: 0 });
    }
    if (view) {
      await expect.poll(() => viewShown(tab)).toBe(true);
      expect(await differing(tab, 'view')).toEqual({ width: 1920, height: 1440, differing: 0 });
      expect(await tab.evaluate(() => [document.getElementById('picture-view-text').textContent,
                                       document.activeElement.id])).toEqual(
        ['Чтобы сохранить рисунок, коснитесь его и подержите палец.', 'picture-view-close']);
      // The program's keys wait while the view covers the screen; Esc (or
      // the button) puts it away, and is no more.
      await tab.press('F10');
      expect(await hints(tab)).toContain(MainHints);
      await tab.press('Escape');
      await expect.poll(() => viewShown(tab)).toBe(false);
      expect(await hints(tab)).toContain(MainHints);
    } else {
      expect(await viewShown(tab)).toBe(false);
    }
    await tab.press('F10');
    await expect.poll(() => hints(tab)).toContain('выход из меню');
    expect(await tab.errors()).toEqual([]);
  });
}

test('the picture\'s view goes with its button, and the keys are the program\'s', async ({ tab }) => {
  await toMainScreen(tab);
  await tab.evaluate(() => {
    Object.defineProperty(navigator, 'standalone', { configurable: true, value: true });
    navigator.canShare = undefined;
  });
  await clickOn(tab, 'save-picture');
  await expect.poll(() => viewShown(tab)).toBe(true);
  await clickOn(tab, 'picture-view-close');
  await expect.poll(() => viewShown(tab)).toBe(false);
  await tab.press('F10');
  await expect.poll(() => hints(tab)).toContain('выход из меню');
});

// The share sheet stood in for: the files the page gives it are kept.
async function shareSheetKeeps(tab) {
  await tab.evaluate(() => {
    Object.defineProperty(navigator, 'standalone', { configurable: true, value: true });
    window.kvShared = null;
    navigator.canShare = (data) => !!(data.files && data.files.length);
    navigator.share = (data) => {
      window.kvShared = data.files;
      return Promise.resolve();
    };
  });
}

// The PNG file a save button gives, its name and bytes.
async function savedFile(tab, button) {
  await tab.evaluate(() => { window.kvShared = null; });
  await clickOn(tab, button);
  await expect.poll(() => tab.evaluate(() => !!window.kvShared)).toBe(true);
  const [name, b64] = await tab.evaluate(async () => {
    const file = window.kvShared[0];
    const bytes = new Uint8Array(await file.arrayBuffer());
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return [file.name, btoa(s)];
  });
  return { name, bytes: Buffer.from(b64, 'base64') };
}

test('a saved picture dropped on the page opens its field again; a file the page refuses changes nothing @both', async ({ tab }) => {
  await toMainScreen(tab);
  const placed = [['click', 250, 150], ['type', '-8'], ['press', 'Enter'], ['click', 420, 300], ['type', '15'],
                  ['press', 'Enter']];
  await play(tab, placed);
  await expect.poll(() => tab.evaluate(() => location.hash)).toBe('#charges=250,150,-8;420,300,15');
  // The field as the native machine leaves it: the address follows the
  // table as it changes, a frame or so before the dialog's box is gone.
  await expectScreen(tab, nativeScreen(`k:32 w:1500 ${nativeSession(placed)}`).screen);
  const field = await canvasRgb(tab);
  await shareSheetKeeps(tab);
  const screen = await savedFile(tab, 'save-picture');
  const ink = await savedFile(tab, 'save-print');
  expect([screen.name, ink.name].map((n) => n.replace(/\d/g, '0')))
    .toEqual(['kalvero-0000-00-00-000000.png', 'kalvero-0000-00-00-000000-print.png']);

  // Each picture opened on a page with another field, or none: the page
  // opens its field as the link would, at the opening screen.
  for (const [picture, from] of [[screen, ''], [ink, '#charges=300,200,5&lesson=3']]) {
    await tab.goto(pageUrl() + from);
    await expectScreen(tab, nativeScreen('').screen);
    await tab.evaluate(() => { window.kvSamePage = true; });
    await dropFile(tab, picture.bytes, picture.name);
    // A page of its own with the picture's layout: the address's fragment
    // changes first, and the page opens anew after it (asked again while
    // it does).
    await expect.poll(() => tab.evaluate(() => [window.kvSamePage === true, location.hash]).catch(() => null))
      .toEqual([false, from ? '#charges=250,150,-8;420,300,15&lesson=3' : '#charges=250,150,-8;420,300,15']);
    await expectScreen(tab, nativeScreen('').screen);
    await tab.press(' ');
    await expect.poll(() => hints(tab)).toContain(MainHints);
    // The hint strip's words may come a frame before the field is shown.
    await expect.poll(async () => differingPixels(await canvasRgb(tab), field)).toBe(0);
    expect(await notice(tab)).toBeNull();
  }

  // The field stays as it is, in the same page, with the reason given.
  await tab.evaluate(() => { window.kvSamePage = true; });
  for (const { file, bytes, reason } of refusedFiles(screen.bytes)) {
    await tab.evaluate(() => { document.getElementById('layout-notice').hidden = true; });
    await dropFile(tab, bytes);
    await expect.poll(() => notice(tab), { message: file }).toBe(`Рисунок не открыт: ${reason}. Поле не изменилось.×`);
    expect(await tab.evaluate(() => [window.kvSamePage, location.hash]), file)
      .toEqual([true, '#charges=250,150,-8;420,300,15&lesson=3']);
    expect(differingPixels(await canvasRgb(tab), field), file).toBe(0);
  }
  // And the keys are still the program's.
  await tab.press('F10');
  await expect.poll(() => hints(tab)).toContain('выход из меню');
  expect(await tab.errors()).toEqual([]);
});
