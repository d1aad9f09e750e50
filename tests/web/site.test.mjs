// The web site (scripts/site.sh) as a school's host serves it: each test
// makes the site from the browser build into a folder of its own, deep and
// with a space and Cyrillic in its path, and serves it from a server of its
// own on 127.0.0.1, which it stops to take the host away. In Chromium,
// Firefox ESR and WebKitGTK, all of which run service workers in their
// Debian builds: offline after one visit, the demonstration's lines and a
// link's charges as on the native machine. In Chromium: installable, the
// manifest without error, and an update that waits for the next start and
// never mixes two versions. In all three: the one-file page, from a disk or
// served alone, registers no worker and logs no error.
// KALVERO_WEB_BUILD names another browser build than build-web.
import { test, expect } from './fixtures.mjs';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, readdirSync, rmSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { nativeScreen, nativeSession, expectScreen, play, playAndCompare, hints, MainHints } from './kalvero.mjs';
import { serve } from './serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const webBuild = process.env.KALVERO_WEB_BUILD || resolve(here, '../../build-web');
const onePage = join(webBuild, 'kalvero.html');
const Version = /^CMAKE_PROJECT_VERSION:STATIC=(.*)$/m.exec(readFileSync(join(webBuild, 'CMakeCache.txt'), 'utf8'))[1];
const NextVersion = `${Number(Version.split('.')[0]) + 1}.0`;
const Folder = ['physics', '10 класс', 'kalvero'];

const ToDescription = [['press', 'F10'], ['press', 'ArrowRight'], ['press', 'ArrowRight'], ['press', 'ArrowRight'],
                       ['press', 'Enter']];
const LinkLayout = '200,100,10;400,300,10;200,300,-5';
const ByHand = [['click', 200, 100], ['type', '10'], ['press', 'Enter'], ['click', 400, 300], ['type', '10'],
                ['press', 'Enter'], ['click', 200, 300], ['type', '-5'], ['press', 'Enter']];

// A host's folder of its own, removed after the test; site(version) puts
// the site of that version into it, at Folder, and gives where.
function host() {
  const dir = mkdtempSync(join(tmpdir(), 'kalvero-host-'));
  test.info().attach('host', { body: dir });
  return {
    dir,
    site(version = Version, into = dir) {
      const out = join(into, ...Folder);
      mkdirSync(dirname(out), { recursive: true });
      execFileSync('bash', [resolve(here, '../../scripts/site.sh'), ...(version === Version ? [] : ['--version', version]),
                            webBuild, out]);
      return out;
    },
    remove: () => rmSync(dir, { recursive: true, force: true }),
  };
}
const siteUrl = (server) => `${server.origin}/${Folder.map(encodeURIComponent).join('/')}/`;

// The version the page says it is (the notice at its top).
const pageVersion = (tab) => tab.evaluate(() => {
  const walker = document.createTreeWalker(document, NodeFilter.SHOW_COMMENT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const m = /KALVERO (\S+): /.exec(n.data);
    if (m) return m[1];
  }
  return null;
});

const registration = (tab, scope) => tab.evaluate((scope) => navigator.serviceWorker.getRegistration(scope).then((r) => r && {
  scope: r.scope, script: r.active && r.active.scriptURL, active: r.active && r.active.state,
  waiting: r.waiting && r.waiting.state, installing: !!r.installing,
}), scope);
const cacheNames = (tab) => tab.evaluate(() => caches.keys());
const activated = (url) => ({ scope: url, script: `${url}service-worker.js`, active: 'activated', waiting: null,
                              installing: false });

test('after one visit the site runs with its host gone: the demonstration\'s lines, and a link\'s charges at any query', async ({ engine }) => {
  test.setTimeout(240_000);
  const place = host();
  place.site();
  const server = await serve(place.dir, { index: 'index.html' });
  const tab = await engine.newTab();
  try {
    const url = siteUrl(server);
    await tab.goto(url);
    await expectScreen(tab, nativeScreen('').screen);
    await expect.poll(() => registration(tab), { timeout: 30_000 }).toEqual(activated(url));
    expect(await cacheNames(tab)).toEqual([expect.stringMatching(new RegExp(`^kalvero-${Version.replace('.', '\\.')}-`))]);
    await server.close();

    await tab.goto(url);
    await expectScreen(tab, nativeScreen('').screen);
    await tab.press(' ');
    await expect.poll(() => hints(tab)).toContain(MainHints);
    await playAndCompare(tab, ToDescription);
    await playAndCompare(tab, [['press', 'Space']], { before: ToDescription, timeout: 90_000 });

    await tab.goto(`${url}index.html?pixel-perfect#charges=${LinkLayout}`);
    await expectScreen(tab, nativeScreen('').screen);
    await tab.press(' ');
    await expectScreen(tab, nativeScreen(`k:32 w:1500 ${nativeSession(ByHand)}`).screen);
    expect(await tab.evaluate(() => location.search)).toBe('?pixel-perfect');
    expect(await tab.errors()).toEqual([]);
  } finally {
    await tab.close();
    await server.close();
    place.remove();
  }
});

