// The pictures in Chromium: both saved as downloads, each screen pixel a
// square of 3x3, the screen as the canvas shows it and the ink picture
// through one mapping of its colours; a saved picture chosen with the
// open button's file picker opens its field; and the page printed is one
// landscape page with the ink picture and the link, and nothing of the
// tools.
import { test, expect } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { canvasRgb, differingPixels, expectScreen, hints, MainHints, nativeScreen, nativeSession, pageUrl, play, toMainScreen } from './kalvero.mjs';
import { notice } from './pictures.mjs';

const Placed = [['click', 250, 150], ['type', '-8'], ['press', 'Enter'], ['click', 420, 300], ['type', '15'],
                ['press', 'Enter']];
const Hash = '#charges=250,150,-8;420,300,15';

// The picture's pixels against the canvas's: for the screen, equal; for
// the ink picture, each colour of the screen mapped to one colour, the
// same wherever it stands. Gives the mapping found.
const compared = (page, b64) => page.evaluate(async (b64) => {
  const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
  const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const c = document.createElement('canvas');
  c.width = picture.width;
  c.height = picture.height;
  c.getContext('2d').drawImage(picture, 0, 0);
  const saved = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const shown = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
  const hex = (d, i) => [d[i], d[i + 1], d[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join('');
  const mapping = {};
  let differing = 0, unmapped = 0;
  for (let y = 0; y < c.height; ++y)
    for (let x = 0; x < c.width; ++x) {
      const from = hex(shown, (Math.floor(y / 3) * 640 + Math.floor(x / 3)) * 4), to = hex(saved, (y * c.width + x) * 4);
      if (from !== to) ++differing;
      if (!(from in mapping)) mapping[from] = to;
      else if (mapping[from] !== to) ++unmapped;
    }
  return { width: picture.width, height: picture.height, differing, unmapped, mapping };
}, b64);

test('both pictures download at 1920x1440: the screen as shown, and the ink picture through one mapping', async ({ page }) => {
  await toMainScreen(page);
  await play(page, Placed);
  await expectScreen(page, nativeScreen(`k:32 w:1500 ${nativeSession(Placed)}`).screen);
  const [screen] = await Promise.all([page.waitForEvent('download'), page.click('#save-picture')]);
  const [ink] = await Promise.all([page.waitForEvent('download'), page.click('#save-print')]);
  expect(screen.suggestedFilename()).toMatch(/^kalvero-\d{4}-\d\d-\d\d-\d{6}\.png$/);
  expect(ink.suggestedFilename()).toMatch(/^kalvero-\d{4}-\d\d-\d\d-\d{6}-print\.png$/);
  const shown = await compared(page, readFileSync(await screen.path()).toString('base64'));
  expect([shown.width, shown.height, shown.differing]).toEqual([1920, 1440, 0]);
  const printed = await compared(page, readFileSync(await ink.path()).toString('base64'));
  expect([printed.width, printed.height, printed.unmapped]).toEqual([1920, 1440, 0]);
  // The field's grey is the paper, the grid's white light grey, the lines
  // and texts black, the bevels' shadow a middle grey.
  expect(printed.mapping).toEqual({ a2a2a2: 'ffffff', ffffff: 'c8c8c8', '000000': '000000', '515151': '808080' });
  // The keyboard went back to the program.
  await page.keyboard.press('Enter');
  await expect.poll(() => hints(page)).toContain('Введите');
});

test('a saved picture chosen with the open button opens its field; one from elsewhere changes nothing', async ({ page }) => {
  await toMainScreen(page);
  await play(page, Placed);
  await expect.poll(() => page.evaluate(() => location.hash)).toBe(Hash);
  // The field as the native machine leaves it: the address follows the
  // table as it changes, a frame or so before the dialog's box is gone.
  await expectScreen(page, nativeScreen(`k:32 w:1500 ${nativeSession(Placed)}`).screen);
  const field = await canvasRgb(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-print')]);
  const dir = mkdtempSync(join(tmpdir(), 'kalvero-pictures-'));
  try {
    const saved = join(dir, download.suggestedFilename());
    writeFileSync(saved, readFileSync(await download.path()));
    const foreign = join(dir, 'photo.png');
    writeFileSync(foreign, Buffer.from(await page.evaluate(() => document.getElementById('screen').toDataURL().split(',')[1]),
                                       'base64'));

    await page.goto(pageUrl());
    await expectScreen(page, nativeScreen('').screen);
    await page.keyboard.press('Space');
    await expect.poll(() => hints(page)).toContain(MainHints);
    // The button's file picker; the file chosen as DOM.setFileInputFiles gives it.
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#open-picture')]);
    await page.evaluate(() => { window.kvSamePage = true; });
    await chooser.setFiles(foreign);
    await expect.poll(() => notice(page))
      .toBe('Рисунок не открыт: в рисунке нет расстановки зарядов: его сохранила не эта программа. Поле не изменилось.×');
    expect(await page.evaluate(() => [window.kvSamePage, location.hash])).toEqual([true, '']);

    await page.setInputFiles('#open-file', saved);
    // A page of its own with the picture's layout: the address's fragment
    // changes first, and the page opens anew after it.
    await expect.poll(() => page.evaluate(() => [window.kvSamePage === true, location.hash]).catch(() => null))
      .toEqual([false, Hash]);
    await expectScreen(page, nativeScreen('').screen);
    await page.keyboard.press('Space');
    await expect.poll(() => hints(page)).toContain(MainHints);
    // The hint strip's words may come a frame before the field is shown.
    await expect.poll(async () => differingPixels(await canvasRgb(page), field)).toBe(0);
    expect(await notice(page)).toBeNull();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// The rendering of a PDF's first page at 150 dots an inch, RGB.
function rendered(pdf, dir) {
  execFileSync('pdftoppm', ['-r', '150', '-f', '1', '-l', '1', '-png', pdf, join(dir, 'page')]);
  const png = join(dir, 'page-1.png');
  const [w, h] = execFileSync('convert', [png, '-format', '%w %h', 'info:-']).toString().trim().split(' ').map(Number);
  const rgb = execFileSync('convert', [png, '-depth', '8', 'rgb:-'], { maxBuffer: 64 << 20 });
  return { w, h, rgb };
}

test('the page prints as one landscape page: the ink picture as large as it allows, the link under it, nothing else', async ({ page }) => {
  await toMainScreen(page);
  await play(page, Placed);
  await expect.poll(() => page.evaluate(() => location.hash)).toBe(Hash);
  // A notice and a link box out, to be left out of the print.
  await page.evaluate(() => {
    document.getElementById('layout-notice-text').textContent = 'a notice';
    document.getElementById('layout-notice').hidden = false;
  });
  // What of the ink picture is not the paper: the screen's pixels that are
  // not the field's grey, in screen pixels.
  const inked = await page.evaluate(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    const box = { left: 640, right: -1, top: 480, bottom: -1 };
    for (let y = 0; y < 480; ++y)
      for (let x = 0; x < 640; ++x) {
        const i = (y * 640 + x) * 4;
        if (d[i] === 0xA2 && d[i + 1] === 0xA2 && d[i + 2] === 0xA2) continue;
        box.left = Math.min(box.left, x), box.right = Math.max(box.right, x);
        box.top = Math.min(box.top, y), box.bottom = Math.max(box.bottom, y);
      }
    return box;
  });
  const dir = mkdtempSync(join(tmpdir(), 'kalvero-print-'));
  try {
    // The link on one line, and on several (a parameter the page keeps and
    // ignores, as long as a folder's long name or twenty charges make it).
    for (const [format, extra] of [['A4', ''], ['Letter', ''], ['A4', '&note=' + 'Hg'.repeat(200)]]) {
      await page.evaluate((h) => { location.hash = h; }, Hash + extra);
      await expect.poll(() => page.evaluate(() => location.hash)).toBe(Hash + extra);
      const href = await page.evaluate(() => location.href);
          const pdf = join(dir, `${format}.pdf`);
      // As the browser's Print does: the page's own paper orientation.
      writeFileSync(pdf, await page.pdf({ format, preferCSSPageSize: true, printBackground: true }));
      const info = execFileSync('pdfinfo', [pdf]).toString();
      expect(info).toMatch(/^Pages:\s+1$/m);
      const [, pw, ph] = info.match(/^Page size:\s+([\d.]+) x ([\d.]+) pts/m).map(Number);
      expect(pw).toBeGreaterThan(ph);
      const text = execFileSync('pdftotext', ['-layout', pdf, '-']).toString().replace(/\s+/g, '');
      expect(text).toBe(href.replace(/\s+/g, ''));

      const { w, h, rgb } = rendered(pdf, dir);
      const at = (x, y) => rgb.subarray((y * w + x) * 3, (y * w + x) * 3 + 3);
      const white = (x, y) => at(x, y).every((v) => v > 245);
      // The picture: the box of what is not white above the link's lines.
      const inkedRow = (y) => [...Array(w).keys()].some((x) => !white(x, y));
      let top = h, bottom = 0;
      for (let y = 0; y < h; ++y) if (inkedRow(y)) top = Math.min(top, y), bottom = Math.max(bottom, y);
      // The link's lines are the lowest runs of marks, a few dots apart (its
      // letters reach up and down: "Hg" in the long one); the
      // picture ends above the first gap wider than half a line (10 pt is
      // 21 dots at 150 dots an inch).
      let pictureBottom = bottom, linkTop = bottom, gap = 0;
      while (gap <= 10 && pictureBottom > top) {
        while (pictureBottom > top && inkedRow(pictureBottom)) --pictureBottom;
        linkTop = pictureBottom + 1;
        for (gap = 0; pictureBottom > top && !inkedRow(pictureBottom); ++gap) --pictureBottom;
      }
      let left = w, right = 0;
      for (let y = top; y <= pictureBottom; ++y)
        for (let x = 0; x < w; ++x) if (!white(x, y)) left = Math.min(left, x), right = Math.max(right, x);
      // The marks' box is the inked part of the picture: its scale, and the
      // whole picture's size.
      const scaleX = (right - left + 1) / (inked.right - inked.left + 1);
      const scaleY = (pictureBottom - top + 1) / (inked.bottom - inked.top + 1);
      expect(Math.abs(scaleX / scaleY - 1), `the picture's scales ${scaleX} and ${scaleY}`).toBeLessThan(0.02);
      const ph2 = Math.round(480 * scaleY);
      // As large as the page allows: nine tenths of the page's height within
      // its margins (10 mm, at 150 dots an inch 59 dots each), the rest the
      // link's line.
      if (!extra) expect(ph2, `${format}: the picture is ${ph2} of ${h} dots high`).toBeGreaterThan(0.9 * (h - 2 * 59));
      // However many the link's lines, the picture fills the page down to
      // them (the gap is the link's margin, 0.6 em, and half its leading).
      expect(linkTop - (top + ph2), `${format}${extra && ', a long link'}: from the picture to the link`).toBeLessThan(30);
      // The ink picture: the field white, a charge's glyph black where the
      // screen's is, a grid line light grey.
      const toPage = (sx, sy) => [Math.floor(left + (sx - inked.left + 0.5) * scaleX),
                                  Math.floor(top + (sy - inked.top + 0.5) * scaleY)];
      expect([...at(...toPage(300, 120))], 'the field').toEqual([255, 255, 255]);
      expect(at(...toPage(250, 150)).every((v) => v < 120), 'the glyph of the charge at (250, 150)').toBe(true);
      expect(at(...toPage(320, 100)).every((v) => v > 150 && v < 235), 'the y axis, light grey').toBe(true);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('Ctrl+P is the browser\'s, not the program\'s', async ({ page }) => {
  await toMainScreen(page);
  const before = await canvasRgb(page);
  await page.evaluate(() => {
    window.kvPrintKey = null;
    document.addEventListener('keydown', (e) => { if (e.code === 'KeyP') window.kvPrintKey = e.defaultPrevented; });
  });
  await page.keyboard.press('Control+KeyP');
  await expect.poll(() => page.evaluate(() => window.kvPrintKey)).toBe(false);
  expect(differingPixels(await canvasRgb(page), before)).toBe(0);
});
