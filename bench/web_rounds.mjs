// What the page's benches share: rounds of this build, the same page with
// ?pixel-perfect and the old page side by side in one run, the windows
// they are measured in, the processor time of the browser's threads
// from the kernel's nanoseconds, the in-page probe that notes when a
// change reaches the picture that is shown, the native machine's screens
// the probe looks for, the machine and its load, and the Markdown the
// benches write.
//
// Processor time: /proc/PID/task/TID/schedstat, whose first field is the
// nanoseconds a thread has run, summed over this process's descendants (the
// browser, its helpers, and for WebKitGTK its driver and X server). A thread
// that starts between two readings counts from zero; a process that starts
// between them (a spare renderer for the next page) is no part of what was
// measured.
//
// The probe: the page draws at animation frames, so the probe wraps the
// page's requestAnimationFrame and looks after each frame's callback, when
// the frame's pixels are on the canvas that is shown (#picture between
// whole scales, #screen at whole ones) and go to the compositor. It reads a
// few pixels of that canvas (getImageData of 1x1, cheap: Chromium's canvas
// is in memory here) or, for a traced line, the screen copy in the
// program's memory (KV.screenImage, what the frame was made from) and then
// a few pixels of the shown canvas to confirm. Times are the page's clock,
// the input's from the event's own timeStamp.
import { readFileSync, readdirSync } from 'node:fs';
import { cpus, totalmem } from 'node:os';
import { execFileSync } from 'node:child_process';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { descendants } from '../tests/web/descendants.mjs';
import { nativeScreen } from '../tests/web/native.mjs';

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Rounds of sessions (KALVERO_FIGURES_ROUNDS, at least 5 for a figure to be
// quoted), a session of each side in each.
export const Rounds = Number(process.env.KALVERO_FIGURES_ROUNDS || 5);

// The sides: this build, the same page with ?pixel-perfect (whole
// multiples of device pixels only), and the old page, the baseline of every
// ratio: the page of commit OldRevision, whose 640x480 canvas the browser's
// compositor enlarges by whole device pixels, from KALVERO_OLD_PAGE
// (web_figures.sh builds it). Each has the address it is opened at.
export const OldRevision = '4713fde';
export const Sides = ['this build', '?pixel-perfect', 'the old page'];
export const Ours = Sides[0], Whole = Sides[1], Old = Sides[2];
export function sideUrls(pagePath) {
  const old = process.env.KALVERO_OLD_PAGE;
  if (!old) throw new Error(`KALVERO_OLD_PAGE: the page of ${OldRevision} (bench/web_figures.sh builds it)`);
  const url = pathToFileURL(pagePath).href;
  return { [Ours]: url, [Whole]: `${url}?pixel-perfect`, [Old]: pathToFileURL(resolve(old)).href };
}
// Each side goes first, second and last in turn.
export function roundOrder(round) {
  return Sides.map((_, i) => Sides[(round + i) % Sides.length]);
}
// { side: [] } for each side, for a bench's sessions.
export const perSide = () => Object.fromEntries(Sides.map((s) => [s, []]));

// The windows, "WxH@ratio,..." in the variable named (empty for none), by
// default the four the targets are set for: a 1366x768 laptop, a 1920x1080
// screen at ratios 1.5 and 2, and a 1280x720 one at 3.
export const DefaultWindows = '1366x768@1,1920x1080@1.5,1920x1080@2,1280x720@3';
export function windows(variable, fallback = DefaultWindows) {
  return (process.env[variable] ?? fallback).split(',').filter(Boolean).map((w) => {
    const [size, ratio] = w.split('@');
    const [width, height] = size.split('x').map(Number);
    return { width, height, dpr: Number(ratio || 1) };
  });
}
export const windowName = (win) =>
  `${win.width}×${win.height} CSS pixels at ratio ${win.dpr} ` +
  `(${win.width * win.dpr}×${win.height * win.dpr} device pixels)`;

// Processor time --------------------------------------------------------

// Each descendant thread's nanoseconds on a processor and what it is, by
// "pid/tid".
export function threadTimes() {
  const threads = new Map();
  for (const pid of descendants().keys()) {
    let tids;
    try { tids = readdirSync(`/proc/${pid}/task`); } catch { continue; }
    const mine = [];
    for (const tid of tids) {
      try {
        const ns = Number(readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]);
        const name = readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim();
        mine.push({ pid, tid: Number(tid), ns, name });
      } catch {}
    }
    const kind = kindOf(new Set(mine.map((t) => t.name)));
    for (const t of mine) threads.set(`${pid}/${t.tid}`, { ...t, kind });
  }
  return threads;
}

