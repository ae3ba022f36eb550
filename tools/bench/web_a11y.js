// Lighthouse's accessibility score of the page on every screen, in headless Chromium: plays
// one game through the title, the desk (bare, with the win panel, with the quinella panel), the
// options, the help, the race and the result board, and audits each as it stands (Lighthouse's
// snapshot mode). Prints Markdown: the score and the ids of the failed audits per screen.
//   node tools/bench/web_a11y.js <site folder>
"use strict";
const path = require("path");
const puppeteer = require(path.join(__dirname, "../../web/node_modules/puppeteer-core"));
const { serveSite } = require(path.join(__dirname, "../../tests/web/serve_site"));

const site = path.resolve(process.argv[2] || "build/web/site");
const chromium = process.env.PERUKINA_CHROMIUM || "/usr/bin/chromium";

const sel = (screen, name) => `.window[data-screen="${screen}"] [data-name="${name}"]`;
const waitWindow = (page, screen, timeout = 10000) =>
  page.waitForSelector(`.window[data-screen="${screen}"]:not([hidden])`, { timeout });
const waitGone = (page, screen) =>
  page.waitForSelector(`.window[data-screen="${screen}"]`, { hidden: true, timeout: 5000 }).catch(() => {});
async function fill(page, screen, name, value) {
  await page.click(sel(screen, name), { clickCount: 3 });
  await page.keyboard.type(value);
}

// The page as it stands, at the viewport it has: no phone emulation, so the screen audited is
// the one on show.
async function audit(snapshot, page) {
  const config = {
    extends: "lighthouse:default",
    settings: { onlyCategories: ["accessibility"], formFactor: "desktop", screenEmulation: { disabled: true } },
  };
  const { lhr } = await snapshot(page, { config });
  const cat = lhr.categories.accessibility;
  const failed = cat.auditRefs
    .filter((r) => r.weight > 0 && lhr.audits[r.id].score !== null && lhr.audits[r.id].score < 1)
    .map((r) => {
      // Which controls fail, by the game's own names where the node has one.
      const items = (lhr.audits[r.id].details && lhr.audits[r.id].details.items) || [];
      const names = items.map((i) => (i.node && /data-name="([^"]+)"/.exec(i.node.snippet || "")) || [null, "?"]).map((m) => m[1]);
      return names.length ? `${r.id} (${names.join(" ")})` : r.id;
    });
  return { score: Math.round(cat.score * 100), failed };
}

(async () => {
  const { snapshot } = await import(path.join(__dirname, "../../web/node_modules/lighthouse/core/index.js"));
  const { url, server } = await serveSite(site);
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: ["--no-sandbox", "--mute-audio"] });
  const rows = [];
  let failed = false;
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 720 });
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => window.perukina && window.perukina.ready, { timeout: 30000 });
    const shot = async (label) => rows.push([label, await audit(snapshot, page)]);

    await waitWindow(page, 0);
    await shot("title");
    await page.click(sel(0, "Command1"));
    await waitWindow(page, 1);
    await shot("desk");
    await page.click(sel(1, "Com1"));
    await fill(page, 1, "Text3(0)", "1000");
    await fill(page, 1, "Text5", "3");
    await shot("desk, win panel");
    await page.click(sel(1, "Command1"));
    await page.click(sel(1, "Com2"));
    await fill(page, 1, "Text3(1)", "500");
    await fill(page, 1, "Text4(0)", "1");
    await fill(page, 1, "Text4(1)", "2");
    await shot("desk, quinella panel");
    await page.click(sel(1, "Command2"));

    await page.click('.window[data-screen="1"] .menubar [data-name="op"]');
    await waitWindow(page, 5);
    await shot("options");
    await page.click(sel(5, "Command1"));
    await waitGone(page, 5);
    await page.click(sel(1, "m13"));
    await waitWindow(page, 2);
    await shot("help");
    await page.click(sel(2, "Command1"));
    await waitGone(page, 2);

    await page.waitForFunction(() => !document.querySelector('.window[data-screen="1"] [data-name="Com3"]').closest("[hidden]"));
    await page.click(sel(1, "Com3"));
    await waitWindow(page, 3);
    await shot("race");
    await waitWindow(page, 4, 180000);
    // The board has risen and said its lines once the purse is spoken.
    await page.waitForFunction(() => /^残金 /.test(document.getElementById("speech").textContent), { timeout: 60000 });
    await shot("result board");
    await page.close();
  } catch (e) {
    failed = true;
    console.error("web_a11y:", e.message);
  } finally {
    await browser.close().catch(() => {});
    server.kill();
  }
  console.log("| Lighthouse accessibility, per screen | score | failed audits |");
  console.log("|---|---:|---|");
  for (const [label, r] of rows) console.log(`| ${label} | ${r.score} | ${r.failed.join(", ") || "none"} |`);
  process.exit(failed ? 1 : 0);
})();
