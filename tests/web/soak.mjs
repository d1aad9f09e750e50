// A long classroom session against the page: random keys, clicks of both
// buttons, taps and presses of the key strip, in bursts. After each burst
// the page must still answer, show no failure, have sent nothing to the
// console as an error, and keep its memory bounded: the JavaScript heap
// (Chromium), the WebAssembly memory, and the browser's resident memory.
//
//   node tests/web/soak.mjs [seconds] [engine...]
//
// Default: an hour (KALVERO_SOAK_WEB_SECONDS) in Chromium, and a quarter of
// that in Firefox ESR and in WebKitGTK, all three at once, each engine in a
// process of its own; engines named on the command line run the whole
// time each. KALVERO_SOAK_WEB_SEED sets the random seed.
import { spawn } from 'node:child_process';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { resolve } from 'node:path';
import { launchEngine } from './engines.mjs';
import { residentBytes } from './descendants.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
// KALVERO_SOAK_WEB_PAGE: another page to soak, such as soak_still_page.html,
// which shows what the browser's memory does without the program.
const pageUrl = pathToFileURL(resolve(process.env.KALVERO_SOAK_WEB_PAGE || resolve(here, '../../build-web/kalvero.html'))).href;
const MainHints = 'F10 - меню';
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A small seeded generator (mulberry32), so that a run can be replayed.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const Keys = ['Enter', ' ', 'Escape', 'F10', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Backspace',
              '0', '1', '2', '5', '7', '9', '-', '+', 'a', 'Tab'];
const StripLabels = ['Esc', 'Enter', 'F10', '1', '2', '3', '5', '0', '+', '−', '⌫'];

async function soakEngine(engine, seconds, seed) {
  const next = random(seed);
  const pick = (xs) => xs[Math.floor(next() * xs.length)];
  const browser = await launchEngine(engine);
  const tab = await browser.newTab({ touch: true });
  const cdp = engine === 'chromium' ? await tab.page.context().newCDPSession(tab.page) : null;
  const heapUsed = async () => (cdp ? (await cdp.send('Runtime.getHeapUsage')).usedSize : null);
  // The page answers within 15 s; one that is loading again (the restart
  // button, which has the focus after the end, takes Enter and Space, and a
  // click may land on it) is waited for, as long again.
  const reloading = /context was destroyed|navigat|no such (window|frame)|target closed|cannot find context/i;
  const answer = async (fn, arg) => {
    const until = Date.now() + 15_000;
    for (;;) {
      try {
        return await Promise.race([tab.evaluate(fn, arg),
                                   sleep(15_000).then(() => { throw new Error('the page did not answer in 15 s'); })]);
      } catch (e) {
        if (!reloading.test(String(e.message)) || Date.now() > until) throw e;
        await sleep(200);
      }
    }
  };
  const screen = () => answer(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height, vw: innerWidth, vh: innerHeight };
  });
  const toMain = async () => {
    for (let i = 0; i < 100; ++i) {
      if ((await answer(() => typeof KV === 'object' && KV.frames > 0))) break;
      await sleep(100);
    }
    await sleep(300);
    await tab.press(' ');
  };
  await tab.goto(pageUrl);
  await toMain();
  const started = Date.now();
  const samples = [];  // [seconds, heap, wasm, rss]
  let actions = 0, bursts = 0, restarts = 0;
  while (Date.now() - started < seconds * 1000) {
    // The picture's place, read for each click and tap: a key may just have
    // moved it (Tab to the fullscreen button, then Enter or Space); kept in
    // the viewport, which may still be changing.
    const at = async (x, y) => {
      const box = await screen();
      const inside = (v, size) => Math.min(Math.max(v, 0), size - 1);
      return [inside(box.x + (x + 0.5) * box.w / 640, box.vw), inside(box.y + (y + 0.5) * box.h / 480, box.vh)];
    };
    for (let i = 0; i < 25; ++i, ++actions) {
      const r = next();
      if (r < 0.45) {
        await tab.press(pick(Keys));
      } else if (r < 0.47) {
        await tab.alt('x');
      } else if (r < 0.67) {
        const [x, y] = await at(Math.floor(next() * 640), Math.floor(next() * 480));
        await tab.click(x, y, next() < 0.75 ? 'left' : 'right');
      } else if (r < 0.8) {
        const [x, y] = await at(Math.floor(next() * 640), Math.floor(next() * 480));
        await tab.tap(x, y);
      } else {
        const label = pick(StripLabels);
        const key = await answer((label) => {
          const b = [...document.querySelectorAll('#keys button')].find((k) => k.textContent === label);
          if (!b || !b.offsetParent) return null;
          const r = b.getBoundingClientRect();
          return [r.x + r.width / 2, r.y + r.height / 2];
        }, label);
        if (key) await tab.tap(key[0], key[1]);
      }
      if (next() < 0.3) await sleep(Math.floor(next() * 400));
    }
    ++bursts;
    // The program ended (Alt-X, or the menu's exit): it starts again.
    const state = await answer(() => ({
      loading: typeof KV !== 'object' || typeof HEAPU8 !== 'object',
      ended: typeof KV === 'object' && !!KV.ended, failed: document.body.dataset.failed || null,
      wasm: typeof HEAPU8 === 'object' ? HEAPU8.buffer.byteLength : 0,
    }));
    if (state.failed) throw new Error(`${engine}: the page shows its failure (${state.failed}) after ${actions} actions`);
    const errors = await answer(() => null).then(() => tab.errors());
    if (errors.length) throw new Error(`${engine}: errors on the console: ${errors.slice(0, 3).join(' | ')}`);
    if (state.loading) continue;
    samples.push([(Date.now() - started) / 1000, await heapUsed(), state.wasm, residentBytes()]);
    if (state.ended) {
      ++restarts;
      // A burst's keys may have scrolled the page (Space, the arrows): the
      // button is brought into the viewport before its middle is clicked.
      const b = await answer(() => {
        const button = document.getElementById('restart');
        button.scrollIntoView({ block: 'center', inline: 'center' });
        const r = button.getBoundingClientRect();
        const within = (v, most) => Math.min(Math.max(v, 0), most - 1);
        return [within(r.x + r.width / 2, innerWidth), within(r.y + r.height / 2, innerHeight)];
      });
      await tab.click(b[0], b[1]);
      await sleep(500);
      await toMain();
    }
  }
  await tab.close();
  await browser.close();
  return { engine, seconds, seed, actions, bursts, restarts, samples };
}

