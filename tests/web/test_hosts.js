// The page as someone who puts it up would serve it: under /games/perukina/ on web/serve.js,
// on Debian's nginx with the build's snippet, on Debian's Apache with the build's .htaccess,
// and on `python3 -m http.server` with no help at all; in Chromium and in Firefox ESR with the service worker on. For each: a first visit
// (bytes before the title), then a second build with one visible change put up over it (the
// old files removed, the first build's dated ten days back), returning visits until the
// change shows, the tab left open on the old version told of the new one only between races,
// the page offline after the update in all its faces, and another app's cache on the origin
// untouched. Before that: the same stage packed twice gives the same site byte for byte.
//   node tests/web/test_hosts.js <web build folder> [screenshot folder]
"use strict";
const path = require("path");
const fs = require("fs");
const os = require("os");
const net = require("net");
const { spawn, execFileSync } = require("child_process");
const assert = require("assert/strict");
const puppeteer = require(path.join(__dirname, "../../web/node_modules/puppeteer-core"));

const build = path.resolve(process.argv[2] || "build/web");
const shots = process.argv[3] ? path.resolve(process.argv[3]) : null;
async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name + ".png") });
}
const repo = path.join(__dirname, "../..");
const chromium = process.env.PERUKINA_CHROMIUM || "/usr/bin/chromium";
const firefoxEsr = process.env.PERUKINA_FIREFOX || "/usr/bin/firefox-esr";
const BROTLI = "/usr/lib/nginx/modules/ngx_http_brotli_static_module.so";
const SUB = "/games/perukina/";
const CHANGED = "rgb(42, 126, 85)"; // the second build's desktop colour
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "perukina-hosts-"));
fs.chmodSync(tmp, 0o755); // nginx runs as nobody and reads the site from here

// --- the builds ---------------------------------------------------------------------------

function pack(stage, out) {
  const args = fs.readFileSync(path.join(build, "pack_site.args"), "utf8").split("\n").filter(Boolean);
  execFileSync("/usr/bin/python3", [path.join(repo, "web/pack_site.py"), stage, path.join(out, "site"), ...args], {
    stdio: ["ignore", "ignore", "pipe"],
  });
  return out;
}

function files(dir, under = "") {
  return fs.readdirSync(path.join(dir, under), { withFileTypes: true }).flatMap((e) => {
    const rel = path.join(under, e.name);
    return e.isDirectory() ? files(dir, rel) : [rel];
  });
}

function sameSite(a, b) {
  const left = files(a).sort();
  assert.deepEqual(left, files(b).sort(), "the same files");
  for (const f of left) assert.ok(fs.readFileSync(path.join(a, f)).equals(fs.readFileSync(path.join(b, f))), `${f}: the same bytes`);
  return left.length;
}

const versionOf = (site) => /<meta name="perukina-version" content="([0-9a-f]+)">/.exec(fs.readFileSync(path.join(site, "index.html"), "utf8"))[1];

// --- the hosts ----------------------------------------------------------------------------

const docroot = path.join(tmp, "docroot");
const placed = path.join(docroot, SUB);

// Puts a site up as a deploy would: the old files gone, the new ones copied in.
function deploy(site, daysBack = 0) {
  fs.rmSync(placed, { recursive: true, force: true });
  fs.mkdirSync(placed, { recursive: true });
  fs.cpSync(site, placed, { recursive: true });
  const when = new Date(Date.now() - daysBack * 86400000);
  for (const f of files(placed)) fs.utimesSync(path.join(placed, f), when, when);
  for (const d of [docroot, path.join(docroot, "games"), placed]) fs.chmodSync(d, 0o755);
}

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function listening(port) {
  for (let i = 0; i < 100; i++) {
    const up = await new Promise((r) => {
      const c = net.connect(port, "127.0.0.1", () => c.end(() => r(true)));
      c.on("error", () => r(false));
    });
    if (up) return;
    await sleep(50);
  }
  throw new Error("nothing listens on " + port);
}

