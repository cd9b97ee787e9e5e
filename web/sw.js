// Keeps the page, the program and the data files this page used in the browser's cache, so
// that a reload without a connection still plays. One cache per build: the build id below is
// stamped in when the site is written, so a new build's worker installs, takes over and
// deletes the caches of older builds.
'use strict';

var BUILD = '@BUILD_ID@';
var CACHE = 'shardmine-' + BUILD;
var SHELL = ['./', 'index.html', 'shardmine.js', 'shardmine.wasm'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(SHELL);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('shardmine-') === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

function sameOrigin(url) {
  return new URL(url, self.location.href).origin === self.location.origin;
}

// Only whole, successful replies of our own server are kept.
function keep(cache, request, response) {
  if (response && response.status === 200 && response.type === 'basic') {
    cache.put(request, response.clone());
  }
  return response;
}

// The page lists what it fetched before this worker was in charge.
self.addEventListener('message', function (event) {
  var urls = event.data && Array.isArray(event.data.cache) ? event.data.cache : [];
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(urls.filter(sameOrigin).map(function (url) {
      var request = new Request(url.split('#')[0]);
      return cache.match(request, {ignoreSearch: request.mode === 'navigate'}).then(function (hit) {
        return hit || fetch(request).then(function (r) { return keep(cache, request, r); })
                                    .catch(function () {});
      });
    }));
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || !sameOrigin(request.url)) {
    return;  // the browser handles it (the links request goes to the network only)
  }
  if (new URL(request.url).pathname.indexOf('/api/') === 0) {
    return;  // a class server's answers are live, never kept
  }
  var navigate = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page is cached without its query string (?istest=1 is the same page).
    return cache.match(navigate ? 'index.html' : request).then(function (hit) {
      if (hit) {
        return hit;
      }
      return fetch(request).then(function (response) {
        return navigate ? response : keep(cache, request, response);
      });
    });
  }));
});
