// The yellow racer in its five poses: standing, two running steps, fallen, and cheering.
#include <QVector>

#include "tools/assets/pictures_kit.h"
#include "tools/assets/pictures_set.h"

namespace pix {
namespace {

constexpr int kW = 75, kH = 69;

// Light comes from the upper right, so the orange shade sits on the lower left of each part.
constexpr int kShadeX = -3, kShadeY = 3;

using Points = QVector<QPointF>;

// One body part: black line round it, yellow inside, orange on its shaded edge.
void shadedPart(Canvas& c, const Mask& m, int shade = 3) {
  c.part(m, kYellow);
  c.fill(m.edge(shade * kShadeX / 3, shade * kShadeY / 3), kOrange);
}

// A part on the far side of the body, all in shade.
void farPart(Canvas& c, const Mask& m) {
  c.part(m, kOrange);
}

// An arm from shoulder through elbow to a round fist.
Mask arm(const Canvas& c, const Points& joints) {
  return c.stroke(joints, 6) | c.ellipse(joints.back().x(), joints.back().y(), 3.6, 3.6);
}

// A leg from hip through knee to ankle, and the foot from ankle to toe.
Mask leg(const Canvas& c, const Points& joints, QPointF toe) {
  return c.stroke(joints, 7) | c.stroke({joints.back(), toe}, 5.5);
}

// The racer's round head with its one curl of hair on top, which blows back by `sweep` pixels.
Mask head(const Canvas& c, QPointF centre, double sweep = 0) {
  const double x = centre.x(), y = centre.y();
  return c.ellipse(x, y, 12.5, 12) | c.stroke({{x, y - 10},
                                               {x + 1, y - 15},
                                               {x - 1 + sweep * 0.5, y - 17.5},
                                               {x - 5 + sweep, y - 17.5}},
                                              3);
}

// The side face looking right: eye, blush and a small mouth, placed from the head centre.
void sideFace(Canvas& c, QPointF centre, bool panting) {
  const int x = int(centre.x()), y = int(centre.y());
  c.fill(c.rect(x + 5, y - 5, 2, 5), kBlack);
  c.fill(c.ellipse(x + 8.5, y + 3.5, 2.6, 1.5), kOrange);
  if (panting) {
    c.stamp(x + 8, y + 6, {".##.", "#oo#", ".##."}, {{'#', kBlack}, {'o', kOrange}});
  } else {
    c.line(x + 9, y + 8, x + 11, y + 7, kBlack);
  }
}

// A falling drop of sweat, point up.
Mask drop(const Canvas& c, double x, double y, double size) {
  return c.ellipse(x, y + size, size, size) | c.polygon({{x - size * 0.9, y + size * 0.6},
                                                         {x, y - size * 1.6},
                                                         {x + size * 0.9, y + size * 0.6}});
}

// A side view from its joints, drawn back to front.
struct SidePose {
  QPointF headAt;
  double sweep;  // how far the tuft blows back
  QPointF torsoAt;
  double lean;  // degrees, top of the body to the right
  Points farArm, nearArm;
  Points farLeg, nearLeg;
  QPointF farToe, nearToe;
};

Canvas side(const SidePose& p, bool panting) {
  Canvas c(kW, kH, kMagenta);
  farPart(c, arm(c, p.farArm));
  farPart(c, leg(c, p.farLeg, p.farToe));
  shadedPart(c, c.ellipse(p.torsoAt.x(), p.torsoAt.y(), 9, 11.5, p.lean));
  shadedPart(c, leg(c, p.nearLeg, p.nearToe), 2);
  shadedPart(c, head(c, p.headAt, p.sweep));
  shadedPart(c, arm(c, p.nearArm), 2);
  sideFace(c, p.headAt, panting);
  return c;
}

}  // namespace

QImage drawStand() {
  SidePose p;
  p.headAt = {41, 21};
  p.sweep = 0;
  p.torsoAt = {39, 42};
  p.lean = 0;
  p.farArm = {{36, 35}, {35, 43}, {35, 50}};
  p.nearArm = {{40, 36}, {42, 44}, {44, 50}};
  p.farLeg = {{37, 50}, {36, 57}, {36, 63}};
  p.farToe = {41, 63.5};
  p.nearLeg = {{41, 50}, {41, 57}, {41, 63}};
  p.nearToe = {46, 63.5};
  Canvas c = side(p, false);
  c.outlineAll(kMagenta);
  return c.image();
}

QImage drawRunStep() {
  SidePose p;
  p.headAt = {44, 22};
  p.sweep = -3;
  p.torsoAt = {40, 42};
  p.lean = 12;
  p.farArm = {{39, 35}, {44, 43}, {49, 38}};
  p.nearArm = {{42, 35}, {47, 42}, {53, 37}};
  p.farLeg = {{37, 51}, {32, 57}, {27, 60}};
  p.farToe = {29, 64};
  p.nearLeg = {{42, 51}, {48, 56}, {46, 63}};
  p.nearToe = {51, 63.5};
  Canvas c = side(p, true);
  c.outlineAll(kMagenta);
  c.part(drop(c, 58, 4, 2.6), kCyan);
  return c.image();
}

QImage drawRunStride() {
  SidePose p;
  p.headAt = {45, 21};
  p.sweep = -5;
  p.torsoAt = {40, 40};
  p.lean = 18;
  p.farArm = {{38, 33}, {31, 39}, {25, 36}};
  p.nearArm = {{42, 33}, {49, 38}, {55, 32}};
  p.farLeg = {{36, 49}, {27, 55}, {17, 57}};
  p.farToe = {14, 61};
  p.nearLeg = {{41, 49}, {52, 54}, {57, 62}};
  p.nearToe = {62, 63.5};
  Canvas c = side(p, true);
  c.outlineAll(kMagenta);
  c.part(drop(c, 27, 10, 2.4), kCyan);
  c.part(drop(c, 21, 19, 2.0), kCyan);
  c.part(drop(c, 31, 2, 1.8), kCyan);
  return c.image();
}

QImage drawFallen() {
  Canvas c(kW, kH, kMagenta);
  // Face down, legs trailing to the left, one arm flung out ahead on the ground.
  farPart(c, leg(c, {{28, 52}, {18, 51}, {9, 50}}, {7, 45}));
  farPart(c, arm(c, {{40, 51}, {46, 45}, {50, 43}}));
  shadedPart(c, c.ellipse(36, 56, 12, 7.5));
  shadedPart(c, leg(c, {{29, 58}, {18, 59}, {9, 59}}, {6, 54}), 2);
  const QPointF h(55, 52);
  shadedPart(c, head(c, h, -4));
  shadedPart(c, arm(c, {{43, 60}, {56, 64}, {68, 63}}), 2);
  // A dazed face: the brow shaded blue with gloom lines, eyes spun into swirls.
  const int x = int(h.x()), y = int(h.y());
  const Mask brow = c.ellipse(h.x(), h.y(), 12.5, 12).rows(y - 10, y - 5) - c.colour(kBlack);
  for (int i = x - 12; i <= x + 12; i += 2) c.fill(brow.columns(i, i), kBlue);
  for (int ex : {x - 8, x + 2})
    c.stamp(ex, y - 3, {".###.", "#...#", "#.#.#", "#.##.", "#...."}, {{'#', kBlack}});
  c.stamp(x - 3, y + 6, {".#...#.", "#.#.#.#", "...#..."}, {{'#', kBlack}});
  c.outlineAll(kMagenta);
  // The exclamation mark above it.
  c.fill(c.polygon({{37, 3}, {45, 3}, {42.5, 21}, {39.5, 21}}), kBlack);
  c.fill(c.ellipse(41, 26, 2.6, 2.6), kBlack);
  return c.image();
}

QImage drawCheer() {
  Canvas c(kW, kH, kMagenta);
  // Face-on, in mid-jump: arms thrown up, legs apart.
  shadedPart(c, leg(c, {{33, 48}, {27, 53}, {23, 57}}, {18, 58}), 2);
  shadedPart(c, leg(c, {{41, 48}, {47, 53}, {51, 57}}, {56, 58}), 2);
  shadedPart(c, c.ellipse(37, 40, 9.5, 11));
  shadedPart(c, arm(c, {{30, 35}, {22, 28}, {17, 13}}), 2);
  shadedPart(c, arm(c, {{44, 35}, {52, 28}, {57, 13}}), 2);
  const QPointF h(37, 21);
  shadedPart(c, head(c, h));
  // Eyes shut in delight, cheeks aglow, mouth wide open.
  const int x = int(h.x()), y = int(h.y());
  for (int ex : {x - 8, x + 3}) c.stamp(ex, y - 4, {".###.", "#...#", "#...#"}, {{'#', kBlack}});
  c.fill(c.ellipse(x - 8.5, y + 3, 2.6, 1.5), kOrange);
  c.fill(c.ellipse(x + 9.5, y + 3, 2.6, 1.5), kOrange);
  const Mask mouth = c.ellipse(x + 0.5, y + 3, 5.5, 6).rows(y + 3, y + 10);
  c.part(mouth, kRed);
  c.fill(c.ellipse(x + 0.5, y + 8, 2.6, 1.4) & mouth, kOrange);
  c.outlineAll(kMagenta);
  // Jump lines under the feet.
  for (int lx : {17, 22, 52, 57}) c.line(lx, 64, lx, 67, kBlack);
  return c.image();
}

}  // namespace pix
