// The race screen's window: the whole race painted by one widget from the rules' controls.
#include "race/race_window_qt.h"

#include <QAccessible>
#include <QLine>
#include <QList>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <array>
#include <vector>

#include "qt/fonts_qt.h"
#include "qt/pictures_qt.h"
#include "race/race_layout.h"

using namespace racelayout;

namespace {
// Draws the whole race on one canvas widget instead of one widget per control. RaceWindow::refresh
// compares the rules' controls with the copy the canvas last took, and only a difference reaches
// display(), which updates the texts and asks Qt for a repaint. paintEvent then works from that
// copy alone, never from the rules. Scaled pictures and laid-out texts are kept between paints,
// because the race can change on every tick.
const QColor kMagenta(0xFF, 0x00, 0xFF);

Pic toPic(RacePic p) {
  switch (p) {
    case RacePic::RunStride:
      return Pic::RunStride;
    case RacePic::Stand:
      return Pic::Stand;
    case RacePic::RunStep:
      return Pic::RunStep;
    case RacePic::Cheer:
      return Pic::Cheer;
    case RacePic::Fallen:
      return Pic::Fallen;
    case RacePic::None:
      break;
  }
  // Reached only for None, which paintEvent skips before it asks for a picture.
  return Pic::Stand;
}

// A transparent label sized to its text: only its top-left corner and its text matter.
struct TextItem {
  QFont font;
  QColor colour;
  QPointF topLeft;
  QString shown;
  QStaticText text;

  void set(const std::string& caption) {
    const QString s = QString::fromStdString(caption);
    // Most steps leave most captions alone, so the text is laid out again only when it differs.
    if (s == shown) return;
    shown = s;
    text.setText(s);
    // Does the layout now, for the font paint() will set, rather than during the first paint.
    text.prepare(QTransform(), font);
  }
  void paint(QPainter& p) const {
    p.setFont(font);
    p.setPen(colour);
    p.drawStaticText(topLeft, text);
  }
};

// Takes font, colour and corner from the layout but leaves the text empty; it appears with the
// first set().
TextItem textItem(const layout::Control& c) {
  const QColor colour = c.fore.valid() ? qColour(c.fore) : QColor(Qt::black);
  TextItem t{gameFont(c.font), colour, QPointF(px(c.left), px(c.top)), QString(), QStaticText()};
  t.text.setTextFormat(Qt::PlainText);
  t.text.setPerformanceHint(QStaticText::AggressiveCaching);
  return t;
}
}  // namespace

// Paints the track, the lines, the racers and the labels, in that order from the bottom.
class RaceCanvas : public QWidget {
 public:
  explicit RaceCanvas(QWidget* parent) : QWidget(parent) {
    // The race is one painted picture; to a screen reader a canvas. Its lines come through
    // the window's status lines.
    setProperty("perukinaRole", static_cast<int>(QAccessible::Canvas));
    setAccessibleName(qText(raceLayout().canvasSpoken));
    setObjectName(QStringLiteral("RaceView"));
    // Qt no longer clears the widget before painting, so paintEvent must cover all of it; its
    // opening fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const layout::Form& form = raceLayout();
    for (int k = 0; k < 6; ++k) {
      lanes_[k] = textItem(form.control("Label1(" + std::to_string(k) + ")"));
    }
    for (const layout::Control& l : form.controls) {
      if (l.kind == layout::Kind::Line)
        lines_.push_back(QLine(px(l.left), px(l.top), px(l.left + l.width), px(l.top + l.height)));
    }
    countdown_ = textItem(form.control("Label2"));
    clock_ = textItem(form.control("Label3"));
    distance_ = textItem(form.control("Label4"));
  }

  void display(const RaceControls& c) {
    // Keeps a full copy, since refresh() needs the old values to compare with after the rules have
    // moved on.
    shown_ = c;
    for (int k = 0; k < 6; ++k) lanes_[k].set(c.label1Caption[k]);
    countdown_.set(c.label2Caption);
    clock_.set(c.label3Caption);
    distance_.set(c.label4Caption);
    update();
  }
  const RaceControls& shown() const { return shown_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), kMagenta);

    const QSize trackSize(px(shown_.image2Width), px(kTrackHeight));
    const qreal ratio = devicePixelRatioF();
    // The track's width is drawn anew for each race, so the scaled picture is remade when the size
    // changes, or when the window moves to a screen of another pixel ratio. While the source
    // picture is null, the old pixmap stays.
    if ((track_.deviceIndependentSize().toSize() != trackSize ||
         track_.devicePixelRatio() != ratio) &&
        !picture(Pic::Track).isNull()) {
      track_ = drawnPicture(picture(Pic::Track), trackSize, ratio);
    }
    p.drawPixmap(px(shown_.image2Left), 0, track_);

    p.setPen(QPen(Qt::black, 0));
    p.drawLines(lines_);

    for (int k = 0; k < 6; ++k) {
      if (shown_.image1Picture[k] == RacePic::None) continue;
      p.drawPixmap(px(shown_.image1Left[k]), px(kRacerTop + kLaneHeight * k),
                   racer(shown_.image1Picture[k]));
    }

    for (const TextItem& t : lanes_) t.paint(p);
    clock_.paint(p);
    distance_.paint(p);
    // Painted last, so the countdown lies over the racers and the other labels.
    if (shown_.label2Visible) countdown_.paint(p);
  }

 private:
  // A pose picture stretched to the racer's size once for the screen it is drawn on.
  const QPixmap& racer(RacePic pose) {
    // Indexed by the RacePic value, with None's entry left empty. A new pose needs a larger
    // racers_ array as well as a case in toPic.
    QPixmap& scaled = racers_[static_cast<size_t>(pose)];
    if ((scaled.isNull() || scaled.devicePixelRatio() != devicePixelRatioF()) &&
        !picture(toPic(pose)).isNull()) {
      scaled = drawnPicture(picture(toPic(pose)), QSize(px(kRacerWidth), px(kRacerHeight)),
                            devicePixelRatioF());
    }
    return scaled;
  }

  RaceControls shown_;
  QList<QLine> lines_;  // the layout's Line1(0..5)
  QPixmap track_;
  std::array<QPixmap, 6> racers_;
  std::array<TextItem, 6> lanes_;
  TextItem countdown_, clock_, distance_;
};

// The canvas is a child of the client area, so Qt deletes it with the window. It gets the current
// controls here, before any refresh().
RaceWindow::RaceWindow(RaceRules& rules, ScreenTable& screens)
    : ScreenWindow(screens, frameOf(raceLayout())),
      rules_(rules),
      canvas_(new RaceCanvas(client())) {
  canvas_->setGeometry(client()->rect());
  setFocusPolicy(Qt::NoFocus);
  canvas_->display(rules_.controls);
}

void RaceWindow::refresh() {
  if (rules_.controls != canvas_->shown()) canvas_->display(rules_.controls);
}
