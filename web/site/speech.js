// What the game says to a screen reader, in the page: the rules' lines through a polite live
// region of the page's own, one line at a time. A line holds the region about as long as a
// voice takes to say it; a kept line (a finish, the payout) waits its turn, a passing line
// gives way to a newer passing one.
import { probes } from "./common.js";

export const speech = (() => {
  const queue = [];
  let timer = null;
  let region = null;
  // Every line the region has held, in order: what a reader was given.
  const said = [];

  function holdMs(line) {
    return (200 + 100 * line.length) * speech.holdScale;
  }

  function next() {
    timer = null;
    if (!queue.length) return;
    region = region || document.getElementById("speech");
    const { line } = queue.shift();
    region.textContent = line;
    said.push(line);
    timer = setTimeout(next, holdMs(line));
  }

  return {
    holdScale: 1,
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
    say(line, kept) {
      if (!line) return;
      if (!kept) {
        for (let i = queue.length - 1; i >= 0; i--) if (!queue[i].kept) queue.splice(i, 1);
      }
      queue.push({ line, kept });
      if (!timer) timer = setTimeout(next, 0);
    },
  };
})();
probes.speech = speech;
