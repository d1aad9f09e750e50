// The whole browser's processor time in each engine the tests drive
// (Chromium, Firefox ESR, WebKitGTK's MiniBrowser on its own Xvfb, whose
// figure takes in its driver and that X server), this build, the same page
// with ?pixel-perfect and the old page (the baseline, bench/web_rounds.mjs)
// in rounds of one run: a blank page, the main loop, the value dialog with
// its caret blinking, and tracing rings in build mode (from the first
// click to the last ring's last pixel shown, as the probe of
// bench/web_rounds.mjs sees it). Each session has a browser of its own.
// Writes Markdown on standard output; ends with 1 where a target is missed.
//
// Usage: KALVERO_OLD_PAGE=... node bench/web_engines.mjs [build-web/kalvero.html]
// KALVERO_WEB_ENGINE_WINDOWS: "WxH@ratio,..." (default the four of
// web_rounds.mjs; WebKitGTK's driver sets no ratio, and its X server is
// 1400x1100: it takes the windows at ratio 1 that fit);
// KALVERO_FIGURES_ROUNDS (default 5); KALVERO_FIGURES_SECONDS, each idle
// figure's span (default 4).
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launchEngine, Engines } from '../tests/web/engines.mjs';
import {
  Rounds, Sides, OldRevision, sideUrls, roundOrder, perSide, windows, cpuWatch, cpuOver, loadWatch, machine, sidesRow,
  sidesTable, pct, command, note, rings, pageFlow, sleep,
} from './web_rounds.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const pagePath = resolve(process.argv[2] || resolve(here, '../build-web/kalvero.html'));
const urls = sideUrls(pagePath);
const Windows = windows('KALVERO_WEB_ENGINE_WINDOWS');
const Seconds = Number(process.env.KALVERO_FIGURES_SECONDS || 4);
const SettleMs = 2000;
const dir = mkdtempSync(join(tmpdir(), 'kalvero-blank-'));
writeFileSync(join(dir, 'blank.html'), '<!doctype html><html lang="ru"><title>blank</title></html>');
const blankUrl = pathToFileURL(join(dir, 'blank.html')).href;
const Rings = rings();
const fits = (engine, win) => engine !== 'webkit' || (win.dpr === 1 && win.width <= 1400 && win.height <= 1000);

async function session(engine, side, win) {
  const browser = await launchEngine(engine);
  const f = {};
  try {
    const viewport = { width: win.width, height: win.height };
    const newTab = async () => {
      const tab = await browser.newTab({ viewport });
      if (win.dpr !== 1) await tab.setRatio(win.dpr);
      return tab;
    };
    const blank = await newTab();
    await blank.goto(blankUrl);
    await sleep(SettleMs);
    f.blank = (await cpuOver(Seconds)).percent;
    await blank.close();

    const tab = await newTab();
    const flow = pageFlow(tab);
    await flow.open(urls[side]);
    f.engine = await tab.evaluate(() => navigator.userAgent);
    await sleep(SettleMs);
    f.main = (await cpuOver(Seconds)).percent;
    await flow.click('c:200,150', 200, 150);
    await sleep(SettleMs);
    f.caret = (await cpuOver(Seconds)).percent;
    await flow.key('k:27', 'Escape');
    await flow.toBuildMode();
    await sleep(SettleMs);
    const tracing = cpuWatch();
    for (const ring of Rings) await flow.ring(ring);
    f.tracing = tracing.stop().percent;
    await tab.close();
  } finally {
    await browser.close();
  }
  return f;
}

const load = loadWatch();
const started = new Date();
const configs = Engines.flatMap((engine) => Windows.filter((win) => fits(engine, win)).map((win) => ({ engine, win })));
const results = configs.map(() => perSide());
for (let round = 0; round < Rounds; ++round)
  for (const [c, { engine, win }] of configs.entries())
    for (const side of roundOrder(round)) {
      note(`round ${round + 1}/${Rounds}, ${engine}, ${win.width}x${win.height}@${win.dpr}, ${side}`);
      results[c][side].push(await session(engine, side, win));
    }

const Names = { chromium: 'Chromium (headless)', firefox: 'Firefox ESR (headless)', webkit: 'WebKitGTK (MiniBrowser on Xvfb)' };
const version = (ua, engine) => {
  const m = { chromium: /Chrome\/([\d.]+)/, firefox: /Firefox\/([\d.]+)/, webkit: /AppleWebKit\/([\d.]+)/ }[engine].exec(ua);
  return m ? m[1] : '';
};
let missed = false;
const rows = [];
for (const [c, { engine, win }] of configs.entries()) {
  const of = (key) => Object.fromEntries(Sides.map((side) => [side, results[c][side].map((f) => f[key])]));
  const name = `${Names[engine]} ${version(results[c][Sides[0]][0].engine, engine)}, ${win.width}×${win.height} at ratio ${win.dpr}`;
  for (const [key, what, limit] of [['tracing', `tracing ${Rings.length} rings`, 1.15], ['caret', 'the value dialog, its caret blinking', 1.15],
                                    ['main', 'the main loop'], ['blank', 'a blank page']]) {
    const r = sidesRow(`${name}: ${what}`, of(key), pct, { limit, target: limit ? `≤ ${limit}×` : '' });
    missed ||= r.missed;
    rows.push(r);
  }
}
console.log([
  `The whole browser's processor time in each engine, % of one core, ${started.toISOString().slice(0, 10)}: ` +
  `${command('web_engines.mjs', [relative(process.cwd(), pagePath)],
             ['KALVERO_WEB_ENGINE_WINDOWS', 'KALVERO_FIGURES_ROUNDS', 'KALVERO_FIGURES_SECONDS'])}; ` +
  `${Rounds} rounds, this build, \`?pixel-perfect\` and the old page (${OldRevision}) taking turns to go first, ` +
  `each session a browser of its own; ` +
  `from the kernel's per-thread nanoseconds; ${Seconds} s spans while waiting; median (min–max).`,
  '',
  sidesTable(rows),
  '',
  `Machine: ${machine()}; ${load.stop()}.`,
].join('\n'));
process.exit(missed ? 1 : 0);
