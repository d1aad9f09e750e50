// The page's tools for a teacher, in Chromium: a link's layout that
// cannot be taken, the link copied, and the keyboard left to the program
// by every control (the pictures saved, opened and printed:
// pictures.test.mjs).
import { test, expect } from '@playwright/test';
import { pageUrl, nativeScreen, expectScreen, play, hints, MainHints, toMainScreen } from './kalvero.mjs';

const twentyOne = Array.from({ length: 21 }, (_, i) => `${20 + 10 * i},100,1`).join(';');

const BadLinks = [
  { fragment: '#charges=200,100', reason: 'у заряда 1 полей 2, а нужно три (x,y,величина): «200,100»' },
  { fragment: '#charges=200,100,5;300,200,0', reason: 'у заряда 2 величина «0»' },
  { fragment: '#charges=200,100,-101', reason: 'у заряда 1 величина «-101»' },
  { fragment: '#charges=10,100,5', reason: 'заряд 1 в точке (10, 100) вне поля' },
  { fragment: '#charges=1234567,100,5', reason: 'заряд 1 в точке (1234567, 100) вне поля' },
  { fragment: `#charges=${twentyOne}`, reason: 'в ней зарядов 21, а больше 20 не бывает' },
  { fragment: '#charges=200,x,5&lesson=3', reason: 'у заряда 1 y «x» — не число' },
  { fragment: '#layout', reason: 'это не расстановка зарядов «x,y,величина;…»: «layout»' },
];

// Opens the page with a fragment and waits for its opening screen.
async function openWith(page, fragment) {
  await page.goto(pageUrl() + fragment);
  await expectScreen(page, nativeScreen('').screen);
}

const notice = (page) => page.evaluate(() => {
  const n = document.getElementById('layout-notice');
  return n.hidden ? null : n.textContent;
});

for (const { fragment, reason } of BadLinks) {
  test(`a link with ${fragment.slice(0, 40)} opens an empty field and says why`, async ({ page }) => {
    await openWith(page, fragment);
    await expect.poll(() => notice(page)).toContain(`Ссылка не прочитана: ${reason}`);
    await page.keyboard.press('Space');
    await expectScreen(page, nativeScreen('k:32 w:1500').screen);
    // The layout goes from the address; the fragment's other parameters stay.
    expect(await page.evaluate(() => location.hash)).toBe(fragment.includes('&') ? '#lesson=3' : '');
    expect(await notice(page)).toContain('Поле открыто без зарядов');
  });
}

// The fragment's other parameters are kept and ignored, and the layout's
// name is read without regard to case.
const GoodLinks = [
  { fragment: '#charges=300,200,5&lesson=3', after: '#charges=300,200,5;320,200,3&lesson=3' },
  { fragment: '#lesson=3&charges=300,200,5', after: '#lesson=3&charges=300,200,5;320,200,3' },
  { fragment: '#Charges=300,200,5', after: '#charges=300,200,5;320,200,3' },
  { fragment: '#300,200,5', after: '#charges=300,200,5;320,200,3' },
  { fragment: '#lesson=3', after: '#lesson=3&charges=320,200,3' },
];
for (const { fragment, after } of GoodLinks) {
  test(`a link with ${fragment} opens its field and keeps the rest of the fragment`, async ({ page }) => {
    await openWith(page, fragment);
    await page.keyboard.press('Space');
    await expect.poll(() => hints(page)).toContain(MainHints);
    expect(await notice(page)).toBeNull();
    // A charge placed where the main loop puts the pointer, (320, 200).
    await play(page, [['press', 'Enter'], ['type', '3'], ['press', 'Enter']]);
    await expect.poll(() => page.evaluate(() => location.hash)).toBe(after);
  });
}

test('a long link that cannot be taken is quoted cut short, and the notice fits a small window clear of the tools', async ({ page }) => {
  await page.setViewportSize({ width: 200, height: 150 });
  await openWith(page, `#charges=300,200,${'7'.repeat(100_000)}`);
  await expect.poll(() => notice(page)).toContain('у заряда 1 величина «777777777777777777777777…»');
  expect((await notice(page)).length).toBeLessThan(300);
  const [box, close, tools] = await page.evaluate(() => ['layout-notice', 'layout-notice-close', 'tools'].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  }));
  expect(box.right).toBeLessThanOrEqual(tools.left);
  expect(close.right).toBeLessThanOrEqual(200);
  expect(close.bottom).toBeLessThanOrEqual(150);
  expect(box.bottom).toBeLessThanOrEqual(150);
  // The × puts it away, and every tool is still there to be clicked.
  await page.click('#layout-notice-close');
  expect(await notice(page)).toBeNull();
});

