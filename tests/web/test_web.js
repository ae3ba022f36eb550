// The browser version end to end: Debian's Chromium, headless, plays a whole game on the page
// that web/serve.js serves: title, desk, both bets, the race, the result board, the next desk,
// every menu command and the end, checking the texts on screen and in every box.
//   node tests/web/test_web.js <site folder> [screenshot folder]
"use strict";
const path = require("path");
const fs = require("fs");
const { spawn } = require("child_process");
const assert = require("assert/strict");
const puppeteer = require(path.join(__dirname, "../../web/node_modules/puppeteer-core"));

const site = path.resolve(process.argv[2] || "build/web/site");
const shots = process.argv[3] ? path.resolve(process.argv[3]) : null;
const chromium = process.env.PERUKINA_CHROMIUM || "/usr/bin/chromium";
const TIMEOUT_MS = Number(process.env.PERUKINA_WEB_TIMEOUT_MS || 300000);

let server;
let browser;

function serve() {
  return new Promise((resolve, reject) => {
    server = spawn(process.execPath, [path.join(__dirname, "../../web/serve.js"), site, "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    server.on("error", reject);
    server.stdout.setEncoding("utf8");
    server.stdout.once("data", (line) => resolve(line.trim()));
  });
}

async function shutdown() {
  if (browser) await browser.close().catch(() => {});
  if (server && server.exitCode === null) server.kill("SIGTERM");
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page's view of one screen: its window and the text of its controls.
const win = (page, screen) => page.$(`.window[data-screen="${screen}"]:not([hidden])`);
async function caption(page, screen) {
  return page.$eval(`.window[data-screen="${screen}"] .caption .title`, (e) => e.textContent);
}
async function text(page, screen, name) {
  return page.$eval(`.window[data-screen="${screen}"] [data-name="${name}"]`, (e) =>
    "value" in e && e.tagName !== "BUTTON" ? e.value : e.textContent,
  );
}
async function visible(page, screen, name) {
  return page.$eval(
    `.window[data-screen="${screen}"] [data-name="${name}"]`,
    (e) => !e.closest("[hidden]") && e.offsetParent !== null,
  );
}
async function click(page, screen, name) {
  await page.click(`.window[data-screen="${screen}"] [data-name="${name}"]`);
}
async function type(page, screen, name, value) {
  const sel = `.window[data-screen="${screen}"] [data-name="${name}"]`;
  await page.click(sel, { clickCount: 3 });
  await page.type(sel, value);
}
async function waitWindow(page, screen, timeout = 10000) {
  await page.waitForSelector(`.window[data-screen="${screen}"]:not([hidden])`, { timeout });
}

// The open box: its title, text, buttons and icon; then it is answered with one button.
async function box(page) {
  await page.waitForSelector("#modal .box", { timeout: 10000 });
  return page.$eval("#modal .box", (b) => ({
    title: b.querySelector(".title").textContent,
    text: b.querySelector(".text").textContent,
    buttons: [...b.querySelectorAll(".buttons button")].map((x) => x.textContent),
    icon: b.querySelector(".icon text") ? "question" : b.querySelector(".icon") ? "warning" : "none",
  }));
}
async function answer(page, label) {
  const buttons = await page.$$("#modal .box .buttons button");
  for (const b of buttons) {
    if ((await b.evaluate((x) => x.textContent)) === label) {
      await b.click();
      // This box is gone (the handler may open the next one at once).
      await page.waitForFunction((x) => !x.isConnected, { timeout: 5000 }, b);
      return;
    }
  }
  throw new Error("no button " + label);
}
async function expectBox(page, expected, reply) {
  assert.deepEqual(await box(page), expected);
  await answer(page, reply);
}

async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name + ".png") });
}

async function open(url) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  await page.setViewport({ width: 1000, height: 720 });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.perukina && window.perukina.ready, { timeout: 30000 });
  return page;
}

let current = null; // the page under test, for a screenshot when a check fails

