// Starting the page: the title at once, from its description in the page, then the rules (the
// WebAssembly module), which take the title over, and the pulse. Only what the title shows
// comes before its first paint; the rules follow it, and the music, its synthesizer and the
// service worker follow the rules.
import { asset, probes } from "./common.js";
import { makePage, startPulse } from "./main.js";
import { fetchRetry, progress, wait } from "./net.js";
import { loadRacePictures } from "./race.js";
import * as rules from "./rules.js";
import { fetchMusic } from "./sound.js";
import { watchForUpdates } from "./update.js";
import { buildWindow, picturesArrived, showWindow } from "./windows.js";

probes.ready = false;
probes.earlyTitle = ""; // "kept" once the rules took over the title drawn before them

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
  progress.titleShown();
  loadRacePictures(picturesArrived);
  fetchMusic();
  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch(() => null);
    watchForUpdates();
  }
}

// Only the rules are indispensable: without them the page says so and offers to try again.
function rulesMissing() {
  rules.stop();
  document.getElementById("progress").hidden = true;
  document.getElementById("desktop").hidden = true;
  document.getElementById("unloaded").hidden = false;
}
document.getElementById("reload").addEventListener("click", () => location.reload());

// --- the title, before the rules ---------------------------------------------------------------

// The build wrote the title's description into the page as the rules give it, so the title is
// drawn while the rules are still coming, by the same code that draws it for them; they take
// it over when they start and a click before then waits for them.
const TITLE = 0; // the screen the game starts on
const titleDescription = document.getElementById("title-layout").textContent;
const early = { screen: TITLE, description: JSON.stringify(JSON.parse(titleDescription)) };
const titlePainted = new Promise((resolve) => {
  const desktop = document.getElementById("desktop");
  // Laid out unseen, so the browser asks for just the slices of the faces its texts need; it
  // shows once they are here, so its first paint is in them.
  desktop.style.opacity = "0";
  buildWindow(TITLE, JSON.parse(titleDescription));
  showWindow(TITLE);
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

// The rules' module as emscripten's script looks for it; everything it tells the page goes to
// `page`.
window.Module = {
  page: makePage(early),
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
  // The rules start once the title is on screen: on a slow phone their first calls (each
  // compiled as it is first made) would otherwise hold up its first paint.
  onRuntimeInitialized() {
    rules.start(window.Module);
    startPulse();
    probes.ready = true;
    afterTitle();
  },
};

// The rules' script runs once the title is on screen (it and the module are fetched from the
// start): on a slow phone running it and starting the module would hold up the title's paint.
titlePainted.then(() => {
  const script = document.createElement("script");
  script.src = asset("perukina.js");
  script.onerror = rulesMissing;
  document.body.appendChild(script);
});