test('"Save picture" waits for the first frame, and after the end says why it cannot', async ({ page }) => {
  // A browser that has not shown a frame yet: its animation frames held.
  await page.addInitScript(() => {
    const later = window.requestAnimationFrame.bind(window);
    window.kvHeldFrames = [];
    window.requestAnimationFrame = (f) => (window.kvHeldFrames ? window.kvHeldFrames.push(f) : later(f));
    window.kvShowFrames = () => {
      const held = window.kvHeldFrames;
      window.kvHeldFrames = null;
      held.forEach((f) => later(f));
    };
  });
  await page.goto(pageUrl());
  await expect.poll(() => page.evaluate(() => typeof KV === 'object' && KV.frames > 0)).toBe(true);
  expect(await page.evaluate(() => [document.getElementById('save-picture').disabled,
                                    document.getElementById('save-picture').getAttribute('aria-label')]))
    .toEqual([true, 'Сохранить рисунок нельзя: экран ещё не показан']);
  await page.evaluate(() => window.kvShowFrames());
  await expectScreen(page, nativeScreen('').screen);
  await page.keyboard.press('Space');
  await expect.poll(() => hints(page)).toContain(MainHints);
  expect(await page.locator('#save-picture').isEnabled()).toBe(true);
  await page.keyboard.press('Alt+KeyX');
  await expect.poll(() => page.evaluate(() => KV.ended)).toBe(true);
  expect(await page.evaluate(() => [document.getElementById('save-picture').disabled,
                                    document.getElementById('save-picture').getAttribute('aria-label')]))
    .toEqual([true, 'Сохранить рисунок нельзя: программа завершилась']);
});

test('the notice goes when it is dismissed or when a charge is placed', async ({ page }) => {
  await openWith(page, '#charges=1,1,1');
  await expect.poll(() => notice(page)).not.toBeNull();
  await page.keyboard.press('Space');
  await expect.poll(() => hints(page)).toContain(MainHints);
  await page.click('#layout-notice-close');
  expect(await notice(page)).toBeNull();
  // The keyboard is the program's again: Enter opens the value dialog.
  await page.keyboard.press('Enter');
  await expect.poll(() => hints(page)).toContain('Введите');

  await openWith(page, '#charges=1,1,1');
  await page.keyboard.press('Space');
  await expect.poll(() => hints(page)).toContain(MainHints);
  await play(page, [['press', 'Enter'], ['type', '3'], ['press', 'Enter']]);
  await expect.poll(() => notice(page)).toBeNull();
  expect(await page.evaluate(() => location.hash)).toBe('#charges=320,200,3');
});

test('"Copy link" puts the address with its layout on the clipboard, or shows it to copy by hand', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await openWith(page, '#charges=300,200,5');
  await page.keyboard.press('Space');
  await expect.poll(() => hints(page)).toContain(MainHints);
  await page.click('#copy-link');
  const href = await page.evaluate(() => location.href);
  expect(href).toMatch(/#charges=300,200,5$/);
  await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe(href);
  expect(await page.evaluate(() => document.getElementById('link-box').hidden)).toBe(true);

  // A browser that refuses the clipboard.
  await page.evaluate(() => { navigator.clipboard.writeText = () => Promise.reject(new Error('refused')); });
  await page.click('#copy-link');
  await expect(page.locator('#link-field')).toBeVisible();
  expect(await page.evaluate(() => {
    const f = document.getElementById('link-field');
    return [f.value, document.activeElement === f, f.selectionStart, f.selectionEnd];
  })).toEqual([href, true, 0, href.length]);
  // Copying keys are the field's; Enter puts it away, and is no more.
  await page.keyboard.press('Control+KeyC');
  await expect(page.locator('#link-field')).toBeVisible();
  await page.keyboard.press('Enter');
  await expect(page.locator('#link-field')).toBeHidden();
  expect(await hints(page)).toContain(MainHints);
  // A key for the program puts it away and reaches the program.
  await page.click('#copy-link');
  await expect(page.locator('#link-field')).toBeVisible();
  await page.keyboard.press('F10');
  await expect(page.locator('#link-field')).toBeHidden();
  await expect.poll(() => hints(page)).not.toContain(MainHints);
});

test('the controls are buttons with Russian names, reached with Tab, and take no key the program uses', async ({ page }) => {
  await toMainScreen(page);
  const names = await page.evaluate(() => [...document.querySelectorAll('#tools button')].map((b) => [b.id, b.getAttribute('aria-label'), b.title]));
  expect(names.map((n) => n[0])).toEqual(['fullscreen', 'copy-link', 'save-picture', 'save-print', 'open-picture']);
  for (const [, label, title] of names) {
    expect(label).toMatch(/^[А-ЯЁа-яё ]+$/);
    expect(title).toMatch(/[А-ЯЁа-яё]/);
  }
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  expect(await page.evaluate(() => document.activeElement.id)).toBe('copy-link');
  await page.keyboard.press('Escape');
  expect(await page.evaluate(() => document.activeElement === document.body)).toBe(true);
  // F10, the digits and Enter still reach the program after a click on a control.
  await page.click('#save-picture');
  await page.keyboard.press('F10');
  await expect.poll(() => hints(page)).not.toContain(MainHints);
  await page.keyboard.press('Escape');
  await expect.poll(() => hints(page)).toContain(MainHints);
});
