// What the game says to a screen reader, in the page: the rules' lines through a polite live
// region of the page's own, one line at a time. A line holds the region about as long as a
// voice takes to say it; a kept line (a finish, the payout) waits its turn, a passing line
// gives way to a newer passing one.
"use strict";

const speech = (() => {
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

  // The names a reader hears for the controls, as the desktop gives them.
  const NAMES = {
    Text1: "持ち金",
    "Text3(0)": "掛け金-単勝",
    Text5: "単勝 賭ける枠",
    "Text3(1)": "掛け金-連勝",
    "Text4(0)": "連勝 賭ける枠 1",
    "Text4(1)": "連勝 賭ける枠 2",
    "Tan(0)": "単勝",
    "Tan(1)": "連勝",
    HS: "ウインドウをスクロールさせる回数",
    RaceView: "レース",
  };

  return {
    holdScale: 1,
    said,
    // Names, and the range of a scroll bar, for a control the page has just made.
    describe(el, c, screen) {
      let name = screen === 4 && c.name === "Text1" ? "結果" : NAMES[c.name];
      if (!name && /^Text2\(\d+\)$/.test(c.name)) {
        const n = Number(c.name.slice(6, -1));
        name = `${Math.floor(n / 3) + 1}枠 ${n % 3 === 2 ? "名前" : "オッズ"}`;
      }
      if (c.kind === "scrollbar") {
        el.setAttribute("aria-valuemin", "0");
        el.setAttribute("aria-valuemax", "50");
        name = name || NAMES.HS;
      }
      if (c.kind === "canvas") el.setAttribute("role", "img"); // the race, painted; its words come through the live region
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
