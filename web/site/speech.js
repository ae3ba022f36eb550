// What the game says to a screen reader, in the page: the rules' lines through a polite live
// region of the page's own. Each line is added to the region as it is said, and the reader
// queues the additions and paces them by its own voice; the last few stay for review.
import { probes } from "./common.js";

export const speech = (() => {
  const KEPT = 8;
  let region = null;
  // Every line the region has been given, in order: what a reader was told.
  const said = [];

  return {
    said,
    // The name a control is spoken by, as the game's description gives it, and the range of
    // a scroll bar, for a control the page has just made. Pictures stay decorative here.
    describe(el, c) {
      const name = c.kind === "picture" ? "" : c.spoken;
      if (c.kind === "scrollbar") {
        el.setAttribute("aria-valuemin", String(c.min));
        el.setAttribute("aria-valuemax", String(c.max));
      }
      if (c.kind === "canvas") el.setAttribute("role", "img"); // the race, painted; its words come through the live region
      if (c.kind === "richtext" && name) el.setAttribute("role", "document");
      if (name) el.setAttribute("aria-label", name);
    },
    say(line) {
      if (!line) return;
      region = region || document.getElementById("speech");
      const el = document.createElement("div");
      el.textContent = line;
      region.appendChild(el);
      while (region.childElementCount > KEPT) region.firstElementChild.remove();
      said.push(line);
    },
  };
})();
probes.speech = speech;
