// The page's offline copy. Each version of the site has a cache of its own,
// filled whole at install with the files of that version only; a page is
// served from one cache, so files of two versions never mix. A newer version
// waits until the page lets it take over (the pilot chooses when), then the
// older cache goes.
'use strict';

var VERSION = '@VOLIREX_SITE_VERSION@';  // a digest of the site's files, made by the build
var CACHE = 'volirex-' + VERSION;
var FILES = [@VOLIREX_SITE_FILES@];  // each with its SHA-256
// The tools' module: kept when the page first asks for it, not at install,
// so that a first visit carries only what the programs need.
var LATER = [@VOLIREX_SITE_LATER@];

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return (b + 256).toString(16).slice(1); }).join('');
}

// Every file as this version's build made it, or no install at all: a site
// changed half-way (or a file from a cache of another version) is refused,
// and the version in use stays until the next try. Each file is asked of the
// server anew, but a file the page has just loaded is answered from the
// browser's HTTP cache once the server says it is unchanged, so that a first
// visit does not carry the site twice.
self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (entry) {
      return fetch(new Request(entry[0], { cache: 'no-cache' })).then(function (response) {
        if (!response.ok) throw new Error(entry[0] + ': ' + response.status);
        return response.clone().arrayBuffer().then(function (bytes) {
          return crypto.subtle.digest('SHA-256', bytes);
        }).then(function (digest) {
          if (hex(digest) !== entry[1]) throw new Error(entry[0] + ': not the file of this version');
          return { name: entry[0], response: response };
        });
      });
    })).then(function (files) {
      return Promise.all(files.map(function (f) { return cache.put(f.name, f.response); }));
    });
  }).catch(function (error) {
    return caches.delete(CACHE).then(function () { throw error; });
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
      if (hit) return hit;
      var name = new URL(request.url).pathname.split('/').pop();
      var entry = LATER.filter(function (e) { return e[0] === name; })[0];
      return entry ? keepLater(cache, request, entry) : fetch(request);
    });
  }));
});

// A file kept on first use, only as this version's build made it: one of
// another version (the server has a newer site) is refused, never mixed in.
function keepLater(cache, request, entry) {
  return fetch(request).then(function (response) {
    if (!response.ok) return response;
    var type = response.headers.get('Content-Type') || '';
    return response.arrayBuffer().then(function (bytes) {
      return crypto.subtle.digest('SHA-256', bytes).then(function (digest) {
        if (hex(digest) !== entry[1]) return new Response('', { status: 409, statusText: 'Not the file of this version' });
        var kept = function () { return new Response(bytes, { headers: { 'Content-Type': type } }); };
        return cache.put(entry[0], kept()).then(kept, kept);
      });
    });
  });
}
