// The windows: built from each screen's description and painted from what the rules hold
// after every handler. Nothing here knows one screen from another: what a control is, does and
// shows comes from its description and from the rules' changes.
import { isBoxOpen } from "./boxes.js";
import { DESIGNED_FACES, DIALOG_COLOUR, asset, cssFont, pointsToPx, probes, px } from "./common.js";
import { paintRace, sizeRaceCanvas } from "./race.js";
import * as rules from "./rules.js";
import { speech } from "./speech.js";

const desktop = document.getElementById("desktop");
// Per screen: { el, client, form, controls: {name: element}, lastFocus }, and for a window
// painted on one canvas, shown: {name: the control's description with what the rules gave it}.
const windows = [];
let zTop = 10;
let gameScale = 1; // CSS pixels per designed pixel
let activeScreen = -1; // the window shown last, which the page fits

function controlElement(screen, c) {
  let el;
  switch (c.kind) {
    case "label":
      el = document.createElement("div");
      el.className = "ctl label " + c.align;
      el.textContent = c.text;
      break;
    case "button":
      el = document.createElement("button");
      el.type = "button";
      el.className = "ctl";
      el.textContent = c.text;
      el.addEventListener("click", () => rules.click(screen, c.name));
      break;
    case "textbox": {
      el = document.createElement(c.multiLine ? "textarea" : "input");
      el.className = "ctl";
      el.value = c.text;
      el.disabled = !c.enabled;
      el.spellcheck = false;
      el.style.textAlign = c.align;
      if (c.locked) el.readOnly = true;
      if (c.readerStop) {
        // Locked, yet a reader tabs to it: read-only, and no click puts a caret in it.
        el.disabled = false;
        el.readOnly = true;
        el.addEventListener("mousedown", (e) => e.preventDefault());
      }
      // A box for a number brings a phone's number pad; it still takes any text, which the
      // rules read as they do on the desktop.
      if (c.digits) el.inputMode = "numeric";
      el.addEventListener("input", () => rules.setText(screen, c.name, el.value));
      break;
    }
    case "frame":
      el = document.createElement("div");
      el.className = "ctl frame";
      el.style.background = c.back || DIALOG_COLOUR;
      break;
    case "picture":
      el = document.createElement("img");
      el.className = "ctl" + (c.bordered ? " bordered" : "");
      showPicture(el, c.picture);
      el.alt = "";
      el.draggable = false;
      break;
    case "line":
      el = document.createElement("div");
      el.className = "ctl line";
      break;
    case "scrollbar":
      el = scrollBar(screen, c);
      break;
    case "richtext":
      el = document.createElement("div");
      el.className = "ctl richtext";
      el.tabIndex = 0;
      fillHelp(el, c, rules.help());
      break;
    default:
      el = document.createElement("div");
  }
  el.dataset.name = c.name;
  speech.describe(el, c);
  if (c.kind === "line") {
    const x1 = px(c.left);
    const x2 = px(c.left + c.width);
    el.style.left = Math.min(x1, x2) + "px";
    el.style.top = px(c.top) + "px";
    el.style.width = Math.abs(x2 - x1) + "px";
  } else {
    el.style.left = px(c.left) + "px";
    el.style.top = px(c.top) + "px";
    el.style.width = px(c.width) + "px";
    el.style.height = px(c.height) + "px";
  }
  el.style.font = cssFont(c.font);
  // A text that fits its lines as designed, whatever the face's own line gap (set after the
  // font, whose shorthand resets it).
  if (c.lineHeight) el.style.lineHeight = px(c.lineHeight) + "px";
  if (c.font.underline) {
    // The face's line box is taller than the designed label and its underline would fall
    // below it; a line box of the letters' size keeps the underline inside, as on the desktop.
    el.style.textDecoration = "underline";
    el.style.lineHeight = "0.85";
    el.style.alignItems = "flex-start";
  }
  if (c.fore) el.style.color = c.fore;
  if (c.back && c.kind !== "frame") el.style.background = c.back;
  if (c.kind === "label" && !c.back && c.parent) el.style.background = "transparent";
  if (!c.visible) el.hidden = true;
  return el;
}

