// Every bold, italic and underlined text of every screen as it is painted, offscreen: each
// styled label, button and box is drawn once as it is and once in the same face without its
// style, and the difference must show: more ink for bold, a slant for italic, a line under the
// letters, inside the control, for underline. The race and the result board, which paint their
// texts themselves, are compared against the same texts drawn in the plain face.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStaticText>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/app_qt.h"
#include "core/random.h"
#include "qt/fonts_qt.h"
#include "qt/screen_window_qt.h"
#include "race/race.h"
#include "results/resultboard.h"

namespace {
// The text's own pixels. Each counts by how far it is from the background towards the text's
// colour, so the softened edges of a stroke count for what they show.
struct Ink {
  double mass = 0;
  std::vector<std::vector<double>> cover;  // row by row, column by column
  int top = -1, bottom = -1;               // the rows the letters take
  bool underline = false;                  // a row of solid ink across most of the text's width
};

int distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
         std::abs(qBlue(a) - qBlue(b));
}

// The commonest colour of a picture: a control's background.
QRgb background(const QImage& image, QRect part) {
  std::map<QRgb, int> seen;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x) ++seen[image.pixel(x, y)];
  return std::max_element(seen.begin(), seen.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

Ink inkOf(const QImage& image, QRgb colour, QRect part = QRect()) {
  if (part.isNull()) part = image.rect();
  part &= image.rect();
  const QRgb bg = background(image, part);
  const double span = std::max(distance(bg, colour), 1);
  Ink ink;
  struct Row {
    int solid = 0, left = INT32_MAX, right = -1;
    double mass = 0, xMass = 0;
  };
  std::vector<Row> rows(part.height());
  int left = INT32_MAX, right = -1;
  for (int y = part.top(); y <= part.bottom(); ++y) {
    Row& row = rows[y - part.top()];
    for (int x = part.left(); x <= part.right(); ++x) {
      const QRgb c = image.pixel(x, y);
      const double cover = std::clamp(1.0 - distance(c, colour) / span, 0.0, 1.0);
      // Only pixels between the background and the text's colour are the text's.
      if (cover <= 0.1 || distance(c, bg) + distance(c, colour) > span * 1.3) continue;
      row.mass += cover;
      row.xMass += cover * x;
      if (cover > 0.6) {
        ++row.solid;
        row.left = std::min(row.left, x);
        row.right = std::max(row.right, x);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  for (Row& row : rows) {
    if (row.solid >= 0.8 * (right - left + 1) && row.right - row.left + 1 == row.solid) {
      ink.underline = true;
      row.mass = row.xMass = 0;  // the line under the letters says nothing of their slant
    }
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    ink.mass += rows[r].mass;
    if (rows[r].mass > 0 && ink.top < 0) ink.top = static_cast<int>(r);
    if (rows[r].mass > 0) ink.bottom = static_cast<int>(r);
  }
  ink.cover.assign(part.height(), std::vector<double>(part.width()));
  for (int y = part.top(); y <= part.bottom(); ++y) {
    if (rows[y - part.top()].mass == 0) continue;  // nothing, or the underline
    for (int x = part.left(); x <= part.right(); ++x) {
      const QRgb c = image.pixel(x, y);
      const double cover = std::clamp(1.0 - distance(c, colour) / span, 0.0, 1.0);
      if (cover <= 0.1 || distance(c, bg) + distance(c, colour) > span * 1.3) continue;
      ink.cover[y - part.top()][x - part.left()] = cover;
    }
  }
  return ink;
}

// How far the top of the styled letters stands to the right of their foot, against the plain
// ones: the shift that best lays the upper part of one over the other, less that of the lower.
double lean(const Ink& styled, const Ink& plain) {
  const int height = plain.bottom - plain.top + 1;
  const int band = std::max(1, height * 2 / 5);
  auto profile = [](const Ink& ink, int from, int to) {
    std::vector<double> p(ink.cover.empty() ? 0 : ink.cover[0].size());
    for (int r = std::max(from, 0); r <= to && r < static_cast<int>(ink.cover.size()); ++r)
      for (size_t x = 0; x < p.size(); ++x) p[x] += ink.cover[r][x];
    return p;
  };
  auto shift = [](const std::vector<double>& a, const std::vector<double>& b) {
    int best = 0;
    double bestScore = -1;
    for (int d = -8; d <= 8; ++d) {
      double score = 0;
      for (int x = 0; x < static_cast<int>(a.size()); ++x) {
        if (x - d >= 0 && x - d < static_cast<int>(b.size())) score += a[x] * b[x - d];
      }
      if (score > bestScore) bestScore = score, best = d;
    }
    return best;
  };
  const int upper = shift(profile(styled, plain.top, plain.top + band - 1),
                          profile(plain, plain.top, plain.top + band - 1));
  const int lower = shift(profile(styled, plain.bottom - band + 1, plain.bottom),
                          profile(plain, plain.bottom - band + 1, plain.bottom));
  return upper - lower;
}

QRgb textColour(const QWidget* w) {
  const auto group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
  QPalette::ColorRole role = w->foregroundRole();
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)) role = QPalette::Text;
  return w->palette().color(group, role).rgb();
}

QFont withoutStyle(QFont f, unsigned style) {
  if (style & Bold) f.setBold(false);
  if (style & Italic) f.setItalic(false);
  if (style & Underline) f.setUnderline(false);
  return f;
}

// What the style adds, drawn against what the same text is without it.
void expectStyle(const Ink& styled, const Ink& plain, unsigned style, const std::string& what) {
  ASSERT_GT(plain.mass, 0) << what << ": no text painted";
  if (style & Bold) {
    EXPECT_GE(styled.mass, 1.12 * plain.mass)
        << what << ": bold paints " << styled.mass << " pixels of ink, regular " << plain.mass;
  }
  if (style & Italic) {
    // An italic leans right going up, by a fifth of a pixel a row or so.
    EXPECT_GE(lean(styled, plain), 2) << what << ": the italic letters lean " << lean(styled, plain)
                                      << " pixels over the upright ones";
  }
  if (style & Underline) {
    EXPECT_TRUE(styled.underline) << what << ": no underline inside the control";
    EXPECT_FALSE(plain.underline) << what << ": a line under the plain text already";
  }
}

// Draws a control as it is and again in its face without the style.
void expectStyledControl(QWidget* w, unsigned style) {
  ASSERT_NE(w, nullptr);
  const std::string what = w->objectName().toStdString();
  const QFont designed = w->font();
  // (The extra-bold face is heavy in every style; a bold one must be at least bold.)
  if (style & Bold) {
    EXPECT_GE(designed.weight(), QFont::Bold) << what;
  }
  EXPECT_EQ(designed.italic(), bool(style & Italic)) << what;
  EXPECT_EQ(designed.underline(), bool(style & Underline)) << what;
  const QRgb colour = textColour(w);
  // The text alone: no focus mark in the text's colour, no scroll bar beside it.
  const bool focused = w->hasFocus();
  w->clearFocus();
  QRect part = w->rect();
  if (auto* box = qobject_cast<QTextEdit*>(w)) {
    // Its first line only: each line leans about its own foot.
    const QTextLayout* layout = box->document()->firstBlock().layout();
    const QRectF line = layout->lineAt(0).rect().translated(layout->position());
    const QRect vp = box->viewport()->geometry();
    part = QRect(vp.left(), vp.top() + static_cast<int>(line.top()), vp.width(),
                 static_cast<int>(std::ceil(line.height())));
  }
  const Ink styled = inkOf(w->grab().toImage(), colour, part);
  w->setFont(withoutStyle(designed, style));
  const Ink plain = inkOf(w->grab().toImage(), colour, part);
  w->setFont(designed);
  if (focused) w->setFocus();
  expectStyle(styled, plain, style, what);
}

struct Styles : ::testing::Test {
  App app{nullptr};
  RandomSource random{5};

  void SetUp() override {
    app.platform().setRandomSource([this] { return random.next(); });
    app.platform().setBoxHandler(
        [](const std::string&, BoxStyle, const std::string&) { return BoxAnswer::Ok; });
    app.game().start();
  }
  QWidget* find(Screen s, const QString& name) {
    ScreenWindow* v = app.platform().view(s);
    QWidget* w = v ? v->findChild<QWidget*>(name) : nullptr;
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  void run(const std::function<void()>& handler) {
    app.platform().screens().dispatch(handler);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void check(Screen s, const std::vector<std::pair<QString, unsigned>>& table) {
    for (const auto& [name, style] : table) {
      if (QWidget* w = find(s, name)) expectStyledControl(w, style);
    }
  }
};
}  // namespace

TEST_F(Styles, TitleDeskHelpAndOptions) {
  check(Screen::Title,
        {{"Label1", Bold}, {"Label2(0)", Underline}, {"Label2(1)", Italic | Underline}});

  run([this] { app.game().title.startGame(); });
  run([this] {
    app.game().desk.openWinPanel();
    app.game().desk.openQuinellaPanel();  // both panels open
  });
  std::vector<std::pair<QString, unsigned>> desk = {{"Label2(0)", Bold}, {"Command1", Bold},
                                                    {"Label3(0)", Bold}, {"Label2(1)", Bold},
                                                    {"Command2", Bold},  {"Label3(1)", Bold}};
  for (int k = 0; k < 6; ++k) {
    desk.push_back({QStringLiteral("Label1(%1)").arg(k), Italic});
    desk.push_back({QStringLiteral("Text2(%1)").arg(DeskRules::nameBox(k)), Bold});
    desk.push_back({QStringLiteral("Text2(%1)").arg(DeskRules::oddsBox(k)), Bold});
  }
  check(Screen::Desk, desk);

  run([this] { app.game().desk.openHelp(); });
  check(Screen::Help, {{"Command1", Bold | Italic}});
  run([this] { app.game().desk.openOptions(); });
  check(Screen::Options, {{"Label1", Bold}, {"Label2", Bold}});
}

namespace {
// The texts a screen paints itself, drawn again in the plain face on the same background.
struct PaintedText {
  QString text;
  QPoint topLeft;
  QFont font;
  unsigned style;
  QRgb colour;
  QRect part;  // where the text alone lies on the screen
};

void expectPainted(const QImage& screen, const PaintedText& t, QRgb background) {
  QImage plain(screen.size(), QImage::Format_RGB32);
  plain.fill(background);
  {
    QPainter p(&plain);
    p.setFont(withoutStyle(t.font, t.style));
    p.setPen(QColor(t.colour));
    QStaticText s(t.text);
    s.setTextFormat(Qt::PlainText);
    p.drawStaticText(t.topLeft, s);
  }
  expectStyle(inkOf(screen, t.colour, t.part), inkOf(plain, t.colour, t.part), t.style,
              t.text.toStdString());
}
}  // namespace

TEST_F(Styles, RaceAndResultBoard) {
  run([this] { app.game().title.startGame(); });
  run([this] { app.game().desk.watchRace(); });
  ASSERT_TRUE(app.platform().screens().visible(Screen::Race));
  for (int i = 0; i < 64 * 5 + 200; ++i) app.platform().screens().pulse();  // clock past 2.0
  ASSERT_TRUE(app.platform().screens().visible(Screen::Race));
  const RaceControls& c = app.game().race.controls;
  const QImage race = find(Screen::Race, "RaceView")->grab().toImage();
  const QRgb black = qRgb(0, 0, 0), magenta = qRgb(0xFF, 0, 0xFF);
  const QFont lane = gameFont(Face::PGothic, 12, Bold);
  const QFont clock = gameFont(Face::PGothic, 14.25, Bold);
  const QFont distance = gameFont(Face::PGothic, 14.25, Bold | Italic);
  auto painted = [&](const std::string& caption, int leftTw, int topTw, const QFont& font,
                     unsigned style) {
    const QString text = QString::fromStdString(caption);
    const QFontMetrics fm(font);
    const QPoint at(px(leftTw), px(topTw));
    // The letters' rows only: the lane's line runs just below its label.
    return PaintedText{text,  at,    font,
                       style, black, QRect(at, QSize(fm.horizontalAdvance(text) + 4, fm.ascent()))};
  };
  // Lane 1 only: the racers of later lanes may stand over their labels as they run.
  expectPainted(race, painted(c.label1Caption[0], 960, 1920, lane, Bold), magenta);
  expectPainted(race, painted(c.label3Caption, 120, 5880, clock, Bold), magenta);
  expectPainted(race, painted(c.label4Caption, 4080, 5880, distance, Bold | Italic), magenta);

  for (int t = 0; t < 20000 && !app.platform().screens().loaded(Screen::Results); ++t)
    app.platform().screens().pulse();
  ASSERT_TRUE(app.platform().screens().visible(Screen::Results));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (int i = 0; i < 44; ++i) app.platform().screens().pulse();
  check(Screen::Results, {{"Label1", Italic}, {"Text1", Italic}});

  // The board: each line on its own, where it came to rest.
  const QImage board = app.platform().view(Screen::Results)->grab().toImage();
  const QFont mincho = gameFont(Face::PMincho, 15.75, Bold);
  const QFontMetrics fm(mincho);
  const ResultBoard& nam = app.game().results.nam;
  for (int k = 0; k < 6; ++k) {
    const QString text = QString::fromStdString(nam.captions[k]);
    const QPoint at(px(ResultBoard::kLeft), px(nam.tops[k]));
    const QRect part(at.x(), at.y() + 2, fm.horizontalAdvance(text), fm.ascent() - 2);
    expectPainted(board, {text, at, mincho, Bold, black, part}, qRgb(0xFF, 0x80, 0x80));
  }
}
