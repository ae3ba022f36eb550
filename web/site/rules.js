// The page's side of the bridge to the rules (perukina.wasm): every call into them goes
// through here, and so does the one fact the page's parts ask about them, whether they run.
import { isBoxOpen } from "./boxes.js";
import { probes } from "./common.js";

let wasm = null;
let running = false;
let stateBytes = 0; // JSON the rules handed over, for the benchmarks
const layouts = [];
let helpDocument = null;
// A click on the title before the rules are in is kept, and handled once they are.
const keptClicks = [];

probes.stateBytes = () => stateBytes;
probes.purse = () => wasm.purse();

// Once their module has started: the screens' descriptions and the help document come first,
// then the game itself.
export function start(Module) {
  const api = (name, ret, args) => Module.cwrap(name, ret, args);
  wasm = {
    start: api("web_start", null, []),
    pulse: api("web_pulse", null, []),
    // A click may open a box and wait for it: the call then finishes later.
    click: Module.cwrap("web_click", null, ["number", "string"], { async: true }),
    setText: api("web_set_text", null, ["number", "string", "string"]),
    setValue: api("web_set_value", null, ["number", "string", "number"]),
    screens: api("web_screen_count", "number", []),
    layout: api("web_layout", "string", ["number"]),
    help: api("web_help_document", "string", []),
    changes: api("web_changes", "string", []),
    purse: api("web_purse", "number", []),
  };
  const count = wasm.screens();
  for (let s = 0; s < count; s++) layouts[s] = JSON.parse(wasm.layout(s));
  helpDocument = JSON.parse(wasm.help());
  wasm.start();
  running = true;
  for (const [screen, name] of keptClicks.splice(0)) click(screen, name);
}

export const isRunning = () => running;
// The game has ended, or its rules never came.
export function stop() {
  running = false;
}

export const layout = (screen) => layouts[screen];
export const screenCount = () => layouts.length;
export const help = () => helpDocument;

export function click(screen, name) {
  if (!wasm) {
    keptClicks.push([screen, name]);
    return;
  }
  if (isBoxOpen() || !running) return;
  wasm.click(screen, name);
}
// Text typed into a box, and a scroll bar's value: control state, not events.
export const setText = (screen, name, text) => wasm && wasm.setText(screen, name, text);
export const setValue = (screen, name, value) => wasm && wasm.setValue(screen, name, value);
export const pulse = () => wasm.pulse();

// What the screens' controls show that changed since the last call, by screen and control:
// { "1": { "Com3": { "visible": false } } }; null when nothing did.
export function changes() {
  if (!wasm) return null;
  const json = wasm.changes();
  if (!json) return null;
  stateBytes += json.length;
  return JSON.parse(json);
}
