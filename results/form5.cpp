// The result screen's window.
#include "results/form5.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "shell/fonts_qt.h"

namespace {
constexpr int kText1LinePitch = 18;  // pixels, for the 16-pixel face of Text1
}

// The window's own surface: the result labels are painted here, below every control, so a
// rising label passes behind the text box and the button.
class ResultSurface : public QWidget {
 public:
  explicit ResultSurface(QWidget* parent)
      : QWidget(parent), font_(gameFont(Face::PMincho, 15.75, Bold)) {}

  // Repaints only when a caption or a top changed.
  void paintBoard(const ResultBoard& board) {
    if (board.captions == captions_ && board.tops == tops_) return;
    captions_ = board.captions;
    tops_ = board.tops;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font_);
    painter.setPen(palette().color(QPalette::WindowText));
    const int ascent = QFontMetrics(font_).ascent();
    // Later labels lie on top of earlier ones while they overlap.
    for (size_t k = 0; k < captions_.size(); ++k) {
      painter.drawText(QPoint(px(ResultBoard::kLeft), px(tops_[k]) + ascent),
                       QString::fromStdString(captions_[k]));
    }
  }

 private:
  QFont font_;
  std::array<std::string, 6> captions_{};
  std::array<int, 6> tops_{};
};

Form5::Form5(ResultRules& rules, ScreenTable& screens)
    : FormView(screens, {QStringLiteral("レース終了---結果はいかに！？"), 6840, 5925, 1605, 1935,
                         QColor(0xFF, 0x80, 0x80)}),
      rules_(rules) {
  QWidget* c = client();
  surface_ = new ResultSurface(c);  // first child: lowest of all
  surface_->setGeometry(0, 0, c->width(), c->height());

  // Sized to its text and centred across the top.
  auto* title = new QLabel(QStringLiteral("レース結果"), c);
  title->setObjectName(QStringLiteral("Label1"));
  title->setFont(gameFont(Face::PGothic, 48, Italic));
  title->adjustSize();
  title->move((px(6855) - title->width()) / 2, 0);

  com_ = new QPushButton(QStringLiteral("ＯＫ"), c);
  com_->setObjectName(QStringLiteral("com"));
  com_->setGeometry(twRect(4920, 5040, 1695, 735));
  com_->setFont(gameFont(Face::PGothic, 24));
  com_->setAutoDefault(false);
  com_->hide();

  text1_ = new QTextEdit(c);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setGeometry(twRect(0, 3720, 6855, 1215));
  text1_->setFont(gameFont(Face::TokuGothic, 12, Italic));
  text1_->setAcceptRichText(false);
  text1_->setTabChangesFocus(true);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text1_->document()->setDocumentMargin(2);

  QObject::connect(com_, &QPushButton::clicked,
                   [this] { dispatch([this] { rules_.comClick(); }); });
  setTabOrder(com_, text1_);
  text1_->setFocus();
}

void Form5::refresh() {
  surface_->paintBoard(rules_.nam);
  if (com_->isHidden() == rules_.comVisible) com_->setVisible(rules_.comVisible);
  if (rules_.text1 != shownText_) {
    shownText_ = rules_.text1;
    text1_->setPlainText(
        QString::fromStdString(shownText_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Every paragraph centred, at a line pitch that fits the four lines in the box as the
    // game was designed (the extra-bold stand-in face has a taller line than its text needs);
    // a paragraph the player starts takes the format of its neighbour.
    QTextCursor all(text1_->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignHCenter);
    format.setLineHeight(kText1LinePitch, QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(format);
    text1_->moveCursor(QTextCursor::Start);
  }
}