// A picture that fails to arrive leaves its place empty (no broken-image mark) and is asked
// for again a few times, further apart each time.
const NO_PICTURE = "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";
function showPicture(el, name, attempt = 0) {
  el.onerror = () => {
    el.onerror = null;
    el.src = NO_PICTURE;
    if (attempt < 5) {
      setTimeout(() => el.isConnected && showPicture(el, name, attempt + 1), 1000 * 2 ** attempt);
    }
  };
  el.src = asset("assets/" + name + ".png");
}

// A horizontal scroll bar: arrows, a track and a thumb, with the usual keys.
function scrollBar(screen, c) {
  const el = document.createElement("div");
  el.className = "ctl scrollbar";
  el.tabIndex = 0;
  el.setAttribute("role", "scrollbar");
  el.setAttribute("aria-orientation", "horizontal");
  const h = px(c.height);
  const left = document.createElement("div");
  left.className = "arrow";
  left.textContent = "◀";
  const track = document.createElement("div");
  track.className = "track";
  const thumb = document.createElement("div");
  thumb.className = "thumb";
  const right = document.createElement("div");
  right.className = "arrow";
  right.textContent = "▶";
  for (const a of [left, right]) a.style.width = Math.min(h, 17) + "px";
  thumb.style.width = Math.min(h, 17) + "px";
  track.appendChild(thumb);
  el.append(left, track, right);
  const { min, max } = c;
  el.value = min;
  const set = (v) => {
    v = Math.max(min, Math.min(max, v));
    if (v === el.value) return;
    el.value = v;
    place();
    rules.setValue(screen, c.name, v); // the bar's value is control state, not an event
  };
  const place = () => {
    const room = track.clientWidth - thumb.offsetWidth;
    thumb.style.left = (room * (el.value - min)) / (max - min) + "px";
    el.setAttribute("aria-valuenow", String(el.value));
  };
  el.place = place;
  el.setValue = (v) => {
    el.value = v;
    place();
  };
  left.addEventListener("pointerdown", (e) => { e.preventDefault(); el.focus(); set(el.value - 1); });
  right.addEventListener("pointerdown", (e) => { e.preventDefault(); el.focus(); set(el.value + 1); });
  track.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    el.focus();
    if (e.target === thumb) {
      const startX = e.clientX;
      const startV = el.value;
      const room = track.clientWidth - thumb.offsetWidth;
      const move = (m) =>
        set(Math.round(startV + ((m.clientX - startX) / gameScale / room) * (max - min)));
      const up = () => {
        window.removeEventListener("pointermove", move);
        window.removeEventListener("pointerup", up);
      };
      window.addEventListener("pointermove", move);
      window.addEventListener("pointerup", up);
      return;
    }
    // Large change 1: a click beside the thumb moves one step toward it.
    const r = thumb.getBoundingClientRect();
    set(el.value + (e.clientX < r.left ? -1 : 1));
  });
  el.addEventListener("keydown", (e) => {
    const steps = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1, PageUp: -1, PageDown: 1 };
    if (e.key in steps) set(el.value + steps[e.key]);
    else if (e.key === "Home") set(min);
    else if (e.key === "End") set(max);
    else return;
    e.preventDefault();
  });
  return el;
}

// The help document as the game's RTF reader gave it, one paragraph a block.
function fillHelp(el, c, helpDocument) {
  const css = (f) => {
    const face = DESIGNED_FACES[f.face];
    return {
      font: cssFont({ face: face || "Dialog", points: f.points, bold: f.bold, italic: f.italic }),
      family: face ? null : `"${f.face}", "PGothic", sans-serif`,
      colour: f.colour,
    };
  };
  const apply = (node, f) => {
    const s = css(f);
    node.style.font = s.font;
    if (s.family) node.style.fontFamily = s.family;
    if (s.colour) node.style.color = s.colour;
  };
  el.style.font = cssFont(c.font);
  for (const p of helpDocument) {
    const para = document.createElement("p");
    apply(para, p.mark);
    if (p.runs.length === 0) para.textContent = "\u200b"; // an empty line keeps its height
    for (const r of p.runs) {
      const span = document.createElement("span");
      span.textContent = r.text.replace(/\u2028/g, "\n");
      apply(span, r.format);
      para.appendChild(span);
    }
    el.appendChild(para);
  }
}

