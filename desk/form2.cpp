// The desk's window: the bracket frames, the bet buttons and panels, the menu bar.
#include "desk/form2.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <iterator>
#include <limits>
#include <utility>

#include "desk/roster.h"
#include "shell/fonts_qt.h"
#include "shell/pictures_qt.h"

namespace {
// Builds the desk's window in the constructor and afterwards keeps it in step with the rules
// object. Button clicks and menu commands go through run(), which passes the chosen rules method
// to dispatch(). Text typed in a bet box skips that route and is written straight into the rules'
// string. refresh() carries changes the other way, comparing the rules' values with what the
// widgets last showed, so it relies on the members the constructor filled.
const QColor kDeskBlue(0x80, 0x80, 0xFF);
const QColor kFrameLilac(0xC0, 0xC0, 0xFF);

// Bracket frames 1-6: two columns, the right one above the bet buttons.
constexpr int kFrameLeft[kRacers] = {120, 120, 120, 120, 3960, 3960};
// Read in pairs with kFrameLeft: frame 4 sits at (3960, 120). Rows are 1200 apart and a frame is
// 1095 high, which leaves a gap of 105.
constexpr int kFrameTop[kRacers] = {840, 2040, 3240, 4440, 120, 1320};
const char* const kBracketCaption[kRacers] = {"１枠", "２枠", "３枠", "４枠", "５枠", "６枠"};

// Builds an object name with its index, so "Frame1" and 0 give "Frame1(0)".
QString indexed(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QGroupBox* frame(QWidget* parent, const QString& name, QRect geometry, const QPalette& palette) {
  auto* f = new QGroupBox(parent);
  f->setObjectName(name);
  f->setGeometry(geometry);
  f->setPalette(palette);
  // Without the fill the palette's Window colour would not be painted and the parent would show
  // through.
  f->setAutoFillBackground(true);
  return f;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect geometry,
              const QFont& font, Qt::Alignment align) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setGeometry(geometry);
  l->setFont(font);
  // Callers pass just the horizontal half of the alignment; the vertical half is the same for all
  // labels.
  l->setAlignment(align | Qt::AlignVCenter);
  return l;
}

// A label sized to its text: the top stays, and so does the edge its text leans on.
void fitToText(QLabel* l, bool keepRightEdge) {
  // The size hint depends on text and font, so both must be set before this runs; label() has done
  // that.
  const QRect designed = l->geometry();
  const QSize size = l->sizeHint();
  // QRect::right() is left + width - 1, hence the + 1. A box at 100 with width 50 has right() 149;
  // text 30 wide then starts at 120 and still ends at 149.
  const int left = keepRightEdge ? designed.right() + 1 - size.width()
                                 : designed.center().x() - size.width() / 2;
  l->setGeometry(left, designed.top(), size.width(), size.height());
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, QRect geometry,
                    const QFont& font) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(geometry);
  b->setFont(font);
  b->setAutoDefault(false);
  return b;
}

// The system's dialog colours, set role by role so they override the window's own colour.
QPalette dialogPalette() {
  const QPalette app = QApplication::palette();
  QPalette pal = app;
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    // NoRole has a value inside the loop's range but stands for no colour.
    if (role == QPalette::NoRole) continue;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      const auto r = static_cast<QPalette::ColorRole>(role);
      // Writing back the same brush is not idle: it marks the role as explicitly set. Roles left
      // unmarked would be taken from the parent widget when the palette is applied.
      pal.setBrush(group, r, app.brush(group, r));
    }
  }
  return pal;
}

// The explicit length carries the text past any embedded null character.
QString fromUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

