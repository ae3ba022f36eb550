// The browser version end to end: a headless browser plays a whole game on the page that
// web/serve.js serves: title, desk, both bets, the race, the result board, the next desk,
// every menu command and the end, checking the texts on screen and in every box. One race
// picture's first request fails on purpose, and another picture never arrives: the race goes on.
//   node tests/web/test_web.js <site folder> [screenshot folder] [--firefox] [--phone]
// --firefox plays in Debian's Firefox ESR (WebDriver BiDi) instead of Chromium; --phone plays
// by taps alone on an emulated 390x844 phone. The plain run also lays the page out at every
// screen size it is made for.
"use strict";
const path = require("path");
const fs = require("fs");
const { spawn } = require("child_process");
const assert = require("assert/strict");
const puppeteer = require(path.join(__dirname, "../../web/node_modules/puppeteer-core"));
const { serveSite } = require("./serve_site");

const flags = process.argv.slice(2).filter((a) => a.startsWith("--"));
const places = process.argv.slice(2).filter((a) => !a.startsWith("--"));
const site = path.resolve(places[0] || "build/web/site");
const shots = places[1] ? path.resolve(places[1]) : null;
const firefox = flags.includes("--firefox");
const phone = flags.includes("--phone");
const chromium = process.env.PERUKINA_CHROMIUM || "/usr/bin/chromium";
const firefoxEsr = process.env.PERUKINA_FIREFOX || "/usr/bin/firefox-esr";
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const TIMEOUT_MS = Number(process.env.PERUKINA_WEB_TIMEOUT_MS || 300000);

let server;
let browser;

async function serve() {
  let url;
  ({ url, server } = await serveSite(site));
  return url;
}

// Firefox plays sound only through a sound server: a PulseAudio of the run's own, with a null
// sink, in a folder of its own.
let pulse;
async function soundServer() {
  const dir = fs.mkdtempSync(path.join(require("os").tmpdir(), "perukina-pulse-"));
  const env = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, PULSE_RUNTIME_PATH: path.join(dir, "pulse") };
  pulse = spawn(
    "pulseaudio",
    ["-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-L", "module-null-sink sink_name=perukina",
      "-L", "module-native-protocol-unix auth-anonymous=1"],
    { env, stdio: "ignore" },
  );
  const socket = path.join(dir, "pulse", "native");
  for (let i = 0; i < 200 && !fs.existsSync(socket); i++) await sleep(50);
  assert.ok(fs.existsSync(socket), "PulseAudio started");
  return "unix:" + socket;
}

async function shutdown() {
  if (browser) await browser.close().catch(() => {});
  if (server && server.exitCode === null) server.kill("SIGTERM");
  if (pulse && pulse.exitCode === null) pulse.kill("SIGTERM");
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
// A click, or on the phone a tap.
async function press(page, sel) {
  if (page.taps) await page.tap(sel);
  else await page.click(sel);
}
async function click(page, screen, name) {
  await press(page, `.window[data-screen="${screen}"] [data-name="${name}"]`);
}
async function type(page, screen, name, value) {
  const sel = `.window[data-screen="${screen}"] [data-name="${name}"]`;
  if (page.taps) {
    await page.tap(sel);
    await page.$eval(sel, (e) => e.select());
  } else {
    await page.click(sel, { clickCount: 3 });
  }
  await page.keyboard.type(value);
}
const focused = (page) => page.evaluate(() => document.activeElement.dataset.name || "");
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
      if (page.taps) await b.tap();
      else await b.click();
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

// One race picture's first request fails, and another's every request: the page asks again
// for the first and leaves the second's place empty.
// (Files are known by the name before their first dot, whatever the server adds after it.)
const FAIL_ONCE = "picRunStride";
const NEVER = ["picCheer"];
async function failRequests(page, never = NEVER) {
  page.failed = [];
  // The service worker would answer from what it kept, past the requests failed here (in
  // Firefox, which cannot bypass it, it is switched off: see the launch).
  if (!firefox) await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on("request", (r) => {
    const name = r.url().split("/").pop().split(/[.?]/)[0];
    if ((name === FAIL_ONCE && !page.failed.includes(name)) || never.includes(name)) {
      page.failed.push(name);
      r.abort("failed");
    } else {
      r.continue();
    }
  });
}

async function open(url, viewport = { width: 1000, height: 720 }, options = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  page.taps = !!viewport.hasTouch;
  if (options.fail) await failRequests(page, options.fail);
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.perukina && window.perukina.ready, { timeout: 30000 });
  return page;
}

