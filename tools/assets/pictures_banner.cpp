// The desk picture: a winking, laughing girl waving a green "Let's Go" pennant.
#include <QVector>
#include <cmath>

#include "tools/assets/pictures_kit.h"
#include "tools/assets/pictures_set.h"

namespace pix {
namespace {

constexpr int kW = 222, kH = 165;
using Points = QVector<QPointF>;

// The pole runs from its foot at the bottom edge up to its knob.
const QPointF kPoleFoot(46, 172), kPoleTop(74, 8);
QPointF onPole(double y) {
  const double t = (y - kPoleFoot.y()) / (kPoleTop.y() - kPoleFoot.y());
  return kPoleFoot + (kPoleTop - kPoleFoot) * t;
}

// Hand-lettered strokes for each letter, in a box 10 wide and 16 high (baseline at 16).
struct Glyph {
  char letter;
  double advance;
  QVector<Points> strokes;
};
const QVector<Glyph>& glyphs() {
  static const QVector<Glyph> g = {
      {'L', 11, {{{2, 0}, {1, 9}, {0.5, 16}, {9, 15}}}},
      {'e', 10, {{{1, 11}, {8, 10}, {7, 7}, {4, 6}, {1, 8}, {0.5, 12}, {3, 16}, {8, 14.5}}}},
      {'t', 9, {{{4, 1}, {3.5, 9}, {3.5, 15}, {6, 16}, {8, 14}}, {{0, 6}, {8, 5.5}}}},
      {'\'', 5, {{{3, 0}, {2, 4}}}},
      {'s', 10, {{{8, 7}, {4, 6}, {1, 8}, {3, 11}, {7, 12}, {8, 14}, {5, 16}, {0.5, 15}}}},
      {' ', 7, {}},
      {'G',
       13,
       {{{10, 3}, {7, 0}, {3, 1}, {0.5, 6}, {0.5, 12}, {4, 16}, {8, 15}, {10, 10}, {6, 10}}}},
      {'o', 10, {{{5, 6}, {1, 8}, {0.5, 12}, {3, 16}, {7, 15.5}, {9, 11}, {7, 7}, {4.5, 6}}}},
  };
  return g;
}

// Writes `text` with its baseline starting at (x, y), letters tipping up along the pennant.
void letter(Canvas& c, const char* text, double x, double y, double scale, double rise,
            QRgb colour) {
  for (const char* p = text; *p; ++p) {
    for (const Glyph& g : glyphs()) {
      if (g.letter != *p) continue;
      for (const Points& s : g.strokes) {
        Points placed;
        for (const QPointF& q : s) placed << QPointF(x + q.x() * scale, y + (q.y() - 16) * scale);
        c.fill(c.stroke(placed, 3.2), colour);
      }
      x += g.advance * scale;
      y += g.advance * scale * rise;
    }
  }
}

}  // namespace

QImage drawDeskBanner() {
  Canvas c(kW, kH, kYellow);

  // The pole and its pennant, which flies out to the right behind her head.
  c.part(c.stroke({kPoleFoot, kPoleTop}, 5), kMaroon);
  c.part(c.ellipse(kPoleTop.x(), kPoleTop.y() - 1, 4.5, 4.5), kMaroon);
  const QPointF a = onPole(12), b = onPole(62);
  Points pennant = {a,         {100, 6},  {130, 10}, {160, 18}, {190, 26}, {216, 34},
                    {190, 44}, {160, 50}, {130, 58}, {100, 64}, b};
  c.part(c.polygon(pennant), kSpringGreen);
  letter(c, "Let's Go", 84, 42, 1.35, -0.02, kRed);

  // A pigtail behind her on the far side.
  c.part(c.polygon({{176, 70}, {196, 58}, {212, 64}, {216, 84}, {206, 104}, {196, 92}, {186, 98}}),
         kBrown);

  // Dress with a white sailor collar and a red bow.
  const Mask dress =
      c.polygon({{104, 140}, {124, 128}, {170, 128}, {190, 140}, {200, 165}, {96, 165}});
  c.part(dress, kNavy);
  c.part(
      c.polygon({{112, 134}, {126, 128}, {147, 150}, {168, 128}, {182, 134}, {147, 162}}) & dress,
      kWhite);
  c.part(c.polygon({{147, 146}, {136, 140}, {136, 154}}) |
             c.polygon({{147, 146}, {158, 140}, {158, 154}}),
         kRed);
  c.part(c.ellipse(147, 147, 3, 3), kRed);
  c.part(c.rect(139, 118, 16, 14), kSkin);

  // Her raised arm: a puffed sleeve, the forearm up to the fist round the pole.
  const QPointF fist = onPole(98);
  c.part(c.stroke({{98, 132}, {fist.x() + 4, fist.y() + 2}}, 10), kSkin);
  c.part(c.ellipse(107, 139, 14, 10, -40), kNavy);
  c.part(c.ellipse(fist.x() + 2, fist.y(), 8, 7.5), kSkin);
  for (int i = -3; i <= 3; i += 3)
    c.line(int(fist.x()) - 4, int(fist.y()) + i, int(fist.x()) + 5, int(fist.y()) + i, kBlack);

  // Hair behind the face, then the face.
  const Mask hairBack = c.ellipse(147, 86, 42, 40);
  c.part(hairBack | c.polygon({{110, 90}, {104, 132}, {118, 124}}) |
             c.polygon({{184, 90}, {190, 132}, {176, 124}}),
         kBrown);
  const Mask face = c.ellipse(147, 94, 33, 30);
  c.part(face, kSkin);

  // Bangs over the brow, cut in points.
  c.part(c.polygon({{108, 92},
                    {110, 64},
                    {130, 50},
                    {164, 50},
                    {184, 64},
                    {186, 92},
                    {176, 76},
                    {170, 86},
                    {162, 72},
                    {152, 84},
                    {144, 70},
                    {134, 84},
                    {128, 72},
                    {118, 86}}) &
             hairBack,
         kBrown);
  // A bun of hair on top, in front of the pennant.
  c.part(c.ellipse(172, 44, 13, 12) | c.ellipse(150, 50, 24, 8), kBrown);
  c.fill(c.stroke({{164, 40}, {172, 36}, {179, 40}}, 1.2), kBlack);

  // One eye open with a shine in it, the other shut in a wink.
  const Mask eye = c.ellipse(130, 96, 6, 8);
  c.part(eye, kBlack);
  c.fill(c.ellipse(130, 100, 4.5, 4) & eye, kNavy);
  c.fill(c.ellipse(128, 92, 2.2, 2.2), kWhite);
  c.fill(c.stroke({{121, 87}, {125, 85}, {134, 86}, {139, 89}}, 2), kBlack);
  c.fill(c.stroke({{156, 96}, {163, 91}, {171, 96}}, 2.6), kBlack);
  c.fill(c.stroke({{171, 96}, {174, 94}}, 1.5), kBlack);
  // Cheeks aglow and a laughing mouth.
  for (double cx : {126.0, 168.0}) {
    c.fill(c.ellipse(cx, 108, 6, 3), kOrange);
    for (int i = -4; i <= 2; i += 3) c.line(int(cx) + i, 110, int(cx) + i + 2, 106, kRed);
  }
  const Mask mouth = c.ellipse(148, 108, 9, 9).rows(108, 130);
  c.part(mouth, kRed);
  c.fill(c.rect(140, 108, 17, 2) & mouth, kWhite);
  c.fill(c.ellipse(148, 116, 4.5, 2) & mouth, kOrange);
  c.dot(146, 101, kBlack);
  c.dot(147, 102, kBlack);

  c.outlineAll(kYellow);
  return c.image();
}

}  // namespace pix
