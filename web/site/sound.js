// The page's sound: the beep, and the race music through music.js.
"use strict";

const sound = {
  context: null,
  synth: null, // set by music.js when the General MIDI synthesizer is ready
  playing: false,
  beeps: 0,
  // Browsers start audio only from a user gesture: the first click anywhere opens it.
  unlock() {
    if (!this.context) {
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (Ctx) this.context = new Ctx();
      window.perukinaAudio = this.context;
      if (window.perukinaMusic && this.context) window.perukinaMusic.attach(this.context);
    }
    if (this.context && this.context.state === "suspended") this.context.resume();
  },
  // A hidden page holds the sound: the synthesizer's clock stops with its audio context, so
  // the music waits exactly where the race does.
  hold() {
    if (this.context && this.context.state === "running") {
      this.held = true;
      this.context.suspend();
    }
  },
  resume() {
    if (this.held && this.context) this.context.resume();
    this.held = false;
  },
  beep() {
    this.beeps += 1;
    const c = this.context;
    if (!c || c.state !== "running") return;
    const osc = c.createOscillator();
    const gain = c.createGain();
    osc.type = "square";
    osc.frequency.value = 880;
    gain.gain.value = 0.08;
    osc.connect(gain).connect(c.destination);
    osc.start();
    osc.stop(c.currentTime + 0.1);
  },
  music(command, file) {
    const m = window.perukinaMusic;
    if (command === "Close") {
      if (m) m.stop();
      this.playing = false;
      return;
    }
    if (!m) return;
    if (command === "Open") m.open(file);
    else if (command === "Prev") m.rewind();
    else if (command === "Play") m.play();
  },
  musicPlaying() {
    const m = window.perukinaMusic;
    return !!(m && m.playing());
  },
};
document.addEventListener("pointerdown", () => sound.unlock(), { capture: true });
document.addEventListener("keydown", () => sound.unlock(), { capture: true });
