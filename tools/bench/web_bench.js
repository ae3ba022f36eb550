// Figures of the browser version in headless Chromium, against floor pages of ours that do the
// same visible work: load to the title's first paint on 127.0.0.1 and on an emulated phone
// link (9 Mbit/s, 40 ms, CPU slowed 4x), the bytes fetched before it, the bytes of a repeat
// visit, Lighthouse's mobile scores, what the page downloads, and the main thread's CPU over
// one whole race at 64 Hz. Prints Markdown.
//   node tools/bench/web_bench.js <site folder> [runs]
// PERUKINA_WEB_SERVE names another server script (to measure an older build as it was served);
// PERUKINA_NO_LIGHTHOUSE=1 leaves Lighthouse out; PERUKINA_TITLE_ONLY=1 stops after the title's
// figures (the first visits, PERUKINA_SLOW_PAIRS of them on the slow link, half the runs unless
// told), for comparing builds while working on the page's start.
"use strict";
const path = require("path");
const { spawn } = require("child_process");
const puppeteer = require(path.join(__dirname, "../../web/node_modules/puppeteer-core"));

const site = path.resolve(process.argv[2] || "build/web/site");
const runs = Number(process.argv[3] || 5);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

function serve() {
  return new Promise((resolve, reject) => {
    const script = process.env.PERUKINA_WEB_SERVE || path.join(__dirname, "../../web/serve.js");
    const p = spawn(process.execPath, [script, site, "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    p.on("error", reject);
    p.stdout.setEncoding("utf8");
    p.stdout.once("data", (line) => resolve([p, line.trim()]));
  });
}

async function mainThreadMs(cdp) {
  const { metrics } = await cdp.send("Performance.getMetrics");
  const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
  return m.TaskDuration * 1000;
}

async function firstPaint(browser, url) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName("title-painted").length > 0, {
    timeout: 30000,
  });
  const ms = await page.evaluate(() => performance.getEntriesByName("title-painted")[0].startTime);
  await page.close();
  return ms;
}

// One first visit in a fresh profile (no cache, no service worker): the time of the title's
// first paint and the bytes that came over the wire before it, the page itself included.
const LINK = { offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };
async function firstVisit(browser, url, throttled) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  if (throttled) {
    await cdp.send("Network.emulateNetworkConditions", LINK);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  }
  const done = [];
  cdp.on("Network.loadingFinished", (e) => done.push([e.timestamp, e.encodedDataLength]));
  let start = 0;
  cdp.on("Network.requestWillBeSent", (e) => {
    if (!start && e.type === "Document") start = e.timestamp;
  });
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName("title-painted").length > 0, {
    timeout: 120000,
  });
  const ms = await page.evaluate(() => performance.getEntriesByName("title-painted")[0].startTime);
  const now = start + ms / 1000; // the mark counts from the document's request
  const bytes = done.filter(([t]) => t <= now).reduce((a, [, b]) => a + b, 0);
  await context.close();
  return { ms, bytes };
}

// A second visit after a first one that got everything (the SoundFont included): the bytes
// the page's requests bring over the wire until a few seconds after the title.
async function repeatVisit(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.perukina && window.perukina.ready, { timeout: 60000 });
  await page.waitForFunction(
    () => performance.getEntriesByType("resource").some((r) => r.name.includes(".sf2") && r.responseEnd > 0),
    { timeout: 120000 },
  );
  await page.evaluate(async () => {
    if (navigator.serviceWorker) await navigator.serviceWorker.ready;
  }).catch(() => null);
  await new Promise((r) => setTimeout(r, 1000));
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => (bytes += e.encodedDataLength));
  const visit = async () => {
    bytes = 0;
    await page.reload();
    await page.waitForFunction(() => performance.getEntriesByName("title-painted").length > 0, {
      timeout: 60000,
    });
    await new Promise((r) => setTimeout(r, 3000));
    return bytes;
  };
  // With the service worker (its own requests are not the page's: the page's revalidation
  // goes through it), then with the browser's HTTP cache alone.
  const worker = await visit();
  await page.setBypassServiceWorker(true);
  const cache = await visit();
  await context.close();
  return { worker, cache };
}