// Built hidden when the rules load the screen (or, for the title, before they come).
export function buildWindow(screen, form = rules.layout(screen)) {
  if (windows[screen]) windows[screen].el.remove();
  const el = document.createElement("div");
  el.className = "window";
  el.dataset.screen = String(screen);
  el.style.left = px(form.left) + "px";
  el.style.top = px(form.top) + "px";
  el.hidden = true;
  el.setAttribute("role", "dialog");
  el.setAttribute("aria-label", form.caption);

  const caption = document.createElement("div");
  caption.className = "caption";
  const icon = document.createElement("img");
  showPicture(icon, "picTitleIcon");
  icon.alt = "";
  const title = document.createElement("span");
  title.className = "title";
  title.textContent = form.caption;
  caption.append(icon, title);
  if (form.closeButton) {
    const close = document.createElement("button");
    close.type = "button";
    close.className = "close";
    close.textContent = "×";
    close.setAttribute("aria-label", "閉じる");
    close.addEventListener("click", () => rules.click(screen, "close"));
    caption.appendChild(close);
  }
  el.appendChild(caption);
  dragBy(caption, el);

  if (form.menu.length) {
    const bar = document.createElement("div");
    bar.className = "menubar";
    for (const m of form.menu) {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = m.caption;
      b.dataset.name = m.name;
      b.tabIndex = -1;
      b.addEventListener("click", () => rules.click(screen, m.name));
      // A click on the menu leaves the focus where it was, as on the desktop.
      b.addEventListener("mousedown", (e) => e.preventDefault());
      bar.appendChild(b);
    }
    el.appendChild(bar);
  }

  const client = document.createElement("div");
  client.className = "client";
  client.style.width = px(form.clientWidth) + "px";
  client.style.height = px(form.clientHeight) + "px";
  client.style.background = form.background || DIALOG_COLOUR;
  el.appendChild(client);

  const w = { el, client, form, controls: {}, lastFocus: null };
  if (form.canvasSpoken) {
    // The whole window painted on one canvas, from its controls' descriptions and values.
    const canvas = document.createElement("canvas");
    canvas.className = "ctl";
    canvas.dataset.width = String(px(form.clientWidth));
    canvas.dataset.height = String(px(form.clientHeight));
    canvas.style.width = canvas.dataset.width + "px";
    canvas.style.height = canvas.dataset.height + "px";
    sizeRaceCanvas(canvas, gameScale);
    canvas.style.left = "0px";
    canvas.style.top = "0px";
    canvas.dataset.name = "RaceView";
    speech.describe(canvas, { name: "RaceView", kind: "canvas", spoken: form.canvasSpoken });
    client.appendChild(canvas);
    w.canvas = canvas;
    w.shown = Object.fromEntries(form.controls.map((c) => [c.name, { ...c }]));
  } else {
    // Labels painted on the window's own surface lie below every other control.
    const surface = form.controls.some((c) => c.surface);
    for (const c of form.controls) {
      const el2 = controlElement(screen, c);
      w.controls[c.name] = el2;
      const parent = c.parent ? w.controls[c.parent] : client;
      if (c.surface) {
        el2.style.zIndex = "0";
        el2.style.width = "auto";
        el2.style.background = "transparent";
      } else if (surface) {
        el2.style.zIndex = "1";
      }
      parent.appendChild(el2);
    }
  }
  el.tabIndex = -1; // the window itself holds the focus when none of its controls can
  el.addEventListener("keydown", (e) => tabKey(e, screen));
  el.addEventListener("pointerdown", () => raise(screen), { capture: true });
  desktop.appendChild(el);
  windows[screen] = w;
  fitLabels(w);
  return w;
}

const textMeasure = document.createElement("canvas").getContext("2d");
const textWidth = (font, text) => {
  textMeasure.font = cssFont(font);
  return Math.ceil(textMeasure.measureText(text).width);
};

