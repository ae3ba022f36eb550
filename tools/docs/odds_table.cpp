// Plays a million races through the real rules, headless, and writes what the odds are worth:
// per odds band how often a racer wins and comes in the first two, what a win bet returns per
// yen, and what a quinella on the two lowest odds returns. A Markdown table and a PNG plot.
//   odds_table [--races N] [--scroll N] [--compare-scroll N] [--md PATH] [--png PATH]
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "core/mediaplayer.h"
#include "core/random.h"
#include "tools/support/headless.h"

namespace {
// Odds are held in thousandths, so 5005 stands for 5.005. Index b covers the whole number b + 5,
// and the table and the plot add that 5 back for their labels. The closing text of the page names
// odds 5 and 14 literally, so a change here has to be carried over there.
constexpr int kBands = 10;  // odds 5.0-5.999 ... 14.0-14.999
// The work is cut into this many streams of races, each with its own game and seed, so the
// figures are the same whatever the number of cores.
constexpr int kStreams = 96;

// Holds only sums and counts, no averages, so that tallies of separate streams can be added field
// by field; rates are worked out from the total at the end.
struct Tally {
  // A win is counted in firstTwo as well, so firstTwo is at least as large as wins in each band.
  std::array<long, kBands> racers{}, wins{}, firstTwo{};
  std::array<double, kBands> winReturn{};  // sum of odds over the races won: yen back per yen
  // A stream stops at its first fault, so faults counts streams cut short, at most one for each.
  long races = 0, steps = 0, faults = 0;
  long favouriteWins = 0, pairHits = 0;
  // The squares are kept because the quinella's payout differs from race to race: its variance
  // needs the sum of squares as well as the sum.
  double favouriteReturn = 0, pairReturn = 0, pairReturnSquares = 0;

