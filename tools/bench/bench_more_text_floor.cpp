// A second floor for start-up: the floor window with the title screen's three texts in the
// same three stand-in faces, to show how much of the start-up the Japanese fonts cost. With
// --whole it also has the title's two buttons, its two pictures and its icon: everything the
// title shows, in plain widgets.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <cstring>

namespace {
QLabel* label(QWidget* parent, const QString& text, QRect geometry, const QStringList& families,
              int pixels, QColor colour, bool bold, bool italic, bool underline, bool black) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(geometry);
  QFont f;
  f.setFamilies(families);
  f.setPixelSize(pixels);
  f.setBold(bold);
  if (black) f.setWeight(QFont::Black);
  f.setItalic(italic);
  f.setUnderline(underline);
  l->setFont(f);
  if (colour.isValid()) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
  }
  return l;
}
}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("floor-text"));
  window.setFixedSize(461, 274);
  QPalette pal = window.palette();
  pal.setColor(QPalette::Window, QColor(0xFF, 0x00, 0xFF));
  window.setPalette(pal);
  window.setAutoFillBackground(true);
  const QStringList brush = {"AoyagiKouzanFontT", "IPAPMincho", "IPAPGothic"};
  const QStringList heavy = {"M PLUS 2 Black", "M PLUS 2", "IPAPGothic"};
  label(&window, QStringLiteral("ペルキナ"), QRect(32, 8, 361, 33), brush, 32, QColor(), true,
        false, false, false)
      ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  label(&window, QStringLiteral("ゾルベキアシリーズ　NO.2"), QRect(112, 64, 321, 25), heavy, 24,
        QColor(0xFF, 0xFF, 0x00), false, false, true, true)
      ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label(&window, QStringLiteral("Ｂｅｌｍｏｔｔｏ　１９９８"), QRect(64, 224, 321, 25), heavy, 24,
        QColor(0x00, 0x00, 0xFF), false, true, true, true)
      ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (argc > 1 && !std::strcmp(argv[1], "--whole")) {
    QFont face;
    face.setFamilies({"IPAPGothic", "IPAGothic"});
    face.setPixelSize(16);
    const QString captions[] = {QStringLiteral("Ｐｌａｙ　Ｇａｍｅ"), QStringLiteral("したくない")};
    for (int i = 0; i < 2; ++i) {
      auto* b = new QPushButton(captions[i], &window);
      b->setGeometry(152, 112 + 48 * i, 137, 33);
      b->setFont(face);
    }
    const char* pictures[] = {":/pictures/picCheer.png", ":/pictures/picOnlooker.png"};
    for (int i = 0; i < 2; ++i) {
      auto* p = new QLabel(&window);
      p->setGeometry(i ? 344 : 24, 112, 73, 73);
      p->setScaledContents(true);
      p->setPixmap(QPixmap(QString::fromLatin1(pictures[i])));
    }
    window.setWindowIcon(QIcon(QPixmap(QStringLiteral(":/pictures/picTitleIcon.png"))));
  }
  window.show();
  return application.exec();
}
