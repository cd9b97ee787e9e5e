// Keeps the page, the program and the data files this page used in the browser's cache, so
// that a reload without a connection still plays. One cache per build: the build id below is
// stamped in when the site is written, so a new build's worker installs, takes over and
// deletes the caches of older builds.
//
// Many servers send no cache headers at all, and the browser's HTTP cache then keeps files
// for a long time on its own guess. The program and the data files carry the build id in their
// addresses (?v=<build id>), so a copy under such an address is of this build and may come
// from the browser's cache (on a first visit the page has just fetched it); the page and any
// address without the id are asked for with cache: 'no-cache' (the server confirms or sends
// the new file).
'use strict';

var BUILD = '@BUILD_ID@';
var CACHE = 'shardmine-' + BUILD;
var VERSION = '?v=' + BUILD;
var PAGE = 'index.html';
// The page takes the gzipped program where the browser can unpack it (see index.html).
var PROGRAM = ['shardmine.js' + VERSION,
               (typeof DecompressionStream === 'function' ? 'shardmine.wasm.gz' : 'shardmine.wasm') +
                   VERSION];

function fromServer(url) {
  var versioned = new URL(url, self.location.href).searchParams.get('v') === BUILD;
  return fetch(url, {cache: versioned ? 'default' : 'no-cache', credentials: 'same-origin'});
}

// The page of this build (a page still being copied over carries another id: no install).
function fetchPage() {
  return fromServer(PAGE).then(function (response) {
    if (!response.ok) {
      throw new Error('the page: HTTP ' + response.status);
    }
    return response.clone().text().then(function (text) {
      if (text.indexOf(BUILD) < 0) {
        throw new Error('the page on the server is not of build ' + BUILD);
      }
      return response;
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return fetchPage().then(function (page) {
      return Promise.all(PROGRAM.map(function (url) {
        return fromServer(url).then(function (response) {
          if (!response.ok) {
            throw new Error(url + ': HTTP ' + response.status);
          }
          return cache.put(url, response);
        });
      })).then(function () {
        return cache.put(PAGE, page);
      });
    });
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

// A data file or program address of another build (an older page still open) is not kept
// in this build's cache.
function ofThisBuild(url) {
  var v = new URL(url, self.location.href).searchParams.get('v');
  return v === null || v === BUILD;
}

// A class server's answers (its API under /api/ of the origin) are live, never kept.
function isClassServer(url) {
  return new URL(url, self.location.href).pathname.indexOf('/api/') === 0;
}

// The build check of the page always asks the server itself.
function isBuildCheck(url) {
  return /\/build-id\.txt$/.test(new URL(url, self.location.href).pathname);
}

// Only whole, successful replies of our own server are kept; resolves once stored.
function store(cache, request, response) {
  if (response && response.status === 200 && response.type === 'basic') {
    return cache.put(request, response).catch(function () {});
  }
  return Promise.resolve();
}

// Hands the reply on and keeps a copy (the event lives until it is stored).
function keep(event, cache, request, response) {
  if (response && response.status === 200 && response.type === 'basic') {
    event.waitUntil(store(cache, request, response.clone()));
  }
  return response;
}

// The page lists what it fetched before this worker was in charge (those files came with the
// page, so the browser's copies are of this build).
self.addEventListener('message', function (event) {
  var urls = event.data && Array.isArray(event.data.cache) ? event.data.cache : [];
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(urls.filter(function (url) {
      return sameOrigin(url) && ofThisBuild(url) && !isBuildCheck(url) && !isClassServer(url);
    }).map(function (url) {
      var request = new Request(url.split('#')[0]);
      if (request.url.split('?')[0] === new URL(PAGE, self.location.href).href ||
          request.url.split('?')[0] === new URL('./', self.location.href).href) {
        return undefined;  // the page is this build's own, kept at install
      }
      return cache.match(request).then(function (hit) {
        return hit || fetch(request).then(function (r) { return store(cache, request, r); })
                                    .catch(function () {});
      });
    }));
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || !sameOrigin(request.url) || isBuildCheck(request.url)) {
    return;  // the browser handles it (the links request goes to the network only)
  }
  if (isClassServer(request.url)) {
    return;  // a class server's answers are live, never kept
  }
  // The game's page (the folder or index.html, any query); another page of the site (the
  // teacher's) is fetched like any file.
  var path = new URL(request.url).pathname;
  var scope = new URL('./', self.location.href).pathname;
  var navigate = request.mode === 'navigate' && (path === scope || path === scope + PAGE);
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page is cached without its query string (?istest=1 is the same page).
    return cache.match(navigate ? PAGE : request).then(function (hit) {
      if (hit) {
        return hit;
      }
      if (navigate) {
        return fetch(request);
      }
      return fromServer(request.url).then(function (response) {
        return ofThisBuild(request.url) ? keep(event, cache, request, response) : response;
      });
    });
  }));
});
