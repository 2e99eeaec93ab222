// The test programs' start: a Qt application (Qt's offscreen platform unless the caller chose
// another) and the views' default surface format, then every test.

#include "Tavrel3D_OpenGL_Controls/GLControl.h"

#include <QApplication>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A run that looks at what Mesa's shader cache is given (TAVREL_FRESH_SHADER_CACHE) has a
  // cache of its own, empty at its start, and so has Qt's cache of linked programs, kept in the
  // user's cache folder: a program Qt finds there is never compiled, nor looked for in Mesa's.
  std::unique_ptr<QTemporaryDir> ShaderCache, UserCache;
  if (std::getenv("TAVREL_FRESH_SHADER_CACHE") != nullptr) {
    ShaderCache = std::make_unique<QTemporaryDir>();
    setenv("MESA_SHADER_CACHE_DIR", ShaderCache->path().toLocal8Bit().constData(), 1);
    UserCache = std::make_unique<QTemporaryDir>();
    setenv("XDG_CACHE_HOME", UserCache->path().toLocal8Bit().constData(), 1);
  }
  QSurfaceFormat::setDefaultFormat(RVL::TGLControl::DefaultFormat());
  QApplication Application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return RUN_ALL_TESTS();
}