  // Each field has to be listed here. One left out would stay at its starting zero in the total,
  // with no error to show it.
  void add(const Tally& o) {
    for (int b = 0; b < kBands; ++b) {
      racers[b] += o.racers[b];
      wins[b] += o.wins[b];
      firstTwo[b] += o.firstTwo[b];
      winReturn[b] += o.winReturn[b];
    }
    races += o.races;
    steps += o.steps;
    faults += o.faults;
    favouriteWins += o.favouriteWins;
    pairHits += o.pairHits;
    favouriteReturn += o.favouriteReturn;
    pairReturn += o.pairReturn;
    pairReturnSquares += o.pairReturnSquares;
  }
};

// One stream: a fresh game from the title screen, then race after race with no bets, each
// through the desk's draw, the race screen's load, countdown and steps, and the result screen.
Tally runStream(int stream, long races, int scrollRepeat) {
  // The seed depends on the stream number alone, not on the thread, so a stream plays the same
  // races whichever thread picks it up.
  HeadlessPlatform platform(0x5EED0000u + static_cast<uint64_t>(stream));
  PlayingPlayer player;
  Game game(platform, player);
  game.addScreens(platform.screens());
  game.start();
  game.title.startGame();
  // Set after start and startGame, so this value holds whatever those calls leave in the state,
  // and before the first race is run.
  game.state.scrollRepeat = scrollRepeat;

  Tally t;
  for (long r = 0; r < races; ++r) {
    const GameState& s = game.state;
    // s refers to the live state, and nextRace draws a new roster into it. The copy keeps the odds
    // this race was run at, to be matched with the finishing places below.
    std::array<float, 6> odds{};
    for (int k = 0; k < 6; ++k) odds[k] = s.racerOdds[k];
    game.desk.watchRace();
    // Without the race screen there is nothing to step, so the stream ends here and its remaining
    // races are not played.
    if (!platform.screens().loaded(Screen::Race)) {
      ++t.faults;
      break;
    }
    // The countdown's five seconds carry no draws; its ticks are called straight.
    for (int i = 0; i < 5; ++i) game.race.countdownStep();
    while (platform.screens().loaded(Screen::Race)) game.race.raceStep();
    // The stepping loop ends when the race screen is unloaded; the finishing places are read only
    // if the result screen has taken its place.
    if (!platform.screens().loaded(Screen::Results)) {
      ++t.faults;
      break;
    }
    t.steps += s.raceClock - 6;  // the clock counts every step and one more per finish

    // Finds the lowest and second-lowest odds. The comparisons are strict, so on a tie the lower
    // index stays. With odds 5005, 5000, 5000 and three higher ones, favourite becomes 1; second
    // starts at racer 0 and moves to 2, because 5000 is below 5005.
    int favourite = 0, second = -1;
    for (int k = 1; k < 6; ++k) {
      if (odds[k] < odds[favourite]) favourite = k;
    }
    for (int k = 0; k < 6; ++k) {
      // While second is still -1 the first test settles the matter, so odds[-1] is never read.
      if (k != favourite && (second < 0 || odds[k] < odds[second])) second = k;
    }
    for (int k = 0; k < 6; ++k) {
      // The cast drops the fraction and the integer division the thousands: 5999 gives 5 and band
      // 0, 14999 gives 14 and band 9. The clamp puts odds outside that range into the end bands
      // instead of indexing past the arrays.
      const int band = std::clamp(static_cast<int>(odds[k]) / 1000 - 5, 0, kBands - 1);
      const int place = s.finishPlaces[k];
      ++t.racers[band];
      if (place == 1) {
        ++t.wins[band];
        t.winReturn[band] += odds[k] / 1000.0;
      }
      if (place <= 2) ++t.firstTwo[band];
    }
    if (s.finishPlaces[favourite] == 1) {
      ++t.favouriteWins;
      t.favouriteReturn += odds[favourite] / 1000.0;
    }
    // With distinct places counted from 1, only first and second add up to 3, so one test covers
    // both orders of the quinella.
    if (s.finishPlaces[favourite] + s.finishPlaces[second] == 3) {
      // The quinella pays the stake times the sum of the two odds.
      const double pays = (odds[favourite] + odds[second]) / 1000.0;
      ++t.pairHits;
      t.pairReturn += pays;
      t.pairReturnSquares += pays * pays;
    }
    // Counted before nextRace, so a race followed by a fault there is still in the sums.
    ++t.races;
    game.results.nextRace();  // a new desk: the next roster is drawn
    // The rules should raise no message box in a run without bets. The value is not cleared here,
    // so one raised as early as the start of the game is noticed after the first race.
    if (platform.boxes) {
      ++t.faults;
      break;
    }
  }
  return t;
}

// Threads take stream numbers from a shared counter until none are left, so a slow stream doesn't
// hold up the others. Each stream writes only its own element of a vector sized beforehand, which
// is why the tallies need no lock.
Tally runAll(long races, int scrollRepeat) {
  std::vector<Tally> tallies(kStreams);
  std::atomic<int> next{0};
  // hardware_concurrency may return 0 when the count is unknown; at least one thread must run or
  // no stream would be played.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < threads; ++i) {
    pool.emplace_back([&] {
      for (int s; (s = next++) < kStreams;) {
        // The remainder goes to the first streams, one race each. For 1000000 races the share is
        // 10416 with 64 left over, so streams 0 to 63 play 10417 and the other 32 play 10416.
        const long share = races / kStreams + (s < races % kStreams ? 1 : 0);
        tallies[s] = runStream(s, share, scrollRepeat);
      }
    });
  }
  // The threads work on this function's locals by reference, so all must have ended before the
  // tallies are read or the function returns.
  for (std::thread& th : pool) th.join();
  Tally total;
  for (const Tally& t : tallies) total.add(t);  // in stream order: the sums repeat exactly
  return total;
}

// An empty band gives 0 instead of a division by zero. In a short run that zero also counts as the
// lowest return in markdown, which then picks the wording that makes no claim about every bet.
double ratio(double a, double b) {
  return b > 0 ? a / b : 0;
}

// Half the width of a 95 % interval of a mean return, from the hit count and the return per
// hit (the odds spread inside a band is small beside the spread of winning or not).
double margin95(long hits, double returned, long tries) {
  // No hits means no return per hit to divide out, so the margin is given as 0. As an example,
  // 1600 hits in 10000 tries returning 8800 give p = 0.16 and 5.5 per hit, and a margin of about
  // 0.040.
  if (tries <= 0 || hits <= 0) return 0;
  const double p = ratio(hits, tries);
  const double perHit = returned / hits;
  return 1.96 * perHit * std::sqrt(p * (1 - p) / tries);
}

// The format must take exactly one double. The result, including the format's own text, is cut at
// 63 characters.
std::string fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

std::string groupThousands(long v) {
  std::string s = std::to_string(v);
  // Works from the right, so the positions still to come are not shifted by commas already put in:
  // 1234567 becomes 1234,567 and then 1,234,567. Meant for counts of zero or more, since a minus
  // sign would be taken for a digit.
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(i, ",");
  return s;
}

