// The desk's window: the bracket frames, the bet buttons and panels, the menu bar.
#include "desk/desk_window_qt.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <limits>
#include <utility>

#include "desk/desk_layout.h"
#include "desk/roster.h"
#include "qt/fonts_qt.h"
#include "qt/pictures_qt.h"
#include "qt/speaker_qt.h"

namespace {
QString indexed(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QGroupBox* frame(QWidget* parent, const QString& name, QRect geometry, const QPalette& palette) {
  auto* f = new QGroupBox(parent);
  f->setObjectName(name);
  f->setGeometry(geometry);
  f->setPalette(palette);
  f->setAutoFillBackground(true);
  return f;
}

QLabel* label(QWidget* parent, const layout::Control& c) {
  auto* l = new QLabel(qText(c.text), parent);
  l->setObjectName(qText(c.name));
  l->setGeometry(twRect(c));
  l->setFont(gameFont(c.font));
  const Qt::Alignment align = c.align == layout::Align::Centre  ? Qt::AlignHCenter
                              : c.align == layout::Align::Right ? Qt::AlignRight
                                                                : Qt::AlignLeft;
  l->setAlignment(align | Qt::AlignVCenter);
  return l;
}

// A label sized to its text: the top stays, and so does the edge its text leans on.
void fitToText(QLabel* l, bool keepRightEdge) {
  const QRect designed = l->geometry();
  const QSize size = l->sizeHint();
  const int left = keepRightEdge ? designed.right() + 1 - size.width()
                                 : designed.center().x() - size.width() / 2;
  l->setGeometry(left, designed.top(), size.width(), size.height());
}

// The system's dialog colours, set role by role so they override the window's own colour.
QPalette dialogPalette() {
  const QPalette app = QApplication::palette();
  QPalette pal = app;
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    if (role == QPalette::NoRole) continue;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      const auto r = static_cast<QPalette::ColorRole>(role);
      pal.setBrush(group, r, app.brush(group, r));
    }
  }
  return pal;
}

QString fromUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

