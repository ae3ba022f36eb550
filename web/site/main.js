// The page's side of the game: what the rules tell the page, clicks, the 64 Hz pulse. Every
// decision is the rules' (perukina.wasm); the page only shows and forwards.
"use strict";

// --- what the rules tell the page -----------------------------------------------------------

const page = {
  // A line for a screen reader, from the rules: the page's own live region says it.
  say(line, kept) {
    speech.say(line, kept);
  },
  screen(screen, what) {
    if (what === "created") {
      // The title drawn before the rules came is the rules' own, unless they describe it
      // otherwise (then it is built again from theirs).
      if (screen === 0 && earlyTitle && windows[0] === earlyTitle.window) {
        const same = JSON.stringify(layouts[0]) === earlyTitle.description;
        window.perukina.earlyTitle = same ? "kept" : "rebuilt";
        earlyTitle = null;
        if (same) return;
      }
      if (windows[screen]) windows[screen].el.remove();
      buildWindow(screen);
    } else if (what === "shown") {
      const w = windows[screen];
      if (!w) return;
      const first = w.el.hidden;
      w.el.hidden = false;
      raise(screen);
      if (first) {
        fitLabels(screen);
        activeScreen = screen;
        fitPage();
        paint(screen, true);
        focusFirst(screen);
      }
    } else if (what === "destroyed") {
      const w = windows[screen];
      if (w) w.el.remove();
      windows[screen] = null;
      // The window below takes the focus back once the handler is done (it may be re-enabled
      // after this).
      setTimeout(() => {
        if (activeScreen === screen || !windows[activeScreen]) activeScreen = frontScreen();
        fitPage();
        restoreFocus();
      }, 0);
    } else if (what === "enabled" || what === "disabled") {
      const w = windows[screen];
      if (!w) return;
      const off = what === "disabled";
      w.el.classList.toggle("disabled", off);
      w.el.inert = off; // a disabled screen takes no mouse or keyboard input
    }
  },
  refresh() {
    for (let s = 0; s < 6; s++) if (windows[s]) paint(s, false);
  },
  beep() {
    sound.beep();
  },
  end() {
    ticking = false;
    sound.music("Close", "");
    for (let s = 0; s < 6; s++) if (windows[s]) windows[s].el.remove();
    windows.length = 0;
    document.getElementById("ended").hidden = false;
    document.title = "ペルキナ（終了）";
  },
  music(command, file) {
    sound.music(command, file);
  },
  musicPlaying() {
    return sound.musicPlaying();
  },
  messageBox(text, style, title) {
    return showBox(text, style, title);
  },
};

// --- clicks and the pulse -------------------------------------------------------------------

// A click on the title before the rules are in is kept, and handled once they are.
const keptClicks = [];
let rulesRunning = false;
function click(screen, name) {
  if (!rulesRunning) {
    keptClicks.push([screen, name]);
    return;
  }
  if (boxOpen || !ticking) return;
  wasm.click(screen, name);
}

let ticking = false;
let ticks = 0;
let clockStart = 0;
let lateTicks = 0;
let raceTicks = 0; // pulses while the race screen is loaded, for the benchmarks
let pulseHeld = false; // the page is hidden: no ticks until it shows again
// Ticks stay on a 15.625 ms grid; a late tick is not repeated to catch up, as on the desktop.
// A hidden page gets its timers slowed to a crawl by the browser, so the game holds still
// instead, and the music with it; both go on together when the page shows again.
function pulse() {
  if (!ticking) return;
  if (document.hidden) {
    pulseHeld = true;
    return;
  }
  if (!boxOpen) {
    wasm.pulse();
    if (windows[3]) raceTicks += 1;
  }
  const now = performance.now() - clockStart;
  const due = Math.floor(now / TICK_MS);
  if (due > ticks + 1) lateTicks += due - ticks - 1;
  ticks = Math.max(ticks + 1, due);
  setTimeout(pulse, Math.max(0, Math.ceil((ticks + 1) * TICK_MS - now)));
}

document.addEventListener("visibilitychange", () => {
  if (document.hidden) {
    sound.hold();
    return;
  }
  sound.resume();
  if (pulseHeld && ticking) {
    pulseHeld = false;
    clockStart = performance.now() - ticks * TICK_MS; // the grid goes on from here
    setTimeout(pulse, TICK_MS);
  }
});

document.getElementById("again").addEventListener("click", () => location.reload());

window.perukina = {
  // For the page's tests and benchmarks: what the rules and the page hold.
  purse: () => wasm.purse(),
  beeps: () => sound.beeps,
  racePaints: () => racePaints,
  lateTicks: () => lateTicks,
  raceTicks: () => raceTicks,
  boxOpen: () => boxOpen,
  notes: () => (window.perukinaMusic ? window.perukinaMusic.notes : 0),
  musicState: () => (window.perukinaMusic ? window.perukinaMusic.state : "none"),
  ready: false,
  earlyTitle: "", // "kept" once the rules took over the title drawn before them
};