// other may be null, which leaves out both passages about the comparison run; otherScroll is read
// only when it is set.
std::string markdown(const Tally& t, int scroll, const Tally* other, int otherScroll,
                     double seconds) {
  std::ostringstream md;
  const double pairP = ratio(t.pairHits, t.races);
  const double pairR = ratio(t.pairReturn, t.races);
  // Mean of the squares less the square of the mean. Unlike margin95 this takes in the spread of
  // the payouts too. Rounding can push a variance near zero slightly below it, hence the max
  // before the square root.
  const double pairVar = ratio(t.pairReturnSquares, t.races) - pairR * pairR;
  const double pairMargin = 1.96 * std::sqrt(std::max(0.0, pairVar) / std::max(1L, t.races));
  const double favP = ratio(t.favouriteWins, t.races);
  const double favR = ratio(t.favouriteReturn, t.races);

  md << "# What the odds are worth\n\n";
  // The link expects the picture beside the page under this name, so other output paths have to
  // keep the two together.
  md << "![Win rate, first-two rate and return per yen by odds band](odds.png)\n\n";
  md << "The real rules played " << groupThousands(t.races) << " races headless (no bets, the "
     << "desk's draw, the race screen's load, countdown and steps, the result screen), with "
     << "`scrollRepeat` " << scroll << ", the option's starting value. A racer's odds band is "
     << "its odds rounded down to the whole number: band 5 is 5.0 to 5.999. The return of a "
     << "bet is what 1 yen staked brings back on average, stake included: 1.00 is break-even. "
     << "Payouts are taken at the exact odds; the rounding to whole yen moves a "
     << "small stake's payout a little either way.\n\n";
  md << "| odds band | racers | wins | in the first two | return of a 1-yen win bet |\n";
  md << "|---|---:|---:|---:|---:|\n";
  for (int b = 0; b < kBands; ++b) {
    const long n = t.racers[b];
    md << "| " << b + 5 << ".0–" << b + 5 << ".999 | " << groupThousands(n) << " | "
       << fmt("%.1f %%", 100 * ratio(t.wins[b], n)) << " | "
       << fmt("%.1f %%", 100 * ratio(t.firstTwo[b], n)) << " | "
       << fmt("%.3f", ratio(t.winReturn[b], n)) << " ± "
       << fmt("%.3f", margin95(t.wins[b], t.winReturn[b], n)) << " |\n";
  }
  md << "\n± is the half-width of a 95 % interval.\n\n";
  md << "| bet on the two lowest odds of the roster | hits | return per yen |\n";
  md << "|---|---:|---:|\n";
  md << "| win bet on the lowest odds (the favourite) | " << fmt("%.1f %%", 100 * favP) << " | "
     << fmt("%.3f", favR) << " ± "
     << fmt("%.3f", margin95(t.favouriteWins, t.favouriteReturn, t.races)) << " |\n";
  md << "| quinella on the two lowest odds | " << fmt("%.1f %%", 100 * pairP) << " | "
     << fmt("%.3f", pairR) << " ± " << fmt("%.3f", pairMargin) << " |\n\n";
  if (other) {
    md << "With `scrollRepeat` " << otherScroll << " (" << groupThousands(other->races)
       << " races): the favourite wins "
       << fmt("%.1f %%", 100 * ratio(other->favouriteWins, other->races)) << " and returns "
       << fmt("%.3f", ratio(other->favouriteReturn, other->races))
       << " per yen; the quinella on the two lowest odds hits "
       << fmt("%.1f %%", 100 * ratio(other->pairHits, other->races)) << " and returns "
       << fmt("%.3f", ratio(other->pairReturn, other->races))
       << " per yen. The option only matters through the rule that a racer pushed to the left "
          "edge gets up at once.\n\n";
  }
  md << "## For a player\n\n";
  // The words follow the figures, so a regenerated table never says what its numbers deny.
  double lowest = 1e9;
  // Starts above any return that can occur, so the first band always replaces it.
  for (int b = 0; b < kBands; ++b) lowest = std::min(lowest, ratio(t.winReturn[b], t.racers[b]));
  const double first = ratio(t.winReturn[0], t.racers[0]);
  const double last = ratio(t.winReturn[kBands - 1], t.racers[kBands - 1]);
  if (lowest > 1) {
    md << "Every win bet brings back more than it costs on average, so betting beats passing a "
          "race, and low odds are the better bets: a win bet at odds 5 returns about "
       << fmt("%.2f", first) << " yen per yen, one at odds 14 only about " << fmt("%.2f", last)
       << ", and a win bet on the roster's favourite about " << fmt("%.2f", favR) << ". ";
  } else {
    md << "A win bet at odds 5 returns about " << fmt("%.2f", first)
       << " yen per yen and one at odds 14 about " << fmt("%.2f", last)
       << ", against 1.00 to break even; a win bet on the roster's favourite returns about "
       << fmt("%.2f", favR) << ". ";
  }
  md << "The " << (pairR > favR ? "best" : "other") << " bet is the quinella on the two lowest "
     << "odds: it comes in only " << fmt("%.0f %%", 100 * pairP)
     << " of the time but returns about " << fmt("%.2f", pairR) << " yen per yen staked";
  if (other) {
    md << ", and about " << fmt("%.2f", ratio(other->pairReturn, other->races))
       << " with the scroll option at " << otherScroll;
  }
  md << ".\n\n";
  // The race total includes the comparison run, while the steps per race come from the main run
  // alone.
  md << "Regenerate with `scripts/odds` (" << fmt("%.0f", seconds) << " s here for "
     << groupThousands(t.races + (other ? other->races : 0)) << " races; "
     << "race steps per race " << fmt("%.0f", ratio(t.steps, t.races)) << ").\n";
  return md.str();
}

