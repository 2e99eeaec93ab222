// The test programs' start: a Qt application (Qt's offscreen platform unless the caller chose
// another) and the views' default surface format, then every test.

#include "Tavrel3D_OpenGL_Controls/GLControl.h"

#include <QApplication>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QSurfaceFormat::setDefaultFormat(RVL::TGLControl::DefaultFormat());
  QApplication Application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return RUN_ALL_TESTS();
}
