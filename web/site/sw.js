// The page's service worker (the build puts VERSION and KEEP above): after the first visit
// the game starts and plays from what it kept, with or without a network.
// - A new version is kept whole before it takes over: the page and its manifest are asked of
//   the server past the browser's cache (which may hold the last version's page for days on a
//   host that sends no Cache-Control), the page must be this version's, and nothing is kept
//   until every file has come.
// - A tab still on an older version keeps that version's files until it is closed.
// - Only our own caches are ever deleted: another app on this origin keeps its own.
"use strict";
// The scope is in the name: two copies of the game on one origin keep apart too.
const PREFIX = "perukina " + self.registration.scope + " ";
const CACHE = PREFIX + VERSION;
const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;
const PAGE = new URL("./", self.registration.scope).href;
// Which tabs run a version: a record per tab in that version's cache, under a name no file has.
const TAB = new URL("./.tab/", self.registration.scope).href;

const versionOf = (html) => (/<meta name="perukina-version" content="([0-9a-f]+)">/.exec(html) || [])[1];

async function ownCaches() {
  return (await caches.keys()).filter((k) => k.startsWith(PREFIX));
}

// A hashed file from any of our caches, this version's first: its name says what it holds.
async function kept(request) {
  const names = await ownCaches();
  names.sort((a, b) => (b === CACHE) - (a === CACHE));
  for (const name of names) {
    const hit = await (await caches.open(name)).match(request);
    if (hit) return hit;
  }
  return undefined;
}

async function fresh(url) {
  const response = await fetch(new Request(url, { cache: "no-cache", credentials: "same-origin" }));
  if (!response.ok) throw new Error(url + ": " + response.status);
  return response;
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const page = await fresh(PAGE);
      // A server or a proxy still sending the last version's page: this worker waits for the
      // next try rather than keeping that page under its own version.
      if (versionOf(await page.clone().text()) !== VERSION) throw new Error("the page is not " + VERSION);
      const manifest = await fresh(new URL("manifest.webmanifest", PAGE).href);
      const files = await Promise.all(
        KEEP.filter((u) => HASHED.test(u)).map(async (u) => {
          const request = new Request(new URL(u, PAGE).href);
          const response = (await kept(request)) || (await fetch(request));
          if (!response.ok) throw new Error(u + ": " + response.status);
          return [request, response];
        }),
      );
      const cache = await caches.open(CACHE);
      await Promise.all(files.map(([request, response]) => cache.put(request, response)));
      await cache.put(new URL("manifest.webmanifest", PAGE).href, manifest);
      // The page last: a cache with the page in it is whole.
      await cache.put(PAGE, page);
      await self.skipWaiting();
    })(),
  );
});

// Our caches of other versions that no open tab runs, and caches never finished, go.
async function tidy() {
  const open = new Set((await self.clients.matchAll({ type: "window", includeUncontrolled: true })).map((c) => c.id));
  for (const name of await ownCaches()) {
    const cache = await caches.open(name);
    const tabs = (await cache.keys()).filter((r) => r.url.startsWith(TAB));
    const gone = tabs.filter((r) => !open.has(decodeURIComponent(r.url.slice(TAB.length))));
    if (name !== CACHE && gone.length === tabs.length) await caches.delete(name);
    else await Promise.all(gone.map((r) => cache.delete(r)));
  }
}

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim().then(tidy));
});

self.addEventListener("message", (event) => {
  const data = event.data;
  const tab = event.source;
  if (!data || data.perukina !== "hello" || !tab || !/^[0-9a-f]{10}$/.test(String(data.version))) return;
  event.waitUntil(
    (async () => {
      const name = PREFIX + data.version;
      if (tab.id && (await caches.has(name))) {
        await (await caches.open(name)).put(TAB + encodeURIComponent(tab.id), new Response(""));
      }
      tab.postMessage({ perukina: "version", version: VERSION });
    })(),
  );
});

function isPage(url) {
  const at = url.origin + url.pathname;
  return at === PAGE || at === PAGE + "index.html";
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (HASHED.test(url.pathname)) {
    // A hashed name never changes: what was kept is right, and a far face slice fetched now
    // is kept for next time.
    event.respondWith(
      (async () => {
        const hit = await kept(request);
        if (hit) return hit;
        const response = await fetch(request);
        if (response.ok) {
          const copy = response.clone();
          event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
        }
        return response;
      })(),
    );
    return;
  }
  if (request.mode === "navigate") {
    // The page from the server, revalidated past the browser's cache, so a new version shows
    // on the first visit after it is put up; the kept one when the server cannot be reached
    // or has no page just now.
    event.respondWith(
      (async () => {
        const fallback = async () => (isPage(url) ? caches.match(PAGE, { cacheName: CACHE }) : undefined);
        let response;
        try {
          response = await fetch(request.url, { cache: "no-cache", credentials: "same-origin" });
        } catch (e) {
          return (await fallback()) || Response.error();
        }
        if (!response.ok && response.status !== 304) return (await fallback()) || response;
        return response;
      })(),
    );
    event.waitUntil(tidy());
    return;
  }
  // The manifest and the rest: the network's when it answers, else what was kept.
  event.respondWith(
    fetch(request).catch(async () => (await caches.match(request, { cacheName: CACHE, ignoreSearch: true })) || Response.error()),
  );
});
