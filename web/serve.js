// Serves the built page on 127.0.0.1 and prints its address once it listens.
//   node web/serve.js <site folder> [port]   (port 0 or none: any free one)
// Names with a content hash in them never change, so they are cached for a year; the page
// itself, its service worker and its manifest keep their names and are revalidated on every
// visit (ETag and Last-Modified, answered with 304). Where the build left a .br or .gz beside
// a file, that is sent to a browser that accepts it.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const root = path.resolve(process.argv[2] || "build/web/site");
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
  ".sf2": "application/octet-stream",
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

const server = http.createServer((req, res) => {
  let url;
  try {
    url = decodeURIComponent(new URL(req.url, "http://x").pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (url.endsWith("/")) url += "index.html";
  const file = path.join(root, path.normalize(url));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    let body = file;
    let size = st.size;
    let coding = null;
    for (const [c, ext] of [
      ["br", ".br"],
      ["gzip", ".gz"],
    ]) {
      if (!accepts(req, c)) continue;
      try {
        const s = fs.statSync(file + ext);
        if (s.isFile()) {
          [body, size, coding] = [file + ext, s.size, c];
          break;
        }
      } catch {
        // no precompressed variant of this kind
      }
    }
    // The tag names the variant: a cache must not answer a gzip request with brotli bytes.
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${coding ? "-" + coding : ""}"`;
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": HASHED.test(file)
        ? "public, max-age=31536000, immutable"
        : "no-cache",
      ETag: etag,
      "Last-Modified": new Date(st.mtimeMs).toUTCString(),
      Vary: "Accept-Encoding",
    };
    if (fresh(req, etag.replace(/^W\//, ""), st.mtimeMs)) {
      res.writeHead(304, headers).end();
      return;
    }
    if (coding) headers["Content-Encoding"] = coding;
    headers["Content-Length"] = size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") res.end();
    else fs.createReadStream(body).pipe(res);
  });
});

server.listen(port, "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
for (const sig of ["SIGINT", "SIGTERM"]) process.on(sig, () => server.close(() => process.exit(0)));
module.exports = server;
