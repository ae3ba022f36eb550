// How the page is served and kept: web/serve.js's caching, validators and precompressed
// variants; fetches that fail once and are asked again; a page without its rules; Chromium
// finding the page installable; and, after one visit, a whole race with its music played
// with the server gone.
//   node tests/web/test_offline.js <site folder>
"use strict";
const path = require("path");
const fs = require("fs");
const http = require("http");
const zlib = require("zlib");
const assert = require("assert/strict");
const puppeteer = require(path.join(__dirname, "../../web/node_modules/puppeteer-core"));
const { serveSite } = require("./serve_site");

const site = path.resolve(process.argv[2] || "build/web/site");
const chromium = process.env.PERUKINA_CHROMIUM || "/usr/bin/chromium";

let server;
let browser;

async function serve() {
  let url;
  ({ url, server } = await serveSite(site));
  return url;
}

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http
      .get(url, { headers }, (res) => {
        const chunks = [];
        res.on("data", (c) => chunks.push(c));
        res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      })
      .on("error", reject);
  });
}

function decode(res) {
  const coding = res.headers["content-encoding"];
  if (coding === "br") return zlib.brotliDecompressSync(res.body);
  if (coding === "gzip") return zlib.gunzipSync(res.body);
  return res.body;
}

async function served(url) {
  const index = fs.readFileSync(path.join(site, "index.html"), "utf8");
  const wasm = index.match(/perukina\.[0-9a-f]{10}\.wasm/)[0];
  const icon = index.match(/assets\/picTitleIcon\.[0-9a-f]{10}\.png/)[0];
  const wasmBytes = fs.readFileSync(path.join(site, wasm));
  // [what, path, request headers, status, encoding, cache-control]
  const cases = [
    ["hashed wasm, brotli", wasm, { "Accept-Encoding": "gzip, deflate, br" }, 200, "br", /immutable/],
    ["hashed wasm, gzip only", wasm, { "Accept-Encoding": "gzip, deflate" }, 200, "gzip", /immutable/],
    ["hashed wasm, brotli refused", wasm, { "Accept-Encoding": "br;q=0, gzip" }, 200, "gzip", /immutable/],
    ["hashed wasm, no coding", wasm, {}, 200, undefined, /immutable/],
    ["a picture is sent as it is", icon, { "Accept-Encoding": "gzip, br" }, 200, undefined, /immutable/],
    ["the page", "", { "Accept-Encoding": "gzip" }, 200, "gzip", /^no-cache$/],
    ["the service worker", "sw.js", {}, 200, undefined, /^no-cache$/],
    ["the manifest", "manifest.webmanifest", {}, 200, undefined, /^no-cache$/],
  ];
  for (const [what, file, headers, status, coding, cache] of cases) {
    const res = await get(url + file, headers);
    assert.equal(res.status, status, what);
    assert.equal(res.headers["content-encoding"], coding, what);
    assert.match(res.headers["cache-control"], cache, what);
    assert.ok(res.headers.etag && res.headers["last-modified"], `${what}: validators`);
    if (file === wasm) assert.ok(decode(res).equals(wasmBytes), `${what}: the same bytes`);
    // Asked again with what it was told, the server answers 304 with no body; a tag of
    // another variant is not taken for this one.
    const again = await get(url + file, { ...headers, "If-None-Match": res.headers.etag });
    assert.equal(again.status, 304, `${what}: revalidated`);
    assert.equal(again.body.length, 0, `${what}: no body`);
    const since = await get(url + file, { ...headers, "If-Modified-Since": res.headers["last-modified"] });
    assert.equal(since.status, 304, `${what}: revalidated by date`);
    const other = await get(url + file, { ...headers, "If-None-Match": '"0-0"' });
    assert.equal(other.status, 200, `${what}: another tag`);
  }
  const manifest = await get(url + "manifest.webmanifest");
  assert.equal(manifest.headers["content-type"], "application/manifest+json");
  assert.equal(JSON.parse(manifest.body).name, "ペルキナ");
  assert.equal((await get(url + "../../etc/passwd")).status, 404);
  console.log("ok: how the page is served");
}