// Two panels over the same odds axis: the rates on top, the return per yen below.
QImage plot(const Tally& t, int scroll) {
  const int W = 1000, H = 760;
  QImage img(W, H, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so the fill has to come before any drawing.
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  auto font = [](int px, bool bold = false) {
    QFont f;
    f.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    // Sizes are in pixels because the text boxes are too; point sizes would change with the
    // screen's resolution setting.
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
  };
  const QColor winColour(0x1f, 0x5f, 0xbf), twoColour(0x9c, 0xc3, 0xf0),
      returnColour(0xd0, 0x5a, 0x1e), pairColour(0x2e, 0x8b, 0x3e);

  p.setPen(Qt::black);
  p.setFont(font(22, true));
  p.drawText(QRect(0, 10, W, 30), Qt::AlignCenter,
             QStringLiteral("ペルキナ: what each odds band is worth (%1 races, scrollRepeat %2)")
                 .arg(QString::fromStdString(groupThousands(t.races)))
                 .arg(scroll));

  const int left = 90, right = W - 40;
  const double bandW = double(right - left) / kBands;
  // The centre of a band. Each band is 87 pixels wide, so band 0 is centred at 90 + 43.5 = 133.5.
  auto xOf = [&](int b) { return left + bandW * (b + 0.5); };

  auto axes = [&](int top, int bottom, double maxV, double stepV, const QString& unit,
                  const QString& yLabel, bool percent) {
    p.setPen(QColor(0xdd, 0xdd, 0xdd));
    p.setFont(font(14));
    // Adding stepV repeatedly builds up a rounding error; the small allowance keeps the top grid
    // line from being dropped.
    for (double v = 0; v <= maxV + 1e-9; v += stepV) {
      const int y = bottom - int((bottom - top) * v / maxV);
      p.setPen(QColor(0xdd, 0xdd, 0xdd));
      p.drawLine(left, y, right, y);
      p.setPen(Qt::black);
      const QString label =
          percent ? QStringLiteral("%1 %").arg(v * 100, 0, 'f', 0) : QString::number(v, 'f', 2);
      p.drawText(QRect(0, y - 10, left - 8, 20), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(left, top, left, bottom);
    p.drawLine(left, bottom, right, bottom);
    for (int b = 0; b < kBands; ++b) {
      p.drawText(QRect(int(xOf(b) - bandW / 2), bottom + 4, int(bandW), 20), Qt::AlignCenter,
                 QStringLiteral("%1–%2").arg(b + 5).arg(b + 5) + QStringLiteral(".999"));
    }
    // The origin is moved to the middle of the axis before turning, so the label reads upwards
    // around that point. Without the restore everything drawn later would be turned as well.
    p.save();
    p.translate(18, (top + bottom) / 2);
    p.rotate(-90);
    p.setFont(font(15, true));
    p.drawText(QRect(-150, -10, 300, 24), Qt::AlignCenter, yLabel);
    p.restore();
    (void)unit;
  };

  // Top: win rate and first-two rate per band, as bars side by side.
  const int top1 = 70, bottom1 = 360;
  double maxRate = 0;
  for (int b = 0; b < kBands; ++b) maxRate = std::max(maxRate, ratio(t.firstTwo[b], t.racers[b]));
  // Rounds up to a tenth with at least 0.05 to spare for the figures above the bars: 0.43 gives
  // 0.5 and 0.47 gives 0.6. The result is a multiple of the grid step, and with no data it is 0.1,
  // so the bar heights never divide by zero.
  maxRate = std::ceil(maxRate * 10 + 0.5) / 10;
  axes(top1, bottom1, maxRate, 0.1, "", QStringLiteral("share of the racers"), true);
  for (int b = 0; b < kBands; ++b) {
    const double pw = ratio(t.wins[b], t.racers[b]), p2 = ratio(t.firstTwo[b], t.racers[b]);
    const double x = xOf(b);
    const int hw = int((bottom1 - top1) * pw / maxRate), h2 = int((bottom1 - top1) * p2 / maxRate);
    // The two bars lie on either side of the band's centre, each 0.34 of a band wide with a gap of
    // 0.04 between them.
    p.fillRect(QRectF(x - bandW * 0.36, bottom1 - hw, bandW * 0.34, hw), winColour);
    p.fillRect(QRectF(x + bandW * 0.02, bottom1 - h2, bandW * 0.34, h2), twoColour);
    p.setPen(Qt::black);
    p.setFont(font(12));
    p.drawText(QRectF(x - bandW * 0.40, bottom1 - hw - 18, bandW * 0.42, 16), Qt::AlignCenter,
               QString::number(pw * 100, 'f', 1));
    p.drawText(QRectF(x - 0.02 * bandW, bottom1 - h2 - 18, bandW * 0.42, 16), Qt::AlignCenter,
               QString::number(p2 * 100, 'f', 1));
  }
  // Legend of the top panel.
  p.setFont(font(15));
  p.fillRect(QRect(right - 300, top1 + 4, 16, 16), winColour);
  p.setPen(Qt::black);
  p.drawText(QPoint(right - 278, top1 + 18), QStringLiteral("wins (単勝 hits)"));
  p.fillRect(QRect(right - 300, top1 + 28, 16, 16), twoColour);
  p.drawText(QPoint(right - 278, top1 + 42), QStringLiteral("in the first two"));

  // Bottom: return of a 1-yen win bet per band, with break-even and the two-favourite bets.
  const int top2 = 420, bottom2 = 700;
  const double pairR = ratio(t.pairReturn, t.races), favR = ratio(t.favouriteReturn, t.races);
  // Starting from 1.0 keeps the break-even line inside the panel even when every bet loses.
  double highest = std::max({1.0, pairR, favR});
  for (int b = 0; b < kBands; ++b) highest = std::max(highest, ratio(t.winReturn[b], t.racers[b]));
  // Rounds up to a multiple of the 0.2 grid step with at least 0.1 to spare: 1.13 gives 1.4.
  const double maxR = std::ceil(highest * 5 + 0.5) / 5;
  axes(top2, bottom2, maxR, 0.2, "", QStringLiteral("yen back per yen staked"), false);
  // Has to use the same top, bottom and maximum as the axes call above, or the curve and the grid
  // would disagree.
  auto yOf = [&](double v) { return bottom2 - (bottom2 - top2) * v / maxR; };
  p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
  p.drawLine(QPointF(left, yOf(1.0)), QPointF(right, yOf(1.0)));
  p.setFont(font(13));
  p.drawText(QPointF(left + 6, yOf(1.0) - 5), QStringLiteral("break-even"));

  p.setPen(QPen(pairColour, 2.5, Qt::DashDotLine));
  p.drawLine(QPointF(left, yOf(pairR)), QPointF(right, yOf(pairR)));
  p.setPen(QPen(winColour, 2.5, Qt::DotLine));
  p.drawLine(QPointF(left, yOf(favR)), QPointF(right, yOf(favR)));

  QPainterPath line;
  for (int b = 0; b < kBands; ++b) {
    const QPointF pt(xOf(b), yOf(ratio(t.winReturn[b], t.racers[b])));
    if (b == 0) {
      line.moveTo(pt);
    } else {
      line.lineTo(pt);
    }
  }
  // drawPath also fills with the current brush, so the brush for the dots is set only after the
  // line is drawn.
  p.setPen(QPen(returnColour, 3));
  p.drawPath(line);
  p.setBrush(returnColour);
  p.setFont(font(12));
  for (int b = 0; b < kBands; ++b) {
    const double r = ratio(t.winReturn[b], t.racers[b]);
    const QPointF pt(xOf(b), yOf(r));
    p.setPen(Qt::NoPen);
    p.drawEllipse(pt, 5, 5);
    p.setPen(Qt::black);
    p.drawText(QRectF(pt.x() - 30, pt.y() + 8, 60, 16), Qt::AlignCenter,
               QString::number(r, 'f', 2));
  }
  p.setBrush(Qt::NoBrush);

  // Legend of the bottom panel, low on the right where the line runs lowest.
  const int ly = bottom2 - 86;
  p.setFont(font(15));
  // Drawn after the curves, so the nearly opaque white hides whatever runs beneath the legend.
  p.fillRect(QRect(right - 400, ly - 8, 396, 80), QColor(255, 255, 255, 230));
  p.setPen(QPen(returnColour, 3));
  p.drawLine(right - 392, ly + 6, right - 360, ly + 6);
  p.setPen(Qt::black);
  p.drawText(QPoint(right - 352, ly + 11), QStringLiteral("win bet on a racer of the band"));
  p.setPen(QPen(winColour, 2.5, Qt::DotLine));
  p.drawLine(right - 392, ly + 30, right - 360, ly + 30);
  p.setPen(Qt::black);
  p.drawText(QPoint(right - 352, ly + 35),
             QStringLiteral("win bet on the favourite: %1").arg(favR, 0, 'f', 3));
  p.setPen(QPen(pairColour, 2.5, Qt::DashDotLine));
  p.drawLine(right - 392, ly + 54, right - 360, ly + 54);
  p.setPen(Qt::black);
  p.drawText(QPoint(right - 352, ly + 59),
             QStringLiteral("連勝 on the two lowest odds: %1").arg(pairR, 0, 'f', 3));

  p.setFont(font(15, true));
  p.drawText(QRect(left, H - 30, right - left, 24), Qt::AlignCenter,
             QStringLiteral("odds band (odds rounded down)"));
  return img;
}

struct Args {
  long races = 1000000;
  int scroll = 0;
  // A negative value means no comparison run.
  int compareScroll = -1;
  // Zero means as many races as the main run.
  long compareRaces = 0;
  std::string md = "docs/odds.md";
  std::string png = "docs/odds.png";
};
}  // namespace

int main(int argc, char** argv) {
  // Qt reads this when the application object is made, so it must be set first. It lets the plot's
  // text be drawn on a machine with no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  Args a;
  // Options come as name and value pairs; the bound keeps argv[i + 1] inside the arguments, so a
  // name with no value after it is not looked at.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const char* v = argv[i + 1];
    if (key == "--races") {
      a.races = std::atol(v);
    } else if (key == "--scroll") {
      a.scroll = std::atoi(v);
    } else if (key == "--compare-scroll") {
      a.compareScroll = std::atoi(v);
    } else if (key == "--compare-races") {
      a.compareRaces = std::atol(v);
    } else if (key == "--md") {
      a.md = v;
    } else if (key == "--png") {
      a.png = v;
    } else {
      std::fprintf(stderr, "unknown option %s\n", key.c_str());
      return 2;
    }
  }
  // Done after the loop, because --races may come later on the command line than --compare-races.
  if (a.compareRaces == 0) a.compareRaces = a.races;

  const auto start = std::chrono::steady_clock::now();
  const Tally t = runAll(a.races, a.scroll);
  // Stays all zero without a comparison run, so the fault and race sums below need no special
  // case.
  Tally other;
  if (a.compareScroll >= 0) other = runAll(a.compareRaces, a.compareScroll);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Checked before anything is written, so a faulty run leaves the earlier page and picture in
  // place.
  if (t.faults || other.faults) {
    std::fprintf(stderr, "odds_table: %ld races went wrong\n", t.faults + other.faults);
    return 1;
  }

  const std::string md =
      markdown(t, a.scroll, a.compareScroll >= 0 ? &other : nullptr, a.compareScroll, seconds);
  std::ofstream(a.md, std::ios::binary) << md;
  if (!plot(t, a.scroll).save(QString::fromStdString(a.png))) {
    std::fprintf(stderr, "odds_table: cannot write %s\n", a.png.c_str());
    return 1;
  }
  // The page goes to standard output and the timing to standard error, so the output can be
  // redirected without the timing line in it.
  std::fputs(md.c_str(), stdout);
  std::fprintf(stderr, "odds_table: %ld races in %.1f s on %u threads\n", t.races + other.races,
               seconds, std::max(1u, std::thread::hardware_concurrency()));
  return 0;
}
