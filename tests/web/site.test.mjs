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
import { test, expect } from './fixtures.mjs';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { nativeScreen, nativeSession, expectScreen, play, playAndCompare, hints, MainHints } from './kalvero.mjs';
import { serve } from './serve.mjs';
import { webBuild, siteScript, Version, NextVersion, Folder, host, siteUrl, pageVersion, registration, activated,
         cacheVersions, installNext } from './sites.mjs';

const onePage = join(webBuild, 'kalvero.html');

const ToDescription = [['press', 'F10'], ['press', 'ArrowRight'], ['press', 'ArrowRight'], ['press', 'ArrowRight'],
                       ['press', 'Enter']];
const LinkLayout = '200,100,10;400,300,10;200,300,-5';
const ByHand = [['click', 200, 100], ['type', '10'], ['press', 'Enter'], ['click', 400, 300], ['type', '10'],
                ['press', 'Enter'], ['click', 200, 300], ['type', '-5'], ['press', 'Enter']];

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
    expect(await cacheVersions(tab)).toEqual({ [url]: [Version] });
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

test('Chromium finds the site installable, its manifest without error, its identity its folder\'s and its icons the sizes they say', async ({ engine }) => {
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
    // The app is its folder's: a copy in another folder is another app.
    expect(manifest).toMatchObject({ id: url, startUrl: url, scope: url, display: 'kFullscreen',
                                     name: 'KALVERO — электростатическое поле точечных зарядов' });
    const declared = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
    expect(declared).toMatchObject({ lang: 'ru', short_name: 'KALVERO' });
    expect(declared.icons.map((i) => `${i.purpose} ${i.sizes}`)).toEqual(['any 192x192', 'any 512x512', 'maskable 512x512']);
    for (const icon of declared.icons) expect(pngSize(join(site, icon.src))).toBe(icon.sizes);
    const touchIcon = await page.evaluate(() => document.querySelector('link[rel="apple-touch-icon"]').getAttribute('href'));
    expect(pngSize(join(site, touchIcon))).toBe('180x180');
    // The zip make dist publishes holds the same site.
    const zip = join(place.dir, 'site.zip');
    execFileSync('bash', [siteScript, '--zip', zip, webBuild, join(place.dir, 'again')]);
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
  const old = place.site(Version, join('old', Folder));
  const next = place.site(NextVersion, join('next', Folder));
  // Half-way: the next version's worker beside the old version's page.
  const halfway = place.site(NextVersion, join('halfway', Folder));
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
    const versionOf = (name) => name.split(' ')[2];
    expect(Object.keys(held).map(versionOf).sort()).toEqual(Object.keys(versions).sort());
    for (const [name, files] of Object.entries(held)) {
      const dir = versions[versionOf(name)];
      expect(files).toEqual(Object.fromEntries(readdirSync(dir).filter((f) => !['service-worker.js', 'web.config'].includes(f))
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
    expect(await installNext(lesson, url)).toBe('redundant');
    await expectCaches(lesson, { [Version]: old });

    server.setRoot(join(place.dir, 'next'));
    expect(await installNext(lesson, url)).toBe('installed');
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
    await expect.poll(() => cacheVersions(outside)).toEqual({ [url]: [NextVersion] });
    await outside.close();
    await server.close();
    const started = await open();
    expect(await pageVersion(started)).toBe(NextVersion);
    await expectScreen(started, nativeScreen('').screen);
    await expectCaches(started, { [NextVersion]: next });
    // The half-way upload, refused, said why in the lesson's console.
    expect(errors).toEqual([`KALVERO: KALVERO ${NextVersion} is not kept for use offline at ${url}: index.html on the host ` +
                            `is not version ${NextVersion}'s: the host (or a proxy on the way) changed it, or another version ` +
                            'is being uploaded; the host must serve the files unaltered']);
  } finally {
    await context.close();
    await server.close();
    place.remove();
  }
});