DeskWindow::DeskWindow(DeskRules& rules, ScreenTable& screens)
    : ScreenWindow(screens, frameOf(deskLayout())), rules_(rules) {
  const layout::Form& form = deskLayout();
  QWidget* c = client();

  // The menu: five commands on the bar itself, no drop-downs.
  auto* bar = new QMenuBar(this);
  bar->setNativeMenuBar(false);  // a global menu would take it out of the window
  // Each command runs the handler the rules bind to its name.
  const ControlBindings bindings = rules_.bindings();
  for (const layout::MenuCommand& m : form.menu) {
    QAction* a = bar->addAction(qText(m.caption));
    a->setObjectName(qText(m.name));
    for (const ControlBindings::Event& e : bindings.events) {
      if (e.control != m.name) continue;
      QObject::connect(a, &QAction::triggered, this, [this, e] { dispatch([e] { e.run(); }); });
    }
  }
  setMenuBar(bar);

  // The purse line: a locked box that shows but takes nothing.
  const layout::Control& purse = form.control("Text1");
  // A reader still tabs to the purse: a bare stop under the box, the box's place in the Tab
  // order, drawing nothing and taking no click, so the desk looks and plays as before.
  auto* purseStop = new QLabel(c);
  purseStop->setObjectName("Text1Said");
  purseStop->setGeometry(twRect(purse));
  purseStop->setFocusPolicy(Qt::TabFocus);
  purseStop_ = purseStop;
  text1_ = new QPlainTextEdit(c);
  // The stop says the purse to a reader; the box beside it would say it again in flat review.
  // Before anything else: the first accessibility event makes the interface.
  forTheEyeOnly(text1_);
  text1_->setObjectName(qText(purse.name));
  text1_->setGeometry(twRect(purse));
  text1_->setFont(gameFont(purse.font));
  text1_->setReadOnly(true);
  text1_->setEnabled(false);
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  {
    QPalette pal = text1_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      pal.setColor(group, QPalette::Base, qColour(purse.back));
      pal.setColor(group, QPalette::Text, qColour(purse.fore));
    }
    text1_->setPalette(pal);
  }

  for (int k = 0; k < kRacers; ++k) {
    const layout::Control& fc = form.control(indexed("Frame1", k).toStdString());
    QPalette lilac = c->palette();
    lilac.setColor(QPalette::Window, qColour(fc.back));
    QGroupBox* f = frame(c, qText(fc.name), twRect(fc), lilac);
    // A reader steps from bracket to bracket and hears bracket, name and odds as one line; the
    // boxes inside are locked and would be read across the columns.
    f->setFocusPolicy(Qt::TabFocus);
    // Flat review reads by screen rows, and the brackets' columns share them: the bracket is
    // one object, so its name and odds are never paired with another bracket's.
    readAsOne(f);
    brackets_[k] = f;
    auto* caption = label(f, form.control(indexed("Label1", k).toStdString()));
    caption->setAutoFillBackground(true);
    const layout::Control& fig = form.control(indexed("Image1", k).toStdString());
    auto* figure = new PictureBox(f, fig.picture, fig.bordered);
    figure->setObjectName(qText(fig.name));
    figure->setGeometry(twRect(fig));
    for (int element : {DeskRules::nameBox(k), DeskRules::oddsBox(k)}) {
      const layout::Control& bc = form.control(indexed("Text2", element).toStdString());
      auto* box = new QLineEdit(f);
      box->setObjectName(qText(bc.name));
      box->setGeometry(twRect(bc));
      box->setFont(gameFont(bc.font));
      box->setEnabled(bc.enabled);
      text2_[element] = box;
    }
  }

  com1_ = layoutButton(c, form.control("Com1"));
  com2_ = layoutButton(c, form.control("Com2"));
  com3_ = layoutButton(c, form.control("Com3"));

  const layout::Control& bannerc = form.control("Image2");
  auto* banner = new PictureBox(c, bannerc.picture, bannerc.bordered);
  banner->setObjectName(qText(bannerc.name));
  banner->setGeometry(twRect(bannerc));

  // The panels are made after the banner so they lie over it; they keep the dialog colours.
  const QPalette dialog = dialogPalette();
  const layout::Control& winc = form.control("Tan(0)");
  const layout::Control& quinellac = form.control("Tan(1)");
  QGroupBox* win = frame(c, qText(winc.name), twRect(winc), dialog);
  QGroupBox* quinella = frame(c, qText(quinellac.name), twRect(quinellac), dialog);
  tan_ = {win, quinella};
  for (QGroupBox* panel : tan_) {
    panel->setFont(gameFont(winc.font));
    panel->hide();
  }

  label(win, form.control("Label4(0)"));
  fitToText(label(win, form.control("Label2(0)")), false);
  QPushButton* command1 = layoutButton(win, form.control("Command1"));
  betBox(win, form.control("Text3(0)"), &rules_.text3[0]);
  fitToText(label(win, form.control("Label3(0)")), true);
  betBox(win, form.control("Text5"), &rules_.text5);

  label(quinella, form.control("Label4(1)"));
  fitToText(label(quinella, form.control("Label2(1)")), false);
  QPushButton* command2 = layoutButton(quinella, form.control("Command2"));
  betBox(quinella, form.control("Text3(1)"), &rules_.text3[1]);
  fitToText(label(quinella, form.control("Label3(1)")), true);
  betBox(quinella, form.control("Text4(0)"), &rules_.text4[0]);
  const layout::Control& dash = form.control("Line1");
  auto* line = new QWidget(quinella);  // the dash between the two bracket boxes
  line->setObjectName(qText(dash.name));
  line->setGeometry(px(dash.left), px(dash.top), px(dash.left + dash.width) - px(dash.left), 1);
  {
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::WindowText));
    line->setPalette(pal);
    line->setAutoFillBackground(true);
  }
  betBox(quinella, form.control("Text4(1)"), &rules_.text4[1]);

  clicked(com1_, &DeskRules::openWinPanel);
  clicked(com2_, &DeskRules::openQuinellaPanel);
  clicked(com3_, &DeskRules::watchRace);
  clicked(command1, &DeskRules::acceptWinBet);
  clicked(command2, &DeskRules::acceptQuinellaBet);

  setLayoutTabOrder(this, form);
  // After the last button: the purse, then the roster bracket by bracket.
  QWidget* previous = com3_;
  for (QWidget* w :
       {purseStop_, static_cast<QWidget*>(brackets_[0]), static_cast<QWidget*>(brackets_[1]),
        static_cast<QWidget*>(brackets_[2]), static_cast<QWidget*>(brackets_[3]),
        static_cast<QWidget*>(brackets_[4]), static_cast<QWidget*>(brackets_[5])}) {
    QWidget::setTabOrder(previous, w);
    previous = w;
  }
  setLayoutNames(this, form);
  com1_->setFocus();
}

