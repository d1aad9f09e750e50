// The page's figures in Debian's headless Chromium, this build, the same
// page with ?pixel-perfect (whole scales only) and the old page (the
// baseline, bench/web_rounds.mjs) in rounds of one run, in each window:
// the first pixels (navigation to the opening screen's first pixels on the
// shown picture), the whole browser's processor time while waiting (a
// blank page, the main loop, the menu, the value dialog with its caret
// blinking, build mode) and while tracing rings, with its share by thread;
// key to screen (F10 to the menu shown), click to screen (a click on the
// field to the value dialog shown), Enter in the menu to build mode shown;
// each ring's pace from the click to its last pixel shown; the browser's
// peak memory while the page runs (its processes' proportional resident
// sets, in a browser that opened nothing else), in all and by process.
// Each session has browsers of its own. Writes Markdown on standard
// output, progress on standard error; ends with 1 where a target is
// missed.
//
// Usage: KALVERO_OLD_PAGE=... node bench/web_figures.mjs [build-web/kalvero.html]
// KALVERO_WEB_WINDOWS: the windows, "WxH@ratio,..." (default the four of
// web_rounds.mjs); KALVERO_WEB_EXTRA_WINDOWS: windows measured the same way
// but set no target (default 1920x1080@1, a classroom's monitor, whose
// picture the rule keeps pixel for pixel, screen_fit.h);
// KALVERO_FIGURES_ROUNDS (default 5); KALVERO_FIGURES_SECONDS, each
// processor figure's span (default 4).
import { createRequire } from 'node:module';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { playwrightTab } from '../tests/web/engines.mjs';
import { nativeScreen } from '../tests/web/native.mjs';
import {
  Rounds, Sides, Ours, Old, OldRevision, sideUrls, roundOrder, perSide, windows, windowName, cpuWatch, cpuOver,
  memoryPeak, loadWatch, machine, chromiumVersion, summary, sidesRow, sidesTable, pct, ms, mb, rate, command, note,
  litPoints, rings, probeSource, pageFlow, sleep,
} from './web_rounds.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const require = createRequire(resolve(here, '../tests/web/package.json'));
const { chromium } = require('playwright');

const pagePath = resolve(process.argv[2] || resolve(here, '../build-web/kalvero.html'));
const urls = sideUrls(pagePath);
const Targeted = windows('KALVERO_WEB_WINDOWS');
const Windows = [...Targeted, ...windows('KALVERO_WEB_EXTRA_WINDOWS', '1920x1080@1')];
const Seconds = Number(process.env.KALVERO_FIGURES_SECONDS || 4);
// Before each processor figure: the step's own work, the audio context's
// rest and the compiler's later tier.
const SettleMs = 3000;
const Repeats = 8;
const FirstLoads = 5;
const blankDir = mkdtempSync(join(tmpdir(), 'kalvero-blank-'));
writeFileSync(join(blankDir, 'blank.html'), '<!doctype html><html lang="ru"><title>blank</title></html>');
const blankUrl = pathToFileURL(join(blankDir, 'blank.html')).href;
const Rings = rings();
const splashPoints = litPoints(nativeScreen('').screen);

// A browser of its own, its one context in the window's size.
async function launch(win) {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  const context = await browser.newContext({ viewport: { width: win.width, height: win.height },
                                             deviceScaleFactor: win.dpr });
  await context.addInitScript(`${probeSource()} window.kvProbe.arm(${JSON.stringify({ kind: 'lit', points: splashPoints })});`);
  return { browser, context };
}

async function session(side, win) {
  let { browser, context } = await launch(win);
  let memory = null;
  const f = {};
  try {
    const url = urls[side];
    const first = [];
    for (let i = 0; i < FirstLoads; ++i) {
      const page = await context.newPage();
      await page.goto(url, { waitUntil: 'commit' });
      const r = await page.evaluate(() => window.kvProbe.finished);
      if (r.timedOut) throw new Error('the opening screen never showed');
      first.push(r.at);
      await page.close();
    }
    f.first = summary(first).median;

    const blank = await context.newPage();
    await blank.goto(blankUrl);
    await sleep(SettleMs);
    f.blank = (await cpuOver(Seconds)).percent;
    await browser.close();

    // The page in a browser that has opened nothing before it, so that its
    // memory from its open to its last ring holds nothing of the pages
    // above (a renderer keeps what closed pages freed for a while).
    ({ browser, context } = await launch(win));
    const page = await context.newPage();
    const flow = pageFlow(playwrightTab(page));
    memory = memoryPeak();
    await flow.open(url, { probeInstalled: true });
    // The picture shown, in device pixels, and the canvas it is made on.
    f.picture = await page.evaluate(() => {
      const p = document.getElementById('picture');
      const b = document.getElementById('screen').getBoundingClientRect();
      const shown = `${Math.round(b.width * devicePixelRatio)}×${Math.round(b.height * devicePixelRatio)}`;
      return p && p.width ? `${shown} made at ${p.width}×${p.height}` : `${shown} from the 640×480 canvas`;
    });
    await sleep(SettleMs);
    f.main = (await cpuOver(Seconds)).percent;

    const keys = [], clicks = [];
    for (let i = 0; i < Repeats; ++i) {
      keys.push((await flow.key('x:68', 'F10')).latency);
      await flow.key('k:27', 'Escape');
    }
    for (let i = 0; i < Repeats; ++i) {
      clicks.push((await flow.click('c:200,150', 200, 150)).latency);
      await flow.key('k:27', 'Escape');
    }
    f.key = summary(keys).median;
    f.click = summary(clicks).median;

    await flow.click('c:200,150', 200, 150);
    await sleep(SettleMs);
    f.caret = (await cpuOver(Seconds)).percent;
    await flow.key('k:27', 'Escape');

    await flow.key('x:68', 'F10');
    await sleep(SettleMs);
    f.menu = (await cpuOver(Seconds)).percent;
    await flow.key('k:27', 'Escape');

    const opened = await flow.toBuildMode();
    f.mode = opened.mode.latency;
    await sleep(SettleMs);
    f.build = (await cpuOver(Seconds)).percent;

    const paces = [], starts = [];
    const tracing = cpuWatch();
    for (const ring of Rings) {
      const r = await flow.ring(ring);
      paces.push(r.pace);
      starts.push(r.start);
    }
    const t = tracing.stop();
    f.tracing = t.percent;
    for (const [c, share] of Object.entries(t.byClass)) f[`tracing.${c}`] = share;
    f.pace = summary(paces).median;
    f.start = summary(starts).median;
  } finally {
    const m = memory ? memory.stop() : { peak: NaN, byKind: {} };
    f.memory = m.peak;
    for (const kind of ['renderer', 'gpu', 'other']) f[`memory.${kind}`] = m.byKind[kind] ?? NaN;
    await browser.close();
  }
  return f;
}

