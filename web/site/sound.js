// The page's sound: the beep, and the race music through music.js, which is fetched once the
// player first touches the page (the music needs that gesture anyway).
import { asset, probes } from "./common.js";
import { fetchBytes } from "./net.js";

let context = null;
let held = false;
let beeps = 0;
let music = null; // music.js's player, once it has arrived
let soundBank = null; // the SoundFont's bytes, coming

// Browsers start audio only from a user gesture: the first click anywhere opens it.
function unlock() {
  if (!context) {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (Ctx) context = new Ctx();
    if (music && context) music.attach(context, soundBank);
  }
  if (context && context.state === "suspended") context.resume();
}
document.addEventListener("pointerdown", unlock, { capture: true });
document.addEventListener("keydown", unlock, { capture: true });

// The SoundFont is the largest file: after the title, at low priority. The synthesizer's
// scripts wait for the player's first touch or key, so that compiling them does not hold up a
// page that has just appeared.
export function fetchMusic() {
  soundBank = fetchBytes(asset("assets/TimGM6mb.sf2"), "soundfont", { priority: "low" });
  const synthesizer = () => {
    document.removeEventListener("pointerdown", synthesizer, true);
    document.removeEventListener("keydown", synthesizer, true);
    // Its name as the page hashed it, kept out of the bundle.
    const hashed = "./" + asset("music.js");
    import(hashed)
      .then((m) => {
        music = m.music;
        music.provide({ url: asset, bytes: (file) => fetchBytes(asset(file), file) });
        if (context) music.attach(context, soundBank);
      })
      .catch(() => null);
  };
  document.addEventListener("pointerdown", synthesizer, true);
  document.addEventListener("keydown", synthesizer, true);
}

// A hidden page holds the sound: the synthesizer's clock stops with its audio context, so the
// music waits exactly where the race does.
export function hold() {
  if (context && context.state === "running") {
    held = true;
    context.suspend();
  }
}
export function resume() {
  if (held && context) context.resume();
  held = false;
}

export function beep() {
  beeps += 1;
  const c = context;
  if (!c || c.state !== "running") return;
  const osc = c.createOscillator();
  const gain = c.createGain();
  osc.type = "square";
  osc.frequency.value = 880;
  gain.gain.value = 0.08;
  osc.connect(gain).connect(c.destination);
  osc.start();
  osc.stop(c.currentTime + 0.1);
}

// The media player's commands, from the rules.
export function musicCommand(command, file) {
  if (command === "Close") {
    if (music) music.stop();
    return;
  }
  if (!music) return;
  if (command === "Open") music.open(file);
  else if (command === "Prev") music.rewind();
  else if (command === "Play") music.play();
}
export const musicPlaying = () => !!(music && music.playing());

probes.beeps = () => beeps;
probes.notes = () => (music ? music.notes : 0);
probes.musicState = () => (music ? music.state : "none");
probes.music = () => music;
probes.audioState = () => (context ? context.state : "none");
