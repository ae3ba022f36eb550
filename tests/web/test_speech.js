// The page to a screen reader, in headless Chromium: a whole game with both bets, the lines its
// own live region holds one at a time (bet confirmations, the countdown, every finish, the
// board, the payout and the purse), and Chromium's accessibility tree on every screen: windows
// are dialogs named by their captions, no live region but the game's own, every text box named,
// the options bar 0-50.
//   node tests/web/test_speech.js <site folder>
"use strict";
const path = require("path");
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

const sel = (screen, name) => `.window[data-screen="${screen}"] [data-name="${name}"]`;
async function waitWindow(page, screen, timeout = 10000) {
  await page.waitForSelector(`.window[data-screen="${screen}"]:not([hidden])`, { timeout });
}
async function fill(page, screen, name, value) {
  await page.click(sel(screen, name), { clickCount: 3 });
  await page.keyboard.type(value);
}
// Waits until the live region has held a line matching the pattern; returns every line so far.
async function heard(page, pattern, timeout = 10000) {
  await page.waitForFunction(
    (source) => window.heardLines.some((l) => new RegExp(source).test(l)),
    { timeout },
    pattern.source,
  );
  return page.evaluate(() => window.heardLines.slice());
}

// What Chromium gives a screen reader for the open screen: the problems found.
async function treeProblems(page, screen) {
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const problems = [];
  const dialogs = [];
  const walk = (node) => {
    if (node.role === "dialog" || node.role === "alertdialog") dialogs.push(node.name);
    if (node.role === "textbox" && !node.name) problems.push("an unnamed text box");
    if (node.role === "scrollbar" && (node.valuemin !== 0 || node.valuemax !== 50)) {
      problems.push(`a scroll bar of ${node.valuemin}-${node.valuemax}`);
    }
    if (node.role === "button" && !node.name) problems.push("an unnamed button");
    for (const c of node.children || []) walk(c);
  };
  walk(tree);
  const caption = await page.$eval(`.window[data-screen="${screen}"] .caption .title`, (e) => e.textContent);
  if (!dialogs.includes(caption)) problems.push(`no dialog named ${caption} among ${dialogs}`);
  const live = await page.$$eval("[aria-live]", (list) => list.map((e) => e.id || e.className));
  if (live.join() !== "speech") problems.push(`live regions: ${live}`);
  return problems;
}
// axe-core's rules over the page as it stands: every violation, by impact.
const axeSource = path.join(__dirname, "../../web/node_modules/axe-core/axe.min.js");
const axeFigures = [];
async function axeViolations(page, screen) {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ path: axeSource });
  const found = await page.evaluate(async () => {
    // The title's two painted lines keep the game's own colours (yellow and blue on magenta,
    // 2.9 and 2.7 to 1): the title's look, not a control; everything else is held to axe.
    const exclude = ["Label2(0)", "Label2(1)"].map((n) => [`.window[data-screen="0"] [data-name="${n}"]`]);
    const r = await window.axe.run({ include: [["body"]], exclude }, { resultTypes: ["violations"] });
    return r.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.length }));
  });
  axeFigures.push(`screen ${screen}: ${found.length ? found.map((v) => `${v.id} (${v.impact}, ${v.nodes})`).join(", ") : "none"}`);
  return found.filter((v) => v.impact === "serious" || v.impact === "critical");
}
async function expectTree(page, screen) {
  assert.deepEqual(await treeProblems(page, screen), [], `screen ${screen}`);
  assert.deepEqual(await axeViolations(page, screen), [], `axe on screen ${screen}`);
}

