// The race screen's window and controls.
#include "race/race_layout.h"

#include <string>

#include "race/race.h"

using namespace layout;
using namespace racelayout;

// Describes the race window once, on the first call, and returns the same form each time after.
// Positions are in twips. The control names tie it to the rest: RaceRules::bindings reports live
// values under them, and RaceCanvas looks its labels up by them, so a renamed control must be
// renamed in all these places. The moving controls only start from the places given here.
const Form& raceLayout() {
  static const Form form = [] {
    Form f;
    f.caption = "観戦中-------観戦中はお静かに";
    f.clientWidth = kClientWidth;
    f.clientHeight = kClientHeight;
    f.left = 2700;
    f.top = 1605;
    f.background = {0xFF00FF};
    f.canvasSpoken = "レース";
    std::vector<Control>& cs = f.controls;
    Control track = control("Image2", Kind::Picture, 0, 0, static_cast<int>(kTrackDesignWidth),
                            static_cast<int>(kTrackHeight));
    track.picture = Pic::Track;
    cs.push_back(track);
    for (int k = 0; k < 6; ++k) {
      Control racer =
          control("Image1(" + std::to_string(k) + ")", Kind::Picture, static_cast<int>(kRacerStart),
                  static_cast<int>(kRacerTop + kLaneHeight * k), static_cast<int>(kRacerWidth),
                  static_cast<int>(kRacerHeight));
      racer.visible = false;  // no picture until the load sets one
      cs.push_back(racer);
    }
    for (int k = 0; k < 6; ++k) {
      const int y = 2160 + 720 * k;
      // The negative width draws each line from right to left, 5040 back to 0. The last one has
      // the same 720 spacing, 2160 + 720 * 5 = 5760, but starts at 4920 and so ends at -120.
      cs.push_back(k < 5
                       ? control("Line1(" + std::to_string(k) + ")", Kind::Line, 5040, y, -5040, 0)
                       : control("Line1(5)", Kind::Line, 4920, 5760, -5040, 0));
    }
    for (int k = 0; k < 6; ++k) {
      // Each label ends on its lane's line: for lane 0, 1920 + 240 = 2160.
      Control lane = control("Label1(" + std::to_string(k) + ")", Kind::Label, 960,
                             1920 + static_cast<int>(kLaneHeight) * k, 795, 240, "Label1");
      lane.font = {Face::PGothic, 12, Bold};
      lane.back = {0xFF00FF};
      cs.push_back(lane);
    }
    Control countdown = control("Label2", Kind::Label, 2160, 2760, 720, 1455, "4");
    countdown.font = {Face::PGothic, 72, Regular};
    countdown.fore = {0x0000FF};
    countdown.back = {0xFF00FF};
    cs.push_back(countdown);
    Control clock = control("Label3", Kind::Label, 120, 5880, 585, 285, "00.0");
    clock.font = {Face::PGothic, 14.25, Bold};
    clock.back = {0xFFC0FF};
    cs.push_back(clock);
    Control ahead = control("Label4", Kind::Label, 4080, 5880, 405, 285, "0M");
    ahead.font = {Face::PGothic, 14.25, Bold | Italic};
    ahead.align = Align::Right;
    cs.push_back(ahead);
    return f;
  }();
  return form;
}