// Labels the layout sizes to their text keep the edge their text leans on; a label that keeps
// its room grows from its aligned edge with the room its designed text leaves. Measured by the
// page's own text metrics, so a hidden panel's labels fit too.
function fitLabels(w) {
  for (const c of w.form.controls) {
    const el = w.controls[c.name];
    if (!el) continue;
    if (c.fit === "text") {
      const width = textWidth(c.font, c.text) + 2;
      el.style.width = width + "px";
      el.style.height = pointsToPx(c.font.points) + 4 + "px";
      if (c.align === "right") el.style.left = px(c.left + c.width) - width + "px";
      if (c.align === "center") el.style.left = Math.round(px(c.left) + px(c.width) / 2 - width / 2) + "px";
    } else if (c.fit === "room") {
      el.dataset.room = String(Math.max(0, px(c.width) - textWidth(c.font, c.text)));
    }
  }
}

// A label that keeps its room, given a new text.
function fitRoom(el, c, text) {
  const width = textWidth(c.font, text) + Number(el.dataset.room || 0);
  el.style.width = width + "px";
  if (c.align === "right") el.style.left = px(c.left + c.width) - width + "px";
}

function dragBy(handle, el) {
  handle.addEventListener("pointerdown", (e) => {
    if (e.target.closest("button")) return;
    const sx = e.clientX / gameScale - el.offsetLeft;
    const sy = e.clientY / gameScale - el.offsetTop;
    const move = (m) => {
      el.style.left = Math.round(m.clientX / gameScale - sx) + "px";
      el.style.top = Math.round(m.clientY / gameScale - sy) + "px";
    };
    const up = () => {
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", up);
    };
    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", up);
  });
}

// --- the page's size: the active window fits the screen it is shown on ---------------------

// At its designed size where there is room (a laptop, a 4K screen at 2x), scaled down to fit
// where there is not (a phone, either way up); the window is moved into view if it lies
// outside. The race canvas follows with one bitmap pixel per device pixel.
function fitPage() {
  const w = windows[activeScreen];
  if (!w || w.el.hidden) return;
  // The layout viewport: a phone's keyboard coming up over a box does not shrink the game.
  const vw = document.documentElement.clientWidth;
  const vh = window.innerHeight;
  const edge = 1; // the window's outline
  const width = w.el.offsetWidth + 2 * edge;
  const height = w.el.offsetHeight + 2 * edge;
  const scale = Math.min(1, vw / width, vh / height);
  gameScale = scale;
  desktop.style.transform = scale === 1 ? "" : `scale(${scale})`;
  desktop.style.width = scale === 1 ? "" : vw / scale + "px";
  desktop.style.height = scale === 1 ? "" : vh / scale + "px";
  const room = { w: vw / scale, h: vh / scale };
  const left = Math.max(edge, Math.min(w.el.offsetLeft, Math.floor(room.w - width + edge)));
  const top = Math.max(edge, Math.min(w.el.offsetTop, Math.floor(room.h - height + edge)));
  w.el.style.left = left + "px";
  w.el.style.top = top + "px";
  for (const other of windows) {
    // A new bitmap is blank until it is painted again.
    if (other && other.canvas && sizeRaceCanvas(other.canvas, scale)) paintCanvas(other);
  }
}
window.addEventListener("resize", fitPage);
// A window moved to a screen of another pixel ratio redraws its canvas at the new one.
function watchPixelRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener(
    "change",
    () => {
      fitPage();
      watchPixelRatio();
    },
    { once: true },
  );
}
watchPixelRatio();

function raise(screen) {
  const w = windows[screen];
  if (!w) return;
  w.el.style.zIndex = String(++zTop);
  for (const other of windows) if (other) other.el.classList.toggle("inactive", other !== w);
}

function focusables(screen) {
  const w = windows[screen];
  return w.form.tabOrder
    .map((n) => w.controls[n])
    .filter((el) => el && !el.disabled && el.offsetParent !== null && !el.closest("[hidden]"));
}

// The focus moves in tab-index order inside one window, skipping hidden controls.
function tabKey(e, screen) {
  if (e.key !== "Tab") return;
  const list = focusables(screen);
  e.preventDefault();
  // A window with nothing to focus (the race) keeps the focus itself: Tab never leaves the
  // game for the page around it.
  if (!list.length) {
    windows[screen].el.focus({ preventScroll: true });
    return;
  }
  let i = list.indexOf(document.activeElement);
  i = e.shiftKey ? (i <= 0 ? list.length - 1 : i - 1) : (i + 1) % list.length;
  list[i].focus();
}

