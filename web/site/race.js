// The race: one canvas painted from the race's controls at the screen's device pixels, as the
// desktop's race window paints its one widget.
import { POSES, asset, cssFont, probes, px } from "./common.js";

const RACE_PICTURES = ["picTrack", ...POSES];
const images = {};
let racePaints = 0;
probes.racePaints = () => racePaints;
probes.pictureLoaded = (name) => !!images[name];

// A picture that fails to arrive is asked for again a few times, further apart each time;
// meanwhile its place stays empty and the race goes on. `arrived` runs when one comes, so the
// race is painted again with it.
function loadPicture(name, arrived, attempt = 0) {
  const img = new Image();
  img.onload = () => {
    images[name] = img;
    arrived();
  };
  img.onerror = () => {
    if (attempt < 5) setTimeout(() => loadPicture(name, arrived, attempt + 1), 1000 * 2 ** attempt);
  };
  img.src = asset("assets/" + name + ".png");
}

// Asked for as soon as the title is up, so the first race has them from its first tick.
export function loadRacePictures(arrived) {
  for (const name of RACE_PICTURES) {
    if (!(name in images)) {
      images[name] = null;
      loadPicture(name, arrived);
    }
  }
}

function drawPicture(g, name, x, y, w, h) {
  const img = images[name];
  if (img) g.drawImage(img, x, y, w, h);
}

// The canvas keeps its designed size on the page; its bitmap has one pixel per device pixel.
export function sizeRaceCanvas(canvas, scale) {
  const k = (window.devicePixelRatio || 1) * scale;
  const width = Math.round(Number(canvas.dataset.width) * k);
  const height = Math.round(Number(canvas.dataset.height) * k);
  if (canvas.width === width && canvas.height === height) return false;
  canvas.width = width;
  canvas.height = height;
  return true;
}

// `shown`: each control's description with what the rules last gave it (left, width, text,
// visible, picture: the racer's pose, 0 for none).
export function paintRace(canvas, shown) {
  const g = canvas.getContext("2d");
  const k = canvas.width / Number(canvas.dataset.width);
  g.setTransform(k, 0, 0, k, 0, 0);
  g.imageSmoothingEnabled = false;
  g.fillStyle = "#FF00FF";
  g.fillRect(0, 0, Number(canvas.dataset.width), Number(canvas.dataset.height));
  const track = shown.Image2;
  drawPicture(g, "picTrack", px(track.left), 0, px(track.width), px(track.height));
  g.strokeStyle = "#000";
  g.lineWidth = 1;
  for (let n = 0; n < 6; n++) {
    const l = shown["Line1(" + n + ")"];
    const y = px(l.top) + 0.5;
    g.beginPath();
    g.moveTo(px(l.left), y);
    g.lineTo(px(l.left + l.width), y);
    g.stroke();
  }
  for (let n = 0; n < 6; n++) {
    const r = shown["Image1(" + n + ")"];
    if (typeof r.picture !== "number" || r.picture === 0) continue; // no picture
    drawPicture(g, POSES[r.picture - 1], px(r.left), px(r.top), px(r.width), px(r.height));
  }
  g.textBaseline = "top";
  const text = (c) => {
    g.font = cssFont(c.font);
    g.fillStyle = c.fore || "#000";
    g.fillText(c.text, px(c.left), px(c.top));
  };
  for (let n = 0; n < 6; n++) text(shown["Label1(" + n + ")"]);
  text(shown.Label3);
  text(shown.Label4);
  if (shown.Label2.visible) text(shown.Label2);
  racePaints += 1;
}
