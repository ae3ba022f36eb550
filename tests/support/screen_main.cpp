// Runs screen tests on real widgets, offscreen.
#include <gtest/gtest.h>
#include <QApplication>

#include "app/app_qt.h"

// An unset or empty QT_QPA_PLATFORM becomes offscreen before QApplication is built, because its
// constructor picks the platform plugin.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  setUpApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
