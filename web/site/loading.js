// Starting the page: the title at once, from its description in the page, then the rules (the
// WebAssembly module), which take the title over, and the pulse. Only what the title shows
// comes before its first paint; the rules follow it, and the music, its synthesizer and the
// service worker follow the rules.
"use strict";

function api(name, ret, args) {
  return Module.cwrap(name, ret, args);
}
let wasm = null;

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A fetch that a lost request or a dropped link does not end: asked again, further apart each
// time. Resolves with null once it gives up, or at once on an answer that says the file is
// not there (a retry would get the same).
async function fetchRetry(url, options = {}, attempts = 6) {
  for (let n = 0; ; n++) {
    try {
      const response = await fetch(url, options);
      if (response.ok) return response;
      if (response.status === 404 || n + 1 >= attempts) return null;
    } catch (e) {
      if (n + 1 >= attempts) return null;
    }
    await wait(500 * 2 ** n);
  }
}

// --- what is still coming -------------------------------------------------------------------

const progress = {
  el: document.getElementById("progress"),
  coming: new Map(), // what -> [bytes so far, bytes in all]
  titleUp: false,
  update() {
    let have = 0;
    let all = 0;
    for (const [h, a] of this.coming.values()) {
      have += h;
      all += a;
    }
    const busy = !this.titleUp || this.coming.size > 0;
    this.el.hidden = !busy;
    if (!busy) return;
    const text = all > 0 ? `読み込み中… ${Math.floor((100 * have) / all)}%` : "読み込み中…";
    if (this.el.textContent !== text) this.el.textContent = text;
  },
  start(what, total = 0) {
    this.coming.set(what, [0, total]);
    this.update();
  },
  step(what, have, total) {
    this.coming.set(what, [have, total]);
    this.update();
  },
  done(what) {
    this.coming.delete(what);
    this.update();
  },
};

// The bytes of a file, with its progress shown; null when it could not be had.
async function fetchBytes(url, what, options = {}) {
  progress.start(what);
  try {
    const response = await fetchRetry(url, options);
    if (!response) return null;
    const total = Number(response.headers.get("Content-Length")) || 0;
    if (!response.body || !total || response.headers.get("Content-Encoding")) {
      return await response.arrayBuffer();
    }
    const reader = response.body.getReader();
    const bytes = new Uint8Array(total);
    let have = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (have + value.length > total) return await new Response(bytes).arrayBuffer();
      bytes.set(value, have);
      have += value.length;
      progress.step(what, have, total);
    }
    return bytes.buffer.slice(0, have);
  } catch (e) {
    return null;
  } finally {
    progress.done(what);
  }
}

// --- faces ------------------------------------------------------------------------------------