// The one-file page, opened as a file and served alone, never asks for a
// worker: where the driver runs a script before the page's (Chromium's and
// Firefox's), the page is watched from its start.
test('the one-file page from a disk and served alone registers no worker and logs no error', async ({ engine }) => {
  const server = await serve(webBuild);
  const tab = await engine.newTab();
  try {
    const early = { chromium: 'addInitScript', firefox: 'evaluateOnNewDocument' }[tab.engine];
    if (early) {
      await tab.page[early](() => {
        window.kvRegistered = 0;
        if (navigator.serviceWorker) {
          const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
          navigator.serviceWorker.register = (...a) => { ++window.kvRegistered; return register(...a); };
        }
      });
    }
    for (const url of [pathToFileURL(onePage).href, `${server.origin}/kalvero.html`]) {
      await tab.goto(url);
      await expectScreen(tab, nativeScreen('').screen);
      expect(await tab.evaluate(() => document.readyState)).toBe('complete');
      expect(await tab.evaluate(() => document.querySelector('link[rel="manifest"]'))).toBe(null);
      if (early) expect(await tab.evaluate(() => window.kvRegistered)).toBe(0);
    }
    expect(await registration(tab)).toBeFalsy();
    expect(server.requests).toEqual(['/kalvero.html']);
    expect(await tab.errors()).toEqual([]);
  } finally {
    await tab.close();
    await server.close();
  }
});