// What a thread counts as in the figures' breakdown (Chromium's names).
export function threadClass(t) {
  if (t.kind === 'renderer') return t.tid === t.pid ? 'main' : t.name === 'Compositor' ? 'compositor' : 'renderer';
  if (t.kind === 'gpu') return t.name === 'VizCompositorTh' ? 'display' : 'gpu';
  return 'other';
}

// Nanoseconds run between two readings, in all and by class.
export function cpuBetween(before, after) {
  const pids = new Set([...before.values()].map((t) => t.pid));
  const byClass = {};
  let total = 0;
  for (const [key, t] of after) {
    if (!pids.has(t.pid)) continue;
    const ns = t.ns - (before.get(key)?.ns || 0);
    total += ns;
    const c = threadClass(t);
    byClass[c] = (byClass[c] || 0) + ns;
  }
  return { total, byClass };
}

// A stopwatch of the browser's processor time: stop() gives the share of
// one core, in all and by class, over the time since start.
export function cpuWatch() {
  const before = threadTimes(), t0 = process.hrtime.bigint();
  return {
    stop() {
      const after = threadTimes(), wall = Number(process.hrtime.bigint() - t0);
      const { total, byClass } = cpuBetween(before, after);
      const share = {};
      for (const [c, ns] of Object.entries(byClass)) share[c] = ns / wall * 100;
      return { percent: total / wall * 100, byClass: share, seconds: wall / 1e9 };
    },
  };
}

export async function cpuOver(seconds) {
  const w = cpuWatch();
  await sleep(seconds * 1000);
  return w.stop();
}

// The browser's memory, sampled until stop(): the largest seen, in all and
// by kind of process (the page's renderer, the GPU process, the browser
// and the rest). Each process's proportional share of what it holds
// resident (Pss), so that a bitmap the page shares with the GPU process, as
// a canvas's pictures are handed to the compositor, counts once and not in
// each.
export function memoryPeak(everyMs = 250) {
  let peak = 0;
  const byKind = {};
  const look = () => {
    let sum = 0;
    const now = {};
    for (const pid of descendants().keys()) {
      try {
        const bytes = Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]) * 1024;
        const kind = processKind(pid);
        sum += bytes;
        now[kind] = (now[kind] || 0) + bytes;
      } catch {}
    }
    peak = Math.max(peak, sum);
    for (const [k, bytes] of Object.entries(now)) byKind[k] = Math.max(byKind[k] || 0, bytes);
  };
  look();
  const timer = setInterval(look, everyMs);
  return { stop() { clearInterval(timer); look(); return { peak, byKind }; } };
}

function processKind(pid) {
  const names = new Set();
  for (const tid of readdirSync(`/proc/${pid}/task`)) {
    try { names.add(readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim()); } catch {}
  }
  return kindOf(names);
}

// What a Chromium process is, from its threads' names: its processes'
// main threads are named alike, so a process is known by its other threads.
function kindOf(names) {
  return names.has('Compositor') ? 'renderer' : names.has('VizCompositorTh') ? 'gpu' : 'other';
}

// The machine and its load ------------------------------------------------

function busyJiffies() {
  const f = readFileSync('/proc/stat', 'utf8').split('\n')[0].trim().split(/\s+/).slice(1).map(Number);
  return { busy: f[0] + f[1] + f[2] + f[5] + f[6] + f[7], all: f.reduce((a, b) => a + b, 0) };
}

export function machine() {
  const cpu = cpus();
  return `${cpu.length} cores (${cpu[0].model.trim()}), ${(totalmem() / 2 ** 30).toFixed(0)} GiB, ` +
         `Linux ${readFileSync('/proc/sys/kernel/osrelease', 'utf8').trim()}`;
}

