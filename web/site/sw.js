// The page's service worker (the build puts VERSION and KEEP above): after the first visit
// the game starts and plays from what it kept, with or without a network.
"use strict";
const CACHE = "perukina-" + VERSION;
const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(KEEP))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (HASHED.test(url.pathname)) {
    // A hashed name never changes: what was kept is right, and a far face slice fetched now
    // is kept for next time.
    event.respondWith(
      caches.open(CACHE).then((cache) =>
        cache.match(request).then(
          (kept) =>
            kept ||
            fetch(request).then((response) => {
              if (response.ok) cache.put(request, response.clone());
              return response;
            }),
        ),
      ),
    );
    return;
  }
  // The page and its manifest: the network's when it answers (a new build), else the kept one.
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok && request.mode === "navigate" && /\/(index\.html)?$/.test(url.pathname)) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put("./", copy));
        }
        return response;
      })
      .catch(() =>
        caches
          .match(request.mode === "navigate" ? "./" : request, { ignoreSearch: true })
          .then((kept) => kept || Response.error()),
      ),
  );
});