// The order of construction matters: later siblings lie over earlier ones, and the tab chain needs
// its widgets to exist. Widgets are owned by their Qt parents, so nothing here is deleted by hand.
// The rules object must outlive the window, because the bet boxes keep pointers to its strings.
Form2::Form2(DeskRules& rules, ScreenTable& screens)
    : FormView(screens,
               {QStringLiteral("メインメニュー と 掛け金設定"), 8190, 5700, 2295, 2130, kDeskBlue}),
      rules_(rules) {
  QWidget* c = client();
  const QFont button11 = gameFont(Face::PGothic, 11.25);
  const QFont bold11 = gameFont(Face::PGothic, 11.25, Bold);

  // The menu: five commands on the bar itself, no drop-downs.
  auto* bar = new QMenuBar(this);
  bar->setNativeMenuBar(false);  // a global menu would take it out of the window
  struct Command {
    const char* name;
    const char* caption;
    void (DeskRules::*handler)();
  };
  const Command commands[] = {{"m11", "やり直し", &DeskRules::m11Click},
                              {"m12", "やめる", &DeskRules::m12Click},
                              {"m13", "ヘルプ", &DeskRules::m13Click},
                              {"m14", "見送り", &DeskRules::m14Click},
                              {"op", "おぷしょん", &DeskRules::opClick}};
  for (const Command& cmd : commands) {
    QAction* a = bar->addAction(QString::fromUtf8(cmd.caption));
    a->setObjectName(QLatin1String(cmd.name));
    // The connection outlives the local table, so the lambda captures a copy of the method pointer
    // and not a reference to cmd.
    const auto handler = cmd.handler;
    QObject::connect(a, &QAction::triggered, this, [this, handler] { run(handler); });
  }
  setMenuBar(bar);

  // The purse line: a locked box that shows but takes nothing.
  text1_ = new QPlainTextEdit(c);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setGeometry(twRect(0, 240, 3735, 420));
  text1_->setFont(gameFont(Face::PMincho, 14.25));
  text1_->setReadOnly(true);
  text1_->setEnabled(false);
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  {
    QPalette pal = text1_->palette();
    // The box is disabled, so the Disabled colours are the ones drawn; setting the active group
    // alone would leave the text in the style's greyed colour.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      pal.setColor(group, QPalette::Base, Qt::white);
      pal.setColor(group, QPalette::Text, Qt::black);
    }
    text1_->setPalette(pal);
  }

  QPalette lilac = c->palette();
  lilac.setColor(QPalette::Window, kFrameLilac);
  for (int k = 0; k < kRacers; ++k) {
    QGroupBox* f =
        frame(c, indexed("Frame1", k), twRect(kFrameLeft[k], kFrameTop[k], 3615, 1095), lilac);
    auto* caption =
        label(f, indexed("Label1", k), QString::fromUtf8(kBracketCaption[k]),
              twRect(120, 0, 735, 255), gameFont(Face::PGothic, 11.25, Italic), Qt::AlignHCenter);
    // The caption sits at the frame's top edge; its own fill keeps the border from running through
    // the letters.
    caption->setAutoFillBackground(true);
    auto* figure = new PictureBox(f, Pic::Cheer, true);
    figure->setObjectName(indexed("Image1", k));
    figure->setGeometry(twRect(120, 240, 735, 735));
    // nameBox(k) and oddsBox(k) give the slots in text2_ for this frame: the name goes in the
    // upper box at 240, the odds in the lower at 720. The rules' text2 uses the same slot numbers.
    for (int element : {DeskRules::nameBox(k), DeskRules::oddsBox(k)}) {
      auto* box = new QLineEdit(f);
      box->setObjectName(indexed("Text2", element));
      box->setGeometry(twRect(960, element == DeskRules::nameBox(k) ? 240 : 720, 2535, 285));
      box->setFont(gameFont(Face::PGothic, 9.75, Bold));
      box->setEnabled(false);
      text2_[element] = box;
    }
  }

  com1_ = button(c, "Com1", QStringLiteral("単勝"), twRect(3960, 2520, 1095, 495), button11);
  com2_ = button(c, "Com2", QStringLiteral("連勝"), twRect(5160, 2520, 1095, 495), button11);
  com3_ = button(c, "Com3", QStringLiteral("観戦"), twRect(6360, 2520, 1215, 495), button11);

  auto* banner = new PictureBox(c, Pic::DeskBanner, true);
  banner->setObjectName(QStringLiteral("Image2"));
  banner->setGeometry(twRect(3960, 3000, 3615, 2655));

  // The panels are made after the banner so they lie over it; they keep the dialog colours.
  const QPalette dialog = dialogPalette();
  QGroupBox* win = frame(c, QStringLiteral("Tan(0)"), twRect(3960, 3360, 3855, 975), dialog);
  QGroupBox* quinella = frame(c, QStringLiteral("Tan(1)"), twRect(3960, 4560, 3855, 1095), dialog);
  // The order must match rules_.tanVisible, since refresh() pairs the two by index.
  tan_ = {win, quinella};
  const QFont dialogFont = gameFont(Face::Dialog, 9);
  for (QGroupBox* panel : tan_) {
    panel->setFont(bold11);
    panel->hide();
  }

  label(win, QStringLiteral("Label4(0)"), QStringLiteral("掛け金-単勝"), twRect(120, 0, 1695, 255),
        dialogFont, Qt::AlignHCenter);
  fitToText(label(win, QStringLiteral("Label2(0)"), QStringLiteral("単勝"),
                  twRect(1920, 0, 510, 225), bold11, Qt::AlignHCenter),
            false);
  QPushButton* command1 =
      button(win, "Command1", QStringLiteral("ＯＫ"), twRect(2640, 0, 975, 375), bold11);
  QLineEdit* text30 = betBox(win, "Text3(0)", twRect(120, 240, 2295, 330), 11.25, &rules_.text3[0]);
  fitToText(label(win, QStringLiteral("Label3(0)"), QStringLiteral("賭けるの－－－"),
                  twRect(660, 600, 1755, 240), gameFont(Face::PGothic, 12, Bold), Qt::AlignRight),
            true);
  QLineEdit* text5 = betBox(win, "Text5", twRect(2640, 480, 855, 420), 14.25, &rules_.text5);

  label(quinella, QStringLiteral("Label4(1)"), QStringLiteral("掛け金-連勝"),
        twRect(120, 0, 1695, 255), dialogFont, Qt::AlignHCenter);
  fitToText(label(quinella, QStringLiteral("Label2(1)"), QStringLiteral("連勝"),
                  twRect(1920, 0, 510, 225), bold11, Qt::AlignHCenter),
            false);
  QPushButton* command2 =
      button(quinella, "Command2", QStringLiteral("ＯＫ"), twRect(2640, 0, 975, 375), bold11);
  QLineEdit* text31 =
      betBox(quinella, "Text3(1)", twRect(120, 240, 2295, 330), 11.25, &rules_.text3[1]);
  fitToText(label(quinella, QStringLiteral("Label3(1)"), QStringLiteral("賭けるの－"),
                  twRect(135, 720, 1245, 240), gameFont(Face::PGothic, 12, Bold), Qt::AlignRight),
            true);
  QLineEdit* text40 =
      betBox(quinella, "Text4(0)", twRect(1440, 600, 735, 375), 11.25, &rules_.text4[0]);
  auto* line = new QWidget(quinella);  // the dash between the two bracket boxes
  line->setObjectName(QStringLiteral("Line1"));
  // Both ends are converted before subtracting, so rounding cannot shift the right end as
  // converting the length 480 might. The left box ends at 1440 + 735 = 2175 and the right one
  // starts at 2880, so the dash from 2280 to 2760 lies between them.
  line->setGeometry(px(2280), px(840), px(2760) - px(2280), 1);
  {
    QPalette pal = line->palette();
    // The line is simply a filled background, so the Window role takes the text colour.
    pal.setColor(QPalette::Window, pal.color(QPalette::WindowText));
    line->setPalette(pal);
    line->setAutoFillBackground(true);
  }
  QLineEdit* text41 =
      betBox(quinella, "Text4(1)", twRect(2880, 600, 735, 375), 11.25, &rules_.text4[1]);

  clicked(com1_, &DeskRules::com1Click);
  clicked(com2_, &DeskRules::com2Click);
  clicked(com3_, &DeskRules::com3Click);
  clicked(command1, &DeskRules::command1Click);
  clicked(command2, &DeskRules::command2Click);

  QWidget* order[] = {com1_,  com2_,  com3_,    text30,   text31,
                      text40, text41, command2, command1, text5};
  // Each step links a widget to the one before it, so ten widgets need nine links and the loop
  // starts at 1.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  com1_->setFocus();
}