async function wholeGame(url) {
  const page = await open(url);
  current = page;
  // Title
  await waitWindow(page, 0);
  assert.equal(await caption(page, 0), "オープニング");
  assert.equal(await text(page, 0, "Label1"), "ペルキナ");
  assert.equal(await text(page, 0, "Label2(0)"), "ゾルベキアシリーズ　NO.2");
  assert.equal(await text(page, 0, "Label2(1)"), "Ｂｅｌｍｏｔｔｏ　１９９８");
  assert.equal(await page.$$eval('.window[data-screen="0"] .close', (x) => x.length), 0);
  assert.equal(
    await page.evaluate(() => document.activeElement.dataset.name),
    "Command1",
    "Ｐｌａｙ　Ｇａｍｅ has the focus",
  );
  await shot(page, "title");
  await click(page, 0, "Command1");

  // Desk
  await waitWindow(page, 1);
  assert.equal(await win(page, 0), null, "the title closed");
  assert.equal(await caption(page, 1), "メインメニュー と 掛け金設定");
  assert.equal(await text(page, 1, "Text1"), "持ち金－10000");
  const menu = await page.$$eval('.window[data-screen="1"] .menubar button', (b) =>
    b.map((x) => x.textContent),
  );
  assert.deepEqual(menu, ["やり直し", "やめる", "ヘルプ", "見送り", "おぷしょん"]);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.name), "Com1");
  const name1 = await text(page, 1, "Text2(2)");
  assert.notEqual(name1, "Text2", "the roster was drawn");
  await shot(page, "desk");

  // A win panel OK with nothing in it is refused.
  await click(page, 1, "Com1");
  assert.equal(await visible(page, 1, "Tan(0)"), true);
  await page.waitForFunction(
    () => document.querySelector('.window[data-screen="1"] [data-name="Com3"]').closest("[hidden]"),
    { timeout: 2000 },
  );
  await click(page, 1, "Command1");
  await expectBox(
    page,
    { title: "えら－", text: "単勝の賭け金と番号を決めてください", buttons: ["OK"], icon: "none" },
    "OK",
  );
  await type(page, 1, "Text3(0)", "1000");
  // The focus follows the tab indices, skipping what is hidden: the stake, ＯＫ, the bracket.
  const focused = () => page.evaluate(() => document.activeElement.dataset.name);
  await page.keyboard.press("Tab");
  assert.equal(await focused(), "Command1");
  await page.keyboard.press("Tab");
  assert.equal(await focused(), "Text5");
  await type(page, 1, "Text5", "1");
  await shot(page, "desk-win-panel");
  await click(page, 1, "Command1");
  assert.equal(await visible(page, 1, "Tan(0)"), false);
  await click(page, 1, "Com2");
  await type(page, 1, "Text3(1)", "500");
  await type(page, 1, "Text4(0)", "1");
  await type(page, 1, "Text4(1)", "2");
  await click(page, 1, "Command2");
  await page.waitForFunction(
    () => !document.querySelector('.window[data-screen="1"] [data-name="Com3"]').closest("[hidden]"),
    { timeout: 2000 },
  );
  await click(page, 1, "Com3");

  // Race
  await waitWindow(page, 3);
  assert.equal(await win(page, 1), null, "the desk closed");
  assert.equal(await caption(page, 3), "観戦中-------観戦中はお静かに");
  await sleep(1500);
  await shot(page, "race-countdown");
  const paintsBefore = await page.evaluate(() => window.perukina.racePaints());
  await page.waitForFunction(() => window.perukina.beeps() >= 5, { timeout: 10000 });
  await sleep(3000);
  await shot(page, "race");
  const paintsAfter = await page.evaluate(() => window.perukina.racePaints());
  assert.ok(paintsAfter > paintsBefore + 100, `the race repaints as it runs (${paintsAfter})`);
  // The synthesizer plays music.mid: it has received the piece's notes.
  await page.waitForFunction(() => window.perukina.notes() > 20, { timeout: 30000 });
  // A piece that ends is started again by the next race step: jump to its end and watch.
  const restarted = await page.evaluate(async () => {
    const m = window.perukinaMusic;
    const starts = m.starts;
    m.sequencer.currentTime = m.sequencer.duration - 0.05;
    const t0 = performance.now();
    while (performance.now() - t0 < 3000 && m.starts === starts) {
      await new Promise((r) => setTimeout(r, 5));
    }
    if (m.starts > starts && m.state === "playing") return "restarted";
    return document.querySelector('.window[data-screen="3"]') ? `state ${m.state}` : "race over";
  });
  assert.ok(["restarted", "race over"].includes(restarted), `the music restarts: ${restarted}`);

  // Results
  await waitWindow(page, 4, 240000);
  assert.equal(await win(page, 3), null, "the race closed");
  assert.equal(await page.evaluate(() => window.perukina.musicState()), "stopped", "music stops");
  const notesAtEnd = await page.evaluate(() => window.perukina.notes());
  assert.equal(await caption(page, 4), "レース終了---結果はいかに！？");
  await page.waitForFunction(
    () => !document.querySelector('.window[data-screen="4"] [data-name="com"]').closest("[hidden]"),
    { timeout: 30000 },
  );
  const places = [];
  for (let k = 0; k < 6; k++) places.push(await text(page, 4, `nam(${k})`));
  places.forEach((line, k) => assert.match(line, new RegExp(`^${k + 1}番`), line));
  const resultText = await text(page, 4, "Text1");
  assert.ok(resultText.length > 0, "the result text is shown");
  const purse = await page.evaluate(() => window.perukina.purse());
  assert.ok(resultText.includes(String(purse)), `the text names the purse ${purse}: ${resultText}`);
  await shot(page, "results");
  assert.ok((await page.evaluate(() => window.perukina.notes())) - notesAtEnd < 5, "no notes after the race");
  await click(page, 4, "com");

  // The next desk carries the purse over.
  await waitWindow(page, 1);
  assert.equal(await win(page, 4), null, "the result screen closed");
  assert.equal(await text(page, 1, "Text1"), "持ち金－" + purse);

  // ヘルプ: beside the desk, closed by its close button.
  await click(page, 1, "m13");
  await waitWindow(page, 2);
  assert.equal(await caption(page, 2), "ヘルプ！！");
  const help = await text(page, 2, "RichTextBox1");
  assert.ok(help.includes("ペルキナのヘルプ"), "the help document is shown");
  assert.equal(await page.$$eval('.window[data-screen="2"] .close', (x) => x.length), 1);
  await shot(page, "help");
  await page.click('.window[data-screen="2"] .close');
  await page.waitForSelector('.window[data-screen="2"]', { hidden: true, timeout: 5000 });
  await click(page, 1, "m13");
  await waitWindow(page, 2);
  await click(page, 2, "Command1");
  await page.waitForSelector('.window[data-screen="2"]', { hidden: true, timeout: 5000 });

  // おぷしょん: the desk takes no input meanwhile; the keys move the bar.
  await click(page, 1, "op");
  await waitWindow(page, 5);
  assert.equal(await caption(page, 5), "おぷしょん");
  assert.equal(await page.$eval('.window[data-screen="1"]', (w) => w.inert), true);
  await page.focus('.window[data-screen="5"] [data-name="HS"]');
  for (const key of ["ArrowRight", "ArrowRight", "ArrowRight", "ArrowLeft", "End"]) {
    await page.keyboard.press(key);
  }
  await page.waitForFunction(
    () => document.querySelector('.window[data-screen="5"] [data-name="Label2"]').textContent === "50回",
    { timeout: 3000 },
  );
  await page.keyboard.press("Home");
  for (let i = 0; i < 12; i++) await page.keyboard.press("ArrowRight");
  await page.waitForFunction(
    () => document.querySelector('.window[data-screen="5"] [data-name="Label2"]').textContent === "12回",
    { timeout: 3000 },
  );
  await shot(page, "options");
  await click(page, 5, "Command1");
  await page.waitForSelector('.window[data-screen="5"]', { hidden: true, timeout: 5000 });
  assert.equal(await page.$eval('.window[data-screen="1"]', (w) => w.inert), false);
  await click(page, 1, "op");
  await waitWindow(page, 5);
  // The count is written on the screen's first tick, as on the desktop.
  await page
    .waitForFunction(
      () => document.querySelector('.window[data-screen="5"] [data-name="Label2"]').textContent !== "回",
      { timeout: 3000 },
    )
    .catch(() => {});
  assert.equal(await text(page, 5, "Label2"), "12回", "the option is kept");
  await click(page, 5, "Command1");

  // 見送り: a box, then a new roster.
  await click(page, 1, "m14");
  await expectBox(
    page,
    { title: "あんたが押したんよ", text: "この試合は見送りました", buttons: ["OK"], icon: "warning" },
    "OK",
  );
  await waitWindow(page, 1);
  assert.equal(await text(page, 1, "Text1"), "持ち金－" + purse);

  // やり直し: No keeps the desk, Yes goes back to the title with a fresh purse.
  await click(page, 1, "m11");
  await expectBox(
    page,
    { title: "---確認---", text: "ホントにやり直すんやね？", buttons: ["はい(Y)", "いいえ(N)"], icon: "question" },
    "いいえ(N)",
  );
  await expectBox(
    page,
    { title: "ペルキナ", text: "こんなボタン押すなっつーのっ！！", buttons: ["OK"], icon: "warning" },
    "OK",
  );
  assert.notEqual(await win(page, 1), null, "the desk stays");
  await click(page, 1, "m11");
  await shot(page, "box-restart");
  await answer(page, "はい(Y)");
  await expectBox(
    page,
    { title: "---強制終了---", text: "タイトルに戻ります！！", buttons: ["OK"], icon: "warning" },
    "OK",
  );
  await waitWindow(page, 0);
  assert.equal(await win(page, 1), null, "the next desk waits hidden");
  assert.equal(await page.evaluate(() => window.perukina.purse()), 10000);

  // したくない after a restart: the end at once, without a box.
  await click(page, 0, "Command2");
  await page.waitForSelector("#ended:not([hidden])", { timeout: 5000 });
  assert.equal(await page.$$eval(".window", (w) => w.length), 0, "every screen closed");
  await shot(page, "ended");
  assert.deepEqual(page.errors, []);
  await page.close();
}

