// The windows: built from each screen's description and painted from what the rules hold
// after every handler.
"use strict";

const desktop = document.getElementById("desktop");
const layouts = [];
const windows = []; // per screen: { el, client, controls: {name: element}, shownState }
let zTop = 10;
let helpDocument = null;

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

