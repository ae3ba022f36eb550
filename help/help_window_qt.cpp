// The help screen's window: the help document in a rich-text view and "戻ります".
#include "help/help_window_qt.h"

#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

#include "help/help_layout.h"
#include "qt/fonts_qt.h"

namespace {

// The designed face a document names, when it is one the game has a stand-in for.
bool designedFace(const std::string& name, Face& face) {
  for (Face f : {Face::PGothic, Face::PMincho, Face::Gyosho, Face::TokuGothic}) {
    if (name == designedName(f)) {
      face = f;
      return true;
    }
  }
  return false;
}

QTextCharFormat charFormat(const rtf::Document& doc, const rtf::Format& format) {
  const double points = format.halfPoints / 2.0;
  const unsigned style = (format.bold ? Bold : Regular) | (format.italic ? Italic : Regular);
  const std::string name = doc.faceName(format);
  Face face;
  QFont font;
  if (designedFace(name, face)) {
    font = gameFont(face, points, style);
  } else {
    // A face the game does not know (the document's default "MS Sans Serif"): by its name,
    // at the size the game draws every face.
    font.setFamilies({QString::fromStdString(name)});
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0 * gameScale())));
    font.setBold(format.bold);
    font.setItalic(format.italic);
  }
  QTextCharFormat f;
  f.setFont(font, QTextCharFormat::FontPropertiesAll);
  if (format.colour >= 0 && format.colour < static_cast<int>(doc.colours.size())) {
    const rtf::Colour& c = doc.colours[format.colour];
    if (!c.automatic) f.setForeground(QColor(c.red, c.green, c.blue));
  }
  return f;
}

// One block per paragraph, blank lines included, each in its own formatting.
void fill(QTextDocument* target, const rtf::Document& doc) {
  QTextCursor cursor(target);
  cursor.beginEditBlock();
  bool first = true;
  for (const rtf::Paragraph& p : doc.paragraphs) {
    if (!first) cursor.insertBlock();
    first = false;
    cursor.setBlockCharFormat(charFormat(doc, p.mark));
    for (const rtf::Run& run : p.runs) {
      QString text = QString::fromStdString(run.text);
      text.replace(QChar(0x2028), QChar::LineSeparator);
      cursor.insertText(text, charFormat(doc, run.format));
    }
  }
  cursor.endEditBlock();
}

}  // namespace

HelpWindow::HelpWindow(HelpRules& rules, ScreenTable& screens)
    : ScreenWindow(screens, frameOf(helpLayout())), rules_(rules) {
  const layout::Form& form = helpLayout();
  setFont(gameFont(Face::PGothic, 9.75, Bold));
  QWidget* c = client();

  const layout::Control& back = form.control("Command1");
  command1_ = layoutButton(c, back);

  const layout::Control& doc = form.control("RichTextBox1");
  richTextBox1_ = new QTextEdit(c);
  richTextBox1_->setObjectName(qText(doc.name));
  richTextBox1_->setGeometry(twRect(doc));
  richTextBox1_->setFont(gameFont(doc.font));
  richTextBox1_->document()->setDefaultFont(gameFont(doc.font));
  richTextBox1_->setReadOnly(true);
  {
    // The document is black on white as written, whatever the desktop's theme.
    QPalette pal = richTextBox1_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      pal.setColor(group, QPalette::Base, Qt::white);
      pal.setColor(group, QPalette::Text, Qt::black);
    }
    richTextBox1_->setPalette(pal);
  }
  richTextBox1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  richTextBox1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  richTextBox1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  fill(richTextBox1_->document(), HelpRules::document());
  richTextBox1_->moveCursor(QTextCursor::Start);
  richTextBox1_->verticalScrollBar()->setValue(0);

  QObject::connect(command1_, &QPushButton::clicked,
                   [this] { dispatch([this] { rules_.closeHelp(); }); });
  setLayoutTabOrder(this, form);
  setLayoutNames(this, form);
  command1_->setFocus();
}

// Escape goes back, as "戻ります" does.
bool HelpWindow::escapePressed() {
  dispatch([this] { rules_.closeHelp(); });
  return true;
}

void HelpWindow::closeRequested() {
  dispatch([this] { rules_.closeByButton(); });
}
