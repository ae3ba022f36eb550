// The olive onlooker of the title screen: face-on, wailing, with a speechless bubble beside it.
#include "tools/assets/pictures_kit.h"
#include "tools/assets/pictures_set.h"

namespace pix {
namespace {
// Two tear drops falling below the end of a stream.
Mask drops(const Canvas& c, double x, double y) {
  return c.ellipse(x, y, 1.6, 2.2) | c.ellipse(x - 0.5, y + 7, 1.4, 2);
}
}  // namespace

QImage drawOnlooker() {
  Canvas c(75, 69, kMagenta);
  auto olive = [&](const Mask& m) {
    c.part(m, kOlive);
    c.fill(m.edge(-2, 2), kDarkTeal);
  };
  // Stout legs and arms hanging limp, a round body, a big round head with a flat top tuft.
  olive(c.stroke({{19, 50}, {18, 63}}, 8) | c.stroke({{18, 63.5}, {13, 63.5}}, 6));
  olive(c.stroke({{29, 50}, {30, 63}}, 8) | c.stroke({{30, 63.5}, {35, 63.5}}, 6));
  olive(c.ellipse(24, 42, 11, 12));
  olive(c.stroke({{15, 36}, {11, 44}, {11, 51}}, 6) | c.ellipse(11, 51, 3.6, 3.6));
  olive(c.stroke({{33, 36}, {37, 44}, {37, 51}}, 6) | c.ellipse(37, 51, 3.6, 3.6));
  olive(c.ellipse(24, 20, 14, 13) |
        c.polygon({{15, 10}, {17, 3}, {21, 8}, {24, 2}, {27, 8}, {31, 3}, {33, 10}}));

  // Eyes squeezed shut, tears gushing out of them in two arcs and dripping down.
  c.fill(c.stroke({{14, 13.5}, {19.5, 16.5}, {14, 19.5}}, 2.2), kBlack);
  c.fill(c.stroke({{34, 13.5}, {28.5, 16.5}, {34, 19.5}}, 2.2), kBlack);
  const Mask tears = c.stroke({{16, 21}, {10, 22}, {6, 26}, {4, 33}}, 3.8) |
                     c.stroke({{32, 21}, {38, 22}, {42, 26}, {44, 33}}, 3.8) | drops(c, 4, 38) |
                     drops(c, 44, 38);
  c.part(tears, kCyan);
  // The wailing mouth.
  const Mask mouth = c.ellipse(24, 28, 4.5, 4);
  c.part(mouth, kRed);
  c.fill(c.rect(21, 25, 7, 1) & mouth, kBlack);
  c.outlineAll(kMagenta);

  // A speech bubble with nothing to say but a column of dots.
  const Mask bubble = c.ellipse(61, 28, 11, 22) | c.polygon({{52, 38}, {46, 50}, {57, 45}});
  c.part(bubble, kWhite, 2);
  for (int y : {13, 21, 29, 37}) c.fill(c.ellipse(61, y + 1.5, 2.1, 2.1), kBlack);
  return c.image();
}

}  // namespace pix