const HOSTS = {
  "serve.js": async (port) => spawn(process.execPath, [path.join(repo, "web/serve.js"), docroot, String(port)], { stdio: "ignore" }),
  // Debian's nginx as its own nginx.conf has it (its mime.types, gzip on), as an unprivileged
  // process with a prefix of its own, the site's location taking the build's snippet.
  nginx: async (port, snippets) => {
    const prefix = path.join(tmp, "nginx");
    fs.rmSync(prefix, { recursive: true, force: true });
    fs.mkdirSync(path.join(prefix, "temp"), { recursive: true });
    const brotli = fs.existsSync(BROTLI);
    const conf = `${brotli ? `load_module ${BROTLI};\n` : ""}daemon off;
master_process off;
worker_processes 1;
pid ${prefix}/nginx.pid;
error_log ${prefix}/error.log;
events { worker_connections 256; }
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  sendfile on;
  gzip on;
  access_log off;
  client_body_temp_path ${prefix}/temp/body;
  proxy_temp_path ${prefix}/temp/proxy;
  fastcgi_temp_path ${prefix}/temp/fastcgi;
  uwsgi_temp_path ${prefix}/temp/uwsgi;
  scgi_temp_path ${prefix}/temp/scgi;
  server {
    listen 127.0.0.1:${port};
    root ${docroot};
    location ${SUB} { include ${path.join(snippets, brotli ? "nginx-brotli.conf" : "nginx.conf")}; }
  }
}
`;
    fs.writeFileSync(path.join(prefix, "nginx.conf"), conf);
    const ids = process.getuid() === 0 ? { uid: 65534, gid: 65534 } : {};
    if (ids.uid) execFileSync("chown", ["-R", "65534:65534", prefix]);
    return spawn("/usr/sbin/nginx", ["-p", prefix, "-c", path.join(prefix, "nginx.conf"), "-e", path.join(prefix, "error.log")], {
      stdio: ["ignore", "ignore", "inherit"],
      ...ids,
    });
  },
  // Debian's Apache with the modules the build's .htaccess uses, the site's folder open to it.
  apache: async (port) => {
    const prefix = path.join(tmp, "apache");
    const mods = "/usr/lib/apache2/modules";
    fs.rmSync(prefix, { recursive: true, force: true });
    fs.mkdirSync(prefix);
    const conf = `ServerRoot ${prefix}
PidFile ${prefix}/httpd.pid
ErrorLog ${prefix}/error.log
Listen 127.0.0.1:${port}
ServerName localhost
${["mpm_event", "authz_core", "dir", "mime", "rewrite", "headers"].map((m) => `LoadModule ${m}_module ${mods}/mod_${m}.so`).join("\n")}
TypesConfig /etc/mime.types
DocumentRoot ${docroot}
<Directory ${docroot}>
  AllowOverride FileInfo Indexes
  Require all granted
</Directory>
`;
    fs.writeFileSync(path.join(prefix, "httpd.conf"), conf);
    const ids = process.getuid() === 0 ? { uid: 65534, gid: 65534 } : {};
    if (ids.uid) execFileSync("chown", ["-R", "65534:65534", prefix]);
    return spawn("/usr/sbin/apache2", ["-f", path.join(prefix, "httpd.conf"), "-X"], { stdio: ["ignore", "ignore", "inherit"], ...ids });
  },
  "http.server": async (port) =>
    spawn("/usr/bin/python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", docroot], { stdio: "ignore" }),
};

// Servers still running when the run is cut short (a timeout's SIGTERM) go with it.
const running = new Set();
process.on("exit", () => running.forEach((p) => p.exitCode === null && p.kill("SIGKILL")));
process.on("SIGTERM", () => process.exit(1));

async function startHost(name, snippets) {
  const port = await freePort();
  const proc = await HOSTS[name](port, snippets);
  running.add(proc);
  proc.once("exit", () => running.delete(proc));
  await listening(port);
  return { proc, url: `http://127.0.0.1:${port}${SUB}` };
}

async function stop(proc) {
  if (proc.exitCode !== null || proc.signalCode) return;
  proc.kill("SIGTERM");
  await new Promise((r) => proc.once("exit", r));
}

// --- the page -----------------------------------------------------------------------------

async function launch(browserName) {
  return browserName === "firefox"
    ? puppeteer.launch({
        browser: "firefox",
        executablePath: firefoxEsr,
        headless: true,
        extraPrefsFirefox: { "media.autoplay.default": 0, "media.volume_scale": "0.0" },
      })
    : puppeteer.launch({ executablePath: chromium, headless: true, args: ["--no-sandbox", "--mute-audio"] });
}

// A visit as a returning player makes one: a new tab, the address opened (not a reload,
// which would revalidate the page on its own).
async function visit(browser, url) {
  const page = await browser.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  await page.setViewport({ width: 1000, height: 720 });
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.violations.push(e.violatedDirective + " " + e.blockedURI));
  });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.perukina && window.perukina.ready && performance.getEntriesByName("title-painted").length, {
    timeout: 30000,
  });
  assert.equal(await page.$eval(".window[data-screen='0'] .caption .title", (e) => e.textContent), "オープニング");
  return page;
}

