// The nine pictures of the game, each drawn in full colour by its own function.
#pragma once

#include <QImage>

namespace pix {

QImage drawCheer();
QImage drawOnlooker();
QImage drawStand();
QImage drawRunStep();
QImage drawRunStride();
QImage drawFallen();
QImage drawDeskBanner();
QImage drawTrack();
QImage drawTitleIcon();

}  // namespace pix
