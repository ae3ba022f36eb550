// The page's own server on a free port, as every browser test starts it.
"use strict";
const path = require("path");
const { spawn } = require("child_process");

// Starts web/serve.js over a site folder; resolves to { url, server } once it listens.
function serveSite(site) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(__dirname, "../../web/serve.js"), site, "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    server.on("error", reject);
    server.stdout.setEncoding("utf8");
    server.stdout.once("data", (line) => resolve({ url: line.trim(), server }));
  });
}

module.exports = { serveSite };
