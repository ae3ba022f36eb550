// What every part of the page shares: the layout's units, the faces, the rules' enums, and the
// hashed names of the files it asks for at run time.

export const TWIPS = 15; // twips to a CSS pixel
export const TICK_MS = 15.625; // the platform's pulse, 64 Hz
export const px = (tw) => Math.round(tw / TWIPS);
export const pointsToPx = (pt) => Math.round((pt * 96) / 72);
const FACES = {
  PGothic: '"PGothic", sans-serif',
  PMincho: '"PMincho", "PGothic", serif',
  Gyosho: '"Gyosho", "PMincho", "PGothic", serif',
  TokuGothic: '"TokuGothic", "PGothic", sans-serif',
  Dialog: '"PGothic", sans-serif',
};
export const DESIGNED_FACES = {
  "ＭＳ Ｐゴシック": "PGothic",
  "ＭＳ Ｐ明朝": "PMincho",
  "ＤＨＰ行書体": "Gyosho",
  "ＤＦ特太ゴシック体": "TokuGothic",
};
export const POSES = ["picRunStride", "picStand", "picRunStep", "picCheer", "picFallen"]; // RacePic 1..5
export const DIALOG_COLOUR = "#d4d0c8";
export const BoxStyle = { Ok: 0, OkWarning: 1, YesNoQuestion: 2 };

export function cssFont(f) {
  const parts = [];
  if (f.italic) parts.push("italic");
  if (f.bold || f.face === "TokuGothic") parts.push(f.face === "TokuGothic" ? "900" : "bold");
  parts.push(pointsToPx(f.points) + "px");
  parts.push(FACES[f.face] || FACES.Dialog);
  return parts.join(" ");
}

// A file's name as the build hashed it (the table is written into the page).
export const asset = globalThis.asset || ((n) => n);

// What the page's tests and benchmarks read: each part adds its own.
export const probes = {};
window.perukina = probes;
