// The options screen's window: the scroll bar HS and the count it sets.
#include "extras/form6.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "shell/fonts_qt.h"

namespace {
// A scroll bar with the usual keys: left and up one step back, right and down one step on,
// the page keys a large change, Home and End the ends. Qt's own horizontal bar has its arrow
// keys the other way round.
class ScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        break;
      case Qt::Key_Right:
      case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        break;
      case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
      case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
      case Qt::Key_Home:
        triggerAction(SliderToMinimum);
        break;
      case Qt::Key_End:
        triggerAction(SliderToMaximum);
        break;
      default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    event->accept();
  }
};

// Label2 fits its text and keeps its designed right edge, so "回" stays where it was laid out
// and the number grows to the left.
const QRect kLabel2 = twRect(1890, 1440, 315, 285);
}  // namespace

Form6::Form6(OptionsRules& rules, ScreenTable& screens)
    : FormView(screens, {QStringLiteral("おぷしょん"), 4935, 2250, 2520, 3120, QColor(), false,
                         false, Screen::Form2}),
      rules_(rules) {
  QWidget* c = client();

  command1_ = new QPushButton(QStringLiteral("もういいよ"), c);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setGeometry(twRect(3480, 1680, 1215, 495));
  command1_->setAutoDefault(false);

  auto* label1 = new QLabel(QStringLiteral("ウインドウをスクロールさせる回数。"), c);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setGeometry(twRect(120, 120, 3855, 255));
  label1->setFont(gameFont(Face::PMincho, 11.25, Bold));
  label1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

  hs_ = new ScrollBar(Qt::Horizontal, c);
  hs_->setObjectName(QStringLiteral("HS"));
  hs_->setGeometry(twRect(120, 720, 4455, 495));
  hs_->setRange(OptionsRules::kHsMin, OptionsRules::kHsMax);
  hs_->setSingleStep(1);
  hs_->setPageStep(1);
  hs_->setFocusPolicy(Qt::StrongFocus);  // the tab key reaches it, the arrow keys move it

  label2_ = new QLabel(c);
  label2_->setObjectName(QStringLiteral("Label2"));
  label2_->setFont(gameFont(Face::PGothic, 14.25, Bold));
  label2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label2_->setAutoFillBackground(true);  // opaque, in the window's own dialog colour

  // The bar's value is control state, not an event: it goes straight into the rules.
  QObject::connect(hs_, &QScrollBar::valueChanged, [this](int v) { rules_.setHsValue(v); });
  QObject::connect(command1_, &QPushButton::clicked,
                   [this] { dispatch([this] { rules_.command1Click(); }); });
  setTabOrder(command1_, hs_);
  refresh();
  command1_->setFocus();
}

void Form6::refresh() {
  if (hs_->value() != rules_.hsValue) {
    const QSignalBlocker quiet(hs_);
    hs_->setValue(rules_.hsValue);
  }
  const QString caption = QString::fromStdString(rules_.label2);
  if (label2_->text() != caption) {
    label2_->setText(caption);
    fitLabel2();
  }
}

void Form6::fitLabel2() {
  // The designed box holds "回" with a little room; every caption gets that same room.
  const QFontMetrics fm(label2_->font());
  const int room = kLabel2.width() - fm.horizontalAdvance(QStringLiteral("回"));
  const int width = fm.horizontalAdvance(label2_->text()) + std::max(room, 0);
  label2_->setGeometry(kLabel2.right() + 1 - width, kLabel2.top(), width, kLabel2.height());
}