// The machine's load over a bench's run: the load average at its start and
// end, and the cores kept busy on average, by everything (this bench's
// browsers included).
export function loadWatch() {
  const la = () => Number(readFileSync('/proc/loadavg', 'utf8').split(' ')[0]);
  const l0 = la(), j0 = busyJiffies();
  return {
    stop() {
      const j1 = busyJiffies();
      const cores = (j1.busy - j0.busy) / (j1.all - j0.all) * cpus().length;
      return `load average ${l0.toFixed(1)} at the start and ${la().toFixed(1)} at the end on ${cpus().length} cores; ` +
             `${cores.toFixed(1)} cores busy on average over the run, this bench's browsers included`;
    },
  };
}

export function chromiumVersion() {
  try {
    const v = execFileSync('/usr/bin/chromium', ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    return v.replace(/ built on.*/s, '').trim();
  } catch {
    return 'Chromium';
  }
}

// Figures ---------------------------------------------------------------

export function summary(xs) {
  const s = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (!s.length) return { n: 0, min: NaN, median: NaN, max: NaN };
  const m = s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
  return { n: s.length, min: s[0], median: m, max: s[s.length - 1] };
}

export const median = (xs) => summary(xs).median;

// "1.23 (1.10–1.40)" in the unit's own format.
export function cell(s, fmt) {
  return s.n ? `${fmt(s.median)} (${fmt(s.min)}–${fmt(s.max)})` : '–';
}

// Numbers as the tables show them, their unit said once in the row.
export const pct = (x) => x.toFixed(2);
export const ms = (x) => (x < 10 ? x.toFixed(1) : x.toFixed(0));
export const mb = (x) => (x / 2 ** 20).toFixed(0);
export const rate = (x) => Math.round(x).toLocaleString('en-US');

// A row of a figure on the three sides: each side's median (min to max),
// this build's and ?pixel-perfect's against the old page (the ratio of the
// medians, or the difference, for memory) and whether this build meets
// the target there: ratio (or difference) at most limit, or, with
// orWithin, a difference at most that.
export function sidesRow(what, values, fmt, { limit, difference = false, diffFmt, orWithin, target = '' } = {}) {
  const s = Object.fromEntries(Sides.map((side) => [side, summary(values[side])]));
  const against = (side) => {
    const a = s[side], b = s[Old];
    if (!a.n || !b.n || !b.median) return { text: '–' };
    const d = a.median - b.median, r = a.median / b.median;
    if (difference) return { text: `${d >= 0 ? '+' : '−'}${diffFmt(Math.abs(d))}`, ok: d <= limit };
    return { text: `${r.toFixed(2)}×`, ok: r <= limit || (orWithin !== undefined && d <= orWithin) };
  };
  const ours = against(Ours), whole = against(Whole);
  const verdict = limit === undefined || ours.ok === undefined ? '' : ours.ok ? 'met' : '**missed**';
  return { what, cells: Sides.map((side) => cell(s[side], fmt)), ours: ours.text, whole: whole.text,
           target: verdict ? `${target}: ${verdict}` : '', missed: verdict === '**missed**' };
}

export function table(header, rows) {
  const line = (cells) => `| ${cells.join(' | ')} |`;
  return [line(header), line(header.map(() => '---')), ...rows.map(line)].join('\n');
}

export function sidesTable(rows) {
  return table(['What', 'This build: median (min–max)', '`?pixel-perfect`', `The old page (${OldRevision})`,
                'This build ÷ the old page', '`?pixel-perfect` ÷ the old page', 'Target'],
               rows.map((r) => [r.what, ...r.cells, r.ours, r.whole, r.target]));
}

// The command that made a table, as written beside it.
export function command(script, args, knobs = []) {
  const env = knobs.filter((k) => process.env[k] !== undefined).map((k) => `${k}=${process.env[k]} `).join('');
  return `\`${env}node bench/${script}${args.length ? ' ' + args.join(' ') : ''}\``;
}

// Progress goes to standard error, the Markdown to standard output.
export const note = (...a) => console.error(...a);

// The native machine's screens ------------------------------------------

const W = 640, H = 480;
const rgbAt = (s, i) => [s[3 * i], s[3 * i + 1], s[3 * i + 2]];
const same2 = (s, t, i) => s[3 * i] === t[3 * i] && s[3 * i + 1] === t[3 * i + 1] && s[3 * i + 2] === t[3 * i + 2];
const same = (s, i, j) => s[3 * i] === s[3 * j] && s[3 * i + 1] === s[3 * j + 1] && s[3 * i + 2] === s[3 * j + 2];

// Whether the 3x3 pixels around i are all of i's colour: there the picture
// pixel at the middle of i is i's colour exactly at any scale of 1 or more.
function uniformAround(s, i) {
  const x = i % W, y = Math.floor(i / W);
  if (x < 1 || y < 1 || x > W - 2 || y > H - 2) return false;
  for (let dy = -1; dy <= 1; ++dy) for (let dx = -1; dx <= 1; ++dx) if (!same(s, i, i + dy * W + dx)) return false;
  return true;
}

// Up to count pixels, spread over the change, that tell the screen after
// from the one before, none under the pointer there: [x, y, r, g, b, 0]
// where the pixel is of its colour 3x3 around in the screen after (the
// shown picture has that colour exactly), or else, for a change too thin
// for that (a digit typed), [x, y, r, g, b, 1] where it was of one colour
// 3x3 around before (the shown picture no longer has that colour).
// Pixels that differ between the screen after and any of later (the same
// screen further on: a caret's other phase) are not taken.
export function changePoints(before, after, count = 6, later = []) {
  const exact = [], away = [];
  for (let i = 0; i < W * H; ++i) {
    const differs = after.screen[3 * i] !== before.screen[3 * i] || after.screen[3 * i + 1] !== before.screen[3 * i + 1] ||
                    after.screen[3 * i + 2] !== before.screen[3 * i + 2];
    if (!differs || later.some((l) => !same2(l.screen, after.screen, i))) continue;
    let covered = false;
    for (let dy = -1; dy <= 1 && !covered; ++dy)
      for (let dx = -1; dx <= 1 && !covered; ++dx) {
        const j = 3 * (i + dy * W + dx);
        covered = after.shown[j] !== after.screen[j] || after.shown[j + 1] !== after.screen[j + 1] ||
                  after.shown[j + 2] !== after.screen[j + 2];
      }
    if (covered) continue;
    if (uniformAround(after.screen, i)) exact.push([i, after.screen, 0]);
    else if (uniformAround(before.screen, i)) away.push([i, before.screen, 1]);
  }
  const found = exact.length ? exact : away;
  if (!found.length) throw new Error('no pixel tells the two screens apart');
  const step = found.length / count;
  return Array.from({ length: Math.min(count, found.length) }, (_, k) => {
    const [i, s, mode] = found[Math.floor(k * step)];
    return [i % W, Math.floor(i / W), ...rgbAt(s, i), mode];
  });
}

// The opening screen's pixels that are not black, for the first pixels:
// [x, y] each.
export function litPoints(screen, count = 8) {
  const found = [];
  for (let i = 0; i < W * H; ++i)
    if ((screen[3 * i] | screen[3 * i + 1] | screen[3 * i + 2]) && uniformAround(screen, i)) found.push(i);
  const step = found.length / count;
  return Array.from({ length: Math.min(count, found.length) }, (_, k) => {
    const i = found[Math.floor(k * step)];
    return [i % W, Math.floor(i / W)];
  });
}

// The field for the traced rings: a charge of +9 in the middle, build mode,
// then rings from clicks further and further in. For each ring, the pixels
// the native machine turns black, and of them those whose 3x3 before the
// ring were of one colour (there the shown picture must change), with that
// colour: { x, pixels, confirm: [[index, r, g, b]...] }.
export const Charge = [320, 220];
export const Radii = [180, 160, 140, 120, 100, 80, 60];
export const ChargeSteps = `c:${Charge[0]},${Charge[1]} t:9 k:13`;

export function rings() {
  const out = [];
  let session = `k:32 w:1500 ${ChargeSteps} x:68 k:13`;
  let before = nativeScreen(session).screen;
  for (const r of Radii) {
    session += ` c:${Charge[0] + r},${Charge[1]} w:2000`;
    const after = nativeScreen(session).screen;
    const pixels = [], confirm = [];
    for (let i = 0; i < W * H; ++i) {
      const black = !after[3 * i] && !after[3 * i + 1] && !after[3 * i + 2];
      const was = !before[3 * i] && !before[3 * i + 1] && !before[3 * i + 2];
      if (!black || was) continue;
      pixels.push(i);
      if (uniformAround(before, i)) confirm.push([i, ...rgbAt(before, i)]);
    }
    out.push({ x: Charge[0] + r, y: Charge[1], pixels, confirm });
    before = after;
  }
  return out;
}

// The in-page probe -----------------------------------------------------

// Installed in the page (as an init script before it loads, or later):
// window.kvProbe.arm(watch) and then, after the input, kvProbe.finished, a
// promise of { at, input, start, confirmed } (page clock, ms), where
// watch is one of
//   { kind: 'lit', points: [[x, y]...] }: any of them not black;
//   { kind: 'screen', points: [[x, y, r, g, b, away]...] }: all of them
//     that colour (away 0) or no longer that colour (away 1);
//   { kind: 'line', pixels: [i...], confirm: [[i, r, g, b]...] }: all of
//     the line's pixels black in the screen copy, and of the last ones
//     drawn those in confirm (outside the pointer) changed on the shown
//     canvas; start is when the first of them showed.
export function probeSource() {
  return `(${installProbe.toString()})();`;
}

export function installProbe() {
  if (window.kvProbe) return;
  const raf = window.requestAnimationFrame.bind(window);
  const Tolerance = 3;
  const probe = {
    watch: null,
    finished: null,
    input: null,
    shown() {
      const frame = document.getElementById('frame');
      if (frame && frame.classList.contains('smooth') && window.KV && KV.picture) return document.getElementById('picture');
      return document.getElementById('screen');
    },
    // The shown canvas's RGB at the middle of screen pixel (x, y).
    read(canvas, x, y) {
      const sx = canvas.width / 640, sy = canvas.height / 480;
      return canvas.getContext('2d').getImageData(Math.floor((x + 0.5) * sx), Math.floor((y + 0.5) * sy), 1, 1).data;
    },
    underPointer(x, y) {
      const b = window.KV && KV.pointerBox;
      return !!b && x >= b[0] - 1 && x <= b[0] + b[2] && y >= b[1] - 1 && y <= b[1] + b[3];
    },
    arm(watch) {
      if (probe.watch) clearTimeout(probe.watch.timer);
      probe.input = null;
      if (watch.kind === 'line') {
        watch.remaining = new Set(watch.pixels);
        watch.confirmBy = new Map(watch.confirm.map((c) => [c[0], c]));
        watch.start = null;
      }
      probe.watch = watch;
      probe.finished = new Promise((done) => { watch.done = done; });
      watch.timer = setTimeout(() => {
        if (probe.watch !== watch) return;
        // What a line still lacked: pixels the screen never took, or
        // pixels it took that the shown canvas did not show.
        let lacking = {};
        if (watch.kind === 'line') {
          const copy = window.KV && KV.screenImage && KV.screenImage.data;
          const left = [...watch.remaining];
          const taken = copy ? left.filter((i) => !copy[4 * i] && !copy[4 * i + 1] && !copy[4 * i + 2]) : [];
          lacking = { left: left.length, taken: taken.length, seen: probe.changedOnCanvas(taken, watch) };
        }
        probe.finish({ timedOut: true, ...lacking });
      }, watch.timeoutMs || 30000);
      probe.check();
    },
    finish(result) {
      const w = probe.watch;
      if (!w) return;
      probe.watch = null;
      clearTimeout(w.timer);
      w.done({ at: performance.now(), input: probe.input, ...result });
    },
    // Which of the pixels in confirm, not under the pointer, the shown
    // canvas has changed from the colour they had before.
    changedOnCanvas(list, w) {
      const canvas = probe.shown();
      let looked = 0, changed = 0;
      for (const i of list) {
        const c = w.confirmBy.get(i);
        const x = i % 640, y = Math.floor(i / 640);
        if (!c || probe.underPointer(x, y)) continue;
        if (++looked > 6) break;
        const d = probe.read(canvas, x, y);
        if (Math.max(Math.abs(d[0] - c[1]), Math.abs(d[1] - c[2]), Math.abs(d[2] - c[3])) > 8) ++changed;
      }
      return { looked: Math.min(looked, 6), changed };
    },
    check() {
      const w = probe.watch;
      if (!w) return;
      if (w.kind === 'lit') {
        const canvas = probe.shown();
        if (!canvas || !canvas.width) return;
        for (const [x, y] of w.points) {
          const d = probe.read(canvas, x, y);
          if (d[0] | d[1] | d[2]) return probe.finish({});
        }
      } else if (w.kind === 'screen') {
        const canvas = probe.shown();
        let looked = 0;
        for (const [x, y, r, g, b, away] of w.points) {
          if (probe.underPointer(x, y)) continue;
          ++looked;
          const d = probe.read(canvas, x, y);
          const off = Math.max(Math.abs(d[0] - r), Math.abs(d[1] - g), Math.abs(d[2] - b));
          if (away ? off <= 8 : off > Tolerance) return;
        }
        if (looked) probe.finish({});
      } else if (w.kind === 'line') {
        const copy = window.KV && KV.screenImage && KV.screenImage.data;
        if (!copy) return;
        const now = [];
        for (const i of w.remaining) if (!copy[4 * i] && !copy[4 * i + 1] && !copy[4 * i + 2]) now.push(i);
        for (const i of now) w.remaining.delete(i);
        if (w.start === null && now.length) {
          const seen = probe.changedOnCanvas(now, w);
          if (seen.changed) w.start = performance.now();
        }
        if (w.remaining.size || !now.length) return;
        const seen = probe.changedOnCanvas(now, w);
        // The last pixels all lie under the pointer or on an edge: the
        // screen copy the frame was made from says it.
        if (!seen.looked) return probe.finish({ start: w.start, confirmed: false });
        if (seen.changed === seen.looked) probe.finish({ start: w.start, confirmed: true });
        else w.remaining = new Set(now);  // not on the canvas yet: look again at the next frame
      }
    },
  };
  window.kvProbe = probe;
  window.requestAnimationFrame = function(callback) {
    return raf(function(t) {
      callback(t);
      if (probe.watch) probe.check();
    });
  };
  const input = (e) => { if (probe.watch && probe.input === null) probe.input = e.timeStamp; };
  window.addEventListener('keydown', input, true);
  window.addEventListener('pointerdown', input, true);
}

// The flows the benches play -----------------------------------------------

const screens = new Map();
function native(session) {
  if (!screens.has(session)) screens.set(session, nativeScreen(session));
  return screens.get(session);
}
const Black = { screen: Buffer.alloc(W * H * 3), shown: Buffer.alloc(W * H * 3) };

// A screen with its hint bar's third line empty, as it is while a line is
// traced (the native machine traces a line at once, so it has no such
// screen): the bar's grey over the line's rows (hint_bar.cpp: the bar from
// (10, 430) to (625, 470), its third line at y 455).
function withoutHintLine3(s) {
  const screen = Buffer.from(s.screen);
  const grey = 3 * (432 * W + 12);
  for (let y = 455; y < 465; ++y)
    for (let x = 11; x < 625; ++x) screen.copy(screen, 3 * (y * W + x), grey, grey + 3);
  return { screen, shown: s.shown };
}

// The page in a tab of tests/web/engines.mjs, the probe installed (before
// the load where the tab's engine can, else at once after it), played step
// by step beside the same session on the native machine: each step waits
// until the shown picture has the native machine's screen after it, and
// gives the probe's result. The native session so far is kept in history.
export function pageFlow(tab) {
  let history = null;
  const flow = {
    tab,
    get history() { return history; },
    // A point of the viewport on screen pixel (x, y), as near its middle as
    // a whole CSS pixel can be: a driver may round what it is given (at
    // a scale of 1 the middle is half way between two).
    async point(x, y) {
      const r = await tab.evaluate(() => {
        const b = document.getElementById('screen').getBoundingClientRect();
        return [b.x, b.y, b.width, b.height];
      });
      const on = (from, size, n, pixel) => {
        const middle = from + (pixel + 0.5) * size / n;
        const lands = (c) => Math.min(n - 1, Math.max(0, Math.floor((c - from) * n / size))) === pixel;
        return [Math.round(middle), Math.floor(middle), Math.ceil(middle)].find(lands) ?? middle;
      };
      return [on(r[0], r[2], W, x), on(r[1], r[3], H, y)];
    },
    async watch(watch, act) {
      await tab.evaluate((w) => window.kvProbe.arm(w), watch);
      await act();
      const r = await tab.evaluate(() => window.kvProbe.finished);
      if (r.timedOut) {
        const lacking = r.left === undefined ? '' :
          `; ${r.left} of its pixels left, ${r.taken} of them drawn on the screen, ` +
          `${r.seen.changed} of ${r.seen.looked} looked at of those shown`;
        throw new Error(`the shown picture did not change as awaited (${watch.kind}, after "${history}"${lacking})`);
      }
      return r;
    },
    // One step (native session syntax) and what the page does for it; the
    // result's latency is from the input's event to the frame that showed it.
    // Only pixels that keep their colour a while after the step are looked
    // at: a caret blinks.
    async step(steps, act) {
      const before = native(history), after = native(`${history} ${steps}`);
      const later = [300, 600].map((ms) => native(`${history} ${steps} w:${ms}`));
      history = `${history} ${steps}`;
      const r = await flow.watch({ kind: 'screen', points: changePoints(before, after, 6, later) }, act);
      return { ...r, latency: r.input === null ? NaN : r.at - r.input };
    },
    // The page from its load to the opening screen's first pixels; then
    // the whole opening screen and past it to the main screen.
    async open(url, { probeInstalled = false } = {}) {
      await tab.goto(url);
      if (!probeInstalled) {
        await tab.evaluate(installProbe);
      }
      history = '';
      const splash = native('');
      await flow.watch({ kind: 'screen', points: changePoints(Black, splash) }, async () => {});
      history = 'k:32 w:1500';
      // The key is taken once the opening screen waits for it; the main
      // screen follows its closing animation (some 1.2 s).
      const main = native(history);
      for (let i = 0; ; ++i) {
        await tab.evaluate((w) => window.kvProbe.arm(w), { kind: 'screen', points: changePoints(splash, main), timeoutMs: 5000 });
        await tab.press(' ');
        if (!(await tab.evaluate(() => window.kvProbe.finished)).timedOut) break;
        if (i === 5) throw new Error('the opening screen took no key');
      }
    },
    key: (steps, key) => flow.step(steps, () => tab.press(key)),
    async click(steps, x, y) {
      const [px, py] = await flow.point(x, y);
      return flow.step(steps, () => tab.click(px, py));
    },
    // Typed without a look: in the dialog the caret blinks over the very
    // place where the text goes.
    async typeBlind(steps, text) {
      await tab.type(text);
      history = `${history} ${steps}`;
    },
    // The charge of +9 placed and build mode entered: the result is the
    // mode's opening (Enter in the menu to build mode shown), and the
    // menu's (F10 to it shown).
    async placeCharge() {
      await flow.click(`c:${Charge[0]},${Charge[1]}`, Charge[0], Charge[1]);
      await flow.typeBlind('t:9', '9');
      await flow.key('k:13', 'Enter');
    },
    async toBuildMode() {
      await flow.placeCharge();
      const menu = await flow.key('x:68', 'F10');
      const mode = await flow.key('k:13', 'Enter');
      return { menu, mode };
    },
    // A ring traced from a click: its pace in plotted pixels a second from
    // the click to its last pixel shown, and the time from the click to its
    // first pixel shown beside the pointer.
    // The ring ends when the hint bar is back to the choosing hints: a click
    // before that, while the program still ends the line and reads no
    // mouse, is gone once 100 ms have passed (button_latch.h), as it would
    // be for a user.
    async ring(ring) {
      const [px, py] = await flow.point(ring.x, ring.y);
      const click = `${history} c:${ring.x},${ring.y}`;
      const hintsBack = changePoints(withoutHintLine3(native(`${click} w:2000`)), native(`${click} w:2000`), 6,
                                     [native(history)]);
      const r = await flow.watch({ kind: 'line', pixels: ring.pixels, confirm: ring.confirm }, () => tab.click(px, py));
      await flow.watch({ kind: 'screen', points: hintsBack }, async () => {});
      history = `${click} w:2000`;
      return { pace: ring.pixels.length / (r.at - r.input) * 1000, start: r.start === null ? NaN : r.start - r.input,
               confirmed: r.confirmed, seconds: (r.at - r.input) / 1000 };
    },
  };
  return flow;
}
