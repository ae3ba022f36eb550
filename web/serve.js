// Serves the built page on 127.0.0.1 and prints its address once it listens.
//   node web/serve.js <site folder> [port]   (port 0 or none: any free one)
// Names with a content hash in them never change, so they are cached for a year; the page
// itself, its service worker and its manifest keep their names and are revalidated on every
// visit (ETag and Last-Modified, answered with 304). Where the build left a .br or .gz beside
// a file, that is sent to a browser that accepts it. Nothing outside the folder is served,
// through a link or otherwise, nor any dot file; a bad path is a 400, a file gone a 404, a
// failed read a 500, and the server goes on. Pages come with a policy they satisfy.
"use strict";
const http = require("http");
const fs = require("fs");
const fsp = require("fs/promises");
const path = require("path");
const crypto = require("crypto");

const root = path.resolve(process.argv[2] || "build/web/site");
const realRoot = fs.realpathSync(root);
const port = Number(process.argv[3] || process.env.PERUKINA_WEB_PORT || 0);
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".ttf": "font/ttf",
  ".otf": "font/otf",
  ".woff2": "font/woff2",
  ".mid": "audio/midi",
  ".sf2": "audio/x-soundfont",
  ".txt": "text/plain; charset=utf-8",
};
const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

function accepts(req, coding) {
  const header = String(req.headers["accept-encoding"] || "");
  return header.split(",").some((part) => {
    const [name, ...params] = part.trim().split(";");
    const q = params.find((p) => p.trim().startsWith("q="));
    return name.trim() === coding && !(q && Number(q.trim().slice(2)) === 0);
  });
}

function fresh(req, etag, mtime) {
  const inm = req.headers["if-none-match"];
  if (inm) return inm.split(",").some((t) => t.trim().replace(/^W\//, "") === etag);
  const ims = req.headers["if-modified-since"];
  return !!ims && Math.floor(mtime / 1000) <= Math.floor(Date.parse(ims) / 1000);
}

// The page's policy: its own files only, WebAssembly compiled, the scripts written into the
// page allowed by their hashes (taken from the page itself, so any build's page passes).
const inlineHashes = new Map(); // file -> [size, mtime, hashes]
function policy(file, st) {
  let known = inlineHashes.get(file);
  if (!known || known[0] !== st.size || known[1] !== st.mtimeMs) {
    const html = fs.readFileSync(file, "utf8");
    const hashes = [];
    for (const [, attrs = "", body] of html.matchAll(/<script(\s[^>]*)?>([\s\S]*?)<\/script>/g)) {
      const type = /type="([^"]*)"/.exec(attrs);
      if (attrs.includes("src=") || (type && !["module", "importmap", "text/javascript"].includes(type[1]))) continue;
      hashes.push(`'sha256-${crypto.createHash("sha256").update(body).digest("base64")}'`);
    }
    known = [st.size, st.mtimeMs, hashes.join(" ")];
    inlineHashes.set(file, known);
  }
  return (
    `default-src 'self'; script-src 'self' 'wasm-unsafe-eval' ${known[2]}; ` +
    "style-src 'self' 'unsafe-inline'; img-src 'self' data:; object-src 'none'; base-uri 'self'; " +
    "form-action 'none'; frame-ancestors 'self'"
  );
}

const SECURITY = { "X-Content-Type-Options": "nosniff", "X-Frame-Options": "SAMEORIGIN" };

function answer(res, status, extra = {}) {
  if (res.headersSent) {
    res.destroy();
    return;
  }
  res.writeHead(status, { ...SECURITY, "Content-Type": "text/plain", ...extra });
  res.end(status === 304 ? undefined : `${http.STATUS_CODES[status]}\n`);
}

// The file a path names, opened, only if it (after every link) lies inside the site folder;
// null when there is none. A file that goes between the look and the open is not there.
async function openInside(file) {
  let real;
  try {
    real = await fsp.realpath(file);
  } catch (e) {
    if (["ENOENT", "ENOTDIR", "ELOOP", "ENAMETOOLONG"].includes(e.code)) return null;
    throw e;
  }
  if (!real.startsWith(realRoot + path.sep)) return null;
  let handle;
  try {
    handle = await fsp.open(real, "r");
  } catch (e) {
    if (["ENOENT", "ENOTDIR", "EISDIR"].includes(e.code)) return null;
    throw e;
  }
  const st = await handle.stat().catch(async (e) => {
    await handle.close();
    throw e;
  });
  if (!st.isFile()) {
    await handle.close();
    return null;
  }
  return { handle, st, real };
}

async function handle(req, res) {
  if (req.method !== "GET" && req.method !== "HEAD") {
    answer(res, 405, { Allow: "GET, HEAD" });
    return;
  }
  let url;
  try {
    url = decodeURIComponent(new URL(req.url, "http://x").pathname);
  } catch {
    answer(res, 400);
    return;
  }
  // A NUL or another control byte, or a backslash, names no file of the site.
  if (/[\u0000-\u001f\u007f\\]/.test(url)) {
    answer(res, 400);
    return;
  }
  if (url.endsWith("/")) url += "index.html";
  const file = path.join(root, path.normalize(url));
  if (!file.startsWith(root + path.sep) || /[\\/]\./.test(file.slice(root.length))) {
    answer(res, 404);
    return;
  }
  const found = await openInside(file);
  if (!found) {
    answer(res, 404);
    return;
  }
  let body = found;
  let coding = null;
  try {
    for (const [c, ext] of [
      ["br", ".br"],
      ["gzip", ".gz"],
    ]) {
      if (!accepts(req, c)) continue;
      const variant = await openInside(file + ext);
      if (variant) {
        [body, coding] = [variant, c];
        break;
      }
    }
    const st = found.st;
    // The tag names the variant: a cache must not answer a gzip request with brotli bytes.
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${coding ? "-" + coding : ""}"`;
    const type = types[path.extname(file)] || "application/octet-stream";
    const headers = {
      ...SECURITY,
      "Content-Type": type,
      "Cache-Control": HASHED.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      ETag: etag,
      "Last-Modified": new Date(st.mtimeMs).toUTCString(),
      Vary: "Accept-Encoding",
    };
    if (type.startsWith("text/html")) headers["Content-Security-Policy"] = policy(found.real, st);
    if (fresh(req, etag, st.mtimeMs)) {
      answer(res, 304, headers);
      return;
    }
    // Read whole before the answer starts: a file that fails half way is a 500, not half a file.
    const bytes = req.method === "HEAD" ? null : await body.handle.readFile();
    if (coding) headers["Content-Encoding"] = coding;
    headers["Content-Length"] = bytes ? bytes.length : body.st.size;
    res.writeHead(200, headers);
    res.end(bytes || undefined);
  } finally {
    await found.handle.close().catch(() => null);
    if (body !== found) await body.handle.close().catch(() => null);
  }
}

// Whatever a request or the folder under it does, the server answers it and goes on.
const server = http.createServer((req, res) => {
  res.on("error", () => null);
  handle(req, res).catch((e) => {
    console.error(`${req.method} ${req.url}: ${e.code || e.message}`);
    answer(res, 500);
  });
});
server.on("clientError", (err, socket) => {
  if (socket.writable && !socket.headersSent) socket.end("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
  else socket.destroy();
});

server.listen(port, "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
for (const sig of ["SIGINT", "SIGTERM"]) process.on(sig, () => server.close(() => process.exit(0)));
module.exports = server;