// What came over the wire up to the title's first paint: the page and every file before it.
const bytesBeforeTitle = (page) =>
  page.evaluate(() => {
    const painted = performance.getEntriesByName("title-painted")[0].startTime;
    return [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")]
      .filter((e) => e.responseEnd <= painted)
      .reduce((n, e) => n + e.transferSize, 0);
  });

const changed = (page) => page.evaluate((c) => getComputedStyle(document.body).backgroundColor === c, CHANGED);

// The worker of `version` controls the page, its cache whole, nothing left installing.
async function settled(page, version) {
  await page.waitForFunction(
    async (v) => {
      const reg = await navigator.serviceWorker.getRegistration();
      if (!reg || reg.installing || reg.waiting || !navigator.serviceWorker.controller) return false;
      const names = await caches.keys();
      return names.some((n) => n.startsWith("perukina ") && n.endsWith(" " + v));
    },
    { timeout: 60000, polling: 200 },
    version,
  );
}

// From the title straight to a race (no bets), through to the result board.
async function race(page, during) {
  await page.click('.window[data-screen="0"] [data-name="Command1"]');
  await page.waitForSelector('.window[data-screen="1"]:not([hidden])', { timeout: 10000 });
  await page.click('.window[data-screen="1"] [data-name="Com3"]');
  await page.waitForSelector('.window[data-screen="3"]:not([hidden])', { timeout: 10000 });
  if (during) await during();
  await page.waitForSelector('.window[data-screen="4"]:not([hidden])', { timeout: 240000 });
  assert.ok((await page.evaluate(() => window.perukina.racePaints())) > 100, "the race was drawn");
}

// Every face the page asked for came, and each face the title is written in is there.
async function facesWhole(page) {
  const faces = await page.evaluate(async () => {
    await document.fonts.ready;
    const used = new Set(
      [...document.querySelectorAll('.window[data-screen="0"] *')]
        .filter((e) => e.childElementCount === 0 && e.textContent.trim())
        .map((e) => getComputedStyle(e).fontFamily.split(",")[0].replace(/"/g, "").trim()),
    );
    const all = [...document.fonts];
    return {
      failed: all.filter((f) => f.status === "error").map((f) => f.family),
      missing: [...used].filter((u) => !all.some((f) => f.family.replace(/"/g, "") === u && f.status === "loaded")),
    };
  });
  assert.deepEqual(faces, { failed: [], missing: [] }, "faces offline");
}

// What a host with the build's help sends: the types, the caching, the security headers.
async function headers(url, build) {
  const index = fs.readFileSync(path.join(build, "site/index.html"), "utf8");
  const wasm = /perukina\.[0-9a-f]{10}\.wasm/.exec(index)[0];
  const sf2 = /assets\/TimGM6mb\.[0-9a-f]{10}\.sf2/.exec(index)[0];
  // [path, type, cache-control, encoding asked for, encoding sent]
  for (const [p, type, cache, ask, coding] of [
    ["", /^text\/html/, /^no-cache$/, "gzip", "gzip"],
    ["manifest.webmanifest", /^application\/manifest\+json/, /^no-cache$/, "identity", undefined],
    [wasm, /^application\/wasm$/, /immutable/, "gzip, br", "br"],
    [sf2, /^audio\/x-soundfont$/, /immutable/, "gzip", "gzip"],
  ]) {
    const res = await fetch(url + p, { headers: { "Accept-Encoding": ask } });
    await res.arrayBuffer();
    assert.equal(res.status, 200, p);
    assert.match(res.headers.get("content-type"), type, p);
    assert.match(res.headers.get("cache-control"), cache, p);
    assert.equal(res.headers.get("content-encoding") || undefined, coding, p);
    assert.equal(res.headers.get("x-content-type-options"), "nosniff", p);
    assert.equal(res.headers.get("x-frame-options"), "SAMEORIGIN", p);
    if (p === "") assert.match(res.headers.get("content-security-policy") || "", /frame-ancestors 'self'/, p);
  }
}

// One host in one browser: returns its row of the table.
async function cycle(hostName, browserName, first, second) {
  const row = { host: hostName, browser: browserName };
  deploy(path.join(first, "site"), 10);
  let host = await startHost(hostName, path.join(first, "hosts"));
  const browser = await launch(browserName);
  try {
    if (hostName !== "http.server") await headers(host.url, first);
    const old = await visit(browser, host.url);
    row.bytes = await bytesBeforeTitle(old);
    row.title = "ok";
    await settled(old, versionOf(path.join(first, "site")));
    await old.evaluate(() => caches.open("another-game").then((c) => c.put("/games/another/save", new Response("kept"))));

    deploy(path.join(second, "site"));
    const newVersion = versionOf(path.join(second, "site"));
    let page = null;
    for (let n = 1; n <= 5 && !row.update; n++) {
      if (page) await page.close();
      page = await visit(browser, host.url);
      if (await changed(page)) row.update = n;
      else await sleep(1000); // the new worker's install, as between two real visits
    }
    assert.ok(row.update, "the change showed within five visits");
    await settled(page, newVersion);
    assert.deepEqual(page.errors, []);
    assert.deepEqual(await page.evaluate(() => window.violations), [], "the page within its policy");

    // The tab still on the first build is told, plays a race on its own files (gone from the
    // server) without the line, and has it again once the race is over.
    await old.bringToFront();
    await old.waitForSelector("#update:not([hidden])", { timeout: 20000 });
    await shot(old, `${hostName}-${browserName}-told`);
    assert.equal(await old.$eval("#update", (e) => e.textContent), "新しい版があります。読み込み直す");
    await race(old, async () => assert.ok(await old.$eval("#update", (e) => e.hidden), "no line during a race"));
    await old.waitForSelector("#update:not([hidden])", { timeout: 5000 });
    assert.equal(await changed(old), false, "the old tab keeps its version");
    assert.deepEqual(old.errors, []);
    assert.deepEqual(await old.evaluate(() => window.violations), [], "the old tab within its policy");
    // A file only the first build had, gone from the server, is still there for that tab.
    const oldStyle = /game\.[0-9a-f]{10}\.css/.exec(fs.readFileSync(path.join(first, "site/index.html"), "utf8"))[0];
    assert.ok(!fs.existsSync(path.join(placed, oldStyle)), "the first build's style is gone from the host");
    assert.equal(await old.evaluate((u) => fetch(u).then((r) => r.status), oldStyle), 200, "the old tab's files kept");
    row.race = "ok";
    assert.equal(await page.evaluate(() => caches.has("another-game")), true, "another app's cache kept");

    // Once the old tab is gone, so is its version's cache.
    await old.close();
    await page.close();
    page = await visit(browser, host.url);
    await page.waitForFunction(
      async (v) => (await caches.keys()).filter((n) => n.startsWith("perukina ")).every((n) => n.endsWith(" " + v)),
      { timeout: 10000, polling: 200 },
      newVersion,
    );

    // Offline after the update: the new version, in all its faces.
    await stop(host.proc);
    await page.close();
    page = await visit(browser, host.url);
    assert.ok(await changed(page), "offline: the new version");
    await facesWhole(page);
    await shot(page, `${hostName}-${browserName}-offline`);
    row.offline = "ok";
  } finally {
    await browser.close().catch(() => null);
    await stop(host.proc);
  }
  return row;
}

(async () => {
  let failed = false;
  const started = Date.now();
  try {
    // Two builds of one commit: the build's own site, and the same stage packed again.
    const again = pack(path.join(build, "stage"), path.join(tmp, "again"));
    const n = sameSite(path.join(build, "site"), path.join(again, "site"));
    sameSite(path.join(build, "hosts"), path.join(again, "hosts"));
    console.log(`ok: the same stage packed twice gives the same ${n} files, byte for byte`);

    // The second build: one visible change, the desktop's colour.
    const stage2 = path.join(tmp, "stage2");
    fs.cpSync(path.join(build, "stage"), stage2, { recursive: true });
    fs.appendFileSync(path.join(stage2, "game.css"), "body { background: " + CHANGED + "; }\n");
    const second = pack(stage2, path.join(tmp, "second"));
    sameSite(path.join(build, "hosts"), path.join(second, "hosts")); // one snippet serves every build

    const rows = [];
    for (const hostName of Object.keys(HOSTS)) {
      for (const browserName of ["chromium", "firefox"]) {
        const t = Date.now();
        const row = await cycle(hostName, browserName, build, second);
        rows.push(row);
        console.log(`ok: ${hostName} in ${browserName}: change on visit ${row.update}, ${row.bytes} B before the title (${Math.round((Date.now() - t) / 1000)} s)`);
      }
    }
    console.log("host         browser   title race offline update  bytes before the title");
    for (const r of rows)
      console.log(`${r.host.padEnd(12)} ${r.browser.padEnd(9)} ${r.title.padEnd(5)} ${r.race.padEnd(4)} ${r.offline.padEnd(7)} visit ${r.update}  ${r.bytes}`);
    // Where the host sends the page no-cache, the first visit after the deploy; where it
    // sends nothing, within two. nginx and Apache with the build's files send what serve.js sends.
    for (const r of rows) assert.ok(r.update <= (r.host === "http.server" ? 2 : 1), `${r.host} ${r.browser}: visit ${r.update}`);
    for (const b of ["chromium", "firefox"]) {
      const own = rows.find((r) => r.host === "serve.js" && r.browser === b).bytes;
      for (const h of ["nginx", "apache"]) {
        const theirs = rows.find((r) => r.host === h && r.browser === b).bytes;
        assert.ok(Math.abs(theirs - own) <= own * 0.1, `${b}: ${h} ${theirs} B against serve.js ${own} B`);
      }
    }
    console.log(`ok: every host and browser (${Math.round((Date.now() - started) / 1000)} s)`);
  } catch (e) {
    failed = true;
    console.error("FAIL:", e);
    console.error("left for a look:", tmp);
  }
  if (!failed) fs.rmSync(tmp, { recursive: true, force: true });
  process.exit(failed ? 1 : 0);
})();