function focusFirst(screen) {
  const list = focusables(screen);
  if (list.length) list[0].focus({ preventScroll: true });
  else windows[screen].el.focus?.();
}

// A control that disappears hands the focus on to the next one in tab order, as the desktop's
// focus chain does.
function focusNextAfter(w, gone) {
  const order = w.form.tabOrder;
  const list = focusables(windows.indexOf(w));
  if (!list.length) return;
  const at = order.indexOf(gone.dataset.name);
  const next = list.find((el) => order.indexOf(el.dataset.name) > at) || list[0];
  next.focus({ preventScroll: true });
}

// The window in front, and the control that last had the focus in each window, so the focus
// comes back where it was when a window on top closes.
function frontScreen() {
  let best = -1;
  let z = -1;
  windows.forEach((w, s) => {
    if (w && !w.el.hidden && !w.el.inert && Number(w.el.style.zIndex) > z) {
      z = Number(w.el.style.zIndex);
      best = s;
    }
  });
  return best;
}
probes.frontScreen = frontScreen;
document.addEventListener("focusin", (e) => {
  const el = e.target.closest(".window[data-screen]");
  const w = el && windows[Number(el.dataset.screen)];
  if (w && e.target.dataset.name && !e.target.closest(".menubar")) w.lastFocus = e.target;
});
export function restoreFocus() {
  const a = document.activeElement;
  if (a && a !== document.body && a.isConnected && !a.closest("[hidden]")) return;
  const s = frontScreen();
  if (s < 0) return;
  raise(s);
  const last = windows[s].lastFocus;
  if (last && last.isConnected && !last.closest("[hidden]") && !last.disabled) {
    last.focus({ preventScroll: true });
  } else {
    focusFirst(s);
  }
}

// Tab from outside the windows (the page itself, after a window closed) comes back to the
// window in front; Escape presses the button its description marks as the way out (the help's
// and the options'), as it leaves any dialog.
document.addEventListener("keydown", (e) => {
  if (isBoxOpen() || menuOpen || e.defaultPrevented) return;
  const s = frontScreen();
  if (s < 0) return;
  if (e.key === "Tab" && !e.target.closest?.(".window[data-screen]")) {
    e.preventDefault();
    restoreFocus();
    if (!windows[s].el.contains(document.activeElement)) windows[s].el.focus({ preventScroll: true });
  } else if (e.key === "Escape" && !e.repeat) {
    const way = windows[s].form.controls.find((c) => c.cancel);
    const button = way && windows[s].controls[way.name];
    if (button && !button.disabled && !button.closest("[hidden]")) {
      e.preventDefault();
      button.click();
    }
  }
});

// --- the menu bar by keys: F10 or a tap of Alt opens it, the arrows choose, Return runs, Escape
// leaves; the chosen command is highlighted --------------------------------------------------

let menuOpen = null; // { bar, back: the element that had the focus }
let altAlone = false;

