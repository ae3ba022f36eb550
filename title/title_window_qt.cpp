// The title screen's window.
#include "title/title_window_qt.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "qt/fonts_qt.h"
#include "qt/pictures_qt.h"
#include "title/title_layout.h"

namespace {
// A one-line label that centres what it paints, the letters and their underline, rather than
// the face's line box: the stand-in for the extra-bold face has a line box far taller than the
// designed label, and centring that box put the underline below the label's bottom edge.
class InkCentredLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // Replaces QLabel's own painting, so only the horizontal part of the alignment is honoured; the
  // text is drawn as one line, without wrapping or eliding.
  void paintEvent(QPaintEvent*) override {
    const QFontMetrics fm(font());
    const QRect ink = fm.tightBoundingRect(text());
    int bottom = ink.bottom();
    // The tight rectangle covers the glyphs alone, so text without descenders would otherwise be
    // measured as ending above its underline.
    if (font().underline()) bottom = std::max(bottom, fm.underlinePos() + fm.lineWidth());
    // Ink coordinates are relative to the baseline, so top is normally negative. With height 20,
    // top -10 and bottom 3 the ink is 14 rows high and the baseline lands at 3 + 10 = 13, leaving
    // three rows free above and below.
    const int baseline = (height() - (bottom - ink.top() + 1)) / 2 - ink.top();
    const int advance = fm.horizontalAdvance(text());
    int x = 0;
    if (alignment() & Qt::AlignRight) x = width() - advance;
    if (alignment() & Qt::AlignHCenter) x = (width() - advance) / 2;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(x, baseline, text());
  }
};

QLabel* label(QWidget* parent, const layout::Control& c, QColor window) {
  const QFont font = gameFont(c.font);
  // The parent owns the label, so callers may drop the returned pointer.
  QLabel* l = font.underline() ? new InkCentredLabel(qText(c.text), parent)
                               : new QLabel(qText(c.text), parent);
  l->setObjectName(qText(c.name));
  l->setGeometry(twRect(c));
  l->setFont(font);
  const Qt::Alignment align = c.align == layout::Align::Centre  ? Qt::AlignHCenter
                              : c.align == layout::Align::Right ? Qt::AlignRight
                                                                : Qt::AlignLeft;
  l->setAlignment(align | Qt::AlignVCenter);
  // Needed for the Window colour set below to show; a label otherwise lets its parent show
  // through.
  l->setAutoFillBackground(true);
  QPalette pal = l->palette();
  pal.setColor(QPalette::Window, c.back.valid() ? qColour(c.back) : window);
  // Without a colour of its own the control keeps the palette's text colour.
  if (c.fore.valid()) pal.setColor(QPalette::WindowText, qColour(c.fore));
  l->setPalette(pal);
  return l;
}

PictureBox* pictureBox(QWidget* parent, const layout::Control& c) {
  auto* p = new PictureBox(parent, c.picture, c.bordered);
  p->setObjectName(qText(c.name));
  p->setGeometry(twRect(c));
  return p;
}
}  // namespace

TitleWindow::TitleWindow(TitleRules& rules, ScreenTable& screens)
    : ScreenWindow(screens, frameOf(titleLayout())) {
  const layout::Form& form = titleLayout();
  QWidget* c = client();
  const QColor window = qColour(form.background);
  for (const char* name : {"Label1", "Label2(0)", "Label2(1)"}) {
    label(c, form.control(name), window);
  }
  QPushButton* play = layoutButton(c, form.control("Command1"));
  QPushButton* quit = layoutButton(c, form.control("Command2"));
  pictureBox(c, form.control("Image1(0)"));
  pictureBox(c, form.control("Image1(1)"));

  // Both handlers hold the rules by reference, so the rules must outlive this window's buttons.
  QObject::connect(play, &QPushButton::clicked,
                   [this, &rules] { dispatch([&] { rules.startGame(); }); });
  QObject::connect(quit, &QPushButton::clicked,
                   [this, &rules] { dispatch([&] { rules.declineGame(); }); });
  // These two calls get the window and the form rather than the controls, so they come after every
  // control has been made.
  setLayoutTabOrder(this, form);
  setLayoutNames(this, form);
  play->setFocus();
}
