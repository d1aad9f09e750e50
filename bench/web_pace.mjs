// The pace of traced lines and the opening of a mode in Debian's headless
// Chromium with its processor throttled (the DevTools protocol's
// Emulation.setCPUThrottlingRate, which slows the page's main thread: a
// stand-in for a slow school machine), this build against ?pixel-perfect
// in paired rounds of one run, in each window and at each rate.
//
// In each session the charge of +9 is placed in the middle of the field at
// full speed; then, throttled, F10 opens the menu and Enter build mode
// (from the key's event to the mode's screen shown), and rings are traced
// from clicks further and further in. A ring's pace is the number of pixels
// the native headless machine draws for it over the time from the click's
// event to the end of the frame that showed its last pixel, so the start
// after the click is in it; the time to its first pixel shown beside the
// pointer is given too. The probe is bench/web_rounds.mjs's. Writes Markdown
// on standard output; ends with 1 where a target is missed.
//
// Usage: node bench/web_pace.mjs [build-web/kalvero.html] [rates...]
// (default rates 1 4 8 12 16 20); KALVERO_WEB_WINDOWS ("WxH@ratio,...",
// default 1280x1024@1,1920x1080@2); KALVERO_FIGURES_ROUNDS (default 5).
import { createRequire } from 'node:module';
import { relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { playwrightTab } from '../tests/web/engines.mjs';
import {
  Rounds, Variants, roundOrder, loadWatch, machine, chromiumVersion, summary, pairedRow, cell, table, ms, rate,
  command, note, rings, pageFlow,
} from './web_rounds.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const require = createRequire(resolve(here, '../tests/web/package.json'));
const { chromium } = require('playwright');

const args = process.argv.slice(2);
const pagePath = resolve(args[0] && !/^\d+$/.test(args[0]) ? args.shift() : resolve(here, '../build-web/kalvero.html'));
const pageUrl = pathToFileURL(pagePath).href;
const Rates = args.length ? args.map(Number) : [1, 4, 8, 12, 16, 20];
const Windows = (process.env.KALVERO_WEB_WINDOWS || '1280x1024@1,1920x1080@2').split(',').map((w) => {
  const [size, ratio] = w.split('@');
  const [width, height] = size.split('x').map(Number);
  return { width, height, dpr: Number(ratio || 1) };
});
const MinPace = 1900, MaxOpening = 1.5;
const Rings = rings();

async function session(browser, variant, win, throttle) {
  const context = await browser.newContext({ viewport: { width: win.width, height: win.height },
                                             deviceScaleFactor: win.dpr });
  try {
    const page = await context.newPage();
    const flow = pageFlow(playwrightTab(page));
    await flow.open(pageUrl + variant.query);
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
async function sessionOrAgain(variant, win, throttle) {
  try {
    return await session(browser, variant, win, throttle);
  } catch (e) {
    const what = `${win.width}×${win.height} at ratio ${win.dpr}, throttled ${throttle}×, ${variant.name}: ${e.message}`;
    note(`run again: ${what}`);
    again.push(what);
    return await session(browser, variant, win, throttle);
  }
}

const load = loadWatch();
const started = new Date();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
// results[window][rate][variant]: sessions
const results = Windows.map(() => Rates.map(() => Object.fromEntries(Variants.map((v) => [v.name, []]))));
for (let round = 0; round < Rounds; ++round)
  for (const [w, win] of Windows.entries())
    for (const [r, throttle] of Rates.entries())
      for (const variant of roundOrder(round)) {
        note(`round ${round + 1}/${Rounds}, ${win.width}x${win.height}@${win.dpr}, throttled ${throttle}x, ${variant.name}`);
        results[w][r][variant.name].push(await sessionOrAgain(variant, win, throttle));
      }
await browser.close();

let missed = false;
const out = [];
out.push(`The trace's pace and a mode's opening in ${chromiumVersion()} (headless) with its processor throttled, ` +
         `${started.toISOString().slice(0, 10)}: ` +
         `${command('web_pace.mjs', [relative(process.cwd(), pagePath), ...args], ['KALVERO_WEB_WINDOWS', 'KALVERO_FIGURES_ROUNDS'])}; ` +
         `${Rounds} paired rounds, a session of each at each rate in each, the two taking turns to go first; ` +
         `${Rings.length} rings a session (${Rings.map((r) => r.pixels.length).join(', ')} pixels), their paces from the ` +
         `click's event to the end of the frame that put the ring's last pixel on the shown canvas, over all rings of ` +
         `all rounds; median (min–max).` +
         (again.length ? ` Run again after an error: ${again.length} session${again.length > 1 ? 's' : ''} ` +
                         `(${again.join('; ')}).` : ''));
for (const [w, win] of Windows.entries()) {
  const rows = Rates.map((throttle, r) => {
    const ours = results[w][r][Variants[0].name], theirs = results[w][r][Variants[1].name];
    const all = (list, key) => list.flatMap((s) => s[key]);
    const pace = summary(all(ours, 'paces'));
    const paceOk = pace.median >= MinPace;
    const opening = pairedRow('', all(ours, 'mode'), all(theirs, 'mode'), ms, { limit: MaxOpening });
    missed ||= !paceOk || opening.missed;
    return [`${throttle}×`, cell(pace, rate), cell(summary(all(theirs, 'paces')), rate), paceOk ? 'met' : '**missed**',
            opening.ours, opening.theirs, opening.compare, opening.verdict,
            `${cell(summary(all(ours, 'starts')), ms)} / ${cell(summary(all(theirs, 'starts')), ms)}`,
            `${cell(summary(all(ours, 'menu')), ms)} / ${cell(summary(all(theirs, 'menu')), ms)}`];
  });
  out.push('');
  out.push(`#### ${win.width}×${win.height} CSS pixels at ratio ${win.dpr} (${win.width * win.dpr}×${win.height * win.dpr} device pixels)`);
  out.push('');
  out.push(table(['Throttled', 'Ring pace, px/s: this build', '`?pixel-perfect`', `≥ ${rate(MinPace)}`,
                  'Enter in the menu to build mode shown, ms: this build', '`?pixel-perfect`', 'Ratio', `≤ ${MaxOpening}×`,
                  'Click to the ring\'s first pixel shown, ms: this build / `?pixel-perfect`',
                  'F10 to the menu shown, ms: this build / `?pixel-perfect`'], rows));
}
out.push('');
out.push(`Machine: ${machine()}; ${load.stop()}.`);
console.log(out.join('\n'));
process.exit(missed ? 1 : 0);