// Makes an edit box tied to one string of the rules and records the pair in the first free entry
// of bets_. An entry must still be free at each call, and the string must stay at its address for
// the window's life.
QLineEdit* Form2::betBox(QWidget* panel, const char* name, QRect geometry, double points,
                         std::string* text) {
  auto* edit = new QLineEdit(panel);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(geometry);
  edit->setFont(gameFont(Face::PGothic, points, Bold));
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
  // textEdited fires for the user's typing but not for setText(), so text written by refresh()
  // does not come back here. The lambda keeps the entry's address, so entries of bets_ must not
  // move.
  QObject::connect(edit, &QLineEdit::textEdited, this, [slot](const QString& typed) {
    // Updating both copies together makes the next refresh() find them equal and leave the box
    // alone; a setText() there would move the cursor while the user types.
    slot->shown = typed.toStdString();
    *slot->text = slot->shown;
  });
  return edit;
}

// Gives buttons the same route through run() as the menu commands.
void Form2::clicked(QPushButton* b, void (DeskRules::*handler)()) {
  QObject::connect(b, &QPushButton::clicked, this, [this, handler] { run(handler); });
}

void Form2::run(void (DeskRules::*handler)()) {
  // The handler gets the rules object itself: a closure that holds this window's `this`
  // inside another closure trips GCC's sanitizer on every click.
  DeskRules* rules = &rules_;
  // Both captures are copies, so the closure does not depend on this call's locals.
  dispatch([rules, handler] { (rules->*handler)(); });
}

