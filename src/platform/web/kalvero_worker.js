// The web site's service worker (written into the site as
// service-worker.js by scripts/site.sh, which fills in the version and
// the site's files with their SHA-256): the site kept for use offline.
//
// Each version keeps the site in a cache of its own, named by the version
// and the files' digest, and answers only from it: the page's address
// (its folder or index.html, with any query; the fragment never reaches
// a worker) with the page, every other file of the site with itself.
// Nothing else is kept or answered; what is not the site's goes to the
// network as if there were no worker.
//
// A new version on the host is found by the browser's own check of this
// file, fetched in the background while the old version runs, and waits:
// it takes over when every window of the old one is closed, at the next
// start, never in the middle of a lesson. It keeps its files only if each
// is the one it was built with, so a host caught between two uploads (or
// a cache between it and the browser still holding the old page) leaves
// the old version running and the new one is tried again at the next
// check. Once it takes over, the caches of the versions before it go.
'use strict';

const Version = '{{{ VERSION }}}';
// [file, SHA-256 in hex] for each of the site's files, the page first.
const Files = {{{ FILES }}};
const CacheName = `kalvero-${Version}-{{{ DIGEST }}}`;
const CachePrefix = 'kalvero-';

const folder = new URL('./', self.location.href);
const page = new URL(Files[0][0], folder).href;
const kept = new Set(Files.map(([file]) => new URL(file, folder).href));

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked([file, digest]) {
  const url = new URL(file, folder).href;
  // Past the HTTP cache: the host's file as it is now.
  const response = await fetch(url, { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
  const got = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (got !== digest) throw new Error(`${file} on the host is not version ${Version}'s`);
  return [url, response];
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Every file first, then the cache: a failed install leaves none.
    const responses = await Promise.all(Files.map(fetchChecked));
    const cache = await caches.open(CacheName);
    await Promise.all(responses.map(([url, response]) => cache.put(url, response)));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(CachePrefix) && name !== CacheName) await caches.delete(name);
  })());
});

// The site's file that a request asks for, or null.
function siteFile(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  url.hash = '';
  if (request.mode === 'navigate' && (url.pathname === folder.pathname || url.href.split('?')[0] === page)) return page;
  url.search = '';
  return kept.has(url.href) ? url.href : null;
}

self.addEventListener('fetch', (event) => {
  const file = siteFile(event.request);
  if (!file) return;
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    const response = await cache.match(file);
    // The cache of a running version is never emptied under it; should the
    // browser have cleared its storage, the host answers as it would.
    return response || fetch(event.request);
  })());
});
