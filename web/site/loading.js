// Starting the rules: the WebAssembly module, the descriptions of the screens, the faces,
// then the first screen and the pulse.
"use strict";

function api(name, ret, args) {
  return Module.cwrap(name, ret, args);
}
let wasm = null;

var Module = {
  page,
  onRuntimeInitialized() {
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
    // The faces first, so the title's first paint is in them.
    document.fonts.load(cssFont({ face: "Gyosho", points: 24, bold: true }), "ペルキナ");
    Promise.all(
      ["PGothic", "PMincho", "Gyosho", "TokuGothic"].map((f) =>
        document.fonts.load(`16px "${f}"`, "あ"),
      ),
    ).finally(() => {
      wasm.start();
      loadRacePictures();
      window.perukina.ready = true;
      // The frame after the next has been painted with the title in it.
      requestAnimationFrame(() => requestAnimationFrame(() => performance.mark("title-painted")));
      clockStart = performance.now();
      ticking = true;
      setTimeout(pulse, TICK_MS);
    });
  },
};
