// web/serve.js against what knocks a server over: bad bytes in a path, files that vanish
// while they are served, links out of its folder; after each it must still answer.
//   node tests/web/test_serve.js <site folder>
"use strict";
const path = require("path");
const fs = require("fs");
const os = require("os");
const net = require("net");
const http = require("http");
const assert = require("assert/strict");
const { serveSite } = require("./serve_site");

const site = path.resolve(process.argv[2] || "build/web/site");

function get(url, options = {}) {
  return new Promise((resolve, reject) => {
    http
      .get(url, { agent: false, ...options }, (res) => {
        const chunks = [];
        res.on("data", (c) => chunks.push(c));
        res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
        res.on("error", reject);
      })
      .on("error", reject);
  });
}

// A request written byte for byte, as no client library would send it.
function raw(port, bytes) {
  return new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1", () => socket.end(bytes));
    let text = "";
    socket.on("data", (d) => (text += d));
    socket.on("close", () => resolve(text.split("\r\n")[0]));
    socket.on("error", () => resolve(text.split("\r\n")[0]));
  });
}

(async () => {
  // A small folder of its own: the page, a file big enough to be caught mid-read, links.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "perukina-serve-"));
  const outside = fs.mkdtempSync(path.join(os.tmpdir(), "perukina-outside-"));
  fs.writeFileSync(path.join(outside, "secret.txt"), "secret\n");
  fs.copyFileSync(path.join(site, "index.html"), path.join(dir, "index.html"));
  const big = Buffer.alloc(1 << 20, "x");
  fs.writeFileSync(path.join(dir, "big.txt"), big);
  fs.symlinkSync(path.join(outside, "secret.txt"), path.join(dir, "out.txt"));
  fs.symlinkSync(outside, path.join(dir, "outdir"));
  fs.symlinkSync("index.html", path.join(dir, "in.html"));
  fs.writeFileSync(path.join(dir, ".htaccess"), "Deny from all\n");
  const { url, server } = await serveSite(dir);
  const port = Number(new URL(url).port);
  let failed = false;
  try {
    const alive = async (what) => assert.equal((await get(url)).status, 200, `still answering after ${what}`);

    // [what, path, status]
    const cases = [
      ["NUL before an extension", "index.html%00.png", 400],
      ["NUL alone", "%00", 400],
      ["a control byte", "index.html%0a", 400],
      ["a backslash", "..%5c..%5cetc%5cpasswd", 400],
      ["bytes that are no UTF-8", "%ff%fe", 400],
      ["a half escape", "index.html%", 400],
      ["a link to a file outside", "out.txt", 404],
      ["a link to a folder outside", "outdir/secret.txt", 404],
      ["a dot file", ".htaccess", 404],
      ["traversal", "%2e%2e/%2e%2e/etc/passwd", 404],
      ["a link inside the folder", "in.html", 200],
    ];
    for (const [what, p, status] of cases) {
      assert.equal((await get(url + p)).status, status, what);
      await alive(what);
    }
    // Raw bytes the URL parser never sees escaped.
    for (const [what, bytes] of [
      ["a raw NUL", "GET /index.html\0.png HTTP/1.1\r\nHost: x\r\n\r\n"],
      ["a raw byte past ASCII", "GET /\xff HTTP/1.1\r\nHost: x\r\n\r\n"],
      ["no request at all", "\0\0\0\r\n\r\n"],
    ]) {
      assert.match(await raw(port, Buffer.from(bytes, "latin1")), /^HTTP\/1\.1 400/, what);
      await alive(what);
    }

    // A file renamed away and back while it is asked for, thousands of times: every answer a
    // whole file or a 404, never a crash or half a file.
    const file = path.join(dir, "big.txt");
    let flipping = true;
    const flipper = (async () => {
      while (flipping) {
        fs.renameSync(file, file + ".away");
        await new Promise((r) => setImmediate(r));
        fs.renameSync(file + ".away", file);
        await new Promise((r) => setImmediate(r));
      }
    })();
    const seen = { 200: 0, 404: 0 };
    for (let round = 0; round < 100; round++) {
      const answers = await Promise.all(Array.from({ length: 40 }, () => get(url + "big.txt")));
      for (const a of answers) {
        assert.ok(a.status === 200 || a.status === 404, `status ${a.status}`);
        if (a.status === 200) assert.equal(a.body.length, big.length, "a whole file");
        seen[a.status]++;
      }
    }
    flipping = false;
    await flipper;
    assert.ok(seen[200] > 0 && seen[404] > 0, `both seen: ${JSON.stringify(seen)}`);
    await alive("4,000 requests for a vanishing file");
    assert.equal(server.exitCode, null, "the server is still running");
    console.log(`ok: serve.js answers bad paths, links out and vanishing files, and goes on (${JSON.stringify(seen)})`);
  } catch (e) {
    failed = true;
    console.error("FAIL:", e);
  } finally {
    server.kill("SIGTERM");
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(outside, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})();
