// The web site on the hosts that schools have, each a few options of the
// test's own server (serve.mjs) that behave as such a host does, and on
// one host with several copies. In Chromium, Firefox ESR and WebKitGTK,
// for each: the first visit, the start with the host gone, an update, and
// what the user sees at each (the program's screen, or the word that the
// host's policy refuses it, never a blank page); where a host keeps the
// site from being kept, the page says why.
import { test, expect } from './fixtures.mjs';
import { rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { nativeScreen, expectScreen } from './kalvero.mjs';
import { serve } from './serve.mjs';
import { Version, NextVersion, Folder, host, siteUrl, pageVersion, cacheVersions, offlineWord, installNext } from './sites.mjs';

const Opening = nativeScreen('').screen;
// The word of the page where a host's policy refuses it (#refused).
const Refused = {
  what: 'Программа не может запуститься: её не допускает политика безопасности веб-сервера (заголовок Content-Security-Policy).',
  whatEn: 'The program cannot start: the web server\'s security policy (the Content-Security-Policy header) does not allow it.',
  policy: "script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; img-src 'self' data:",
};
const csp = (policy) => ({ headers: { 'content-security-policy': policy } });
// How long a worker's install, update or word may take on a busy machine.
const Settling = { timeout: 30_000 };
// A page of the host outside the site: the site's pages closed, from here.
const OtherPage = '<!doctype html><title>other</title><link rel="icon" href="data:,">';

// Each host: its habits; what the user sees (the program, or the refusal
// with its reason); what the page says where the site is not kept (in an
// engine, or in all); what the upload leaves out; the address the user is
// given, and those that reach the program without the host.
const Hosts = [
  { host: 'a plain static host' },
  { host: 'a host that redirects index.html to its folder',
    habits: { redirect: (path) => (path.endsWith('/index.html') ? path.slice(0, -'index.html'.length) : null) } },
  { host: 'IIS, with the site\'s web.config', habits: { iis: true } },
  { host: 'IIS, with the site\'s web.config left out', habits: { iis: true }, leftOut: 'web.config',
    notKept: /^KALVERO \S+ is not kept for use offline at .*: manifest\.webmanifest: 404 Not Found: the host serves no \.webmanifest files: give them the type application\/manifest\+json \(on IIS, the web\.config that comes with the site\)$/ },
  { host: 'a policy of default-src \'self\'', habits: csp("default-src 'self'"), refused: /^the page's scripts did not run$/ },
  { host: 'a policy of script-src \'self\'', habits: csp("script-src 'self'"), refused: /^the page's scripts did not run$/ },
  { host: 'a policy of script-src \'self\' \'unsafe-inline\'', habits: csp("script-src 'self' 'unsafe-inline'"),
    refused: /script-src 'self' 'unsafe-inline'/, scripts: true },
  { host: 'a policy of style-src \'self\'', habits: csp(`script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'self'`),
    refused: /^style-src refused the page's style sheet$/, scripts: true },
  { host: 'the policy the page names', habits: csp(`default-src 'self'; ${Refused.policy}`) },
  { host: 'a host that says charset=windows-1251', habits: { types: { '.html': 'text/html; charset=windows-1251' } },
    fragment: '#charges=1,1,1', texts: true },
  { host: 'a host that answers with Vary: *', habits: { headers: { vary: '*' } },
    notKept: { firefox: /^the site is not kept for use offline: service-worker\.js: the host sends it with "Vary: \*", with which Firefox refuses it: the host must not send that header$/ } },
  { host: 'a host without one of the icons', habits: { missing: ['icon-512.png'] },
    notKept: /: icon-512\.png: 404 Not Found: the file is missing on the host: put all of the site's files in its folder$/ },
  { host: 'a host that puts a snippet of its own into the page', habits: { inject: '<script>window.hostsSnippet = 1;</script>' },
    notKept: /: index\.html on the host is not version \S+'s: the host \(or a proxy on the way\) changed it, or another version is being uploaded; the host must serve the files unaltered$/ },
  { host: 'a host that refuses .js files', habits: { missing: ['service-worker.js'] },
    notKept: /^the site is not kept for use offline: service-worker\.js: 404 Not Found: the host must serve it beside index\.html$/ },
  // The host's redirect to the folder's address, which only Chromium keeps
  // to follow without the host.
  { host: 'the folder\'s address given without its "/"', address: (url) => url.slice(0, -1),
    offline: (url, engine) => (engine === 'chromium' ? [url.slice(0, -1), url] : [url]) },
  { host: 'a host that answers the folder\'s address without its "/" with the page', habits: { folderPage: true },
    address: (url) => url.slice(0, -1), offline: (url) => [url] },
];

// The page's texts outside the canvas, as a reader of the page gets them.
const pageTexts = (tab) => tab.evaluate(() => ({
  title: document.title,
  tools: [...document.querySelectorAll('#tools button')].map((b) => b.getAttribute('aria-label')),
  notice: document.getElementById('layout-notice-text').textContent,
  refused: document.querySelector('#refused .what').textContent,
}));
const Texts = {
  title: 'KALVERO — электростатическое поле точечных зарядов',
  tools: ['Во весь экран', 'Копировать ссылку', 'Сохранить рисунок', 'Сохранить рисунок для печати', 'Открыть рисунок'],
  notice: 'Ссылка не прочитана: заряд 1 в точке (1, 1) вне поля: x от 16 до 624, y от 31 до 409. Поле открыто без зарядов.',
  refused: Refused.what,
};

// What lies in the window: the program's screen, the page's words.
const inSight = (tab) => tab.evaluate(() => {
  const seen = (e) => {
    const r = e.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && r.top < innerHeight && r.bottom > 0 && r.left < innerWidth && r.right > 0;
  };
  return { screen: seen(document.getElementById('screen')),
           words: [...document.querySelectorAll('.failure')].filter(seen).map((box) => box.id) };
});

async function expectSeen(tab, row) {
  if (!row.refused) {
    await expectScreen(tab, Opening);
    expect(await inSight(tab)).toEqual({ screen: true, words: [] });
    if (row.texts) await expect.poll(() => pageTexts(tab)).toEqual(Texts);
    return;
  }
  await expect.poll(() => inSight(tab)).toEqual({ screen: false, words: ['refused'] });
  const box = () => tab.evaluate(() => {
    const text = (s) => document.querySelector(`#refused ${s}`).textContent;
    return { what: text('.what'), whatEn: text('.what-en'), policy: text('.policy'), reason: text('.reason') };
  });
  await expect.poll(box).toEqual({ ...Refused, reason: expect.stringMatching(row.refused) });
}

for (const row of Hosts) {
  test(`${row.host}: the first visit, the start with the host gone, an update, and what is seen`, async ({ engine }) => {
    test.setTimeout(180_000);
    const place = host();
    const upload = (version) => {
      const dir = place.site(version);
      if (row.leftOut) rmSync(join(dir, row.leftOut));
    };
    upload(Version);
    writeFileSync(join(place.dir, 'other.html'), OtherPage);
    const server = await serve(place.dir, { index: 'index.html', ...row.habits });
    let tab = await engine.newTab();
    try {
      const url = siteUrl(server);
      const addresses = row.offline ? row.offline(url, engine.engine) : [url, `${url}index.html`];
      const notKept = row.notKept && (row.notKept instanceof RegExp ? row.notKept : row.notKept[engine.engine]);
      const visit = (address) => tab.goto(address + (row.fragment || ''));
      await visit(row.address ? row.address(url) : url);
      // The folder's address, whatever the user was given.
      await expect.poll(() => tab.evaluate(() => location.href.replace(/#.*/, '')).catch(() => null), { timeout: 20_000 }).toBe(url);
      await expectSeen(tab, row);
      // Where the page's scripts are refused, nothing is kept: the word
      // is all there is, and the start without the host the browser's own.
      if (row.refused && !row.scripts) return;
      if (notKept) {
        await expect.poll(() => offlineWord(tab), Settling).toMatch(notKept);
        // The driver of WebKitGTK hears the console from the load on only.
        if (engine.engine !== 'webkit') {
          const said = notKept.source.startsWith('^') ? notKept.source.slice(1) : `.*${notKept.source}`;
          expect(await tab.errors()).toContainEqual(expect.stringMatching(new RegExp(`^KALVERO: ${said}`)));
        }
        expect(await cacheVersions(tab)).toEqual({});
        return;
      }
      await expect.poll(() => offlineWord(tab), Settling).toBe('kept');

      server.setOffline(true);
      for (const address of addresses) {
        await visit(address);
        await expectSeen(tab, row);
        expect(await pageVersion(tab)).toBe(Version);
      }

      // The next version uploaded while the page runs, and the start after
      // the site's pages have closed.
      server.setOffline(false);
      await visit(url);
      upload(NextVersion);
      expect(await installNext(tab, url)).toBe('installed');
      tab = await tab.reopen();
      await tab.goto(`${server.origin}/other.html`);
      await expect.poll(() => cacheVersions(tab), Settling).toEqual({ [url]: [NextVersion] });
      server.setOffline(true);
      for (const address of addresses) {
        await visit(address);
        await expectSeen(tab, row);
        expect(await pageVersion(tab)).toBe(NextVersion);
      }
      if (!row.refused) expect(await tab.errors()).toEqual([]);
    } finally {
      await tab.close();
      await server.close();
      place.remove();
    }
  });
}

// Copies of the site on one host, each kept, started without the host and
// updated on its own, none touching another's files. The first is updated
// while the others stay; before that, caches of the names that every copy
// of a host once shared ("kalvero-<version>-..."), one with both copies'
// pages and one with the first's alone, lose the first's files only.
const Copies = [
  { copies: 'two folders', folders: [Folder, 'chemistry/kalvero'] },
  { copies: 'a copy at the root and one in a folder', folders: ['', Folder] },
  // One folder on the disk: its upload is both copies' files.
  { copies: 'one folder by two spellings, on a host that ignores case', habits: { iis: true },
    folders: [Folder, 'Physics/10 КЛАСС/Kalvero'], oneFolder: true },
];

const plantShared = (tab, [first, second]) => tab.evaluate(async ([first, second]) => {
  const shared = await caches.open('kalvero-0.9-shared');
  await shared.put(`${first}index.html`, new Response('0.9'));
  await shared.put(`${second}index.html`, new Response('0.9'));
  await (await caches.open('kalvero-0.9-own')).put(`${first}index.html`, new Response('0.9'));
}, [first, second]);
const sharedLeft = (tab) => tab.evaluate(async () => {
  const out = {};
  for (const name of (await caches.keys()).filter((n) => n.startsWith('kalvero-')))
    out[name] = (await (await caches.open(name)).keys()).map((r) => r.url);
  return out;
});

for (const { copies, habits, folders, oneFolder } of Copies) {
  test(`${copies}: each copy kept and started without the host, one updated, the other as it was`, async ({ engine }) => {
    test.setTimeout(180_000);
    const place = host();
    for (const at of oneFolder ? folders.slice(0, 1) : folders) place.site(Version, at);
    const server = await serve(place.dir, { index: 'index.html', ...habits });
    let tab = await engine.newTab();
    try {
      const urls = folders.map((at) => siteUrl(server, at));
      for (const url of urls) {
        await tab.goto(url);
        await expectScreen(tab, Opening);
        await expect.poll(() => offlineWord(tab), Settling).toBe('kept');
      }
      expect(await cacheVersions(tab)).toEqual({ [urls[0]]: [Version], [urls[1]]: [Version] });
      await plantShared(tab, urls);

      await tab.goto(urls[0]);
      place.site(NextVersion, folders[0]);
      expect(await installNext(tab, urls[0])).toBe('installed');
      tab = await tab.reopen();
      // From the other copy's page, which the first copy's worker does not serve.
      await tab.goto(urls[1]);
      await expect.poll(async () => (await cacheVersions(tab))[urls[0]], Settling).toEqual([NextVersion]);
      expect(await sharedLeft(tab)).toEqual({ 'kalvero-0.9-shared': [`${urls[1]}index.html`] });
      // The upload that was the second copy's files too: its own update,
      // which its open page fetches, lands before the host goes.
      if (oneFolder) expect(await installNext(tab, urls[1])).toBe('installed');
      const second = (await cacheVersions(tab))[urls[1]];
      expect(second).toEqual(oneFolder ? [Version, NextVersion] : [Version]);

      server.setOffline(true);
      await tab.goto(urls[0]);
      await expectScreen(tab, Opening);
      expect(await pageVersion(tab)).toBe(NextVersion);
      await tab.goto(urls[1]);
      await expectScreen(tab, Opening);
      // The second copy's own version: the one it had, or, where the upload
      // was its files too, the next one it took since.
      expect(oneFolder ? second : [Version]).toContain(await pageVersion(tab));
      expect(await tab.errors()).toEqual([]);
    } finally {
      await tab.close();
      await server.close();
      place.remove();
    }
  });
}

test('a site moved to another folder: the new folder\'s copy kept, the old folder\'s copy still starting, and why it gets no update', async ({ engine }) => {
  test.setTimeout(180_000);
  const place = host();
  const moved = 'science/kalvero';
  const old = place.site(Version);
  const server = await serve(place.dir, { index: 'index.html' });
  const tab = await engine.newTab();
  try {
    const [oldUrl, newUrl] = [siteUrl(server), siteUrl(server, moved)];
    await tab.goto(oldUrl);
    await expect.poll(() => offlineWord(tab), Settling).toBe('kept');
    // The administrator's move: the site put in its new folder, the old one removed.
    place.site(Version, moved);
    rmSync(old, { recursive: true });
    await tab.goto(newUrl);
    await expectScreen(tab, Opening);
    await expect.poll(() => offlineWord(tab), Settling).toBe('kept');
    // The old address still opens its copy, and says why nothing new comes.
    await tab.goto(oldUrl);
    await expectScreen(tab, Opening);
    await expect.poll(() => offlineWord(tab), Settling).toBe(`service-worker.js on the host: 404 Not Found: this device keeps version ${Version} ` +
                                                   'and gets no other until the host serves it beside index.html');
    expect(await cacheVersions(tab)).toEqual({ [oldUrl]: [Version], [newUrl]: [Version] });
    server.setOffline(true);
    for (const url of [newUrl, oldUrl]) {
      await tab.goto(url);
      await expectScreen(tab, Opening);
    }
  } finally {
    await tab.close();
    await server.close();
    place.remove();
  }
});

test('an update that leaves out service-worker.js: the device keeps its version, and the page says why', async ({ engine }) => {
  test.setTimeout(120_000);
  const place = host();
  const site = place.site(Version);
  const server = await serve(place.dir, { index: 'index.html' });
  const tab = await engine.newTab();
  try {
    const url = siteUrl(server);
    await tab.goto(url);
    await expect.poll(() => offlineWord(tab), Settling).toBe('kept');
    // An upload through a filter that refuses .js files.
    place.site(NextVersion);
    rmSync(join(site, 'service-worker.js'));
    await tab.goto(url);
    await expectScreen(tab, Opening);
    expect(await pageVersion(tab)).toBe(Version);
    await expect.poll(() => offlineWord(tab), Settling).toBe(`service-worker.js on the host: 404 Not Found: this device keeps version ${Version} ` +
                                                   'and gets no other until the host serves it beside index.html');
    server.setOffline(true);
    await tab.goto(url);
    await expectScreen(tab, Opening);
    expect(await pageVersion(tab)).toBe(Version);
  } finally {
    await tab.close();
    await server.close();
    place.remove();
  }
});
