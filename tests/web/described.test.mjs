// The screen described for a screen reader, in every engine: through a
// scripted session the document holds the description that the native
// headless machine makes for the same session (its heading and summary,
// the charges, the pointer, the lines), and in Chromium the accessibility
// tree a screen reader gets holds it too; the live region says every
// response the native machine said, in order; the frames are the native
// machine's with the description shown and read. The screen keeps the
// keyboard with the focus, and the description never lies over it.
// None of NVDA, JAWS, VoiceOver or ChromeVox runs here: what is checked is
// what each engine gives them.
import { test, expect } from './fixtures.mjs';
import { pageUrl, nativeScreen, nativeSession, expectScreen, play, hints, toMainScreen, MainHints } from './kalvero.mjs';

const Layout = '200,100,10';

// The description as the document holds it: a part the page hides (an
// empty list, no pointer) counts as empty.
const documentDescription = (tab) => tab.evaluate(() => {
  const e = (id) => document.getElementById(id);
  const shown = (id) => !e(id).closest('[hidden]');
  const items = (id) => (shown(id) ? [...e(id).children].map((li) => li.textContent) : []);
  return { screen: e('described-screen').textContent, summary: e('described-summary').textContent,
           charges: items('described-charges'), pointer: shown('described-pointer') ? e('described-pointer').textContent : '',
           lines: items('described-lines') };
});

// What Chromium's accessibility tree holds: each node's role, name and
// description.
async function accessibilityTree(tab) {
  const cdp = await tab.page.context().newCDPSession(tab.page);
  try {
    await cdp.send('Accessibility.enable');
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    return nodes.filter((n) => !n.ignored).map((n) => ({
      role: n.role?.value, name: n.name?.value ?? '', description: n.description?.value ?? '' }));
  } finally {
    await cdp.detach();
  }
}

async function expectInTree(tab, d) {
  const tree = await accessibilityTree(tab);
  const texts = new Set(tree.filter((n) => n.role === 'StaticText').map((n) => n.name));
  expect(tree.some((n) => n.role === 'heading' && n.name === d.screen)).toBe(true);
  for (const text of [d.summary, ...d.charges, d.pointer, ...d.lines].filter(Boolean)) expect([...texts]).toContain(text);
  // The screen, an application that takes the keys, named and described;
  // at the end the page shows the text screen in its place.
  const screen = tree.find((n) => n.role === 'application');
  if (d.screen === 'Программа завершена') expect(screen).toBeUndefined();
  else expect(screen).toMatchObject({ name: 'Экран программы', description: `${d.screen} ${d.summary}` });
}

// Every write to the live region from now on.
const recordRegion = (tab) => tab.evaluate(() => {
  window.kvRegion = [];
  const region = document.getElementById('hints');
  new MutationObserver(() => window.kvRegion.push(region.textContent))
    .observe(region, { childList: true, characterData: true, subtree: true });
});

// The responses the region said, matched in order against those the
// native machine said: each write begins with what the program said in
// its turn, before the hint strip's lines it wrote, or is those lines
// alone; a turn may say several responses, or a part of what the native
// machine said at once while a trace ran. Gives what was not said.
function unsaid(writes, responses) {
  let rest = responses.join(' ');
  for (const write of writes) {
    const first = write.split('\n')[0].replace(/\u00a0$/, '');
    if (rest.startsWith(first)) rest = rest.slice(first.length).trimStart();
  }
  return rest;
}

// The session, a state at a time: the steps that reach it, and whether the
// description is shown as text there.
const States = [
  { state: 'the main screen', steps: [] },
  { state: 'the pointer steered', steps: [['press', 'ArrowRight']] },
  { state: 'the menu, its second item highlighted', steps: [['press', 'F10'], ['press', 'ArrowRight']] },
  { state: 'the value dialog with "-5" typed', steps: [['press', 'Escape'], ['press', 'Enter'], ['type', '-5']] },
  { state: 'a charge placed, the description shown', steps: [['press', 'Enter']], show: true },
  { state: 'build mode', steps: [['press', 'F10'], ['press', 'ArrowLeft'], ['press', 'Enter']] },
  // From the keyboard: a click's release may come after so short a line
  // has closed, and the held button trace it again.
  { state: 'a line traced round a charge',
    steps: [['press', 'ArrowUp'], ['press', 'ArrowUp'], ['press', 'ArrowUp'], ['press', 'ArrowUp'], ['press', 'Enter'],
            ['settle', 3000]] },
  { state: 'build mode left, the description hidden', steps: [['press', 'Escape']], show: false },
  { state: 'the description page',
    steps: [['press', 'F10'], ['press', 'ArrowLeft'], ['press', 'ArrowLeft'], ['press', 'Enter']] },
  { state: 'the demonstration', steps: [['press', 'Space'], ['settle', 10000]] },
  { state: 'the main screen again', steps: [['press', 'Escape']] },
  { state: 'the end', steps: [['press', 'F10'], ['press', 'ArrowRight'], ['press', 'Enter']] },
];