// Inside a frame every control sits at its designed place, measured from the frame's corner.
async function designedPlaces(page, screen) {
  const off = await page.$$eval(`.window[data-screen="${screen}"] .frame > .ctl`, (list) =>
    list
      .map((e) => {
        const f = e.parentElement;
        const fr = f.getBoundingClientRect();
        const scale = fr.width / f.offsetWidth;
        const r = e.getBoundingClientRect();
        const dx = (r.left - fr.left) / scale - parseFloat(e.style.left);
        const dy = (r.top - fr.top) / scale - parseFloat(e.style.top);
        return [e.dataset.name, Math.round(dx * 10) / 10, Math.round(dy * 10) / 10];
      })
      .filter(([, dx, dy]) => Math.abs(dx) > 0.5 || Math.abs(dy) > 0.5),
  );
  assert.ok(off.length === 0, "controls off their place: " + JSON.stringify(off));
}

// The desk's menu by keys: F10 or a tap of Alt opens it on its first command, highlighted; the
// arrows go round all five; Escape leaves it and Return runs one, the focus coming back after.
async function menuByKeys(page) {
  const before = await focused(page);
  const highlight = () =>
    page.evaluate(() => {
      const a = document.activeElement;
      return a.closest(".menubar") ? getComputedStyle(a).backgroundColor : "none";
    });
  await page.keyboard.press("F10");
  assert.equal(await focused(page), "m11");
  assert.equal(await highlight(), "rgb(10, 36, 106)", "the chosen command is highlighted");
  const round = [];
  for (let i = 0; i < 5; i++) {
    await page.keyboard.press("ArrowRight");
    round.push(await focused(page));
  }
  assert.deepEqual(round, ["m12", "m13", "m14", "op", "m11"]);
  await page.keyboard.press("ArrowLeft");
  assert.equal(await focused(page), "op");
  await page.keyboard.press("Escape");
  assert.equal(await focused(page), before, "Escape leaves the menu");
  await page.keyboard.press("Alt");
  assert.equal(await focused(page), "m11", "a tap of Alt opens the menu");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("Enter");
  await waitWindow(page, 2);
  assert.equal(await caption(page, 2), "ヘルプ！！");
  await click(page, 2, "Command1");
  await page.waitForSelector('.window[data-screen="2"]', { hidden: true, timeout: 5000 });
  await page.waitForFunction((n) => document.activeElement.dataset.name === n, { timeout: 2000 }, before);
}

// The race canvas: the track shows, and its bitmap has one pixel per device pixel.
async function trackDrawn(page) {
  return page.$eval('.window[data-screen="3"] canvas', (c) => {
    const g = c.getContext("2d");
    const y = Math.floor(c.height / 8); // inside the landscape at the top
    const row = g.getImageData(0, y, c.width, 1).data;
    let other = 0;
    for (let i = 0; i < row.length; i += 4) {
      if (!(row[i] === 255 && row[i + 1] === 0 && row[i + 2] === 255)) other += 1;
    }
    return other > c.width / 2;
  });
}
async function sharpCanvas(page) {
  const [ratio, dpr] = await page.$eval('.window[data-screen="3"] canvas', (c) => [
    c.width / c.getBoundingClientRect().width,
    window.devicePixelRatio,
  ]);
  assert.ok(Math.abs(ratio - dpr) < 0.02, `canvas pixels per CSS pixel ${ratio}, device ${dpr}`);
}

