// The page embedded in another (a learning platform's course page) and
// the keyboard, in Chromium, Firefox ESR and WebKitGTK: in a frame of the
// same origin, of another origin, and in a sandboxed frame of another
// origin, the web site's page runs without a word of failure, a click or
// a tap on its screen gives the program the keyboard, and the fullscreen
// button used from the keyboard gives the keys back; on the page itself,
// so does each tool button.
import { test, expect } from './fixtures.mjs';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { hints, MainHints, toMainScreen } from './kalvero.mjs';
import { serve } from './serve.mjs';
import { Folder, host, siteUrl } from './sites.mjs';

// The frame's origin: the course page's own, or the same server by
// another name; the full screen allowed it, or not.
const Frames = [
  { frame: 'a frame of the same origin', src: (url) => url, attributes: 'allow="fullscreen"' },
  { frame: 'a frame of another origin', src: (url) => url.replace('127.0.0.1', 'localhost'), attributes: 'allow="fullscreen"' },
  { frame: 'a sandboxed frame of another origin, not allowed the full screen', src: (url) => url.replace('127.0.0.1', 'localhost'),
    attributes: 'sandbox="allow-scripts"', sandboxed: true },
];

const inFrame = (tab) => tab.inFrame(() => ({
  hints: document.getElementById('hints').textContent,
  failed: document.body.dataset.failed || null,
  offline: document.documentElement.dataset.offline || null,
}));

// Where screen pixel (x, y) of the framed page is in the course page.
async function framePoint(tab, x, y) {
  const frame = await tab.evaluate(() => {
    const r = document.querySelector('iframe').getBoundingClientRect();
    return [r.x + document.querySelector('iframe').clientLeft, r.y + document.querySelector('iframe').clientTop];
  });
  const [sx, sy, w, h] = await tab.inFrame(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return [r.x, r.y, r.width, r.height];
  });
  return [frame[0] + sx + (x + 0.5) * w / 640, frame[1] + sy + (y + 0.5) * h / 480];
}

for (const { frame, src, attributes, sandboxed = false } of Frames) {
  for (const by of ['click', 'tap']) {
    test(`in ${frame}, the site runs and a ${by} on its screen gives the program the keyboard`, async ({ engine }) => {
      const place = host();
      place.site();
      const server = await serve(place.dir, { index: 'index.html' });
      const url = siteUrl(server, Folder);
      writeFileSync(join(place.dir, 'course.html'), `<!doctype html><title>course</title><link rel="icon" href="data:,">
        <p>A lesson, and the program below. <button>Another control</button></p>
        <iframe ${attributes} src="${src(url)}" width="800" height="640" title="KALVERO"></iframe>`);
      const tab = await engine.newTab({ touch: by === 'tap' });
      try {
        await tab.goto(`${server.origin}/course.html`);
        await expect.poll(() => inFrame(tab).then((f) => f.hints, () => null), { timeout: 20_000 }).toBe('dalvenor\npresents');
        const [x, y] = await framePoint(tab, 320, 240);
        await (by === 'tap' ? tab.tap(x, y) : tab.click(x, y));
        await tab.press(' ');
        await expect.poll(() => inFrame(tab).then((f) => f.hints)).toContain(MainHints);
        // The fullscreen button, reached from the keyboard and used, gives
        // the keys back; where the frame is not allowed the full screen, it
        // says so and cannot be used.
        if (sandboxed) {
          expect(await tab.inFrame(() => [document.getElementById('fullscreen').disabled,
                                          document.getElementById('fullscreen').getAttribute('aria-label')]))
            .toEqual([true, 'Во весь экран нельзя: страница открыта в рамке другой страницы']);
        } else {
          await tab.inFrame(() => document.getElementById('fullscreen').focus());
          await tab.press('Enter');
          await tab.press('F10');
          await expect.poll(() => inFrame(tab).then((f) => f.hints)).toContain('выход из меню');
        }
        // In a sandbox no worker may be: the page runs as it does online,
        // and says nothing of it.
        const { failed, offline } = await inFrame(tab);
        expect(failed).toBeNull();
        if (sandboxed) expect(offline).toBeNull();
        if (engine.engine !== 'webkit') expect(await tab.errors()).toEqual([]);
      } finally {
        await tab.close();
        await server.close();
        place.remove();
      }
    });
  }
}

// Each tool reached from the keyboard and used with Enter; F10 then
// opens the program's menu. Copying the link where the clipboard is
// refused shows the link to copy by hand, which the program's key puts
// away.
for (const tool of ['fullscreen', 'copy-link']) {
  test(`after Enter on the ${tool} button the keys are the program's`, async ({ tab }) => {
    await toMainScreen(tab);
    await tab.evaluate((id) => {
      Object.defineProperty(navigator, 'clipboard', {
        configurable: true, value: { writeText: () => Promise.reject(new Error('refused')) } });
      document.getElementById(id).focus();
    }, tool);
    await tab.press('Enter');
    await tab.press('F10');
    await expect.poll(() => hints(tab)).toContain('выход из меню');
    expect(await tab.evaluate(() => document.activeElement === document.body)).toBe(true);
  });
}
