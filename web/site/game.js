// The page's side of the game: windows built from each screen's description, painted from
// what the rules hold after every handler, the 64 Hz pulse, boxes, sound. Every decision is
// the rules' (perukina.wasm); this file only shows and forwards.
"use strict";

const TWIPS = 15; // twips to a CSS pixel
const TICK_MS = 15.625; // the platform's pulse, 64 Hz
const px = (tw) => Math.round(tw / TWIPS);
const pointsToPx = (pt) => Math.round((pt * 96) / 72);
const FACES = {
  PGothic: '"PGothic", sans-serif',
  PMincho: '"PMincho", "PGothic", serif',
  Gyosho: '"Gyosho", "PMincho", "PGothic", serif',
  TokuGothic: '"TokuGothic", "PGothic", sans-serif',
  Dialog: '"PGothic", sans-serif',
};
const DESIGNED_FACES = {
  "ＭＳ Ｐゴシック": "PGothic",
  "ＭＳ Ｐ明朝": "PMincho",
  "ＤＨＰ行書体": "Gyosho",
  "ＤＦ特太ゴシック体": "TokuGothic",
};
const POSES = ["picRunStride", "picStand", "picRunStep", "picCheer", "picFallen"];
const RACE_PIC = { none: -1 }; // RacePic: 0 None, then the poses (race.h)
const DIALOG_COLOUR = "#d4d0c8";
const BoxStyle = { Ok: 0, OkWarning: 1, YesNoQuestion: 2 };

function cssFont(f) {
  const parts = [];
  if (f.italic) parts.push("italic");
  if (f.bold || f.face === "TokuGothic") parts.push(f.face === "TokuGothic" ? "900" : "bold");
  parts.push(pointsToPx(f.points) + "px");
  parts.push(FACES[f.face] || FACES.Dialog);
  return parts.join(" ");
}

// --- sound: the beep and the race music -----------------------------------------------------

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

// --- windows --------------------------------------------------------------------------------

const desktop = document.getElementById("desktop");
const layouts = [];
const windows = []; // per screen: { el, client, controls: {name: element}, shownState }
let zTop = 10;
let helpDocument = null;

function api(name, ret, args) {
  return Module.cwrap(name, ret, args);
}
let wasm = null;

