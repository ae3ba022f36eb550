// The page's side of the game: what the rules tell the page, and the 64 Hz pulse. Every
// decision is the rules' (perukina.wasm); the page only shows and forwards.
import { isBoxOpen, showBox } from "./boxes.js";
import { TICK_MS, probes } from "./common.js";
import * as rules from "./rules.js";
import * as sound from "./sound.js";
import { speech } from "./speech.js";
import * as windows from "./windows.js";

// --- what the rules tell the page (Module.page, called from web/platform_web.cpp) -------------

// `early`: the window drawn before the rules came, which the rules take over unless they
// describe it otherwise (then it is built again from theirs).
export function makePage(early) {
  return {
    // A line for a screen reader, from the rules: the page's own live region says it.
    say(line, kept) {
      speech.say(line, kept);
    },
    screen(screen, what) {
      if (what === "created") {
        if (early && screen === early.screen) {
          const same = JSON.stringify(rules.layout(screen)) === early.description;
          probes.earlyTitle = same ? "kept" : "rebuilt";
          early = null;
          if (same) return;
        }
        windows.buildWindow(screen);
      } else if (what === "shown") {
        windows.showWindow(screen);
      } else if (what === "destroyed") {
        windows.destroyWindow(screen);
      } else if (what === "enabled" || what === "disabled") {
        windows.enableWindow(screen, what === "enabled");
      }
    },
    refresh() {
      windows.refresh();
    },
    beep() {
      sound.beep();
    },
    end() {
      rules.stop();
      sound.musicCommand("Close", "");
      windows.closeAll();
      document.getElementById("ended").hidden = false;
      document.title = "ペルキナ（終了）";
    },
    music(command, file) {
      sound.musicCommand(command, file);
    },
    musicPlaying() {
      return sound.musicPlaying();
    },
    messageBox(text, style, title) {
      return showBox(text, style, title, windows.frontWindow());
    },
  };
}

// --- the pulse ----------------------------------------------------------------------------------

let ticks = 0;
let clockStart = 0;
let lateTicks = 0;
let raceTicks = 0; // pulses while the race's painted window is loaded, for the benchmarks
let pulseHeld = false; // the page is hidden: no ticks until it shows again
probes.lateTicks = () => lateTicks;
probes.raceTicks = () => raceTicks;
probes.ticks = () => ticks;

// Ticks stay on a 15.625 ms grid; a late tick is not repeated to catch up, as on the desktop.
// A hidden page gets its timers slowed to a crawl by the browser, so the game holds still
// instead, and the music with it; both go on together when the page shows again.
function pulse() {
  if (!rules.isRunning()) return;
  if (document.hidden) {
    pulseHeld = true;
    return;
  }
  if (!isBoxOpen()) {
    rules.pulse();
    if (windows.canvasLoaded()) raceTicks += 1;
  }
  const now = performance.now() - clockStart;
  const due = Math.floor(now / TICK_MS);
  if (due > ticks + 1) lateTicks += due - ticks - 1;
  ticks = Math.max(ticks + 1, due);
  setTimeout(pulse, Math.max(0, Math.ceil((ticks + 1) * TICK_MS - now)));
}

export function startPulse() {
  clockStart = performance.now();
  setTimeout(pulse, TICK_MS);
}

document.addEventListener("visibilitychange", () => {
  if (document.hidden) {
    sound.hold();
    return;
  }
  sound.resume();
  if (pulseHeld && rules.isRunning()) {
    pulseHeld = false;
    clockStart = performance.now() - ticks * TICK_MS; // the grid goes on from here
    setTimeout(pulse, TICK_MS);
  }
});

document.getElementById("again").addEventListener("click", () => location.reload());
