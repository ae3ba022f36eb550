// What every part of the page shares: the layout's units, the faces, the rules' enums.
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
