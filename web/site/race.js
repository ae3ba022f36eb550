// The race: one canvas painted once per tick.
"use strict";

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

