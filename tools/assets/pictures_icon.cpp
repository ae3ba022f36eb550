// The window and program icon: a beaming yellow face under a green cap with a 2 on it.
#include "tools/assets/pictures_kit.h"
#include "tools/assets/pictures_set.h"

namespace pix {

QImage drawTitleIcon() {
  Canvas c(32, 32, kClear);
  c.part(c.ellipse(16, 19.5, 13, 11.5), kYellow);
  // The cap: a dome with its peak curving out over the brow.
  const Mask dome = c.ellipse(16, 13, 12, 10.5).rows(0, 12);
  const Mask peak = c.ellipse(16, 13, 14.5, 3.5).rows(13, 31);
  c.part(dome | peak, kLime);
  c.fill(c.rect(3, 13, 26, 1) & (dome | peak).grown(false), kBlack);
  c.stamp(13, 4,
          {
              ".####.",
              "##..##",
              "....##",
              "...##.",
              "..##..",
              ".##...",
              "######",
          },
          {{'#', kBlack}});
  // Eyes shut with joy and a wide smile.
  c.stamp(7, 19, {".###.", "#...#"}, {{'#', kBlack}});
  c.stamp(20, 19, {".###.", "#...#"}, {{'#', kBlack}});
  c.stamp(10, 24,
          {
              "#..........#",
              ".#........#.",
              "..########..",
          },
          {{'#', kBlack}});
  return c.image();
}

}  // namespace pix
