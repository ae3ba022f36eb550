// The race music: music.mid through a General MIDI synthesizer in the page (SpessaSynth in an
// audio worklet, with the SoundFont the desktop game uses). The rules drive it through the
// media player's three commands and its mode, exactly as on the desktop.
// It stands apart from the page's other modules (sound.js hands it the page's fetches), so it
// can come as a file of its own on the player's first touch.
import { Sequencer, WorkletSynthesizer } from "spessasynth_lib";

const pieces = new Map(); // file name -> its bytes, or null when it is missing

export const music = {
  context: null,
  synth: null,
  sequencer: null,
  loaded: null, // the file the sequencer holds
  wanted: null, // the file opened last
  state: "stopped", // "stopped", "pending" (waiting for the synthesizer or the file), "playing"
  notes: 0, // notes the synthesizer received, for the page's tests
  starts: 0, // times the piece started from its beginning
  files: null, // the page's fetches: url(name), the hashed name; bytes(name), its bytes or null

  provide(files) {
    this.files = files;
  },

  // Called with the page's audio context on the player's first click, and the SoundFont's
  // bytes, which the page asked for once the title was up.
  async attach(context, soundBank) {
    this.context = context;
    await context.audioWorklet.addModule(this.files.url("vendor/spessasynth_lib/spessasynth_processor.min.js"));
    const synth = new WorkletSynthesizer(context);
    synth.connect(context.destination);
    const bank = await soundBank;
    if (!bank) return; // no SoundFont: the race is silent
    await synth.soundBankManager.addSoundBank(bank, "main");
    await synth.isReady;
    synth.eventHandler.addEvent("noteOn", "count", () => {
      this.notes += 1;
    });
    this.synth = synth;
    this.sequencer = new Sequencer(synth);
    this.sequencer.loopCount = 0;
    this.sequencer.eventHandler.addEvent("songEnded", "mode", () => {
      this.state = "stopped";
    });
    if (this.state === "pending") this.play();
  },

  open(file) {
    this.wanted = file;
    if (!pieces.has(file)) {
      pieces.set(file, undefined);
      this.files.bytes(file).then((bytes) => {
        pieces.set(file, bytes);
        if (this.state === "pending") this.play();
      });
    }
  },
  rewind() {
    if (this.sequencer && this.loaded) this.sequencer.currentTime = 0;
  },
  play() {
    if (this.state !== "pending") this.askedAt = performance.now();
    const bytes = pieces.get(this.wanted);
    if (bytes === null) {
      this.state = "stopped"; // a missing file only silences the race
      return;
    }
    if (!this.sequencer || bytes === undefined) {
      this.state = "pending";
      return;
    }
    // Music that arrives late joins the race where its clock is, not from the beginning.
    const late = (performance.now() - this.askedAt) / 1000;
    if (this.loaded !== this.wanted) {
      this.sequencer.loadNewSongList([{ binary: bytes.slice(0) }]);
      this.loaded = this.wanted;
      if (late > 0.05) this.sequencer.currentTime = late;
    } else {
      this.sequencer.currentTime = late > 0.05 ? late : 0;
    }
    this.sequencer.play();
    this.state = "playing";
    this.starts += 1;
  },
  playing() {
    return this.state === "playing";
  },
  stop() {
    this.state = "stopped";
    if (this.sequencer) this.sequencer.pause();
    if (this.synth) this.synth.stopAll(true);
  },
};