const load = loadWatch();
const started = new Date();
const results = Windows.map(() => perSide());
for (let round = 0; round < Rounds; ++round)
  for (const [w, win] of Windows.entries())
    for (const side of roundOrder(round)) {
      note(`round ${round + 1}/${Rounds}, ${win.width}x${win.height}@${win.dpr}, ${side}`);
      results[w][side].push(await session(side, win));
    }

const html = readFileSync(pagePath);
const out = [];
let missed = false;
out.push(`Page figures in ${chromiumVersion()} (headless), ${started.toISOString().slice(0, 10)}: ` +
         `${command('web_figures.mjs', [relative(process.cwd(), pagePath)],
                    ['KALVERO_WEB_WINDOWS', 'KALVERO_WEB_EXTRA_WINDOWS', 'KALVERO_FIGURES_ROUNDS',
                     'KALVERO_FIGURES_SECONDS'])}; ` +
         `${Rounds} rounds, this build, \`?pixel-perfect\` and the old page (${OldRevision}) taking turns to go ` +
         `first, each session in browsers of ` +
         `its own (one for the first pixels and the blank page, one for the page from its open to its last ring); ` +
         `processor time from the kernel's per-thread nanoseconds over the whole browser, in % of one core ` +
         `(${Seconds} s spans); latencies from the input event's time stamp to the end of the animation frame that put ` +
         `the change on the shown canvas. The page: ${html.length.toLocaleString('en-US')} bytes, ` +
         `${gzipSync(html, { level: 9 }).length.toLocaleString('en-US')} gzip-compressed.`);
for (const [w, win] of Windows.entries()) {
  const targeted = w < Targeted.length;
  const of = (key) => Object.fromEntries(Sides.map((side) => [side, results[w][side].map((f) => f[key])]));
  const row = (what, key, fmt, target, limit, extra = {}) => {
    const r = sidesRow(what, of(key), fmt, targeted ? { limit, target, ...extra } : extra);
    missed ||= r.missed;
    return r;
  };
  const classes = [['main', "the page's main thread"], ['compositor', "the page's compositor thread"],
                   ['display', "the display compositor (GPU process)"], ['gpu', 'the rest of the GPU process'],
                   ['renderer', "the page's other threads"], ['other', 'the browser process and the rest']];
  const memoryDiff = { difference: true, diffFmt: (x) => `${mb(x)} MiB` };
  const rows = [
    row(`First pixels: navigation to the opening screen shown, ms (median of ${FirstLoads} a session)`, 'first', ms, '≤ 1.25×', 1.25),
    row(`Processor while tracing ${Rings.length} rings, % of a core`, 'tracing', pct, '≤ 1.15×', 1.15),
    ...classes.map(([c, name]) => row(`– of it ${name}`, `tracing.${c}`, pct)),
    row('Processor in the value dialog, its caret blinking, %', 'caret', pct, '≤ 1.15×', 1.15),
    row(`Key to screen: F10 to the menu shown, ms (median of ${Repeats} a session)`, 'key', ms, '≤ 1.25×', 1.25),
    row(`Click to screen: a click on the field to the value dialog shown, ms (median of ${Repeats})`, 'click', ms,
        '≤ 1.25×', 1.25),
    row('Enter in the menu to build mode shown, ms', 'mode', ms),
    row('A ring: click to its first pixel shown beside the pointer, ms (median of the rings)', 'start', ms),
    row('A ring: plotted pixels a second, click to its last pixel shown (median of the rings)', 'pace', rate),
    row('Peak memory of the whole browser (proportional resident set), MiB', 'memory', mb, '≤ +16 MiB', 16 * 2 ** 20,
        memoryDiff),
    ...[['renderer', "the page's renderer process"], ['gpu', 'the GPU process'], ['other', 'the browser process and the rest']]
      .map(([kind, name]) => row(`– the peak of ${name}`, `memory.${kind}`, mb, '', undefined, memoryDiff)),
    row('Processor while waiting, %: a blank page', 'blank', pct),
    row('– the main loop', 'main', pct),
    row('– the menu', 'menu', pct),
    row('– build mode', 'build', pct),
  ];
  out.push('');
  const picture = (side) => results[w][side][0].picture;
  out.push(`#### ${windowName(win)}: the picture ${picture(Ours)}, \`?pixel-perfect\` ${picture(Sides[1])}, ` +
           `the old page ${picture(Old)}${targeted ? '' : '; measured for the rule\'s choice, no targets set'}`);
  out.push('');
  out.push(sidesTable(rows));
}
out.push('');
out.push(`Machine: ${machine()}; ${load.stop()}.`);
console.log(out.join('\n'));
process.exit(missed ? 1 : 0);