test('@both through a session the document holds the native machine\'s description, the live region says its responses, and the frames are its own', async ({ tab }) => {
  test.setTimeout(180_000);
  await tab.goto(`${pageUrl()}#charges=${Layout}`);
  await expect.poll(() => hints(tab)).toBe('dalvenor\npresents');
  expect((await documentDescription(tab)).screen).toBe('Заставка');
  await recordRegion(tab);
  await tab.press(' ');
  await expect.poll(() => hints(tab)).toContain(MainHints);
  const played = [];
  let native;
  for (const { state, steps, show } of States) {
    await test.step(state, async () => {
      if (show !== undefined) await tab.evaluate((show) => {
        if ((document.getElementById('describe').getAttribute('aria-pressed') === 'true') !== show)
          document.getElementById('describe').click();
      }, show);
      await play(tab, steps);
      played.push(...steps);
      // The native run goes on a moment after the steps, as the page does,
      // so that it has read the pointer where the steps left it.
      native = nativeScreen(`k:32 w:1500 ${nativeSession(played)} w:100`, Layout);
      await expect.poll(() => documentDescription(tab), { timeout: 30_000 }).toEqual(native.description);
      if (tab.engine === 'chromium') await expectInTree(tab, native.description);
      if (native.description.screen !== 'Программа завершена') await expectScreen(tab, native.screen);
    });
  }
  expect(native.responses.length).toBeGreaterThan(30);
  await expect.poll(async () => unsaid(await tab.evaluate(() => window.kvRegion), native.responses)).toBe('');
  if (tab.engine !== 'webkit') expect(await tab.errors()).toEqual([]);
});

// Where a point of the page lies: the elements there, and whether the
// description's box is beside the picture or out of the window.
const layout = (tab) => tab.evaluate(() => {
  const box = (id) => document.getElementById(id).getBoundingClientRect();
  const picture = box('screen'), described = box('described');
  const at = (x, y) => document.elementFromPoint(x, y)?.closest('#frame') !== null;
  const p = picture;
  return {
    reachable: [[p.x + 2, p.y + 2], [p.right - 2, p.y + 2], [p.x + p.width / 2, p.y + p.height / 2],
                [p.x + 2, p.bottom - 2], [p.right - 2, p.bottom - 2]].every(([x, y]) => at(x, y)),
    beside: described.right <= picture.left || described.left >= picture.right,
    outOfWindow: described.right <= 0,
    visible: getComputedStyle(document.getElementById('described')).clipPath === 'none',
  };
});

test('@both the screen keeps the keyboard with the focus, and the description lies beside it, never over it', async ({ tab }) => {
  await toMainScreen(tab);
  // The screen is the first stop of Tab, and has the keys then.
  await tab.press('Tab');
  expect(await tab.evaluate(() => [document.activeElement.id, document.activeElement.getAttribute('role')]))
    .toEqual(['screen-focus', 'application']);
  await tab.press('F10');
  await expect.poll(() => hints(tab)).toContain('выход из меню');
  await tab.press('Escape');
  await expect.poll(() => hints(tab)).toContain(MainHints);
  expect(await tab.evaluate(() => document.activeElement.id)).toBe('screen-focus');
  // Hidden, the description is out of the window; shown, beside the
  // picture; the mouse and touch reach every part of the picture both ways.
  expect(await layout(tab)).toEqual({ reachable: true, beside: true, outOfWindow: true, visible: false });
  await tab.evaluate(() => document.getElementById('describe').click());
  await expect.poll(() => layout(tab)).toEqual({ reachable: true, beside: true, outOfWindow: false, visible: true });
  await tab.evaluate(() => document.getElementById('describe').click());
  await expect.poll(() => layout(tab)).toEqual({ reachable: true, beside: true, outOfWindow: true, visible: false });
});

test('the description button says what it does, and gives the keys back', async ({ tab }) => {
  await toMainScreen(tab);
  await tab.evaluate(() => document.getElementById('describe').focus());
  await tab.press('Enter');
  expect(await tab.evaluate(() => {
    const b = document.getElementById('describe');
    return [b.getAttribute('aria-label'), b.getAttribute('aria-pressed'), document.activeElement === document.body];
  })).toEqual(['Описание экрана', 'true', true]);
  await tab.press('F10');
  await expect.poll(() => hints(tab)).toContain('выход из меню');
});
