// The page to a screen reader, in headless Chromium: a whole game with both bets, the lines its
// own live region is given as they are said (the purse, bet confirmations, the countdown, every
// finish during the race, the board money first), and Chromium's accessibility tree on every
// screen: windows are dialogs named by their captions, a message box modal with the game behind
// it out of the tree, no live region but the game's own, every text box named, the options bar
// 0-50; Tab never leaves the game during the race, and Escape closes the help and the options.
//   node tests/web/test_speech.js <site folder>
"use strict";
const path = require("path");
const fs = require("fs");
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
// Waits until the live region has been given a line matching the pattern; returns every line
// so far.
async function heard(page, pattern, timeout = 10000) {
  await page.waitForFunction(
    (source) => window.heardLines.some((l) => new RegExp(source).test(l.line)),
    { timeout },
    pattern.source,
  );
  return page.evaluate(() => window.heardLines.map((l) => l.line));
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
  // Run as the test's own code, not as a script element, which the page's policy refuses.
  if (!(await page.evaluate(() => !!window.axe))) await page.evaluate(fs.readFileSync(axeSource, "utf8"));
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
  // Every line added to the live region, as a reader would be told it, with the time and the
  // screen in front then.
  await page.evaluateOnNewDocument(() => {
    window.heardLines = [];
    document.addEventListener("DOMContentLoaded", () => {
      const region = document.getElementById("speech");
      new MutationObserver((changes) => {
        for (const c of changes) {
          for (const n of c.addedNodes) {
            const front = window.perukina.frontScreen ? window.perukina.frontScreen() : -1;
            window.heardLines.push({ line: n.textContent, t: performance.now(), front });
          }
        }
      }).observe(region, { childList: true });
    });
  });
  await page.setViewport({ width: 1000, height: 720 });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.perukina && window.perukina.ready, { timeout: 30000 });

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

  await heard(page, /^持ち金 10000円$/);
  // The purse is one Tab from the desk's last button, read-only, as on the desktop.
  await page.focus(sel(1, "Com3"));
  await page.keyboard.press("Tab");
  const purseStop = await page.evaluate(() => {
    const a = document.activeElement;
    return { name: a.dataset.name, label: a.getAttribute("aria-label"), readOnly: a.readOnly, value: a.value };
  });
  assert.deepEqual(purseStop, { name: "Text1", label: "持ち金", readOnly: true, value: "持ち金－10000" });
  // A sighted player sees and clicks the locked box it was: same pixels, no caret from a click.
  await page.focus(sel(1, "Com1"));
  await page.click(sel(1, "Text1"));
  assert.notEqual(await page.evaluate(() => document.activeElement.dataset.name), "Text1");
  const purseShot = () => page.$(sel(1, "Text1")).then((el) => el.screenshot());
  const asStop = await purseShot();
  await page.$eval(sel(1, "Text1"), (el) => (el.disabled = true));
  const asLocked = await purseShot();
  await page.$eval(sel(1, "Text1"), (el) => (el.disabled = false));
  assert.ok(Buffer.from(asStop).equals(Buffer.from(asLocked)), "the purse looks otherwise than the locked box");
  await page.click(sel(1, "Com1"));
  // A refused bet: the box is modal, the game behind it out of the tree and out of reach.
  await fill(page, 1, "Text3(0)", "20000");
  await fill(page, 1, "Text5", "3");
  await page.click(sel(1, "Command1"));
  await page.waitForSelector("#modal .box");
  const modal = await page.evaluate(() => ({
    modal: document.querySelector("#modal .box").getAttribute("aria-modal"),
    desktop: document.getElementById("desktop").inert,
    footer: document.querySelector("footer").inert,
  }));
  assert.deepEqual(modal, { modal: "true", desktop: true, footer: true });
  const boxTree = await page.accessibility.snapshot({ interestingOnly: true });
  const names = [];
  (function walk(n) {
    names.push(n.name);
    for (const c of n.children || []) walk(c);
  })(boxTree);
  assert.ok(!names.includes("単勝") && !names.includes("licences"), `behind the box: ${names}`);
  await page.keyboard.press("Enter");
  await page.waitForSelector("#modal", { hidden: true });
  assert.equal(await page.evaluate(() => document.getElementById("desktop").inert), false);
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
  await page.keyboard.press("Escape"); // as in any dialog
  await page.waitForSelector('.window[data-screen="5"]', { hidden: true, timeout: 5000 });
  await page.waitForFunction(() => !document.querySelector('.window[data-screen="1"] [data-name="Com3"]').closest("[hidden]"));
  await page.click(sel(1, "Com3"));
  await waitWindow(page, 3);
  await expectTree(page, 3);
  assert.equal(await page.$eval('[data-name="RaceView"]', (e) => e.getAttribute("aria-label")), "レース");
  await heard(page, /^スタート$/);
  // Tab during the race stays in the game.
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press("Tab");
    const inRace = await page.evaluate(() => !!document.activeElement.closest('.window[data-screen="3"]'));
    assert.ok(inRace, "Tab left the race for " + (await page.evaluate(() => document.activeElement.outerHTML.slice(0, 80))));
  }
  await heard(page, /^6着 \d枠$/, 120000);
  await waitWindow(page, 4, 20000);
  await heard(page, /^残金 \d+円$/, 20000);
  await expectTree(page, 4);

  const given = await page.evaluate(() => window.heardLines.slice());
  const lines = given.map((l) => l.line);
  const at = (re) => lines.findIndex((l) => re.test(l));
  assert.ok(at(/^4$/) >= 0 && at(/^4$/) < at(/^3$/) && at(/^3$/) < at(/^2$/) && at(/^2$/) < at(/^1$/), lines.join(" / "));
  assert.ok(at(/^1$/) < at(/^スタート$/));
  // Every finish while the race is in front, in order, before the board's first line.
  const finishes = given.filter((l) => /^\d着 \d枠$/.test(l.line));
  assert.deepEqual(finishes.map((l) => l.line[0]), ["1", "2", "3", "4", "5", "6"], "every finish, in order");
  // (the last one closes the race in the same step, so the board may be in front by then)
  const boardAt = given.find((l) => /^払い戻し /.test(l.line)).t;
  assert.ok(finishes.slice(0, 5).every((l) => l.front === 3), "finishes told during the race: " + JSON.stringify(finishes));
  assert.ok(finishes[5].t < boardAt, "the last finish before the board");
  // The board: the money first, then the order once.
  const board = lines.slice(at(/^払い戻し /));
  assert.match(board[0], /^払い戻し \d+円$/);
  assert.match(board[1], /^残金 \d+円$/);
  assert.deepEqual(board.slice(2, 8).map((l) => l.slice(0, 2)), ["1番", "2番", "3番", "4番", "5番", "6番"]);
  assert.equal(lines.filter((l) => /^\d番 /.test(l)).length, 6, "the order once");
  assert.ok(at(/^6着 /) < at(/^払い戻し /));
  // The purse the page says is the purse the rules hold.
  const purse = await page.evaluate(() => window.perukina.purse());
  assert.equal(lines[at(/^残金 /)], `残金 ${purse}円`);
  // The region keeps the last lines for review, each its own line.
  const kept = await page.$$eval("#speech > div", (els) => els.map((e) => e.textContent));
  assert.deepEqual(kept, lines.slice(-kept.length));
  // Escape closes the help, back on the next desk.
  await page.click(sel(4, "com"));
  await waitWindow(page, 1);
  await page.click('.window[data-screen="1"] .menubar [data-name="m13"]');
  await waitWindow(page, 2);
  await page.keyboard.press("Escape");
  await page.waitForSelector('.window[data-screen="2"]', { hidden: true, timeout: 5000 });
  assert.deepEqual(errors, []);
  console.log(`  told ${lines.length} lines: ${lines[at(/^1着/)]} … ${lines[at(/^6着/)]}, then ${board.slice(0, 3).join(", ")} …`);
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
