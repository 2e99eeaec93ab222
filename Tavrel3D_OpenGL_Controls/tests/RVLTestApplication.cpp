// The test programs' start: a Qt application (Qt's offscreen platform unless the caller chose
// another) and the views' default surface format, then every test.

#include "Tavrel3D_OpenGL_Controls/GLControl.h"

#include <QApplication>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

// Mesa, fontconfig, the X libraries and Qt's platform plug-ins keep allocations until the
// process ends; the leak checker is told to ignore what they hold.
extern "C" __attribute__((visibility("default"))) const char *__lsan_default_suppressions() {
  return "leak:libGLX_mesa.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libglapi.so\n"
         "leak:libfontconfig.so\n"
         "leak:libX11.so\n"
         "leak:libxcb\n"
         "leak:libQt6Gui.so\n"
         "leak:libQt6XcbQpa.so\n"
         "leak:libqxcb.so\n"
         "leak:libdbus-1.so\n"
         "leak:libubsan.so\n";
}

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QSurfaceFormat::setDefaultFormat(RVL::TGLControl::DefaultFormat());
  QApplication Application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return RUN_ALL_TESTS();
}