// A slice of a face that failed to arrive is asked for again through a face of its own with
// the same family and range; meanwhile its text shows in the next face of the list.
function faceSource(face) {
  for (const sheet of document.styleSheets) {
    let rules;
    try {
      rules = sheet.cssRules;
    } catch (e) {
      continue;
    }
    for (const rule of rules) {
      if (!(rule instanceof CSSFontFaceRule)) continue;
      const family = rule.style.getPropertyValue("font-family").replace(/"/g, "").trim();
      const range = rule.style.getPropertyValue("unicode-range");
      if (family === face.family.replace(/"/g, "") && range === face.unicodeRange) {
        return rule.style.getPropertyValue("src");
      }
    }
  }
  return null;
}

async function retryFace(face, attempt = 0) {
  const src = faceSource(face);
  if (!src || attempt >= 5) return;
  await wait(500 * 2 ** attempt);
  const again = new FontFace(face.family.replace(/"/g, ""), src, {
    unicodeRange: face.unicodeRange,
    weight: face.weight,
    style: face.style,
    display: "block",
  });
  try {
    await again.load();
    document.fonts.add(again);
  } catch (e) {
    retryFace(face, attempt + 1);
  }
}
document.fonts.addEventListener("loadingerror", (e) => {
  for (const face of e.fontfaces) retryFace(face);
});

// --- after the title, once the rules run (so nothing here competes with their arrival) ---------

function afterTitle() {
  progress.titleUp = true;
  progress.update();
  loadRacePictures();
  // The SoundFont is the largest file: after the title, at low priority. The synthesizer's
  // scripts wait for the player's first touch or key, which the music needs anyway, so that
  // compiling them does not hold up a page that has just appeared.
  window.perukinaSoundBank = fetchBytes(asset("assets/TimGM6mb.sf2"), "soundfont", { priority: "low" });
  const synthesizer = () => {
    document.removeEventListener("pointerdown", synthesizer, true);
    document.removeEventListener("keydown", synthesizer, true);
    import("./" + asset("music.js")).catch(() => null);
  };
  document.addEventListener("pointerdown", synthesizer, true);
  document.addEventListener("keydown", synthesizer, true);
  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch(() => null);
    watchForUpdates();
  }
}

// Only the rules are indispensable: without them the page says so and offers to try again.
function rulesMissing() {
  ticking = false;
  document.getElementById("progress").hidden = true;
  document.getElementById("desktop").hidden = true;
  document.getElementById("unloaded").hidden = false;
}
document.getElementById("reload").addEventListener("click", () => location.reload());

// --- the title, before the rules ---------------------------------------------------------------

// The build wrote the title's description into the page as the rules give it, so the title is
// drawn while the rules are still coming, by the same code that draws it for them; they take
// it over when they start (main.js) and a click before then waits for them.
let earlyTitle = null;
const titlePainted = new Promise((resolve) => {
  const desktop = document.getElementById("desktop");
  layouts[0] = JSON.parse(document.getElementById("title-layout").textContent);
  earlyTitle = { description: JSON.stringify(layouts[0]), window: null };
  // Laid out unseen, so the browser asks for just the slices of the faces its texts need; it
  // shows once they are here, so its first paint is in them.
  desktop.style.opacity = "0";
  earlyTitle.window = buildWindow(0);
  page.screen(0, "shown");
  void desktop.offsetHeight;
  document.fonts.ready.finally(() => {
    desktop.style.opacity = "";
    // The frame after the next has been painted with the title in it.
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        performance.mark("title-painted");
        resolve();
      }),
    );
  });
});

// The rules start once the title is on screen: on a slow phone their first calls (each
// compiled as it is first made) would otherwise hold up its first paint.
function startRules() {
  wasm = {
    start: api("web_start", null, []),
    pulse: api("web_pulse", null, []),
    // A click may open a box and wait for it: the call then finishes later.
    click: Module.cwrap("web_click", null, ["number", "string"], { async: true }),
    setText: api("web_set_text", null, ["number", "string", "string"]),
    setScroll: api("web_set_scroll", null, ["number"]),
    layout: api("web_layout", "string", ["number"]),
    help: api("web_help_document", "string", []),
    state: api("web_state", "string", ["number"]),
    purse: api("web_purse", "number", []),
  };
  for (let s = 0; s < 6; s++) layouts[s] = JSON.parse(wasm.layout(s));
  helpDocument = JSON.parse(wasm.help());
  wasm.start();
  clockStart = performance.now();
  ticking = true;
  rulesRunning = true;
  window.perukina.ready = true;
  setTimeout(pulse, TICK_MS);
  for (const [screen, name] of keptClicks.splice(0)) click(screen, name);
  afterTitle();
}

var Module = {
  page,
  locateFile: (file) => asset(file),
  onAbort: () => rulesMissing(),
  // The rules' module is fetched like every other file, asked again if a request is lost.
  instantiateWasm(imports, received) {
    fetchRetry(asset("perukina.wasm"), { credentials: "same-origin" })
      .then((response) => {
        if (!response) throw new Error("no rules");
        return WebAssembly.instantiateStreaming
          ? WebAssembly.instantiateStreaming(response, imports)
          : response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      })
      .then((result) => received(result.instance, result.module))
      .catch(() => rulesMissing());
    return {};
  },
  onRuntimeInitialized: () => startRules(),
};

// The rules' script runs once the title is on screen (it and the module are fetched from the
// start): on a slow phone running it and starting the module would hold up the title's paint.
titlePainted.then(() => {
  const script = document.createElement("script");
  script.src = asset("perukina.js");
  script.onerror = rulesMissing;
  document.body.appendChild(script);
});