// やめる from the desk, and したくない at the very start, each end their own page.
async function theEnds(url) {
  let page = await open(url);
  await click(page, 0, "Command1");
  await waitWindow(page, 1);
  await click(page, 1, "m12");
  await expectBox(
    page,
    { title: "Thank you!!", text: "またやってね！！", buttons: ["OK"], icon: "none" },
    "OK",
  );
  await page.waitForSelector("#ended:not([hidden])", { timeout: 5000 });
  await page.close();

  page = await open(url);
  await click(page, 0, "Command2");
  await shot(page, "box-decline");
  await expectBox(
    page,
    { title: "･･････････････", text: "突然止めるんじゃない！", buttons: ["OK"], icon: "warning" },
    "OK",
  );
  await page.waitForSelector("#ended:not([hidden])", { timeout: 5000 });
  assert.deepEqual(page.errors, []);
  await page.close();
}

(async () => {
  const timer = setTimeout(() => {
    console.error("FAIL: the browser run took too long");
    shutdown().finally(() => process.exit(1));
  }, TIMEOUT_MS);
  try {
    const url = await serve();
    browser = await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      args: ["--no-sandbox", "--mute-audio"],
    });
    await theEnds(url);
    console.log("ok: the two ends");
    await wholeGame(url);
    console.log("ok: a whole game");
    clearTimeout(timer);
    await shutdown();
    process.exit(0);
  } catch (e) {
    console.error("FAIL:", e && e.stack ? e.stack : e);
    if (current && shots) await shot(current, "failure").catch(() => {});
    if (current) console.error("page errors:", current.errors);
    clearTimeout(timer);
    await shutdown();
    process.exit(1);
  }
})();