function pngSize(file) {
  const png = readFileSync(file);
  return `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
}

test('Chromium finds the site installable, its manifest without error, its id stable and its icons the sizes they say', async ({ engine }) => {
  test.skip(engine.engine !== 'chromium', 'the DevTools protocol is Chromium\'s');
  const { chromium } = await import('@playwright/test');
  const place = host();
  const site = place.site();
  const server = await serve(place.dir, { index: 'index.html' });
  // Not an incognito window, where nothing is installable.
  const profile = mkdtempSync(join(tmpdir(), 'kalvero-profile-'));
  const context = await chromium.launchPersistentContext(profile, { executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  try {
    const page = context.pages()[0] || await context.newPage();
    const url = siteUrl(server);
    await page.goto(url);
    await expect.poll(() => registration(page)).toEqual(activated(url));
    const cdp = await context.newCDPSession(page);
    expect(await cdp.send('Page.getInstallabilityErrors')).toEqual({ installabilityErrors: [] });
    const { url: manifestUrl, errors, manifest } = await cdp.send('Page.getAppManifest');
    expect({ manifestUrl, errors }).toEqual({ manifestUrl: `${url}manifest.webmanifest`, errors: [] });
    expect(manifest).toMatchObject({ id: `${server.origin}/kalvero`, startUrl: url, scope: url, display: 'kFullscreen',
                                     name: 'KALVERO — электростатическое поле точечных зарядов' });
    const declared = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
    expect(declared).toMatchObject({ lang: 'ru', short_name: 'KALVERO' });
    expect(declared.icons.map((i) => `${i.purpose} ${i.sizes}`)).toEqual(['any 192x192', 'any 512x512', 'maskable 512x512']);
    for (const icon of declared.icons) expect(pngSize(join(site, icon.src))).toBe(icon.sizes);
    const touchIcon = await page.evaluate(() => document.querySelector('link[rel="apple-touch-icon"]').getAttribute('href'));
    expect(pngSize(join(site, touchIcon))).toBe('180x180');
    // The zip make dist publishes holds the same site.
    const zip = join(place.dir, 'site.zip');
    execFileSync('bash', [resolve(here, '../../scripts/site.sh'), '--zip', zip, webBuild, join(place.dir, 'again')]);
    const listed = execFileSync('unzip', ['-Z1', zip], { encoding: 'utf8' }).trim().split('\n').sort();
    expect(listed).toEqual(readdirSync(site).sort());
  } finally {
    await context.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
    place.remove();
  }
});

// An update as a school's host gets one: the next version uploaded while a
// lesson runs, first half-way (its worker, the old page), then whole.
test('an update waits for the next start, never mixes two versions, and leaves one cache', async ({ engine }) => {
  test.skip(engine.engine !== 'chromium', 'one engine carries the update; the others run the same worker');
  test.setTimeout(180_000);
  const place = host();
  const old = place.site(Version, join(place.dir, 'old'));
  const next = place.site(NextVersion, join(place.dir, 'next'));
  // Half-way: the next version's worker beside the old version's page.
  const halfway = place.site(NextVersion, join(place.dir, 'halfway'));
  execFileSync('cp', [join(old, 'index.html'), join(halfway, 'index.html')]);
  // A page of the host's outside the site, to look at the site from.
  writeFileSync(join(place.dir, 'next', 'other.html'), '<!doctype html><title>other</title><link rel="icon" href="data:,">');
  const server = await serve(join(place.dir, 'old'), { index: 'index.html' });
  const context = await engine.browser.newContext();
  const errors = [];
  const open = async (address = siteUrl(server)) => {
    const page = await context.newPage();
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(address);
    return page;
  };
  // The worker that is installed next, once it is installed or refused.
  const installNext = (page) => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    await r.update();
    const w = r.installing;
    if (!w) return 'nothing new';
    return new Promise((done) => {
      const settled = () => { if (w.state === 'installed' || w.state === 'redundant') done(w.state); };
      w.addEventListener('statechange', settled);
      settled();
    });
  });
  // Each cache holds exactly one version's files, as that version made them.
  const sha = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');
  const expectCaches = async (page, versions) => {
    const held = await page.evaluate(async () => {
      const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, '0')).join('');
      const out = {};
      for (const name of await caches.keys()) {
        const cache = await caches.open(name);
        out[name] = {};
        for (const request of await cache.keys()) {
          const body = await (await cache.match(request)).arrayBuffer();
          out[name][request.url.split('/').pop()] = hex(await crypto.subtle.digest('SHA-256', body));
        }
      }
      return out;
    });
    expect(Object.keys(held).map((name) => name.split('-')[1]).sort()).toEqual(Object.keys(versions).sort());
    for (const [name, files] of Object.entries(held)) {
      const dir = versions[name.split('-')[1]];
      expect(files).toEqual(Object.fromEntries(readdirSync(dir).filter((f) => f !== 'service-worker.js')
        .map((f) => [f, sha(join(dir, f))])));
    }
  };
  try {
    const url = siteUrl(server);
    const lesson = await open();
    await expect.poll(() => registration(lesson)).toEqual(activated(url));
    await lesson.reload();
    expect(await lesson.evaluate(() => !!navigator.serviceWorker.controller)).toBe(true);
    expect(await pageVersion(lesson)).toBe(Version);

    server.setRoot(join(place.dir, 'halfway'));
    expect(await installNext(lesson)).toBe('redundant');
    await expectCaches(lesson, { [Version]: old });

    server.setRoot(join(place.dir, 'next'));
    expect(await installNext(lesson)).toBe('installed');
    await expectCaches(lesson, { [Version]: old, [NextVersion]: next });
    // The lesson goes on in the old version, and so does a second window.
    await expectScreen(lesson, nativeScreen('').screen);
    await play(lesson, [['press', 'Space']]);
    await expect.poll(() => hints(lesson)).toContain(MainHints);
    const second = await open(`${url}?pixel-perfect`);
    expect(await pageVersion(second)).toBe(Version);
    await expectScreen(second, nativeScreen('').screen);
    expect(await pageVersion(lesson)).toBe(Version);

    // Every window closed; the next start is the next version's, from its
    // cache, and the old cache is gone.
    await lesson.close();
    await second.close();
    const outside = await open(`${server.origin}/other.html`);
    await expect.poll(() => registration(outside, url)).toEqual(activated(url));
    await expect.poll(() => cacheNames(outside)).toHaveLength(1);
    await outside.close();
    await server.close();
    const started = await open();
    expect(await pageVersion(started)).toBe(NextVersion);
    await expectScreen(started, nativeScreen('').screen);
    await expectCaches(started, { [NextVersion]: next });
    expect(errors).toEqual([]);
  } finally {
    await context.close();
    await server.close();
    place.remove();
  }
});
