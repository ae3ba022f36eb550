// The toolkit's floor for start-up: the least a Qt program does to show one window of the
// title screen's size and colour. The benchmarks compare the game against it.
#include <QApplication>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("floor"));
  window.setFixedSize(461, 274);
  QPalette pal = window.palette();
  pal.setColor(QPalette::Window, QColor(0xFF, 0x00, 0xFF));
  window.setPalette(pal);
  window.setAutoFillBackground(true);
  window.show();
  return application.exec();
}
