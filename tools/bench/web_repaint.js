// What the page spends deciding what to repaint: the main thread's CPU and the bytes of screen
// state the rules hand over, per second on the desk at rest and per tick through one race.
//   node tools/web_repaint.js <site folder>
"use strict";
const path = require("path");
const { spawn } = require("child_process");
const puppeteer = require(path.join(__dirname, "../../web/node_modules/puppeteer-core"));

const site = path.resolve(process.argv[2] || "build/web/site");

function serve() {
  return new Promise((resolve, reject) => {
    const p = spawn(process.execPath, [path.join(__dirname, "../../web/serve.js"), site, "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    p.on("error", reject);
    p.stdout.setEncoding("utf8");
    p.stdout.once("data", (line) => resolve([p, line.trim()]));
  });
}

async function taskMs(cdp) {
  const { metrics } = await cdp.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value * 1000;
}

(async () => {
  const [server, url] = await serve();
  const browser = await puppeteer.launch({
    executablePath: process.env.PERUKINA_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--mute-audio"],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 720 });
    await page.goto(url);
    await page.waitForFunction(() => window.perukina && window.perukina.ready);
    await page.click('.window[data-screen="0"] [data-name="Command1"]');
    await page.waitForSelector('.window[data-screen="1"]:not([hidden])');
    await new Promise((r) => setTimeout(r, 1000));
    const cdp = await page.createCDPSession();
    await cdp.send("Performance.enable");
    const bytes = () => page.evaluate(() => window.perukina.stateBytes());
    const ticks = () => page.evaluate(() => window.perukina.ticks());
    const rest = 5000;
    let [cpu0, b0, t0] = [await taskMs(cdp), await bytes(), await ticks()];
    await new Promise((r) => setTimeout(r, rest));
    let [cpu1, b1, t1] = [await taskMs(cdp), await bytes(), await ticks()];
    const restTicks = t1 - t0;
    console.log("| the page | CPU ms per tick | state bytes per second |");
    console.log("|---|---|---|");
    console.log(`| the desk at rest (${restTicks} ticks) | ${((cpu1 - cpu0) / restTicks).toFixed(3)} | ${Math.round(((b1 - b0) * 1000) / rest)} |`);
    [cpu0, b0, t0] = [await taskMs(cdp), await bytes(), await ticks()];
    const start = Date.now();
    await page.click('.window[data-screen="1"] [data-name="Com3"]');
    await page.waitForSelector('.window[data-screen="4"]', { timeout: 300000 });
    const secs = (Date.now() - start) / 1000;
    [cpu1, b1, t1] = [await taskMs(cdp), await bytes(), await ticks()];
    console.log(`| one race (${t1 - t0} ticks) | ${((cpu1 - cpu0) / (t1 - t0)).toFixed(3)} | ${Math.round((b1 - b0) / secs)} |`);
  } finally {
    await browser.close();
    server.kill();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
