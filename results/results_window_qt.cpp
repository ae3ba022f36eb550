// The result screen's window.
#include "results/results_window_qt.h"

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "qt/fonts_qt.h"
#include "results/results_layout.h"

namespace {
constexpr int kText1LinePitch = 18;  // pixels, for the 16-pixel face of Text1
}

// The window's own surface: the result labels are painted here, below every control, so a
// rising label passes behind the text box and the button.
class ResultSurface : public QWidget {
 public:
  explicit ResultSurface(QWidget* parent)
      : QWidget(parent), font_(gameFont(resultsLayout().control("nam(0)").font)) {
    // The painted lines, as a screen reader finds them: one text object each, where it shows.
    for (size_t k = 0; k < lines_.size(); ++k) {
      auto* line = new QWidget(this);
      line->setProperty("perukinaRole", static_cast<int>(QAccessible::StaticText));
      line->setObjectName(QStringLiteral("nam(%1)").arg(k));
      line->setAttribute(Qt::WA_TransparentForMouseEvents);
      lines_[k] = line;
    }
  }

  // Repaints only when a caption or a top changed.
  void paintBoard(const ResultBoard& board) {
    if (board.captions == captions_ && board.tops == tops_) return;
    const QFontMetrics metrics(font_);
    for (size_t k = 0; k < lines_.size(); ++k) {
      const QString caption = QString::fromStdString(board.captions[k]);
      if (board.captions[k] != captions_[k]) lines_[k]->setAccessibleName(caption);
      lines_[k]->setGeometry(px(ResultBoard::kLeft), px(board.tops[k]),
                             metrics.horizontalAdvance(caption), metrics.height());
    }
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
  std::array<QWidget*, 6> lines_{};
};

ResultsWindow::ResultsWindow(ResultsRules& rules, ScreenTable& screens)
    : ScreenWindow(screens, frameOf(resultsLayout())), rules_(rules) {
  const layout::Form& form = resultsLayout();
  QWidget* c = client();
  surface_ = new ResultSurface(c);  // first child: lowest of all
  surface_->setGeometry(0, 0, c->width(), c->height());

  // Sized to its text and centred across the top.
  const layout::Control& l1 = form.control("Label1");
  auto* title = new QLabel(qText(l1.text), c);
  title->setObjectName(qText(l1.name));
  title->setFont(gameFont(l1.font));
  title->adjustSize();
  title->move((px(l1.width) - title->width()) / 2, px(l1.top));

  const layout::Control& ok = form.control("com");
  com_ = layoutButton(c, ok);
  com_->hide();

  const layout::Control& text = form.control("Text1");
  text1_ = new QTextEdit(c);
  text1_->setObjectName(qText(text.name));
  text1_->setGeometry(twRect(text));
  text1_->setFont(gameFont(text.font));
  text1_->setAcceptRichText(false);
  text1_->setTabChangesFocus(true);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text1_->document()->setDocumentMargin(2);

  // Hidden until the board has risen, and not to be pressed through the accessibility tree
  // before.
  QObject::connect(com_, &QPushButton::clicked, [this] {
    if (com_->isVisible()) dispatch([this] { rules_.nextRace(); });
  });
  setLayoutTabOrder(this, form);
  setLayoutNames(this, form);
  text1_->setFocus();
}

void ResultsWindow::refresh() {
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