function controlElement(screen, c, form) {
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
      el.addEventListener("click", () => click(screen, c.name));
      break;
    case "textbox": {
      const multi = (screen === 1 && c.name === "Text1") || screen === 4;
      el = document.createElement(multi ? "textarea" : "input");
      el.className = "ctl";
      el.value = c.text;
      el.disabled = !c.enabled;
      el.spellcheck = false;
      el.style.textAlign = c.align;
      if (screen === 1 && c.name === "Text1") el.readOnly = true;
      // The result text fits its four lines as designed, whatever the face's own line gap.
      if (screen === 4) el.style.lineHeight = "18px";
      el.addEventListener("input", () => wasm.setText(screen, c.name, el.value));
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
      el.src = "assets/" + c.picture + ".png";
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
      fillHelp(el, c);
      break;
    default:
      el = document.createElement("div");
  }
  el.dataset.name = c.name;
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
  const min = 0;
  const max = 50;
  el.value = 0;
  const set = (v) => {
    v = Math.max(min, Math.min(max, v));
    if (v === el.value) return;
    el.value = v;
    place();
    wasm.setScroll(v); // the bar's value is control state, not an event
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
      const move = (m) => set(Math.round(startV + ((m.clientX - startX) / room) * (max - min)));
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
function fillHelp(el, c) {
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

function buildWindow(screen) {
  const form = layouts[screen];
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
  icon.src = "assets/picTitleIcon.png";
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
    close.addEventListener("click", () => click(screen, "close"));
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
      b.addEventListener("click", () => click(screen, m.name));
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

  const controls = {};
  if (screen === 3) {
    const canvas = document.createElement("canvas");
    canvas.className = "ctl";
    canvas.width = px(form.clientWidth);
    canvas.height = px(form.clientHeight);
    canvas.style.left = "0px";
    canvas.style.top = "0px";
    canvas.dataset.name = "RaceView";
    client.appendChild(canvas);
    controls.RaceView = canvas;
  } else {
    // Result labels lie below every other control; they are the window's own surface.
    for (const c of form.controls) {
      const el2 = controlElement(screen, c, form);
      controls[c.name] = el2;
      const parent = c.parent ? controls[c.parent] : client;
      if (screen === 4 && c.name.startsWith("nam(")) {
        el2.style.zIndex = "0";
        el2.style.width = "auto";
        el2.style.background = "transparent";
      } else if (screen === 4) {
        el2.style.zIndex = "1";
      }
      parent.appendChild(el2);
    }
  }
  el.addEventListener("keydown", (e) => tabKey(e, screen));
  el.addEventListener("pointerdown", () => raise(screen), { capture: true });
  desktop.appendChild(el);
  const w = { el, client, controls, state: "", form };
  windows[screen] = w;
  fitLabels(screen);
  return w;
}

const textMeasure = document.createElement("canvas").getContext("2d");

// Labels the layout sizes to their text keep the edge their text leans on.
function fitLabels(screen) {
  const w = windows[screen];
  // Measured by the page's own text metrics, so a hidden panel's labels fit too.
  const measure = textMeasure;
  const fit = (name, edge) => {
    const el = w.controls[name];
    if (!el) return;
    const c = w.form.controls.find((x) => x.name === name);
    measure.font = cssFont(c.font);
    const width = Math.ceil(measure.measureText(c.text).width) + 2;
    el.style.width = width + "px";
    el.style.height = pointsToPx(c.font.points) + 4 + "px";
    if (edge === "right") el.style.left = px(c.left + c.width) - width + "px";
    if (edge === "center") el.style.left = Math.round(px(c.left) + px(c.width) / 2 - width / 2) + "px";
  };
  if (screen === 1) {
    fit("Label2(0)", "center");
    fit("Label2(1)", "center");
    fit("Label3(0)", "right");
    fit("Label3(1)", "right");
  } else if (screen === 4) {
    fit("Label1", "center");
  } else if (screen === 5) {
    // The designed box holds "回" with a little room; every caption gets that room, and the
    // right edge stays so the number grows to the left.
    const c = w.form.controls.find((x) => x.name === "Label2");
    textMeasure.font = cssFont(c.font);
    w.controls.Label2.dataset.room = String(
      Math.max(0, px(c.width) - Math.ceil(textMeasure.measureText("回").width)),
    );
  }
}

function dragBy(handle, el) {
  handle.addEventListener("pointerdown", (e) => {
    if (e.target.closest("button")) return;
    const sx = e.clientX - el.offsetLeft;
    const sy = e.clientY - el.offsetTop;
    const move = (m) => {
      el.style.left = m.clientX - sx + "px";
      el.style.top = m.clientY - sy + "px";
    };
    const up = () => {
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", up);
    };
    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", up);
  });
}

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
  if (!list.length) return;
  e.preventDefault();
  let i = list.indexOf(document.activeElement);
  i = e.shiftKey ? (i <= 0 ? list.length - 1 : i - 1) : (i + 1) % list.length;
  list[i].focus();
}

function focusFirst(screen) {
  const list = focusables(screen);
  if (list.length) list[0].focus({ preventScroll: true });
  else windows[screen].el.focus?.();
}

// --- what the rules tell the page -----------------------------------------------------------

const page = {
  screen(screen, what) {
    if (what === "created") {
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
        paint(screen, true);
        focusFirst(screen);
      }
    } else if (what === "destroyed") {
      const w = windows[screen];
      if (w) w.el.remove();
      windows[screen] = null;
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

function paint(screen, force) {
  const w = windows[screen];
  if (!w || w.el.hidden) return;
  const json = wasm.state(screen);
  if (!force && json === w.state) return;
  w.state = json;
  const s = JSON.parse(json);
  const c = w.controls;
  if (screen === 1) {
    c.Text1.value = s.Text1;
    for (const k of Object.keys(s)) {
      if (k.startsWith("Text2(")) c[k].value = s[k];
    }
    for (const k of ["Com1", "Com2", "Com3", "Tan(0)", "Tan(1)"]) c[k].hidden = !s[k];
    for (const k of ["Text3(0)", "Text3(1)", "Text4(0)", "Text4(1)", "Text5"]) {
      if (c[k].value !== s[k]) c[k].value = s[k];
    }
    // The focus never stays on a control that just disappeared.
    if (document.activeElement && document.activeElement.closest("[hidden]")) focusFirst(1);
  } else if (screen === 3) {
    paintRace(w, s);
  } else if (screen === 4) {
    s.nam.forEach(([caption, top], k) => {
      const el = c["nam(" + k + ")"];
      el.textContent = caption;
      el.style.top = px(top) + "px";
    });
    if (c.Text1.value !== s.Text1) c.Text1.value = s.Text1.replace(/\r\n/g, "\n");
    c.com.hidden = !s.com;
  } else if (screen === 5) {
    c.HS.setValue(s.HS);
    const l = c.Label2;
    l.textContent = s.Label2;
    const form = w.form.controls.find((x) => x.name === "Label2");
    textMeasure.font = cssFont(form.font);
    const width = Math.ceil(textMeasure.measureText(s.Label2).width) + Number(l.dataset.room || 0);
    l.style.width = width + "px";
    l.style.left = px(form.left + form.width) - width + "px";
  }
}

// --- the race: one canvas painted once per tick ---------------------------------------------

const images = {};
function image(name) {
  if (!images[name]) {
    images[name] = new Image();
    images[name].src = "assets/" + name + ".png";
  }
  return images[name];
}
let racePaints = 0;

function paintRace(w, s) {
  const canvas = w.controls.RaceView;
  const g = canvas.getContext("2d");
  const form = w.form;
  const ctl = (n) => form.controls.find((x) => x.name === n);
  g.imageSmoothingEnabled = false;
  g.fillStyle = "#FF00FF";
  g.fillRect(0, 0, canvas.width, canvas.height);
  const track = ctl("Image2");
  g.drawImage(image("picTrack"), px(s.image2Left), 0, px(s.image2Width), px(track.height));
  g.strokeStyle = "#000";
  g.lineWidth = 1;
  for (let k = 0; k < 6; k++) {
    const l = ctl("Line1(" + k + ")");
    const y = px(l.top) + 0.5;
    g.beginPath();
    g.moveTo(px(l.left), y);
    g.lineTo(px(l.left + l.width), y);
    g.stroke();
  }
  s.racers.forEach(([left, pose], k) => {
    if (pose === 0) return; // no picture
    const r = ctl("Image1(" + k + ")");
    g.drawImage(image(POSES[pose - 1]), px(left), px(r.top), px(r.width), px(r.height));
  });
  g.textBaseline = "top";
  const text = (name, caption) => {
    const c = ctl(name);
    g.font = cssFont(c.font);
    g.fillStyle = c.fore || "#000";
    g.fillText(caption, px(c.left), px(c.top));
  };
  s.lanes.forEach((caption, k) => text("Label1(" + k + ")", caption));
  text("Label3", s.Label3);
  text("Label4", s.Label4);
  if (s.label2Visible) text("Label2", s.Label2);
  racePaints += 1;
}

// --- message boxes --------------------------------------------------------------------------

const ICONS = {
  [BoxStyle.OkWarning]:
    '<svg class="icon" viewBox="0 0 32 32"><path d="M16 2 31 29H1Z" fill="#ffd800" stroke="#000"/>' +
    '<rect x="14.5" y="10" width="3" height="11" fill="#000"/><rect x="14.5" y="23" width="3" height="3" fill="#000"/></svg>',
  [BoxStyle.YesNoQuestion]:
    '<svg class="icon" viewBox="0 0 32 32"><circle cx="16" cy="16" r="14" fill="#fff" stroke="#000"/>' +
    '<text x="16" y="23" font-size="20" font-weight="bold" text-anchor="middle" fill="#0000c0" font-family="sans-serif">?</text></svg>',
};

let boxOpen = false;
function showBox(text, style, title) {
  return new Promise((resolve) => {
    boxOpen = true;
    const modal = document.createElement("div");
    modal.id = "modal";
    const box = document.createElement("div");
    box.className = "window box";
    box.setAttribute("role", "alertdialog");
    box.setAttribute("aria-label", title);
    box.style.position = "relative";
    box.innerHTML =
      '<div class="caption"><span class="title"></span></div>' +
      '<div class="body"></div><div class="buttons"></div>';
    box.querySelector(".title").textContent = title;
    const body = box.querySelector(".body");
    if (ICONS[style]) body.insertAdjacentHTML("beforeend", ICONS[style]);
    const t = document.createElement("div");
    t.className = "text";
    t.textContent = text;
    body.appendChild(t);
    const buttons = box.querySelector(".buttons");
    const done = (answer) => {
      document.removeEventListener("keydown", keys, true);
      modal.remove();
      boxOpen = false;
      resolve(answer);
      if (restoreFocus && restoreFocus.isConnected) restoreFocus.focus({ preventScroll: true });
    };
    const button = (html, answer) => {
      const b = document.createElement("button");
      b.type = "button";
      b.innerHTML = html;
      b.addEventListener("click", () => done(answer));
      buttons.appendChild(b);
      return b;
    };
    let first;
    let keys;
    if (style === BoxStyle.YesNoQuestion) {
      first = button("はい(<u>Y</u>)", 1);
      button("いいえ(<u>N</u>)", 2);
      keys = (e) => {
        const k = e.key.toLowerCase();
        if (k === "y") done(1);
        else if (k === "n" || k === "escape") done(2);
        else return;
        e.preventDefault();
        e.stopPropagation();
      };
    } else {
      first = button("OK", 0);
      keys = (e) => {
        if (e.key === "Escape") {
          e.preventDefault();
          done(0);
        }
      };
    }
    const restoreFocus = document.activeElement;
    document.addEventListener("keydown", keys, true);
    // The box holds the focus: Tab cycles among its own buttons.
    box.addEventListener("keydown", (e) => {
      if (e.key !== "Tab") return;
      const list = [...buttons.querySelectorAll("button")];
      const i = list.indexOf(document.activeElement);
      list[(i + (e.shiftKey ? list.length - 1 : 1)) % list.length].focus();
      e.preventDefault();
    });
    modal.appendChild(box);
    document.body.appendChild(modal);
    first.focus();
  });
}

// --- clicks and the pulse -------------------------------------------------------------------

function click(screen, name) {
  if (boxOpen || !ticking) return;
  wasm.click(screen, name);
}

let ticking = false;
let ticks = 0;
let clockStart = 0;
let lateTicks = 0;
let raceTicks = 0; // pulses while the race screen is loaded, for the benchmarks
// Ticks stay on a 15.625 ms grid; a late tick is not repeated to catch up, as on the desktop.
// A background tab gets its timers slowed by the browser, so the game slows with them.
function pulse() {
  if (!ticking) return;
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
};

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
      window.perukina.ready = true;
      // The frame after the next has been painted with the title in it.
      requestAnimationFrame(() => requestAnimationFrame(() => performance.mark("title-painted")));
      clockStart = performance.now();
      ticking = true;
      setTimeout(pulse, TICK_MS);
    });
  },
};
