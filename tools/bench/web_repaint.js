// What the page spends on repainting after each tick: the time in the rules' refresh call (what
// changed, found and painted), the main thread's CPU, and the bytes of screen state the rules
// hand over, on the desk at rest and through one whole race.
//   node tools/bench/web_repaint.js <site folder>
"use strict";
const path = require("path");
const { serveSite } = require("../../tests/web/serve_site.js");
const puppeteer = require(path.join(__dirname, "../../web/node_modules/puppeteer-core"));

const site = path.resolve(process.argv[2] || "build/web/site");

async function taskMs(cdp) {
  const { metrics } = await cdp.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value * 1000;
}

(async () => {
  const { server, url } = await serveSite(site);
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
    // Every refresh the rules ask for, timed.
    await page.evaluate(() => {
      const page = window.Module.page;
      const refresh = page.refresh;
      window.refreshMs = 0;
      page.refresh = function () {
        const t = performance.now();
        refresh.call(this);
        window.refreshMs += performance.now() - t;
      };
    });
    const cdp = await page.createCDPSession();
    await cdp.send("Performance.enable");
    const sample = async () => ({
      cpu: await taskMs(cdp),
      ...(await page.evaluate(() => ({
        refresh: window.refreshMs,
        bytes: window.perukina.stateBytes(),
        ticks: window.perukina.ticks(),
        at: performance.now(),
      }))),
    });
    const row = (what, a, b) => {
      const ticks = b.ticks - a.ticks;
      const secs = (b.at - a.at) / 1000;
      console.log(
        `| ${what} (${ticks} ticks) | ${((b.refresh - a.refresh) / ticks).toFixed(3)} | ` +
          `${((b.cpu - a.cpu) / ticks).toFixed(3)} | ${Math.round((b.bytes - a.bytes) / secs)} |`,
      );
    };
    console.log("| the page | refresh ms per tick | main thread CPU ms per tick | state bytes per second |");
    console.log("|---|---|---|---|");
    let a = await sample();
    await new Promise((r) => setTimeout(r, 5000));
    row("the desk at rest", a, await sample());
    a = await sample();
    await page.click('.window[data-screen="1"] [data-name="Com3"]');
    await page.waitForSelector('.window[data-screen="4"]', { timeout: 300000 });
    row("one race", a, await sample());
  } finally {
    await browser.close();
    server.kill();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
