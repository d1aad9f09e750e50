// The page kept for use offline, where it is served as the web site's
// index.html: there it links its manifest, and beside the manifest lies
// the service worker (scripts/site.sh writes both). The one-file page
// links no manifest, so opened from a disk or served alone it registers
// nothing, and no browser is asked for what is not there.
//
// The site's address is its folder's, with the final "/": where a host
// answers the folder's name without it with the page itself (whose
// relative addresses then point one folder up), the page goes to the
// address with the "/", once the site's worker is found there.
//
// What keeps the site from being kept, or from being updated, is said in
// the console for the site's administrator, and on the page's root
// element as data-offline, which is "kept" once a version is kept and
// otherwise says why not: a worker refused or missing on the host, a
// file of the site that the host does not serve as it was built, plain
// HTTP. A page in a frame whose worker the browser refuses (a sandboxed
// frame, a frame of another site), runs as it does online and says
// nothing of it.
(function() {
  'use strict';
  if (!/^https?:$/.test(location.protocol)) return;
  var manifest = document.querySelector('link[rel="manifest"]');
  if (!manifest) return;
  var root = document.documentElement;
  function say(why) {
    root.dataset.offline = why;
    console.error('KALVERO: ' + why);
  }
  var name = location.pathname.replace(/^.*\//, '');
  if (name && name.indexOf('.') < 0) {
    var folder = location.pathname + '/';
    fetch(folder + 'service-worker.js', { method: 'HEAD', cache: 'no-store' }).then(function(r) {
      if (r.ok) location.replace(folder + location.search + location.hash);
    }, function() {});
    return;
  }
  var workers;
  try {
    workers = navigator.serviceWorker;
  } catch (e) {
    return;
  }
  if (!workers) {
    if (!window.isSecureContext)
      say('the site is not kept for use offline: browsers keep a site, and install it, only from an HTTPS address');
    return;
  }
  // The worker's own word on a version it could not keep.
  workers.addEventListener('message', function(e) {
    if (e.data && e.data.kalveroNotKept) say(e.data.kalveroNotKept);
  });
  if (workers.startMessages) workers.startMessages();
  var script = new URL('service-worker.js', manifest.href).href;
  // The host's own answer for the worker, where the browser refused it:
  // what is wrong with it there, or null where the host serves it or the
  // network went (no fault of the host's).
  function hostsAnswer(then) {
    fetch(script, { cache: 'no-store' }).then(function(r) {
      if (!r.ok) then('service-worker.js: ' + r.status + ' ' + r.statusText + ': the host must serve it beside index.html');
      else if (/\*/.test(r.headers.get('vary') || ''))
        then('service-worker.js: the host sends it with "Vary: *", with which Firefox refuses it: the host must not send that header');
      else then(null);
    }, function() { then(null); });
  }
  // This copy's worker once it is active (not a worker of a folder above,
  // which the browser's "ready" may give).
  function whenActive(registration, then) {
    if (registration.active) return then(registration.active);
    var worker = registration.installing || registration.waiting;
    if (worker) worker.addEventListener('statechange', function() { if (worker.state === 'activated') then(worker); });
  }
  // After the load, not to take the network from the program's start.
  window.addEventListener('load', function() {
    workers.register(script, { updateViaCache: 'none' }).then(function(registration) {
      whenActive(registration, function(worker) {
        if (!root.dataset.offline) root.dataset.offline = 'kept';
        // The kept version's worker looks at the host's worker: one that
        // the host does not serve leaves this device with its version.
        worker.postMessage({ kalveroCheck: true });
      });
    }, function(e) {
      // In a frame of another page a browser may refuse every worker (a
      // sandbox, another site's frame): no fault of the host's to tell.
      if (window.top !== window.self) return;
      hostsAnswer(function(why) { say('the site is not kept for use offline: ' + (why || e && e.message || e)); });
    });
  });
})();
