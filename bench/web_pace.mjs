// The pace of traced lines and the opening of a mode in Debian's headless
// Chromium with its processor throttled (the DevTools protocol's
// Emulation.setCPUThrottlingRate, which slows the page's main thread: a
// stand-in for a slow school machine), this build, the same page with
// ?pixel-perfect and the old page (the baseline, bench/web_rounds.mjs) in
// rounds of one run, in each window and at each rate.
//
// In each session the charge of +9 is placed in the middle of the field at
// full speed; then, throttled, F10 opens the menu and Enter build mode
// (from the key's event to the mode's screen shown), and rings are traced
// from clicks further and further in. A ring's pace is the number of pixels
// the native headless machine draws for it over the time from the click's
// event to the end of the frame that showed its last pixel, so the start
// after the click is in it; the time to its first pixel shown beside the
// pointer is given too. The probe is bench/web_rounds.mjs's. The targets:
// a pace of at least 1,900 pixels a second and 0.9 of the old page's, and
// the mode open within 1.5 times the old page's time or 50 ms more. Writes
// Markdown on standard output; ends with 1 where a target is missed.
//
// Usage: KALVERO_OLD_PAGE=... node bench/web_pace.mjs [build-web/kalvero.html] [rates...]
// (default rates 1 4 8 12 16 20); KALVERO_WEB_WINDOWS ("WxH@ratio,...",
// default the four of web_rounds.mjs); KALVERO_FIGURES_ROUNDS (default 5).
import { createRequire } from 'node:module';
import { relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { playwrightTab } from '../tests/web/engines.mjs';
import {
  Rounds, Sides, Ours, Old, OldRevision, sideUrls, roundOrder, perSide, windows, windowName, loadWatch,
  machine, chromiumVersion, summary, sidesRow, cell, table, ms, rate, command, note, rings, pageFlow,
} from './web_rounds.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const require = createRequire(resolve(here, '../tests/web/package.json'));
const { chromium } = require('playwright');

const args = process.argv.slice(2);
const pagePath = resolve(args[0] && !/^\d+$/.test(args[0]) ? args.shift() : resolve(here, '../build-web/kalvero.html'));
const urls = sideUrls(pagePath);
const Rates = args.length ? args.map(Number) : [1, 4, 8, 12, 16, 20];
const Windows = windows('KALVERO_WEB_WINDOWS');
const MinPace = 1900, MinPaceOfOld = 0.9, MaxOpening = 1.5, OpeningWithinMs = 50;
const Rings = rings();

async function session(browser, side, win, throttle) {
  const context = await browser.newContext({ viewport: { width: win.width, height: win.height },
                                             deviceScaleFactor: win.dpr });
  try {
    const page = await context.newPage();
    const flow = pageFlow(playwrightTab(page));
    await flow.open(urls[side]);
    await flow.placeCharge();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    const menu = await flow.key('x:68', 'F10');
    const mode = await flow.key('k:13', 'Enter');
    const paces = [], starts = [];
    for (const ring of Rings) {
      const r = await flow.ring(ring);
      paces.push(r.pace);
      starts.push(r.start);
    }
    return { paces, starts, menu: menu.latency, mode: mode.latency };
  } finally {
    await context.close();
  }
}

// A session that fails is run once again and said in the figures' text:
// throttled, a rare one has waited out its probe (the error tells what the
// ring still lacked); a second failure ends the run.
const again = [];
async function sessionOrAgain(side, win, throttle) {
  try {
    return await session(browser, side, win, throttle);
  } catch (e) {
    const what = `${win.width}×${win.height} at ratio ${win.dpr}, throttled ${throttle}×, ${side}: ${e.message}`;
    note(`run again: ${what}`);
    again.push(what);
    return await session(browser, side, win, throttle);
  }
}

const load = loadWatch();
const started = new Date();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
// results[window][rate][side]: sessions
const results = Windows.map(() => Rates.map(() => perSide()));
for (let round = 0; round < Rounds; ++round)
  for (const [w, win] of Windows.entries())
    for (const [r, throttle] of Rates.entries())
      for (const side of roundOrder(round)) {
        note(`round ${round + 1}/${Rounds}, ${win.width}x${win.height}@${win.dpr}, throttled ${throttle}x, ${side}`);
        results[w][r][side].push(await sessionOrAgain(side, win, throttle));
      }
await browser.close();

let missed = false;
const out = [];
out.push(`The trace's pace and a mode's opening in ${chromiumVersion()} (headless) with its processor throttled, ` +
         `${started.toISOString().slice(0, 10)}: ` +
         `${command('web_pace.mjs', [relative(process.cwd(), pagePath), ...args], ['KALVERO_WEB_WINDOWS', 'KALVERO_FIGURES_ROUNDS'])}; ` +
         `${Rounds} rounds, a session of each side at each rate in each, this build, \`?pixel-perfect\` and the old ` +
         `page (${OldRevision}) taking turns to go first; ` +
         `${Rings.length} rings a session (${Rings.map((r) => r.pixels.length).join(', ')} pixels), their paces from the ` +
         `click's event to the end of the frame that put the ring's last pixel on the shown canvas, over all rings of ` +
         `all rounds; median (min–max). The targets: a pace of at least ${rate(MinPace)} and ${MinPaceOfOld} of the ` +
         `old page's; the mode shown within ${MaxOpening} times the old page's time or ${OpeningWithinMs} ms more.` +
         (again.length ? ` Run again after an error: ${again.length} session${again.length > 1 ? 's' : ''} ` +
                         `(${again.join('; ')}).` : ''));
for (const [w, win] of Windows.entries()) {
  const rows = Rates.map((throttle, r) => {
    const all = (key) => Object.fromEntries(Sides.map((side) => [side, results[w][r][side].flatMap((s) => s[key])]));
    const pace = sidesRow('', all('paces'), rate);
    const paceOf = (side) => summary(all('paces')[side]).median;
    const paceOk = paceOf(Ours) >= MinPace && paceOf(Ours) >= MinPaceOfOld * paceOf(Old);
    const opening = sidesRow('', all('mode'), ms, { limit: MaxOpening, orWithin: OpeningWithinMs, target: 'x' });
    missed ||= !paceOk || opening.missed;
    const three = (key) => Sides.map((side) => cell(summary(all(key)[side]), ms)).join(' / ');
    return [`${throttle}×`, ...pace.cells, pace.ours, paceOk ? 'met' : '**missed**',
            ...opening.cells, opening.ours, opening.missed ? '**missed**' : 'met', three('starts'), three('menu')];
  });
  out.push('');
  out.push(`#### ${windowName(win)}`);
  out.push('');
  out.push(table(['Throttled', 'Ring pace, px/s: this build', '`?pixel-perfect`', 'the old page', 'This build ÷ the old page',
                  `≥ ${rate(MinPace)} and ≥ ${MinPaceOfOld}×`,
                  'Enter in the menu to build mode shown, ms: this build', '`?pixel-perfect`', 'the old page',
                  'This build ÷ the old page', `≤ ${MaxOpening}× or +${OpeningWithinMs} ms`,
                  'Click to the ring\'s first pixel shown, ms: this build / `?pixel-perfect` / the old page',
                  'F10 to the menu shown, ms: this build / `?pixel-perfect` / the old page'], rows));
}
out.push('');
out.push(`Machine: ${machine()}; ${load.stop()}.`);
console.log(out.join('\n'));
process.exit(missed ? 1 : 0);
