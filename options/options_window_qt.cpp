// The options screen's window: the scroll bar HS and the count it sets.
#include "options/options_window_qt.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "options/options_layout.h"
#include "qt/fonts_qt.h"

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

// The options screen stands in front of the desk that opened it.
ScreenWindow::Frame ownedByDesk(ScreenWindow::Frame frame) {
  frame.owner = Screen::Desk;
  return frame;
}

}  // namespace

OptionsWindow::OptionsWindow(OptionsRules& rules, ScreenTable& screens)
    : ScreenWindow(screens, ownedByDesk(frameOf(optionsLayout()))), rules_(rules) {
  const layout::Form& form = optionsLayout();
  QWidget* c = client();

  const layout::Control& done = form.control("Command1");
  command1_ = layoutButton(c, done);

  const layout::Control& l1 = form.control("Label1");
  auto* label1 = new QLabel(qText(l1.text), c);
  label1->setObjectName(qText(l1.name));
  label1->setGeometry(twRect(l1));
  label1->setFont(gameFont(l1.font));
  label1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

  const layout::Control& bar = form.control("HS");
  hs_ = new ScrollBar(Qt::Horizontal, c);
  hs_->setObjectName(qText(bar.name));
  hs_->setGeometry(twRect(bar));
  hs_->setRange(bar.min, bar.max);
  hs_->setSingleStep(bar.smallChange);
  hs_->setPageStep(bar.largeChange);
  hs_->setFocusPolicy(Qt::StrongFocus);  // the tab key reaches it, the arrow keys move it

  const layout::Control& l2 = form.control("Label2");
  label2_ = new QLabel(c);
  label2_->setObjectName(qText(l2.name));
  label2_->setFont(gameFont(l2.font));
  label2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label2_->setAutoFillBackground(true);  // opaque, in the window's own dialog colour

  // The bar's value is control state, not an event: it goes straight into the rules.
  QObject::connect(hs_, &QScrollBar::valueChanged, [this](int v) { rules_.setHsValue(v); });
  QObject::connect(command1_, &QPushButton::clicked,
                   [this] { dispatch([this] { rules_.closeOptions(); }); });
  setLayoutTabOrder(this, form);
  setLayoutNames(this, form);
  refresh();
  command1_->setFocus();
}

void OptionsWindow::refresh() {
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

void OptionsWindow::fitLabel2() {
  // The designed box holds "回" with a little room; every caption gets that same room. The
  // label keeps its designed right edge, so "回" stays put and the number grows to the left.
  const QRect kLabel2 = twRect(optionsLayout().control("Label2"));
  const QFontMetrics fm(label2_->font());
  const int room = kLabel2.width() - fm.horizontalAdvance(QStringLiteral("回"));
  const int width = fm.horizontalAdvance(label2_->text()) + std::max(room, 0);
  label2_->setGeometry(kLabel2.right() + 1 - width, kLabel2.top(), width, kLabel2.height());
}

// Escape closes the options, as "もういいよ" does.
bool OptionsWindow::escapePressed() {
  dispatch([this] { rules_.closeOptions(); });
  return true;
}
