#include "Tavrel3D_OpenGL_Controls/GLControl.h"

#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QtEndian>

#include <GL/gl.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace RVL {
namespace {

const int FirstCharacter = 32;
const int CharacterCount = 96;
const int FontHeight = 11;

// The file and face index of fontconfig's match for the pattern; empty when none.
std::string MatchFontFile(const char *Pattern, int PixelSize, int &Index) {
  std::string File;
  Index = 0;
  FcConfig *Config = FcInitLoadConfigAndFonts();
  if (Config == nullptr)
    return File;
  FcPattern *Wanted = FcNameParse(reinterpret_cast<const FcChar8 *>(Pattern));
  if (Wanted != nullptr) {
    FcPatternAddDouble(Wanted, FC_PIXEL_SIZE, PixelSize);
    FcPatternAddBool(Wanted, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(Config, Wanted, FcMatchPattern);
    FcDefaultSubstitute(Wanted);
    FcResult Result = FcResultNoMatch;
    if (FcPattern *Match = FcFontMatch(Config, Wanted, &Result)) {
      FcChar8 *Path = nullptr;
      if (FcPatternGetString(Match, FC_FILE, 0, &Path) == FcResultMatch && Path != nullptr)
        File = reinterpret_cast<const char *>(Path);
      FcPatternGetInteger(Match, FC_INDEX, 0, &Index);
      FcPatternDestroy(Match);
    }
    FcPatternDestroy(Wanted);
  }
  FcConfigDestroy(Config);
  return File;
}

// A glyph of the views' font as glBitmap draws it: rows from the bottom up, its origin at the
// glyph's baseline start, advancing the raster position by its advance. Not drawn: FreeType could
// not load it, and its list draws nothing.
struct TViewGlyph {
  bool Drawn = false;
  GLsizei Width = 0;
  GLsizei Rows = 0;
  GLfloat X = 0;
  GLfloat Y = 0;
  GLfloat Advance = 0;
  std::vector<GLubyte> Data;
};

TViewGlyph DrawGlyph(FT_Face Face, unsigned Character) {
  TViewGlyph Drawn;
  if (FT_Load_Char(Face, Character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
    return Drawn;
  const FT_GlyphSlot Glyph = Face->glyph;
  const FT_Bitmap &Bitmap = Glyph->bitmap;
  const int Width = static_cast<int>(Bitmap.width);
  const int Rows = static_cast<int>(Bitmap.rows);
  const int RowBytes = (Width + 7) / 8;
  Drawn.Data.resize(static_cast<std::size_t>(RowBytes) * static_cast<std::size_t>(Rows));
  // glBitmap reads rows from the bottom up.
  for (int Row = 0; Row < Rows; ++Row) {
    const unsigned char *Source = Bitmap.buffer + static_cast<std::ptrdiff_t>(Row) * Bitmap.pitch;
    for (int Byte = 0; Byte < RowBytes; ++Byte) {
      unsigned char Value = 0;
      if (Bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        Value = Source[Byte];
      } else {
        for (int Bit = 0; Bit < 8 && Byte * 8 + Bit < Width; ++Bit)
          if (Source[Byte * 8 + Bit] >= 128)
            Value = static_cast<unsigned char>(Value | (0x80 >> Bit));
      }
      Drawn.Data[static_cast<std::size_t>((Rows - 1 - Row) * RowBytes + Byte)] = Value;
    }
  }
  Drawn.Drawn = true;
  Drawn.Width = Width;
  Drawn.Rows = Rows;
  Drawn.X = static_cast<GLfloat>(-Glyph->bitmap_left);
  Drawn.Y = static_cast<GLfloat>(Rows - Glyph->bitmap_top);
  Drawn.Advance = std::round(static_cast<GLfloat>(Glyph->advance.x) / 64.0f);
  return Drawn;
}

using TViewGlyphs = std::array<TViewGlyph, CharacterCount>;

std::atomic<int> ViewFontDrawings{0};

// The views' font, drawn once a process: fontconfig reads its whole configuration for each match
// and FreeType opens the face, some 10 ms on the window's thread as each view first paints, and
// neither the pattern nor the size ever changes. None drawn when no font matches.
const TViewGlyphs &ViewGlyphs() {
  static const TViewGlyphs Glyphs = [] {
    ++ViewFontDrawings;
    TViewGlyphs Drawn;
    int Index = 0;
    const std::string File = MatchFontFile("Tahoma:bold", FontHeight, Index);
    FT_Library Library = nullptr;
    if (File.empty() || FT_Init_FreeType(&Library) != 0)
      return Drawn;
    FT_Face Face = nullptr;
    if (FT_New_Face(Library, File.c_str(), Index, &Face) == 0) {
      if (FT_Set_Pixel_Sizes(Face, 0, FontHeight) == 0)
        for (int I = 0; I < CharacterCount; ++I)
          Drawn[static_cast<std::size_t>(I)] =
              DrawGlyph(Face, static_cast<unsigned>(FirstCharacter + I));
      FT_Done_Face(Face);
    }
    FT_Done_FreeType(Library);
    return Drawn;
  }();
  return Glyphs;
}

// The GLSL text for Version of a stage ("vert" or "frag") of the program with which Qt composes a
// window's widgets and OpenGL views, read from Qt's own resource; empty when it holds none. The
// resource packs each version's text as a length (four bytes, most significant first) followed
// by the text, which starts with its version line.
QByteArray WindowCompositionText(const char *Stage, int Version) {
  QFile Packed(QStringLiteral(":/qt-project.org/gui/painting/shaders/backingstorecompose.%1.qsb")
                   .arg(QLatin1String(Stage)));
  if (!Packed.open(QIODevice::ReadOnly))
    return {};
  const QByteArray Texts = qUncompress(Packed.readAll());
  const QByteArray Heading = "#version " + QByteArray::number(Version) + '\n';
  const qsizetype At = Texts.indexOf(Heading);
  if (At < 4)
    return {};
  const quint32 Length = qFromBigEndian<quint32>(Texts.constData() + At - 4);
  if (Length < static_cast<quint32>(Heading.size()) || Length > Texts.size() - At)
    return {};
  return Texts.mid(At, Length);
}

GLuint CompiledStage(QOpenGLExtraFunctions &Functions, GLenum Kind, const QByteArray &Text) {
  const GLuint Stage = Functions.glCreateShader(Kind);
  const char *Source = Text.constData();
  const GLint Length = static_cast<GLint>(Text.size());
  Functions.glShaderSource(Stage, 1, &Source, &Length);
  Functions.glCompileShader(Stage);
  return Stage;
}

// Draws with Qt's composing program as Qt's window composition does: four corners (a point and a
// texture coordinate each, interleaved in one buffer), a texture of 8-bit red, green, blue and
// alpha read linearly and clamped, no depth test, culling or stencil, once without blending (the
// views' pictures) and once premultiplied over that (the widgets). Into the surface's own
// buffer, whose pixel format is the window's: a view's frame buffer has another, and Mesa
// compiles a variant of the program for each format, blending and kind of texture.
void DrawWindowComposition() {
  QOpenGLContext *Context = QOpenGLContext::currentContext();
  if (Context == nullptr)
    return;
  // Qt takes the text for GLSL 1.50 from contexts of OpenGL 3.2 and later, 1.20 below.
  const int Version = Context->format().version() >= qMakePair(3, 2) ? 150 : 120;
  const QByteArray Vertex = WindowCompositionText("vert", Version);
  const QByteArray Fragment = WindowCompositionText("frag", Version);
  if (Vertex.isEmpty() || Fragment.isEmpty())
    return;
  QOpenGLExtraFunctions &Functions = *Context->extraFunctions();
  const GLuint Program = Functions.glCreateProgram();
  const GLuint VertexStage = CompiledStage(Functions, GL_VERTEX_SHADER, Vertex);
  const GLuint FragmentStage = CompiledStage(Functions, GL_FRAGMENT_SHADER, Fragment);
  Functions.glAttachShader(Program, VertexStage);
  Functions.glAttachShader(Program, FragmentStage);
  // In the order of Qt's (the inputs' order in the text): Mesa keeps the bindings in the order
  // given and finds its cached program only for the same.
  Functions.glBindAttribLocation(Program, 1, "texcoord");
  Functions.glBindAttribLocation(Program, 0, "position");
  Functions.glLinkProgram(Program);
  GLint Linked = GL_FALSE;
  Functions.glGetProgramiv(Program, GL_LINK_STATUS, &Linked);
  if (Linked == GL_TRUE) {
    Functions.glUseProgram(Program);
    Functions.glUniform1i(Functions.glGetUniformLocation(Program, "textureSampler"), 0);
    // Read as Qt reads the views' pictures: linear and clamped, its filters set before its
    // picture as a view's frame buffer sets them. Its sides are no powers of two, as a window's
    // and a view's seldom are.
    GLuint Texture = 0;
    Functions.glGenTextures(1, &Texture);
    Functions.glActiveTexture(GL_TEXTURE0);
    Functions.glBindTexture(GL_TEXTURE_2D, Texture);
    Functions.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    Functions.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Functions.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    Functions.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Functions.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLfloat Corners[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, -1, 1, 0, 0, 1, 1, 1, 0, 1, 1};
    GLuint Buffer = 0;
    Functions.glGenBuffers(1, &Buffer);
    Functions.glBindBuffer(GL_ARRAY_BUFFER, Buffer);
    Functions.glBufferData(GL_ARRAY_BUFFER, sizeof Corners, Corners, GL_STATIC_DRAW);
    Functions.glEnableVertexAttribArray(0);
    Functions.glEnableVertexAttribArray(1);
    constexpr GLsizei Stride = 5 * sizeof(GLfloat);
    Functions.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, nullptr);
    Functions.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, Stride,
                                    reinterpret_cast<const void *>(3 * sizeof(GLfloat)));
    Functions.glBindFramebuffer(GL_FRAMEBUFFER, Context->defaultFramebufferObject());
    glViewport(0, 0, 1, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Qt's contexts sample cube maps seamlessly; Mesa keys its programs by that too.
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glDisable(GL_BLEND);
    Functions.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glEnable(GL_BLEND);
    Functions.glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Functions.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
    glFinish();
    Functions.glDisableVertexAttribArray(0);
    Functions.glDisableVertexAttribArray(1);
    Functions.glBindBuffer(GL_ARRAY_BUFFER, 0);
    Functions.glDeleteBuffers(1, &Buffer);
    Functions.glDeleteTextures(1, &Texture);
    Functions.glUseProgram(0);
  }
  Functions.glDeleteShader(VertexStage);
  Functions.glDeleteShader(FragmentStage);
  Functions.glDeleteProgram(Program);
}

// Mesa's software renderer (llvmpipe) bins each frame's triangles into fresh 64 KB blocks and
// hands the shaded corners over in buffers of some 270 KB; it frees the blocks of a part of a
// frame when a later frame takes that part again: about 40 MB a frame for a mesh of 100 000
// triangles. With glibc's default thresholds the buffers are mappings of their own and each free
// gives the top of the heap back to the system, so that the next frame takes every page again
// through a page fault: a view then drew five times slower than the same triangles could be
// drawn. The heap keeps up to 256 MB of freed memory for the next frame and serves blocks up to
// 32 MB itself. Setting either threshold ends glibc's own moving of both, so both are set. With a
// hardware driver this only keeps freed memory for later allocations.
void KeepFreedMemoryForFrames() {
  static std::once_flag Once;
  std::call_once(
      Once, [] { Platform::SetHeapThresholds(std::size_t{32} << 20, std::size_t{256} << 20); });
}

} // namespace

TGLControl::TGLControl(QWidget *Owner) : QOpenGLWidget(Owner) {
  KeepFreedMemoryForFrames();
  setFormat(DefaultFormat());
  resize(150, 150);
}

TGLControl::~TGLControl() = default;

QSurfaceFormat TGLControl::DefaultFormat() {
  QSurfaceFormat Format;
  Format.setRenderableType(QSurfaceFormat::OpenGL);
  Format.setProfile(QSurfaceFormat::CompatibilityProfile);
  Format.setDepthBufferSize(24);
  Format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  return Format;
}

// Mesa's software renderer (llvmpipe) sorts a frame's triangles into the screen's tiles and keeps
// what it sorted until it reuses that memory: it holds a frame in parts of up to 36 MB, and a
// later frame reuses the first free part only. A frame of tens of thousands of objects thus stayed
// in memory behind every smaller frame drawn after it, even after File > New. Handing the work
// over every 8192 vertices (some ten spheres) keeps each part small: at 32768 a scene of 20,000
// spheres still left 13 to 25 MiB behind, at 131072 30 to 34. The frame draws the same. Other
// renderers keep no such parts, and a flush costs them a submission each.
std::size_t TGLControl::VerticesPerFlush(const std::string &Renderer) {
  return Renderer.find("llvmpipe") != std::string::npos ? std::size_t{1} << 13 : 0;
}

void TGLControl::ReportException(const char *Where, const std::exception &Error) {
  std::fprintf(stderr, "%s: %s\n", Where, Error.what());
}

void TGLControl::CreateWnd() {
  FRC = context();
  FDC = FRC ? FRC->surface() : nullptr;
  if (FRC == nullptr || FDC == nullptr)
    throw Exception("Erzeugung des Renderingkontexts schlug fehl.");
  ActivateRenderingContext(FDC, FRC);
  if (!OpenGLProperties().Version_1_1) {
    DeactivateRenderingContext();
    // Qt owns the window's context; the control only stops using it.
    FRC = nullptr;
    FDC = nullptr;
    throw Exception("Diese OpenGL version ist veraltet.");
  }
  try {
    BuildFont();
    OnDoSetup();
  } catch (...) {
    DeactivateRenderingContext();
    throw;
  }
  DeactivateRenderingContext();
}

void TGLControl::initializeGL() {
  try {
    CreateWnd();
  } catch (const std::exception &Error) {
    ReportException("TGLControl::CreateWnd", Error);
  }
}

void TGLControl::paintGL() {
  try {
    Render();
  } catch (const std::exception &Error) {
    ReportException("TGLControl::Render", Error);
  } catch (const char *Text) {
    // The math library throws its singular-matrix text as a pointer.
    ReportException("TGLControl::Render", Exception(Text));
  }
  QMetaObject::invokeMethod(
      this, [this] { OnDoAfterPaint(); }, Qt::QueuedConnection);
}

void TGLControl::Render() {
  if (FRC == nullptr || FDC == nullptr)
    return;
  ActivateRenderingContext(FDC, FRC);
  std::exception_ptr Failure;
  try {
    OnDoRender();
    glDisable(GL_DEPTH_TEST);
    OnDoRenderControlLayer();
    glEnable(GL_DEPTH_TEST);
    if (FDrawRubberBand)
      OnDoRenderRubberBand();
    // Qt swaps the window's buffers once the paint is over.
    glFinish();
  } catch (...) {
    Failure = std::current_exception();
  }
  try {
    OnDoAfterRender();
  } catch (...) {
    if (!Failure)
      Failure = std::current_exception();
  }
  DeactivateRenderingContext();
  RVL_CHECK_TEXT(CurrentDC() == nullptr, "Context Deactivation Failed");
  if (Failure)
    std::rethrow_exception(Failure);
}

QImage TGLControl::RenderToBitmap(int Width, int Height) {
  // An image without pixels has nothing to render into.
  if (Width <= 0 || Height <= 0)
    return QImage();
  QImage Bitmap(Width, Height, QImage::Format_RGB888);
  Bitmap.fill(Qt::black);
  QOffscreenSurface Surface;
  Surface.setFormat(DefaultFormat());
  Surface.create();
  const HGLRC Context = CreateRenderingContext(&Surface, 0, 24, 0, 0, 0, 0, 0);
  std::exception_ptr Failure;
  try {
    ActivateRenderingContext(&Surface, Context);
    try {
      QOpenGLFramebufferObjectFormat Format;
      Format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
      QOpenGLFramebufferObject Target(Bitmap.size(), Format);
      Target.bind();
      OnDoRenderToBitmap(Bitmap.width(), Bitmap.height());
      glFinish();
      Bitmap = Target.toImage(true).convertToFormat(QImage::Format_RGB888);
      Target.release();
    } catch (...) {
      Failure = std::current_exception();
    }
    DeactivateRenderingContext();
  } catch (...) {
    if (!Failure)
      Failure = std::current_exception();
  }
  DestroyRenderingContext(Context);
  if (Failure)
    std::rethrow_exception(Failure);
  return Bitmap;
}

TGLControl::PAside::PAside() = default;

TGLControl::PAside::~PAside() { Wait(); }

bool TGLControl::PAside::Wait() {
  if (FThread.joinable())
    FThread.join();
  FSurface.reset();
  bool Drawn = FDrawn;
  for (const std::unique_ptr<PAside> &Beside : FBeside)
    Drawn = Beside->Wait() && Drawn;
  return Drawn;
}

bool TGLControl::PAside::Waited() const {
  if (FThread.joinable())
    return false;
  for (const std::unique_ptr<PAside> &Beside : FBeside)
    if (!Beside->Waited())
      return false;
  return true;
}

std::vector<std::shared_future<void>> TGLControl::PAside::Ends() const {
  std::vector<std::shared_future<void>> Ends;
  if (FEnd.valid())
    Ends.push_back(FEnd);
  for (const std::unique_ptr<PAside> &Beside : FBeside) {
    const std::vector<std::shared_future<void>> Its = Beside->Ends();
    Ends.insert(Ends.end(), Its.begin(), Its.end());
  }
  return Ends;
}

void TGLControl::PAside::DrawBeside(int Width, int Height, std::function<void()> Draw) {
  if (FSurface != nullptr)
    FBeside.push_back(DrawAside(Width, Height, std::move(Draw)));
}

std::unique_ptr<TGLControl::PAside>
TGLControl::DrawAside(int Width, int Height, std::vector<std::function<void()>> Draws) {
  if (Draws.empty())
    return std::make_unique<PAside>();
  std::unique_ptr<PAside> Aside = DrawAside(Width, Height, std::move(Draws.front()));
  for (std::size_t Index = 1; Index < Draws.size(); ++Index)
    Aside->FBeside.push_back(DrawAside(Width, Height, std::move(Draws[Index])));
  return Aside;
}

std::unique_ptr<TGLControl::PAside> TGLControl::DrawAside(int Width, int Height,
                                                          std::function<void()> Draw) {
  return DrawAside(Width, Height, std::move(Draw), DefaultFormat());
}

std::unique_ptr<TGLControl::PAside> TGLControl::DrawAside(int Width, int Height,
                                                          std::function<void()> Draw,
                                                          const QSurfaceFormat &Format) {
  auto Aside = std::make_unique<PAside>();
  if (Width <= 0 || Height <= 0 || !QOpenGLContext::supportsThreadedOpenGL())
    return Aside;
  // A surface is made on the window's thread; a context may be made and used on any.
  Aside->FSurface = std::make_unique<QOffscreenSurface>();
  Aside->FSurface->setFormat(Format);
  Aside->FSurface->create();
  if (!Aside->FSurface->isValid()) {
    Aside->FSurface.reset();
    return Aside;
  }
  auto Ended = std::make_shared<std::promise<void>>();
  Aside->FEnd = Ended->get_future().share();
  Aside->FThread = std::thread([Surface = Aside->FSurface.get(), &Drawn = Aside->FDrawn, Width,
                                Height, Draw = std::move(Draw), Format, Ended] {
    // Kept however the thread ends.
    struct PEnd {
      std::promise<void> &Promise;
      ~PEnd() { Promise.set_value(); }
    } End{*Ended};
    QOpenGLContext Context;
    Context.setFormat(Format);
    if (!Context.create() || !Context.makeCurrent(Surface))
      return;
    {
      QOpenGLFramebufferObjectFormat Format;
      Format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
      QOpenGLFramebufferObject Target(QSize(Width, Height), Format);
      if (Target.bind()) {
        glViewport(0, 0, Width, Height);
        try {
          Draw();
          Drawn = glGetError() == GL_NO_ERROR;
        } catch (const std::exception &Error) {
          ReportException("TGLControl::DrawAside", Error);
        }
        glFinish();
        Target.release();
      }
    }
    Context.doneCurrent();
  });
  return Aside;
}

std::unique_ptr<TGLControl::PAside>
TGLControl::DrawWindowCompositionAside(std::vector<std::shared_future<void>> After) {
  // A window of the offscreen platform is composed by no program.
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    return std::make_unique<PAside>();
  // The format Qt gives a window of widgets.
  return DrawAside(
      1, 1,
      [After = std::move(After)] {
        for (const std::shared_future<void> &Before : After)
          Before.wait();
        DrawWindowComposition();
      },
      QSurfaceFormat::defaultFormat());
}

void TGLControl::BuildFont() {
  FFontBase = static_cast<int>(glGenLists(CharacterCount));
  const TViewGlyphs &Glyphs = ViewGlyphs();
  GLint Alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &Alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  FAdvances.fill(0);
  for (int I = 0; I < CharacterCount; ++I) {
    const TViewGlyph &Glyph = Glyphs[static_cast<std::size_t>(I)];
    glNewList(static_cast<GLuint>(FFontBase + I), GL_COMPILE);
    if (Glyph.Drawn) {
      glBitmap(Glyph.Width, Glyph.Rows, Glyph.X, Glyph.Y, Glyph.Advance, 0.0f,
               Glyph.Data.empty() ? nullptr : Glyph.Data.data());
      FAdvances[static_cast<std::size_t>(I)] = static_cast<int>(Glyph.Advance);
    }
    glEndList();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, Alignment);
}

int TGLControl::ViewFontsDrawn() { return ViewFontDrawings; }

void TGLControl::DestroyFont() {
  if (FFontBase > 0)
    glDeleteLists(static_cast<GLuint>(FFontBase), CharacterCount);
}

void TGLControl::Print(const std::string &Text) {
  if (FFontBase <= 0)
    return;
  std::string Drawn;
  Drawn.reserve(Text.size());
  for (char C : Text) {
    const unsigned char Code = static_cast<unsigned char>(C);
    if (Code >= FirstCharacter && Code < FirstCharacter + CharacterCount)
      Drawn.push_back(C);
  }
  glPushAttrib(GL_LIST_BIT);
  glListBase(static_cast<GLuint>(FFontBase - FirstCharacter));
  glCallLists(static_cast<GLsizei>(Drawn.size()), GL_UNSIGNED_BYTE, Drawn.data());
  glPopAttrib();
}

void TGLControl::TextExtent(const std::string &Text, int &Width, int &Height) {
  GLfloat Start[4] = {0, 0, 0, 1};
  glGetFloatv(GL_CURRENT_RASTER_POSITION, Start);
  // The sum of the advances Print would make, which are whole pixels. Drawing the text with the
  // colour masked off would tell the same, but Mesa's software renderer compiles the masked
  // glyphs' fragment stages apart from the shown ones: some 15 ms each, in each view's context,
  // on a user's first start.
  Width = 0;
  if (FFontBase > 0)
    for (char C : Text) {
      const unsigned char Code = static_cast<unsigned char>(C);
      if (Code >= FirstCharacter && Code < FirstCharacter + CharacterCount)
        Width += FAdvances[static_cast<std::size_t>(Code - FirstCharacter)];
    }
  Height = FontHeight;
  glRasterPos4fv(Start);
}

void TGLControl::mouseDoubleClickEvent(QMouseEvent *Event) { mousePressEvent(Event); }

} // namespace RVL