QLineEdit* DeskWindow::betBox(QWidget* panel, const layout::Control& c, std::string* text) {
  auto* edit = new QLineEdit(panel);
  readTextWhole(edit);  // before anything else: the first accessibility event makes the interface
  edit->setObjectName(qText(c.name));
  edit->setGeometry(twRect(c));
  edit->setFont(gameFont(c.font));
  edit->setMaxLength(std::numeric_limits<int>::max());  // any text, however long
  BetBox* slot = nullptr;
  for (BetBox& b : bets_) {
    if (!b.edit) {
      slot = &b;
      break;
    }
  }
  slot->edit = edit;
  slot->text = text;
  slot->shown = *text;
  edit->setText(fromUtf8(*text));
  // Any change counts as typed, a screen reader's EditableText included; the window's own
  // refresh writes what the rules already hold.
  QObject::connect(edit, &QLineEdit::textChanged, this, [slot](const QString& typed) {
    slot->shown = typed.toStdString();
    *slot->text = slot->shown;
  });
  return edit;
}

void DeskWindow::clicked(QPushButton* b, void (DeskRules::*handler)()) {
  // A hidden button can still be pressed through the accessibility tree; only one the player
  // sees counts.
  QObject::connect(b, &QPushButton::clicked, this, [this, b, handler] {
    if (b->isVisible() && b->isEnabled()) run(handler);
  });
}

void DeskWindow::run(void (DeskRules::*handler)()) {
  // The handler gets the rules object itself: a closure that holds this window's `this`
  // inside another closure trips GCC's sanitizer on every click.
  DeskRules* rules = &rules_;
  dispatch([rules, handler] { (rules->*handler)(); });
}

void DeskWindow::refresh() {
  if (rules_.text1 != text1Shown_) {
    text1Shown_ = rules_.text1;
    text1_->setPlainText(fromUtf8(text1Shown_));
  }
  for (int i = 0; i < DeskRules::kText2Slots; ++i) {
    if (!text2_[i] || rules_.text2[i] == text2Shown_[i]) continue;
    text2Shown_[i] = rules_.text2[i];
    text2_[i]->setText(fromUtf8(text2Shown_[i]));
  }
  const QString purseSaid = fromUtf8(rules_.purseSpoken());
  if (purseStop_->accessibleName() != purseSaid) purseStop_->setAccessibleName(purseSaid);
  for (int k = 0; k < kRacers; ++k) {
    const QString said = fromUtf8(rules_.bracketSpoken(k));
    if (brackets_[k]->accessibleName() != said) brackets_[k]->setAccessibleName(said);
  }
  // Whatever appears is shown before anything disappears, so the focus has somewhere to go.
  const std::pair<QWidget*, bool> shown[] = {{tan_[0], rules_.tanVisible[0]},
                                             {tan_[1], rules_.tanVisible[1]},
                                             {com1_, rules_.com1Visible},
                                             {com2_, rules_.com2Visible},
                                             {com3_, rules_.com3Visible}};
  for (const auto& [w, on] : shown) {
    if (on && w->isHidden()) w->show();
  }
  for (const auto& [w, on] : shown) {
    if (on || w->isHidden()) continue;
    // A closing panel hands the focus to "単勝", not to whatever follows it in the Tab order.
    QWidget* focus = focusWidget();
    if (focus && (focus == w || w->isAncestorOf(focus))) {
      if (!com1_->isHidden()) {
        com1_->setFocus();
      } else {
        // A vanishing button hands the focus to the panel that opened, not to the purse or
        // the roster that follow the buttons in the Tab order.
        for (QGroupBox* panel : tan_) {
          if (panel->isHidden()) continue;
          for (QWidget* next = panel->nextInFocusChain(); next != panel;
               next = next->nextInFocusChain()) {
            if (panel->isAncestorOf(next) && next->isEnabled() &&
                (next->focusPolicy() & Qt::TabFocus)) {
              next->setFocus();
              break;
            }
          }
        }
      }
    }
    w->hide();
  }
  for (BetBox& b : bets_) {
    if (*b.text == b.shown) continue;
    b.shown = *b.text;
    b.edit->setText(fromUtf8(b.shown));
  }
}
