// Message boxes: modal, answered by a button or its key; the rules wait for the answer.
import { BoxStyle, probes } from "./common.js";

const ICONS = {
  [BoxStyle.OkWarning]:
    '<svg class="icon" viewBox="0 0 32 32"><path d="M16 2 31 29H1Z" fill="#ffd800" stroke="#000"/>' +
    '<rect x="14.5" y="10" width="3" height="11" fill="#000"/><rect x="14.5" y="23" width="3" height="3" fill="#000"/></svg>',
  [BoxStyle.YesNoQuestion]:
    '<svg class="icon" viewBox="0 0 32 32"><circle cx="16" cy="16" r="14" fill="#fff" stroke="#000"/>' +
    '<text x="16" y="23" font-size="20" font-weight="bold" text-anchor="middle" fill="#0000c0" font-family="sans-serif">?</text></svg>',
};

let boxOpen = false;
export const isBoxOpen = () => boxOpen;
probes.boxOpen = isBoxOpen;

// Shown over the window `over` (an element, or null for the page), resolved with the button.
export function showBox(text, style, title, over) {
  return new Promise((resolve) => {
    boxOpen = true;
    const modal = document.createElement("div");
    modal.id = "modal";
    const box = document.createElement("div");
    box.className = "window box";
    box.setAttribute("role", "alertdialog");
    box.setAttribute("aria-modal", "true");
    box.setAttribute("aria-label", title);
    box.innerHTML =
      '<div class="caption"><span class="title"></span></div>' +
      '<div class="body"></div><div class="buttons"></div>';
    box.querySelector(".title").textContent = title;
    const body = box.querySelector(".body");
    if (ICONS[style]) body.insertAdjacentHTML("beforeend", ICONS[style]);
    const t = document.createElement("div");
    t.className = "text";
    t.textContent = text;
    t.id = "box-text";
    box.setAttribute("aria-describedby", t.id); // the box's words, read with its title
    body.appendChild(t);
    const buttons = box.querySelector(".buttons");
    // Everything behind the box leaves the accessibility tree and takes no input while it is
    // open, as on the desktop; what was inert before stays so.
    const behind = [document.getElementById("desktop"), document.querySelector("footer")].filter(
      (el) => el && !el.inert,
    );
    const done = (answer) => {
      document.removeEventListener("keydown", keys, true);
      for (const el of behind) el.inert = false;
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
    for (const el of behind) el.inert = true;
    modal.appendChild(box);
    document.body.appendChild(modal);
    centreBox(box, over);
    first.focus();
  });
}

// A box opens centred on the window that shows it, as on the desktop, and wholly on the page.
function centreBox(box, over) {
  const vw = document.documentElement.clientWidth;
  const vh = window.innerHeight;
  const r = over ? over.getBoundingClientRect() : { left: 0, top: 0, width: vw, height: vh };
  const x = r.left + r.width / 2 - box.offsetWidth / 2;
  const y = r.top + r.height / 2 - box.offsetHeight / 2;
  box.style.left = Math.round(Math.max(0, Math.min(x, vw - box.offsetWidth))) + "px";
  box.style.top = Math.round(Math.max(0, Math.min(y, vh - box.offsetHeight))) + "px";
}