// A hidden page holds the race and its music, and both go on together when it shows again.
// (A headless browser never hides its page, so the page is told it is hidden.)
async function hiddenRace(page) {
  if (!(await win(page, 3))) return;
  const hide = (hidden) =>
    page.evaluate((h) => {
      if (h) {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      } else {
        delete document.hidden;
        delete document.visibilityState;
      }
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  const now = () =>
    page.evaluate(() => [window.perukina.raceTicks(), window.perukina.notes(), window.perukina.audioState()]);
  await hide(true);
  await sleep(300);
  const held = await now();
  await sleep(1000);
  assert.deepEqual(await now(), held, "nothing moves or sounds while hidden");
  assert.equal(held[2], "suspended");
  await hide(false);
  await page.waitForFunction(
    (t, n) => window.perukina.raceTicks() > t + 30 && window.perukina.notes() > n,
    { timeout: 5000 },
    held[0],
    held[1],
  );
  assert.equal((await now())[2], "running");
}

// Without music.mid and without the SoundFont the race runs silent on the same clock; on a
// 4K screen at 2x, its canvas drawn at device pixels.
async function silentRace(url) {
  const page = await open(url, { width: 1920, height: 1080, deviceScaleFactor: 2 }, { fail: ["music", "TimGM6mb"] });
  current = page;
  await click(page, 0, "Command1");
  await waitWindow(page, 1);
  await click(page, 1, "Com1");
  await type(page, 1, "Text3(0)", "100");
  await type(page, 1, "Text5", "1");
  await click(page, 1, "Command1");
  await page.waitForFunction(
    () => !document.querySelector('.window[data-screen="1"] [data-name="Com3"]').closest("[hidden]"),
    { timeout: 2000 },
  );
  await click(page, 1, "Com3");
  await waitWindow(page, 3);
  await sharpCanvas(page);
  await page.waitForFunction(() => window.perukina.beeps() >= 5, { timeout: 10000 });
  await shot(page, "size-4k-race");
  const t0 = await page.evaluate(() => [window.perukina.raceTicks(), performance.now()]);
  await sleep(2000);
  const t1 = await page.evaluate(() => [window.perukina.raceTicks(), performance.now()]);
  const rate = ((t1[0] - t0[0]) * 1000) / (t1[1] - t0[1]);
  assert.ok(rate > 32 && rate < 66, `the race steps at up to 64 Hz without music (${rate.toFixed(1)})`);
  assert.notEqual(await page.evaluate(() => window.perukina.musicState()), "playing");
  assert.equal(await page.evaluate(() => window.perukina.notes()), 0);
  assert.ok(page.failed.includes("music"), "music.mid was asked for");
  assert.deepEqual(page.errors, []);
  await page.close();
}

// The desk at every screen size the page is made for: the window wholly on the screen, at its
// designed size where there is room, scaled down to fit a phone either way up; a box opens
// centred on its window.
async function screenSizes(url) {
  const sizes = [
    ["phone", PHONE, "fit"],
    ["phone-side", { ...PHONE, width: 844, height: 390 }, "fit"],
    ["laptop", { width: 1366, height: 768 }, 1],
    ["4k", { width: 1920, height: 1080, deviceScaleFactor: 2 }, 1],
  ];
  const onScreen = async (page, name, vp, expect) => {
    const r = await page.$eval('.window[data-screen="1"]', (w) => {
      const b = w.getBoundingClientRect();
      return { left: b.left, top: b.top, right: b.right, bottom: b.bottom, scale: b.width / w.offsetWidth };
    });
    const inside = r.left >= 0 && r.top >= 0 && r.right <= vp.width + 0.5 && r.bottom <= vp.height + 0.5;
    assert.ok(inside, `${name}: the desk lies on the screen ${JSON.stringify(r)}`);
    if (expect === 1) assert.equal(r.scale, 1, `${name}: the desk at its designed size`);
    else assert.ok(r.scale < 1 && r.scale > 0.5, `${name}: the desk scaled to fit (${r.scale})`);
  };
  for (const [name, vp, expect] of sizes) {
    const page = await open(url, vp);
    current = page;
    await click(page, 0, "Command1");
    await waitWindow(page, 1);
    await onScreen(page, name, vp, expect);
    await shot(page, "size-" + name);
    if (name === "phone") {
      // Turned on its side while playing, then back.
      const side = { ...PHONE, width: 844, height: 390 };
      await page.setViewport(side);
      await sleep(200);
      await onScreen(page, "phone turned", side, "fit");
      await page.setViewport(PHONE);
      await sleep(200);
      await onScreen(page, "phone turned back", PHONE, "fit");
    }
    if (name === "4k") {
      await click(page, 1, "m14");
      await page.waitForSelector("#modal .box", { timeout: 10000 });
      const [box, desk] = await page.evaluate(() =>
        [document.querySelector("#modal .box"), document.querySelector('.window[data-screen="1"]')].map(
          (e) => {
            const b = e.getBoundingClientRect();
            return [Math.round(b.left + b.width / 2), Math.round(b.top + b.height / 2)];
          },
        ),
      );
      assert.ok(
        Math.abs(box[0] - desk[0]) <= 1 && Math.abs(box[1] - desk[1]) <= 1,
        `the box is centred on its window: ${box} against ${desk}`,
      );
      await shot(page, "size-4k-box");
      await answer(page, "OK");
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  }
}

let current = null; // the page under test, for a screenshot when a check fails

async function wholeGame(url) {
  const page = await open(url, phone ? PHONE : undefined, { fail: NEVER });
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
  // The desk's racers are the picture that never arrives: empty places, no broken-image marks.
  const broken = await page.$$eval('.window[data-screen="1"] img', (list) =>
    list.filter((i) => i.complete && i.naturalWidth === 0).map((i) => i.dataset.name),
  );
  assert.deepEqual(broken, []);

  await designedPlaces(page, 1);
  await menuByKeys(page);

  // A win panel OK with nothing in it is refused. The focus goes on into the panel as the
  // button that had it disappears.
  await page.focus('.window[data-screen="1"] [data-name="Com1"]');
  await click(page, 1, "Com1");
  assert.equal(await visible(page, 1, "Tan(0)"), true);
  await page.waitForFunction(
    () => document.querySelector('.window[data-screen="1"] [data-name="Com3"]').closest("[hidden]"),
    { timeout: 2000 },
  );
  assert.equal(
    await page.evaluate(() => !!document.activeElement.closest('[data-name="Tan(0)"]')),
    true,
    `the focus moved into the win panel, not ${await focused(page)}`,
  );
  for (const n of ["Text3(0)", "Text3(1)", "Text4(0)", "Text4(1)", "Text5"]) {
    const box = await page.$eval(`.window[data-screen="1"] [data-name="${n}"]`, (e) => [e.type, e.inputMode]);
    assert.deepEqual(box, ["text", "numeric"], `${n} brings the number pad and takes any text`);
  }
  await click(page, 1, "Command1");
  await expectBox(
    page,
    { title: "えら－", text: "単勝の賭け金と番号を決めてください", buttons: ["OK"], icon: "none" },
    "OK",
  );
  await type(page, 1, "Text3(0)", "1000");
  // The focus follows the tab indices, skipping what is hidden: the stake, ＯＫ, the bracket.
  await page.keyboard.press("Tab");
  assert.equal(await focused(page), "Command1");
  await page.keyboard.press("Tab");
  assert.equal(await focused(page), "Text5");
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
  // The first race of the page has its track from its first second, the countdown.
  await sleep(400);
  assert.equal(await trackDrawn(page), true, "the track is drawn during the countdown");
  await sharpCanvas(page);
  await sleep(1100);
  await shot(page, "race-countdown");
  const paintsBefore = await page.evaluate(() => window.perukina.racePaints());
  await page.waitForFunction(() => window.perukina.beeps() >= 5, { timeout: 10000 });
  await sleep(3000);
  await shot(page, "race");
  const paintsAfter = await page.evaluate(() => window.perukina.racePaints());
  assert.ok(paintsAfter > paintsBefore + 100, `the race repaints as it runs (${paintsAfter})`);
  // The synthesizer plays music.mid: it has received the piece's notes.
  await page.waitForFunction(() => window.perukina.notes() > 20, { timeout: 30000 });
  await hiddenRace(page);
  // A piece that ends is started again by the next race step: jump to its end and watch.
  const restarted = await page.evaluate(async () => {
    const m = window.perukina.music();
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
  // With both bets the text has its most lines; the last, 残金, is inside the box.
  assert.match(resultText, /残金/);
  const fits = await page.$eval('.window[data-screen="4"] [data-name="Text1"]', (e) => [
    e.scrollHeight,
    e.clientHeight,
  ]);
  assert.ok(fits[0] <= fits[1], `every line of the result text shows: ${fits}`);
  assert.deepEqual(
    page.failed.filter((n) => n === FAIL_ONCE),
    [FAIL_ONCE],
    "the failed picture was asked for again",
  );
  assert.equal(
    await page.evaluate((a, b) => [window.perukina.pictureLoaded(a), window.perukina.pictureLoaded(b)].join(), "picRunStride", "picCheer"),
    "true,false",
    "one pose came the second time, the other never",
  );
  const purse = await page.evaluate(() => window.perukina.purse());
  assert.ok(resultText.includes(String(purse)), `the text names the purse ${purse}: ${resultText}`);
  await shot(page, "results");
  assert.ok((await page.evaluate(() => window.perukina.notes())) - notesAtEnd < 5, "no notes after the race");
  await click(page, 4, "com");

  // The next desk carries the purse over.
  await waitWindow(page, 1);
  assert.equal(await win(page, 4), null, "the result screen closed");
  assert.equal(await text(page, 1, "Text1"), "持ち金－" + purse);

  // ヘルプ: beside the desk, closed by its close button; the focus comes back to the desk.
  await page.focus('.window[data-screen="1"] [data-name="Com2"]');
  await click(page, 1, "m13");
  await waitWindow(page, 2);
  assert.equal(await caption(page, 2), "ヘルプ！！");
  const help = await text(page, 2, "RichTextBox1");
  assert.ok(help.includes("ペルキナのヘルプ"), "the help document is shown");
  assert.equal(await page.$$eval('.window[data-screen="2"] .close', (x) => x.length), 1);
  await shot(page, "help");
  await press(page, '.window[data-screen="2"] .close');
  await page.waitForSelector('.window[data-screen="2"]', { hidden: true, timeout: 5000 });
  await page.waitForFunction(() => document.activeElement.dataset.name === "Com2", { timeout: 2000 });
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
  if (page.taps) {
    // The bar's arrows by taps.
    const shows = (caption) =>
      page.waitForFunction(
        (c) => document.querySelector('.window[data-screen="5"] [data-name="Label2"]').textContent === c,
        { timeout: 3000 },
        caption,
      );
    await page.tap('.window[data-screen="5"] [data-name="HS"] .arrow:last-child');
    await shows("13回");
    await page.tap('.window[data-screen="5"] [data-name="HS"] .arrow:first-child');
    await shows("12回");
  }
  await shot(page, "options");
  await click(page, 5, "Command1");
  await page.waitForSelector('.window[data-screen="5"]', { hidden: true, timeout: 5000 });
  assert.equal(await page.$eval('.window[data-screen="1"]', (w) => w.inert), false);
  await page.waitForFunction(() => document.activeElement.dataset.name === "Com2", { timeout: 2000 });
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

// The title shows before the rules have arrived, as the rules would draw it, and a click on
// it then is kept: held back, the rules' module comes late, and the click still starts the game.
async function titleBeforeRules(url) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  const held = [];
  let holding = true;
  page.on("request", (r) => (holding && /\.wasm$/.test(r.url()) ? held.push(r) : r.continue()));
  await page.setViewport({ width: 1000, height: 720 });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => performance.getEntriesByName("title-painted").length > 0, {
    timeout: 30000,
  });
  assert.ok(held.length > 0, "the rules' module was asked for");
  assert.equal(await page.evaluate(() => window.perukina.ready), false, "the rules are not in yet");
  assert.notEqual(await win(page, 0), null, "the title shows before the rules");
  assert.equal(await page.$eval("#desktop", (d) => getComputedStyle(d).opacity), "1");
  assert.equal(await caption(page, 0), "オープニング");
  assert.equal(await text(page, 0, "Command1"), "Ｐｌａｙ　Ｇａｍｅ");
  assert.equal(await focused(page), "Command1", "Ｐｌａｙ　Ｇａｍｅ has the focus at once");
  await click(page, 0, "Command1");
  await sleep(300);
  assert.notEqual(await win(page, 0), null, "nothing happens without the rules");
  holding = false;
  for (const r of held) r.continue();
  await waitWindow(page, 1);
  assert.equal(await win(page, 0), null, "the kept click closed the title");
  assert.equal(await page.evaluate(() => window.perukina.purse()), 10000);
  assert.equal(
    await page.evaluate(() => window.perukina.earlyTitle),
    "kept",
    "the rules describe the title as the page drew it",
  );
  assert.deepEqual(errors, []);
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

// What JavaScript passes into the rules is checked there, as a desktop window checks a click:
// screens that are not one or not open, controls that are not there, hidden or in a hidden
// panel, null names and texts, values far out of range. None of them does anything, and the
// game goes on as before.
async function badEntries(url) {
  const page = await open(url);
  current = page;
  await click(page, 0, "Command1");
  await waitWindow(page, 1);
  const before = await page.evaluate(() => [window.perukina.purse(), document.title]);
  const purseShown = await text(page, 1, "Text1");
  const calls = [
    ["web_click", ["number", "string"], [-1, "Com1"]],
    ["web_click", ["number", "string"], [6, "Com1"]],
    ["web_click", ["number", "string"], [2 ** 31 - 1, "Com1"]],
    ["web_click", ["number", "number"], [1, 0]],
    ["web_click", ["number", "string"], [1, "nothing"]],
    ["web_click", ["number", "string"], [1, ""]],
    ["web_click", ["number", "string"], [4, "com"]], // the results are not open
    ["web_click", ["number", "string"], [2, "close"]], // nor is the help
    ["web_click", ["number", "string"], [1, "Command1"]], // in the win panel, which is hidden
    ["web_click", ["number", "string"], [1, "Text1"]], // a box runs nothing when clicked
    ["web_set_text", ["number", "string", "string"], [1, "Text1", "99999999"]], // shown, not typed
    ["web_set_text", ["number", "number", "number"], [1, 0, 0]],
    ["web_set_text", ["number", "string", "number"], [1, "Text5", 0]],
    ["web_set_text", ["number", "string", "string"], [-7, "Text5", "1"]],
    ["web_set_text", ["number", "string", "string"], [1, "Text5", "1"]], // its panel is hidden
    ["web_set_value", ["number", "string", "number"], [5, "HS", 1e9]], // the options are not open
    ["web_set_value", ["number", "number", "number"], [1, 0, -1]],
    ["web_layout", ["number"], [-1]],
    ["web_layout", ["number"], [1e6]],
  ];
  const layouts = await page.evaluate((list) => {
    const out = [];
    for (const [name, types, args] of list) {
      const r = window.Module.ccall(name, name === "web_layout" ? "string" : null, types, args);
      if (name === "web_layout") out.push(r);
    }
    return out;
  }, calls);
  assert.deepEqual(layouts, ["null", "null"]);
  await sleep(300);
  assert.equal(await page.evaluate(() => window.perukina.boxOpen()), false, "no handler ran");
  assert.deepEqual(await page.evaluate(() => [window.perukina.purse(), document.title]), before);
  assert.equal(await text(page, 1, "Text1"), purseShown);
  assert.equal(await visible(page, 1, "Tan(0)"), false);
  for (const s of [2, 4]) assert.equal(await win(page, s), null, `screen ${s} stays closed`);
  // The box that is open takes its text; the bar takes any number, kept inside its range.
  await click(page, 1, "Com1");
  await page.evaluate(() =>
    window.Module.ccall("web_set_text", null, ["number", "string", "string"], [1, "Text5", "\u{1F40E}\uFFFD"]),
  );
  await page.waitForFunction(
    () => document.querySelector('.window[data-screen="1"] [data-name="Text5"]').value === "\u{1F40E}\uFFFD",
    { timeout: 2000 },
  );
  await click(page, 1, "op");
  await waitWindow(page, 5);
  for (const [value, shown] of [[1e9, "50回"], [-1e9, "0回"], [2 ** 31 - 1, "50回"]]) {
    await page.evaluate(
      (v) => window.Module.ccall("web_set_value", null, ["number", "string", "number"], [5, "HS", v]),
      value,
    );
    await page.waitForFunction(
      (c) => document.querySelector('.window[data-screen="5"] [data-name="Label2"]').textContent === c,
      { timeout: 2000 },
      shown,
    );
  }
  await click(page, 5, "Command1");
  await page.waitForSelector('.window[data-screen="5"]', { hidden: true, timeout: 5000 });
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
    browser = await puppeteer.launch(
      firefox
        ? {
            browser: "firefox",
            executablePath: firefoxEsr,
            headless: true,
            env: { ...process.env, PULSE_SERVER: await soundServer() },
            extraPrefsFirefox: {
              "media.autoplay.default": 0,
              "media.volume_scale": "0.0",
              "dom.serviceWorkers.enabled": false,
            },
          }
        : { executablePath: chromium, headless: true, args: ["--no-sandbox", "--mute-audio"] },
    );
    const where = firefox ? "Firefox" : phone ? "Chromium, by taps on a phone" : "Chromium";
    if (!firefox && !phone) {
      await titleBeforeRules(url);
      console.log("ok: the title and a click before the rules");
      await theEnds(url);
      console.log("ok: the two ends");
      await screenSizes(url);
      console.log("ok: every screen size");
      await silentRace(url);
      console.log("ok: a race without its music");
      await badEntries(url);
      console.log("ok: bad values from the page refused by the rules");
    }
    await wholeGame(url);
    console.log(`ok: a whole game (${where})`);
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
