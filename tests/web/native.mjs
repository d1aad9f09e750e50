// Sessions played on the native headless machine (build/), for the
// browser's screens to be compared with.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const nativeTool = resolve(here, '../../build/kalvero_session_screen');

// Keys by name as the browser presses them, and their codes on the PC.
const keyCodes = {
  Enter: 'k:13', Space: 'k:32', Escape: 'k:27', Backspace: 'k:8',
  F10: 'x:68', ArrowUp: 'x:72', ArrowLeft: 'x:75', ArrowRight: 'x:77', ArrowDown: 'x:80',
};

// A session is a list of steps: ['press', key], ['type', text],
// ['click', x, y], ['rclick', x, y], ['tap', x, y], ['strip', label]
// (a key of the on-screen strip), in screen pixels, and ['settle', ms]:
// time for the program's work (a line traced) before the next step, which
// the native machine lets pass and the browser waits out by its screen.
export function nativeSession(steps) {
  return steps.map(([kind, a, b]) => {
    switch (kind) {
      case 'press': return keyCodes[a];
      case 'type': case 'strip': return a === 'Enter' ? 'k:13' : `t:${a}`;
      case 'click': case 'tap': return `c:${a},${b}`;
      case 'rclick': return `r:${a},${b}`;
      case 'settle': return `w:${a}`;
      default: throw new Error(`unknown step ${kind}`);
    }
  }).join(' ');
}

// The same session's end on the native headless machine, started with the
// layout where one is given: the screen memory and the screen with the
// pointer, RGB, the console's text, the screen's description for a screen
// reader ({ screen, summary, charges, pointer, lines }, the lists as
// arrays) and every response said.
export function nativeScreen(session, layout) {
  const dir = mkdtempSync(join(tmpdir(), 'kalvero-'));
  try {
    const out = join(dir, 'end');
    const console = execFileSync(nativeTool, [out, session, ...(layout === undefined ? [] : [layout])],
                                 { encoding: 'utf8' });
    const [screen, summary, charges, pointer, lines] = readFileSync(out + '.description', 'utf8').split('\x1e');
    const list = (text) => (text ? text.split('\n') : []);
    const description = { screen, summary, charges: list(charges), pointer, lines: list(lines) };
    const responses = list(readFileSync(out + '.responses', 'utf8').replace(/\n$/, ''));
    return { screen: readFileSync(out + '.screen'), shown: readFileSync(out + '.shown'), console, description,
             responses };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