// Lighthouse's mobile run (its default: a phone's screen and a slow link, simulated).
async function lighthouseScores(browser, url) {
  const lighthouse = (await import(path.join(__dirname, "../../web/node_modules/lighthouse/core/index.js"))).default;
  const page = await browser.newPage();
  const result = await lighthouse(url, { output: "json", logLevel: "error" }, undefined, page);
  await page.close().catch(() => null);
  const lhr = result.lhr;
  const scores = Object.fromEntries(
    Object.entries(lhr.categories).map(([k, c]) => [k, Math.round((c.score || 0) * 100)]),
  );
  const a = lhr.audits;
  return {
    scores,
    fcp: a["first-contentful-paint"].numericValue,
    lcp: a["largest-contentful-paint"].numericValue,
    tbt: a["total-blocking-time"].numericValue,
  };
}

async function race(browser, url) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.setViewport({ width: 1000, height: 720 });
  await page.goto(url);
  await page.waitForFunction(() => window.perukina && window.perukina.ready);
  await page.click('.window[data-screen="0"] [data-name="Command1"]');
  await page.waitForSelector('.window[data-screen="1"]:not([hidden])');
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  const before = await mainThreadMs(cdp);
  await page.click('.window[data-screen="1"] [data-name="Com3"]');
  await page.waitForSelector('.window[data-screen="4"]', { timeout: 300000 });
  const cpu = (await mainThreadMs(cdp)) - before;
  const ticks = await page.evaluate(() => window.perukina.raceTicks());
  const late = await page.evaluate(() => window.perukina.lateTicks());
  // Everything the page fetched by now, the SoundFont included.
  const sizes = await page.evaluate(() =>
    performance.getEntriesByType("resource").map((r) => [r.name, r.encodedBodySize]),
  );
  sizes.push([url, 0]);
  await page.close();
  return { cpu, ticks, late, sizes };
}

async function floorRace(browser, url, ticks) {
  const page = await browser.newPage();
  await page.goto(url + "floor_race.html?ticks=" + ticks + "&track=3333");
  await page.evaluate(() => document.fonts.ready);
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  const before = await mainThreadMs(cdp);
  await page.evaluate(() => window.startFloor());
  await page.waitForFunction(() => window.floorDone, { timeout: 300000, polling: 200 });
  const cpu = (await mainThreadMs(cdp)) - before;
  await page.close();
  return cpu;
}

function kind(name) {
  if (name.endsWith(".wasm")) return "wasm";
  if (name.endsWith(".js")) return "JavaScript";
  if (/\.(ttf|otf|woff2)$/.test(name)) return "fonts";
  if (name.endsWith(".sf2")) return "SoundFont";
  if (name.endsWith(".png")) return "pictures";
  return "page, styles, music.mid";
}

