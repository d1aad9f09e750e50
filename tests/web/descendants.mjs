// This process's descendants (a browser, its helpers, its driver and the
// X server it draws on), read from /proc: what each holds. The page's
// benches read each thread's processor time from here on
// (bench/web_rounds.mjs).
import { readFileSync, readdirSync } from 'node:fs';

// Each descendant's resident memory in bytes, by process id.
export function descendants() {
  const parent = new Map(), stats = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(f[1]));
      stats.set(Number(name), { rss: Number(f[21]) * 4096 });
    } catch {}
  }
  const mine = new Map();
  for (const [pid, s] of stats) {
    for (let p = parent.get(pid); p; p = parent.get(p)) if (p === process.pid) { mine.set(pid, s); break; }
  }
  return mine;
}

// The descendants' resident memory, summed.
export function residentBytes() {
  let sum = 0;
  for (const s of descendants().values()) sum += s.rss;
  return sum;
}
