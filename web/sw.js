// The page's offline copy. Each version of the site has a cache of its own,
// filled whole at install; a page is served from one cache only, so files of
// two versions never mix. A newer version waits until the page lets it take
// over (the pilot chooses when), then the older cache goes.
'use strict';

var VERSION = '@VOLIREX_SITE_VERSION@';  // a digest of the site's files, made by the build
var CACHE = 'volirex-' + VERSION;
var FILES = [@VOLIREX_SITE_FILES@];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Past the browser's HTTP cache: the files of this version, not older ones.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('volirex-') === 0 && n !== CACHE; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  var lookup = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(lookup, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
