// The web site's service worker (written into the site as
// service-worker.js by scripts/site.sh, which fills in the version, the
// site's files with their SHA-256, and a digest of both and of this
// worker): one copy of the site kept for use offline.
//
// A copy is a folder of a host, the worker's scope. Everything it keeps
// is in caches named by that folder, so copies in other folders of the
// same host (two teachers' folders, a copy at the root and one below it,
// the next version unpacked beside the old one, one folder spelled two
// ways on a host that ignores case) never touch each other's files.
// Each version keeps the site in a cache of its own, named by the folder,
// the version and the digest, and answers only from it: the page's
// address (its folder or index.html, with any query; the fragment never
// reaches a worker) with the page, every other file of the site with
// itself. Nothing else is kept or answered; what is not the site's goes
// to the network as if there were no worker.
//
// What is kept is each file's body as the version was built, under the
// address it was asked by, with its own type: a host that redirects
// index.html to the folder, says another character set, or answers with
// "Vary: *" leaves a copy that opens as the plain host's does. A file the
// host does not serve as it was built (missing, refused, altered on the
// way, or another version's during an upload) keeps the whole version
// out: nothing is kept of it, and the reason goes to the console and to
// the site's open pages, which say it in theirs.
//
// A new version on the host is found by the browser's own check of this
// file, fetched in the background while the old version runs, and waits:
// it takes over when every window of the old one is closed, at the next
// start, never in the middle of a lesson, and then the caches of this
// folder's versions before it go.
'use strict';

const Version = '{{{ VERSION }}}';
// [file, SHA-256 in hex] for each of the site's files, the page first.
const Files = {{{ FILES }}};
const Digest = '{{{ DIGEST }}}';

const folder = self.registration.scope;
const CachePrefix = `kalvero ${folder} `;
const CacheName = `${CachePrefix}${Version} ${Digest}`;
const page = new URL(Files[0][0], folder).href;
const kept = new Set(Files.map(([file]) => new URL(file, folder).href));
const Types = { html: 'text/html; charset=utf-8', webmanifest: 'application/manifest+json', png: 'image/png' };
// The host's headers that are not kept: those that speak of its transfer,
// not of the file, and the type, which is the file's own.
const Dropped = ['vary', 'content-encoding', 'content-length', 'transfer-encoding', 'content-type'];

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// What an administrator must change, for a file the host answered with
// this status.
function hostsFault(file, status) {
  if (status === 404 && file.endsWith('.webmanifest'))
    return 'the host serves no .webmanifest files: give them the type application/manifest+json ' +
           '(on IIS, the web.config that comes with the site)';
  if (status === 404) return 'the file is missing on the host: put all of the site\'s files in its folder';
  return 'the host must serve the site\'s files as they are';
}

async function fetchChecked([file, digest]) {
  const url = new URL(file, folder).href;
  // Past the HTTP cache: the host's file as it is now.
  let response;
  try {
    response = await fetch(url, { cache: 'no-cache' });
  } catch (e) {
    throw new Error(`${file}: not fetched (${e.message})`);
  }
  if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}: ${hostsFault(file, response.status)}`);
  const body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== digest) {
    throw new Error(`${file} on the host is not version ${Version}'s: the host (or a proxy on the way) changed it, ` +
                    'or another version is being uploaded; the host must serve the files unaltered');
  }
  const headers = new Headers(response.headers);
  for (const name of Dropped) headers.delete(name);
  headers.set('content-type', Types[file.split('.').pop()] || 'application/octet-stream');
  return [url, new Response(body, { status: 200, statusText: 'OK', headers })];
}

// Every open page of this copy hears why a version is not kept, and says
// it; with none open, the worker's console says it.
async function tell(why) {
  const pages = (await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
    .filter((client) => isPage(new URL(client.url)));
  for (const client of pages) client.postMessage({ kalveroNotKept: why });
  if (!pages.length) console.error(why);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const existed = await caches.has(CacheName);
    try {
      // Every file first, then the cache.
      const responses = await Promise.all(Files.map(fetchChecked));
      const cache = await caches.open(CacheName);
      for (const [url, response] of responses) await cache.put(url, response);
    } catch (e) {
      // Nothing half-made stays behind.
      if (!existed) await caches.delete(CacheName);
      await tell(`KALVERO ${Version} is not kept for use offline at ${folder}: ${e.message}`);
      throw e;
    }
  })());
});

// The caches of this folder's other versions go. In a cache named
// "kalvero-<version>-...", which the worker of every folder of the host
// filled alike, only this folder's files are this copy's own (not those
// of a copy in a folder below it).
async function forgetOthers() {
  for (const name of await caches.keys()) {
    if (name === CacheName) continue;
    if (name.startsWith(CachePrefix)) {
      await caches.delete(name);
    } else if (name.startsWith('kalvero-')) {
      const cache = await caches.open(name);
      const entries = await cache.keys();
      const ours = entries.filter((request) => kept.has(request.url));
      if (ours.length === entries.length) await caches.delete(name);
      else for (const request of ours) await cache.delete(request);
    }
  }
}

self.addEventListener('activate', (event) => event.waitUntil(forgetOthers()));

// A page's question: does the host still serve this worker? A host that
// lost it (an upload that left out the .js files) or sends another
// address for it keeps every update from this device, which goes on with
// this version; a network that is not there is no answer.
self.addEventListener('message', (event) => {
  if (!event.data || !event.data.kalveroCheck || !event.source) return;
  event.waitUntil(fetch(self.location.href, { cache: 'no-store' }).then((response) => {
    let fault = null;
    if (!response.ok) fault = `${response.status} ${response.statusText}`;
    else if (response.redirected) fault = `sent on to ${response.url}`;
    if (fault) {
      event.source.postMessage({ kalveroNotKept: `service-worker.js on the host: ${fault}: this device keeps version ` +
                                                 `${Version} and gets no other until the host serves it beside index.html` });
    }
  }, () => {}));
});

// The page's address: its folder or index.html, with any query.
function isPage(url) {
  const address = url.origin + url.pathname;
  return address === folder || address === page;
}

// The site's file that a request asks for, or null.
function siteFile(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  if (request.mode === 'navigate' && isPage(url)) return page;
  const address = url.origin + url.pathname;
  return kept.has(address) ? address : null;
}

self.addEventListener('fetch', (event) => {
  const file = siteFile(event.request);
  if (!file) return;
  event.respondWith((async () => {
    const response = await caches.match(file, { cacheName: CacheName });
    // The cache of a running version is never emptied under it; should the
    // browser have cleared its storage, the host answers as it would.
    return response || fetch(event.request);
  })());
});