function openMenu() {
  const s = frontScreen();
  const bar = s >= 0 && windows[s].el.querySelector(".menubar");
  if (!bar) return false;
  menuOpen = { bar, back: document.activeElement };
  bar.classList.add("keys");
  bar.querySelector("button").focus({ preventScroll: true });
  return true;
}
function closeMenu(restore) {
  if (!menuOpen) return;
  const { bar, back } = menuOpen;
  menuOpen = null;
  bar.classList.remove("keys");
  if (restore && back && back.isConnected && !back.closest("[hidden]")) back.focus({ preventScroll: true });
  else if (bar.contains(document.activeElement)) document.activeElement.blur();
}
document.addEventListener(
  "keydown",
  (e) => {
    altAlone = e.key === "Alt" && !e.repeat;
    if (isBoxOpen()) return;
    if (e.key === "F10" && !e.shiftKey && !e.ctrlKey && !e.altKey) {
      if (menuOpen) closeMenu(true);
      else openMenu();
      e.preventDefault();
      return;
    }
    if (!menuOpen) return;
    const items = [...menuOpen.bar.querySelectorAll("button")];
    const i = items.indexOf(document.activeElement);
    if (e.key === "ArrowRight" || e.key === "ArrowLeft") {
      const step = e.key === "ArrowRight" ? 1 : items.length - 1;
      items[(Math.max(i, 0) + step) % items.length].focus({ preventScroll: true });
    } else if (e.key === "Enter" || e.key === " ") {
      const item = items[Math.max(i, 0)];
      closeMenu(true);
      item.click();
    } else if (e.key === "Escape") {
      closeMenu(true);
    } else if (e.key !== "Alt" && e.key !== "Tab") {
      return;
    } else if (e.key === "Tab") {
      closeMenu(true);
    }
    e.preventDefault();
    e.stopPropagation();
  },
  { capture: true },
);
document.addEventListener(
  "keyup",
  (e) => {
    if (e.key !== "Alt" || !altAlone) return;
    altAlone = false;
    if (isBoxOpen()) return;
    if (menuOpen) closeMenu(true);
    else openMenu();
    e.preventDefault();
  },
  { capture: true },
);
document.addEventListener("pointerdown", () => {
  altAlone = false;
  if (menuOpen) closeMenu(false);
});
document.addEventListener("focusout", (e) => {
  if (menuOpen && !menuOpen.bar.contains(e.relatedTarget)) {
    menuOpen.bar.classList.remove("keys");
    menuOpen = null;
  }
});

// --- what the rules hold, shown -----------------------------------------------------------

function paintCanvas(w) {
  if (!w.el.hidden) paintRace(w.canvas, w.shown);
}

// The pictures a canvas paints arrived: it paints again with them.
export function picturesArrived() {
  for (const w of windows) if (w && w.canvas) paintCanvas(w);
}

function showText(el, c, text) {
  if (c.kind === "textbox") {
    const lines = text.replace(/\r\n/g, "\n");
    if (el.value !== lines) el.value = lines;
    return;
  }
  el.textContent = text;
  if (c.fit === "room") fitRoom(el, c, text);
}

// What changed in one window's controls: { name: { property: value } }.
function show(w, changed) {
  if (w.canvas) {
    for (const [name, props] of Object.entries(changed)) Object.assign(w.shown[name], props);
    paintCanvas(w);
    return;
  }
  for (const [name, props] of Object.entries(changed)) {
    const el = w.controls[name];
    const c = w.form.controls.find((x) => x.name === name);
    for (const [property, value] of Object.entries(props)) {
      if (property === "visible") el.hidden = !value;
      else if (property === "text") showText(el, c, value);
      else if (property === "top") el.style.top = px(value) + "px";
      else if (property === "value") el.setValue(value);
    }
  }
  // The focus never stays on a control that just disappeared.
  const a = document.activeElement;
  if (a && a.closest("[hidden]") && w.el.contains(a)) focusNextAfter(w, a);
  else if (w.lastFocus && w.lastFocus.closest("[hidden]") && (!a || a === document.body)) {
    focusNextAfter(w, w.lastFocus);
  }
}

// After every handler and tick: only what the rules changed is painted.
export function refresh() {
  const changed = rules.changes();
  if (!changed) return;
  for (const [screen, controls] of Object.entries(changed)) {
    const w = windows[Number(screen)];
    if (w) show(w, controls);
  }
}

// --- what the rules do with the windows ------------------------------------------------------

export function showWindow(screen) {
  const w = windows[screen];
  if (!w) return;
  const first = w.el.hidden;
  w.el.hidden = false;
  raise(screen);
  if (first) {
    fitLabels(w);
    activeScreen = screen;
    refresh();
    fitPage();
    if (w.canvas) paintCanvas(w);
    focusFirst(screen);
  }
}

export function destroyWindow(screen) {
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
}

// A disabled screen takes no mouse or keyboard input.
export function enableWindow(screen, on) {
  const w = windows[screen];
  if (!w) return;
  w.el.classList.toggle("disabled", !on);
  w.el.inert = !on;
}

export function closeAll() {
  for (const w of windows) if (w) w.el.remove();
  windows.length = 0;
}

export const canvasLoaded = () => windows.some((w) => w && w.canvas);
// The window in front, for a box to stand over; null when none is.
export function frontWindow() {
  const s = frontScreen();
  return s >= 0 ? windows[s].el : null;
}