async function wholeGame(url) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  // Every line the live region holds, as a reader would be told it.
  await page.evaluateOnNewDocument(() => {
    window.heardLines = [];
    document.addEventListener("DOMContentLoaded", () => {
      const region = document.getElementById("speech");
      new MutationObserver(() => window.heardLines.push(region.textContent)).observe(region, {
        childList: true,
        characterData: true,
        subtree: true,
      });
    });
  });
  await page.setViewport({ width: 1000, height: 720 });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.perukina && window.perukina.ready, { timeout: 30000 });
  await page.evaluate(() => (window.perukina.speech.holdScale = 0.1)); // no voice here to wait for

  await waitWindow(page, 0);
  await expectTree(page, 0);
  await page.click(sel(0, "Command1"));
  await waitWindow(page, 1);
  await expectTree(page, 1);
  // The desk's boxes are called by the game's own words, the same the desktop reads.
  const named = await page.evaluate(() =>
    ["Text1", "Text2(2)", "Text2(16)", "Text3(0)", "Text5", "Text3(1)", "Text4(0)", "Text4(1)", "Tan(0)"].map(
      (n) => document.querySelector(`.window[data-screen="1"] [data-name="${n}"]`).getAttribute("aria-label"),
    ),
  );
  assert.deepEqual(named, ["持ち金", "1枠 名前", "6枠 オッズ", "掛け金-単勝", "単勝 賭ける枠", "掛け金-連勝", "連勝 賭ける枠 1", "連勝 賭ける枠 2", "単勝"]);

  await page.click(sel(1, "Com1"));
  await fill(page, 1, "Text3(0)", "1000");
  await fill(page, 1, "Text5", "3");
  await expectTree(page, 1);
  await page.click(sel(1, "Command1"));
  await heard(page, /^単勝 3枠 1000円 受付$/);
  await page.click(sel(1, "Com2"));
  await fill(page, 1, "Text3(1)", "500");
  await fill(page, 1, "Text4(0)", "1");
  await fill(page, 1, "Text4(1)", "2");
  await page.click(sel(1, "Command2"));
  await heard(page, /^連勝 1枠 2枠 500円 受付$/);

  // The options bar, on the way.
  await page.click('.window[data-screen="1"] .menubar [data-name="op"]');
  await waitWindow(page, 5);
  await expectTree(page, 5);
  const bar = await page.evaluate(() => document.querySelector('[data-name="HS"]').getAttribute("aria-label"));
  assert.equal(bar, "ウインドウをスクロールさせる回数 0〜50回");
  await page.click(sel(5, "Command1"));
  await page.waitForSelector('.window[data-screen="5"]', { hidden: true, timeout: 5000 }).catch(() => {});
  await page.waitForFunction(() => !document.querySelector('.window[data-screen="1"] [data-name="Com3"]').closest("[hidden]"));
  await page.click(sel(1, "Com3"));
  await waitWindow(page, 3);
  await expectTree(page, 3);
  assert.equal(await page.$eval('[data-name="RaceView"]', (e) => e.getAttribute("aria-label")), "レース");
  await heard(page, /^スタート$/);
  await heard(page, /^6着 \d枠 /, 120000);
  await waitWindow(page, 4, 20000);
  await heard(page, /^残金 \d+円$/, 20000);
  await expectTree(page, 4);

  const lines = await page.evaluate(() => window.heardLines.slice());
  const at = (re) => lines.findIndex((l) => re.test(l));
  assert.ok(at(/^4$/) >= 0 && at(/^4$/) < at(/^3$/) && at(/^3$/) < at(/^2$/) && at(/^2$/) < at(/^1$/), lines.join(" / "));
  assert.ok(at(/^1$/) < at(/^スタート$/));
  const finishes = lines.filter((l) => /^\d着 /.test(l)).map((l) => l[0]);
  assert.deepEqual(finishes, ["1", "2", "3", "4", "5", "6"], "every finish, in order");
  const board = lines.filter((l) => /^\d番 /.test(l)).map((l) => l[0]);
  assert.deepEqual(board, ["1", "2", "3", "4", "5", "6"], "the board's six lines");
  assert.ok(at(/^払い戻し \d+円$/) > at(/^6番 /) && at(/^残金 \d+円$/) > at(/^払い戻し /));
  // The purse the page says is the purse the rules hold.
  const purse = await page.evaluate(() => window.perukina.purse());
  assert.equal(lines[at(/^残金 /)], `残金 ${purse}円`);
  assert.deepEqual(errors, []);
  console.log(`  heard ${lines.length} lines: ${lines[at(/^1着/)]} … ${lines[at(/^6着/)]}, ${lines[at(/^払い戻し/)]}, ${lines[at(/^残金/)]}`);
  await page.close();
}

(async () => {
  let failed = false;
  try {
    const url = await serve();
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: ["--no-sandbox", "--mute-audio"] });
    await wholeGame(url);
    console.log("  axe-core: " + axeFigures.join("; "));
    console.log("ok   the page speaks the game");
  } catch (e) {
    failed = true;
    console.log("  axe-core: " + axeFigures.join("; "));
    console.log("FAIL the page speaks the game:", e.message);
  } finally {
    if (browser) await browser.close().catch(() => {});
    if (server) server.kill();
  }
  process.exit(failed ? 1 : 0);
})();