void Form2::refresh() {
  if (rules_.text1 != text1Shown_) {
    text1Shown_ = rules_.text1;
    text1_->setPlainText(fromUtf8(text1Shown_));
  }
  for (int i = 0; i < DeskRules::kText2Slots; ++i) {
    // The null test comes first because a slot that no frame claimed has no box to write to.
    if (!text2_[i] || rules_.text2[i] == text2Shown_[i]) continue;
    text2Shown_[i] = rules_.text2[i];
    text2_[i]->setText(fromUtf8(text2Shown_[i]));
  }
  // Whatever appears is shown before anything disappears, so the focus has somewhere to go.
  const std::pair<QWidget*, bool> shown[] = {{tan_[0], rules_.tanVisible[0]},
                                             {tan_[1], rules_.tanVisible[1]},
                                             {com1_, rules_.com1Visible},
                                             {com2_, rules_.com2Visible},
                                             {com3_, rules_.com3Visible}};
  for (const auto& [w, on] : shown) {
    // isHidden() reads the widget's own state. isVisible() would also be false whenever the window
    // itself is not on screen.
    if (on && w->isHidden()) w->show();
  }
  for (const auto& [w, on] : shown) {
    if (!on && !w->isHidden()) w->hide();
  }
  // Typing keeps both copies equal, so a difference means the rules changed the text, for instance
  // by clearing a bet. Entries are used without a null check, so betBox() must have filled them
  // all first.
  for (BetBox& b : bets_) {
    if (*b.text == b.shown) continue;
    b.shown = *b.text;
    b.edit->setText(fromUtf8(b.shown));
  }
}