async function open(context, url, before) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  await page.setViewport({ width: 1000, height: 720 });
  if (before) await before(page);
  await page.goto(url, { waitUntil: "load" });
  return page;
}
const ready = (page) =>
  page.waitForFunction(() => window.perukina && window.perukina.ready, { timeout: 30000 });

// From the title straight to a race (no bets), until its notes sound and the board shows.
async function race(page) {
  await page.click('.window[data-screen="0"] [data-name="Command1"]');
  await page.waitForSelector('.window[data-screen="1"]:not([hidden])', { timeout: 10000 });
  await page.click('.window[data-screen="1"] [data-name="Com3"]');
  await page.waitForSelector('.window[data-screen="3"]:not([hidden])', { timeout: 10000 });
  await page.waitForFunction(() => window.perukina.notes() > 20, { timeout: 60000 });
  await page.waitForSelector('.window[data-screen="4"]:not([hidden])', { timeout: 240000 });
  assert.ok((await page.evaluate(() => window.perukina.racePaints())) > 100, "the race was drawn");
}

// The SoundFont's and music.mid's first requests are lost: both are asked for again and the
// race has its music. A page whose rules never come says so and offers to load again.
async function retried(url) {
  const context = await browser.createBrowserContext();
  const failed = new Map();
  const page = await open(context, url, async (p) => {
    await p.setBypassServiceWorker(true);
    await p.setRequestInterception(true);
    p.on("request", (r) => {
      const kind = [".sf2", ".mid"].find((k) => r.url().endsWith(k));
      if (kind && !failed.has(kind)) {
        failed.set(kind, 1);
        r.abort("connectionreset");
      } else r.continue();
    });
  });
  await ready(page);
  await race(page);
  assert.deepEqual([...failed.keys()].sort(), [".mid", ".sf2"], "both first requests were lost");
  assert.deepEqual(page.errors, []);
  await page.close();

  const broken = await open(context, url, async (p) => {
    await p.setBypassServiceWorker(true);
    await p.setRequestInterception(true);
    p.on("request", (r) => (r.url().endsWith(".wasm") ? r.abort("failed") : r.continue()));
  });
  await broken.waitForSelector("#unloaded:not([hidden])", { timeout: 30000 });
  assert.equal(await broken.$eval("#unloaded p", (e) => e.textContent), "ペルキナを読み込めませんでした。");
  assert.equal(await broken.$eval("#reload", (e) => e.textContent), "もう一度読み込む");
  await context.close();
  console.log("ok: lost requests asked again; a page without its rules offers to load again");
}

// One visit keeps the game; Chromium finds it installable; with the server stopped the page
// starts again and plays a whole race, music included.
async function offline(url) {
  // The browser's own profile: Chromium does not offer to install from a private one.
  const context = browser.defaultBrowserContext();
  const page = await open(context, url);
  await ready(page);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
  });
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, [], "installable");
  const { url: manifestUrl, errors } = await cdp.send("Page.getAppManifest");
  assert.ok(manifestUrl.endsWith("manifest.webmanifest"));
  assert.deepEqual(errors, []);

  server.kill("SIGTERM");
  await new Promise((r) => server.once("exit", r));
  await assert.rejects(get(url), "the server is gone");
  await page.reload({ waitUntil: "load" });
  await ready(page);
  assert.equal(await page.$eval(".window[data-screen='0'] .caption .title", (e) => e.textContent), "オープニング");
  await race(page);
  assert.deepEqual(page.errors, []);
  await page.close();
  console.log("ok: installable, and a whole race with music offline after one visit");
}

(async () => {
  let failed = false;
  try {
    const url = await serve();
    browser = await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      args: ["--no-sandbox", "--mute-audio", "--autoplay-policy=no-user-gesture-required"],
    });
    await served(url);
    await retried(url);
    await offline(url);
  } catch (e) {
    failed = true;
    console.error("FAIL:", e);
  } finally {
    if (browser) await browser.close().catch(() => {});
    if (server && server.exitCode === null) server.kill("SIGTERM");
  }
  process.exit(failed ? 1 : 0);
})();