(async () => {
  const [server, url] = await serve();
  const browser = await puppeteer.launch({
    executablePath: process.env.PERUKINA_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--mute-audio"],
  });
  try {
    await firstPaint(browser, url); // warm the server and the browser once, not counted
    const game = [];
    const floor = [];
    for (let i = 0; i < runs; i++) {
      game.push(await firstPaint(browser, url));
      floor.push(await firstPaint(browser, url + "floor_title.html"));
    }
    const g = median(game);
    const f = median(floor);
    console.log("| browser version, headless Chromium on 127.0.0.1 | ms | ratio |");
    console.log("|---|---:|---:|");
    console.log(`| floor page: the title's window, texts, faces and pictures (\`floor_title.html\`) | ${f.toFixed(0)} | 1.00 |`);
    console.log(`| the game: page load to the title's first paint | ${g.toFixed(0)} | **${(g / f).toFixed(2)}** |`);
    console.log();

    const kib = (b) => (b / 1024).toFixed(0);
    const visits = { game: { fast: [], slow: [] }, floor: { fast: [], slow: [] } };
    const pairs = Number(process.env.PERUKINA_SLOW_PAIRS || Math.max(1, Math.ceil(runs / 2)));
    const slowRatios = [];
    for (let i = 0; i < pairs; i++) {
      for (const [who, u] of [["game", url], ["floor", url + "floor_title.html"]]) {
        visits[who].fast.push(await firstVisit(browser, u, false));
        visits[who].slow.push(await firstVisit(browser, u, true));
      }
      slowRatios.push(visits.game.slow[i].ms / visits.floor.slow[i].ms);
    }
    const med = (list, key) => median(list.map((x) => x[key]));
    console.log("| first visit, fresh profile | title on 127.0.0.1, ms | title on 9 Mbit/s, 40 ms, CPU 4x, ms | KiB before the title |");
    console.log("|---|---:|---:|---:|");
    for (const who of ["floor", "game"]) {
      const v = visits[who];
      console.log(`| ${who === "floor" ? "floor page (`floor_title.html`)" : "the game"} | ${med(v.fast, "ms").toFixed(0)} | ${med(v.slow, "ms").toFixed(0)} | ${kib(med(v.slow, "bytes"))} |`);
    }
    const slowRatio = med(visits.game.slow, "ms") / med(visits.floor.slow, "ms");
    console.log(`| the game against the floor | ${(med(visits.game.fast, "ms") / med(visits.floor.fast, "ms")).toFixed(2)} | **${slowRatio.toFixed(2)}** | |`);
    console.log();
    const sorted = [...slowRatios].sort((a, b) => a - b);
    console.log(`Slow link, game/floor pair by pair (${pairs} pairs): ${sorted.map((r) => r.toFixed(2)).join(", ")}; median of the pairs ${median(slowRatios).toFixed(2)}.`);
    console.log();
    if (process.env.PERUKINA_TITLE_ONLY) return;
    const repeat = await repeatVisit(browser, url);
    console.log(`Repeat visit (after a first one that fetched everything), over the wire until 3 s after the title: **${kib(repeat.worker)} KiB** through the service worker, **${(repeat.cache / 1024).toFixed(1)} KiB** with the HTTP cache alone.`);
    console.log();
    if (!process.env.PERUKINA_NO_LIGHTHOUSE) {
      const lh = await lighthouseScores(browser, url);
      console.log("| Lighthouse, mobile | score |");
      console.log("|---|---:|");
      for (const [k, v] of Object.entries(lh.scores)) console.log(`| ${k} | ${v} |`);
      console.log(`| first contentful paint, largest contentful paint, total blocking time (ms) | ${lh.fcp.toFixed(0)}, ${lh.lcp.toFixed(0)}, ${lh.tbt.toFixed(0)} |`);
      console.log();
    }

    const races = [];
    const floors = [];
    for (let i = 0; i < Math.max(1, Math.ceil(runs / 2)); i++) {
      const r = await race(browser, url);
      races.push(r);
      floors.push(await floorRace(browser, url, r.ticks));
    }
    const cg = median(races.map((r) => r.cpu));
    const cf = median(floors);
    const ticks = median(races.map((r) => r.ticks));
    console.log(`| main thread over one race (about ${ticks} ticks at 64 Hz, countdown included) | CPU ms | ratio |`);
    console.log("|---|---:|---:|");
    console.log(`| floor page painting the same scene (\`floor_race.html\`) | ${cf.toFixed(0)} | 1.00 |`);
    console.log(`| the game's race, music playing | ${cg.toFixed(0)} | **${(cg / cf).toFixed(2)}** |`);
    console.log();
    console.log(`Late ticks dropped over the races: ${races.map((r) => r.late).join(", ")}.`);
    console.log();
    const by = {};
    const seen = new Set();
    for (const [name, bytes] of races[0].sizes) {
      if (seen.has(name)) continue;
      seen.add(name);
      by[kind(name)] = (by[kind(name)] || 0) + bytes;
    }
    const total = Object.values(by).reduce((a, b) => a + b, 0);
    console.log("| what the page downloads (one whole race) | KiB |");
    console.log("|---|---:|");
    for (const [k, v] of Object.entries(by).sort((a, b) => b[1] - a[1])) {
      console.log(`| ${k} | ${(v / 1024).toFixed(0)} |`);
    }
    console.log(`| all | ${(total / 1024).toFixed(0)} |`);
  } finally {
    await browser.close();
    server.kill("SIGTERM");
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
