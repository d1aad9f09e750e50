// What the web site's tests share: a host's folder with copies of the
// site in it (made by scripts/site.sh from the browser build), and what a
// page of the site says of its version, its worker and its caches. Each
// takes a tab of engines.mjs or a Playwright page.
// KALVERO_WEB_BUILD names another browser build than build-web.
import { test } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
export const webBuild = process.env.KALVERO_WEB_BUILD || resolve(here, '../../build-web');
export const siteScript = resolve(here, '../../scripts/site.sh');
export const Version = /^CMAKE_PROJECT_VERSION:STATIC=(.*)$/m.exec(readFileSync(join(webBuild, 'CMakeCache.txt'), 'utf8'))[1];
export const NextVersion = `${Number(Version.split('.')[0]) + 1}.0`;
// Deep, with a space and Cyrillic in it, as a school's folders are.
export const Folder = 'physics/10 класс/kalvero';

// A host's folder of its own, removed after the test; site(version, at)
// puts the site of that version into it at the folder `at` (Folder by
// default, '' for the host's root), as an upload would, and gives where.
export function host() {
  const dir = mkdtempSync(join(tmpdir(), 'kalvero-host-'));
  test.info().attach('host', { body: dir });
  return {
    dir,
    site(version = Version, at = Folder) {
      const out = join(dir, at);
      mkdirSync(dirname(out), { recursive: true });
      // A root copy leaves the host's other folders where they are.
      const into = at ? out : join(dir, '.site');
      execFileSync('bash', [siteScript, ...(version === Version ? [] : ['--version', version]), webBuild, into]);
      if (!at) {
        execFileSync('sh', ['-c', 'cp -a "$1"/. "$2"/ && rm -rf "$1"', 'sh', into, dir]);
      }
      return out;
    },
    remove: () => rmSync(dir, { recursive: true, force: true }),
  };
}

// The folder's address on the server, with its final "/".
export const siteUrl = (server, at = Folder) => `${server.origin}/${at.split('/').filter(Boolean).map(encodeURIComponent).join('/')}${at ? '/' : ''}`;

// The version the page says it is (the notice at its top).
export const pageVersion = (tab) => tab.evaluate(() => {
  const walker = document.createTreeWalker(document, NodeFilter.SHOW_COMMENT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const m = /KALVERO (\S+): /.exec(n.data);
    if (m) return m[1];
  }
  return null;
});

export const registration = (tab, scope) => tab.evaluate((scope) => navigator.serviceWorker.getRegistration(scope).then((r) => r && {
  scope: r.scope, script: r.active && r.active.scriptURL, active: r.active && r.active.state,
  waiting: r.waiting && r.waiting.state, installing: !!r.installing,
}), scope);
export const activated = (url) => ({ scope: url, script: `${url}service-worker.js`, active: 'activated', waiting: null,
                                     installing: false });

// The versions whose caches each folder has, by the folder's address.
export const cacheVersions = (tab) => tab.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys()) {
    const m = /^kalvero (\S+) (\S+) \S+$/.exec(name);
    if (m) out[m[1]] = [...(out[m[1]] || []), m[2]].sort();
  }
  return out;
});

// What the page says of its offline copy (kalvero_offline.js).
export const offlineWord = (tab) => tab.evaluate(() => document.documentElement.dataset.offline || null);

// The next version of the copy at scope, fetched and installed while the
// page runs: 'installed', or 'redundant' where it was refused.
export const installNext = (tab, scope) => tab.evaluate(async (scope) => {
  const r = await navigator.serviceWorker.getRegistration(scope);
  await r.update().catch(() => {});
  const w = r.installing || r.waiting;
  if (!w) return 'nothing new';
  return new Promise((done) => {
    const settled = () => { if (w.state === 'installed' || w.state === 'redundant') done(w.state); };
    w.addEventListener('statechange', settled);
    settled();
  });
}, scope);
