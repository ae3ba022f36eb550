// The race: one canvas painted once per tick, at the screen's device pixels.
"use strict";

const RACE_PICTURES = ["picTrack", ...POSES];
const images = {};
let racePaints = 0;
let raceDirty = false; // a picture arrived: the next paint draws even if the state is the same

// A picture that fails to arrive is asked for again a few times, further apart each time;
// meanwhile its place stays empty and the race goes on.
function loadPicture(name, attempt = 0) {
  const img = new Image();
  img.onload = () => {
    images[name] = img;
    raceDirty = true;
  };
  img.onerror = () => {
    if (attempt < 5) setTimeout(() => loadPicture(name, attempt + 1), 1000 * 2 ** attempt);
  };
  img.src = asset("assets/" + name + ".png");
}

// Asked for as soon as the title is up, so the first race has them from its first tick.
function loadRacePictures() {
  for (const name of RACE_PICTURES) if (!(name in images)) {
    images[name] = null;
    loadPicture(name);
  }
}

function drawPicture(g, name, x, y, w, h) {
  const img = images[name];
  if (img) g.drawImage(img, x, y, w, h);
}

// The canvas keeps its designed size on the page; its bitmap has one pixel per device pixel.
function sizeRaceCanvas(canvas, scale) {
  const k = (window.devicePixelRatio || 1) * scale;
  const width = Math.round(Number(canvas.dataset.width) * k);
  const height = Math.round(Number(canvas.dataset.height) * k);
  if (canvas.width === width && canvas.height === height) return false;
  canvas.width = width;
  canvas.height = height;
  return true;
}

function paintRace(w, s) {
  const canvas = w.controls.RaceView;
  const g = canvas.getContext("2d");
  const form = w.form;
  const ctl = (n) => form.controls.find((x) => x.name === n);
  const k = canvas.width / Number(canvas.dataset.width);
  g.setTransform(k, 0, 0, k, 0, 0);
  g.imageSmoothingEnabled = false;
  g.fillStyle = "#FF00FF";
  g.fillRect(0, 0, Number(canvas.dataset.width), Number(canvas.dataset.height));
  const track = ctl("Image2");
  drawPicture(g, "picTrack", px(s.image2Left), 0, px(s.image2Width), px(track.height));
  g.strokeStyle = "#000";
  g.lineWidth = 1;
  for (let n = 0; n < 6; n++) {
    const l = ctl("Line1(" + n + ")");
    const y = px(l.top) + 0.5;
    g.beginPath();
    g.moveTo(px(l.left), y);
    g.lineTo(px(l.left + l.width), y);
    g.stroke();
  }
  s.racers.forEach(([left, pose], n) => {
    if (pose === 0) return; // no picture
    const r = ctl("Image1(" + n + ")");
    drawPicture(g, POSES[pose - 1], px(left), px(r.top), px(r.width), px(r.height));
  });
  g.textBaseline = "top";
  const text = (name, caption) => {
    const c = ctl(name);
    g.font = cssFont(c.font);
    g.fillStyle = c.fore || "#000";
    g.fillText(caption, px(c.left), px(c.top));
  };
  s.lanes.forEach((caption, n) => text("Label1(" + n + ")", caption));
  text("Label3", s.Label3);
  text("Label4", s.Label4);
  if (s.label2Visible) text("Label2", s.Label2);
  racePaints += 1;
}
