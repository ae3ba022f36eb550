// The title screen's window.
#include "shell/form1.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "shell/fonts_qt.h"
#include "shell/pictures_qt.h"

namespace {
// The window and its labels share this colour, so the filled box of a label does not stand out.
const QColor kMagenta(0xFF, 0x00, 0xFF);

// A one-line label that centres what it paints, the letters and their underline, rather than
// the face's line box: the stand-in for the extra-bold face has a line box far taller than the
// designed label, and centring that box put the underline below the label's bottom edge.
class InkCentredLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // Works in coordinates relative to the baseline, where y grows downwards: the ink's top is
  // normally negative, and an underline lies at a positive offset.
  void paintEvent(QPaintEvent*) override {
    const QFontMetrics fm(font());
    const QRect ink = fm.tightBoundingRect(text());
    int bottom = ink.bottom();
    // The tight rectangle covers the letters alone, so the underline has to be added or it could
    // fall outside the centred block.
    if (font().underline()) bottom = std::max(bottom, fm.underlinePos() + fm.lineWidth());
    // With a height of 25, ink top -14 and bottom 3, the block is 18 high, the gap above it (25 -
    // 18) / 2 = 3 and the baseline 3 + 14 = 17. The ink then fills rows 3 to 20.
    const int baseline = (height() - (bottom - ink.top() + 1)) / 2 - ink.top();
    const int advance = fm.horizontalAdvance(text());
    int x = 0;
    // Text wider than the label gets a negative x here and loses its beginning, not its end.
    if (alignment() & Qt::AlignRight) x = width() - advance;
    if (alignment() & Qt::AlignHCenter) x = (width() - advance) / 2;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(x, baseline, text());
  }
};

// An underlined font selects the ink-centred painting; other labels keep QLabel's own. An invalid
// textColour leaves the palette's text colour alone.
QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry,
              const QFont& font, Qt::Alignment align, QColor textColour) {
  QLabel* l = font.underline() ? new InkCentredLabel(text, parent) : new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(geometry);
  l->setFont(font);
  l->setAlignment(align | Qt::AlignVCenter);
  // Without this a child label would not fill its box, and the Window colour set below would have
  // no effect.
  l->setAutoFillBackground(true);
  QPalette pal = l->palette();
  pal.setColor(QPalette::Window, kMagenta);
  if (textColour.isValid()) pal.setColor(QPalette::WindowText, textColour);
  l->setPalette(pal);
  return l;
}
}  // namespace

// The click handlers keep a reference to rules, so the rules must outlive this window.
Form1::Form1(TitleRules& rules, ScreenTable& screens)
    : FormView(screens, {QStringLiteral("オープニング"), 6915, 4110, 2055, 2550, kMagenta}) {
  QWidget* c = client();
  label(c, "Label1", QStringLiteral("ペルキナ"), twRect(480, 120, 5415, 495),
        gameFont(Face::Gyosho, 24, Bold), Qt::AlignHCenter, QColor());
  label(c, "Label2(0)", QStringLiteral("ゾルベキアシリーズ　NO.2"), twRect(1680, 960, 4815, 375),
        gameFont(Face::TokuGothic, 18, Underline), Qt::AlignRight, QColor(0xFF, 0xFF, 0x00));
  label(c, "Label2(1)", QStringLiteral("Ｂｅｌｍｏｔｔｏ　１９９８"), twRect(960, 3360, 4815, 375),
        gameFont(Face::TokuGothic, 18, Italic | Underline), Qt::AlignRight,
        QColor(0x00, 0x00, 0xFF));

  auto* play = new QPushButton(QStringLiteral("Ｐｌａｙ　Ｇａｍｅ"), c);
  play->setGeometry(twRect(2280, 1680, 2055, 495));
  play->setFont(gameFont(Face::PGothic, 12));
  play->setObjectName(QStringLiteral("Command1"));
  auto* quit = new QPushButton(QStringLiteral("したくない"), c);
  quit->setObjectName(QStringLiteral("Command2"));
  quit->setGeometry(twRect(2280, 2400, 2055, 495));
  quit->setFont(gameFont(Face::PGothic, 12));
  for (QPushButton* b : {play, quit}) b->setAutoDefault(false);

  auto* left = new PictureBox(c, Pic::Cheer, false);
  left->setObjectName(QStringLiteral("Image1(0)"));
  left->setGeometry(twRect(360, 1680, 1095, 1095));
  auto* right = new PictureBox(c, Pic::Onlooker, false);
  right->setObjectName(QStringLiteral("Image1(1)"));
  right->setGeometry(twRect(5160, 1680, 1095, 1095));

  // The click goes through dispatch, which keeps two handlers of the rules from running at once.
  QObject::connect(play, &QPushButton::clicked,
                   [this, &rules] { dispatch([&] { rules.command1Click(); }); });
  QObject::connect(quit, &QPushButton::clicked,
                   [this, &rules] { dispatch([&] { rules.command2Click(); }); });
  setTabOrder(play, quit);
  play->setFocus();
}