// Peaks over each tenth of the run; bounded when the last half's peak is
// within 1.5 times the first tenth's peak and 32 MB. And the trend of the
// browser's resident memory: the median of the run's last third against
// that of its first, which must be within 16 MB (and a tenth) of it, so
// that a slow climb that never reaches a peak is seen too.
function report(r) {
  const mb = (b) => (b / 1048576).toFixed(1);
  const tenths = Array.from({ length: 10 }, () => [0, 0, 0]);
  for (const [t, heap, wasm, rss] of r.samples) {
    const k = Math.min(9, Math.floor(t / r.seconds * 10));
    tenths[k] = [Math.max(tenths[k][0], heap || 0), Math.max(tenths[k][1], wasm), Math.max(tenths[k][2], rss)];
  }
  const filled = tenths.filter((p) => p[1] > 0);
  const lines = [`${r.engine}: ${r.seconds} s, ${r.actions} actions in ${r.bursts} bursts, ${r.restarts} restarts, seed ${r.seed}`];
  const heaps = filled.map((p) => p[0]).filter((h) => h > 0);
  if (heaps.length) lines.push(`  JavaScript heap, peak in each tenth (MB): ${heaps.map(mb).join(' ')}`);
  lines.push(`  WebAssembly memory (MB): ${[...new Set(filled.map((p) => mb(p[1])))].join(' ')}`);
  lines.push(`  browser's resident memory, peak in each tenth (MB): ${filled.map((p) => mb(p[2])).join(' ')}`);
  const bounded = (series) => {
    if (series.length < 2) return true;
    const first = series[0], late = Math.max(...series.slice(Math.floor(series.length / 2)));
    return late <= Math.max(first * 1.5, first + 32 * 1048576);
  };
  const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : 0; };
  const third = (k) => r.samples.filter(([t]) => Math.floor(t / r.seconds * 3) === k).map((s) => s[3]);
  const [early, late] = [median(third(0)), median(third(2))];
  const flat = !early || !late || late - early <= Math.max(16 * 1048576, early / 10);
  if (early && late) {
    const perMinute = (late - early) / 1048576 / (r.seconds * 2 / 3 / 60);
    lines.push(`  browser's resident memory, median of the first and last thirds (MB): ${mb(early)}, ${mb(late)}` +
               ` (${perMinute >= 0 ? '+' : ''}${perMinute.toFixed(1)} MB a minute)`);
  }
  const ok = bounded(heaps) && bounded(filled.map((p) => p[1])) && bounded(filled.map((p) => p[2])) && flat;
  if (!ok) lines.push(flat ? '  MEMORY GREW' : '  MEMORY CLIMBED');
  return { ok, text: lines.join('\n') };
}

const [mode, ...rest] = process.argv.slice(2);
if (mode === '--engine') {
  // One engine, in this process: prints its result as JSON.
  const [engine, seconds, seed] = rest;
  const r = await soakEngine(engine, Number(seconds), Number(seed));
  process.stdout.write(JSON.stringify(r) + '\n');
} else {
  const seconds = Number(mode || process.env.KALVERO_SOAK_WEB_SECONDS || 3600);
  const engines = rest.length ? rest : ['chromium', 'firefox', 'webkit'];
  const seed = Number(process.env.KALVERO_SOAK_WEB_SEED || Math.floor(Math.random() * 2 ** 31));
  const runs = engines.map((engine, i) => new Promise((done) => {
    const s = engine === 'chromium' || rest.length ? seconds : Math.max(20, Math.round(seconds / 4));
    const child = spawn(process.execPath, [fileURLToPath(import.meta.url), '--engine', engine, String(s), String(seed + i)],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.on('exit', (code) => {
      try {
        done(code === 0 ? { ...report(JSON.parse(out)), engine } : { ok: false, engine, text: `${engine}: failed (exit ${code}); KALVERO_SOAK_WEB_SEED=${seed} replays it` });
      } catch (e) {
        done({ ok: false, engine, text: `${engine}: ${e.message}` });
      }
    });
  }));
  const results = await Promise.all(runs);
  for (const r of results) console.log(r.text);
  const failed = results.filter((r) => !r.ok).length;
  console.log(`soak-web: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}
