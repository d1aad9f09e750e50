// The page kept for use offline, where it is served as the web site's
// index.html: there it links its manifest, and beside the manifest lies
// the service worker (scripts/site.sh writes both). The one-file page
// links no manifest, so opened from a disk or served alone it registers
// nothing, and no browser is asked for what is not there.
(function() {
  'use strict';
  if (!/^https?:$/.test(location.protocol) || !('serviceWorker' in navigator)) return;
  var manifest = document.querySelector('link[rel="manifest"]');
  if (!manifest) return;
  // After the load, not to take the network from the program's start. A
  // worker refused (storage turned off, a host that lost the file) leaves
  // the page as it is online, which is all it can be then.
  window.addEventListener('load', function() {
    navigator.serviceWorker.register(new URL('service-worker.js', manifest.href).href, { updateViaCache: 'none' })
      .catch(function() {});
  });
})();
