// What the transform bases draw, in an off-screen Mesa context, and their snap requests through
// the program's real snapper.

#include "Tavrel3D_Managers/RVLSnapper.h"
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <set>
#include <tuple>
#include <vector>

namespace RVL {
namespace {

using Testing::POffscreenContext;

class TBareTextureAxisDialog : public TRVLCustomTextureAxisTransformDialog {
public:
  TRVLCustomDialogForm *CreateDialogForm() override { return nullptr; }
};

class TBareTransformDialog : public TRVLCustomTransformDialog {
public:
  TRVLCustomDialogForm *CreateDialogForm() override { return nullptr; }
};

std::array<int, 3> Pixel(int X, int Y) {
  std::array<GLubyte, 4> Rgba{};
  glReadPixels(X, Y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, Rgba.data());
  return {Rgba[0], Rgba[1], Rgba[2]};
}

// A point drawn at the centre of a 33 x 33 view over a grey background, read back pixel by pixel
// along the middle row.
std::vector<std::array<int, 3>> DrawPointRow(bool Selected, bool Inverted) {
  glViewport(0, 0, 33, 33);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  DrawPrettyPoint(0, 0, 0, Selected, Inverted);
  glFinish();
  std::vector<std::array<int, 3>> Row;
  for (int X = 13; X <= 19; ++X)
    Row.push_back(Pixel(X, 16));
  return Row;
}

TEST(TransformDrawing, PrettyPointsInTheirColoursAndSizes) {
  POffscreenContext Context(33, 33);
  const std::array<int, 3> Grey{128, 128, 128}, White{255, 255, 255}, Black{0, 0, 0},
      Orange{255, 128, 0};
  using Row = std::vector<std::array<int, 3>>;
  // 5 pixels wide, with a 3-pixel centre of the opposite shade unless selected.
  EXPECT_EQ(DrawPointRow(false, false), (Row{Grey, White, Black, Black, Black, White, Grey}));
  EXPECT_EQ(DrawPointRow(false, true), (Row{Grey, Black, White, White, White, Black, Grey}));
  EXPECT_EQ(DrawPointRow(true, false), (Row{Grey, Orange, Orange, Orange, Orange, Orange, Grey}));
  EXPECT_EQ(DrawPointRow(true, true), (Row{Grey, Orange, Orange, Orange, Orange, Orange, Grey}));
  // Both bases offer the same drawing.
  DrawPointRow(false, false);
  TRVLCustomTransformDialog::DrawPrettyPoint(0, 0, 0, true, false);
  EXPECT_EQ(Pixel(16, 16), Orange);
  TRVLCustomInnerTransformDialog::DrawPrettyPoint(0, 0, 0, false, true);
  EXPECT_EQ(Pixel(16, 16), White);
  EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(TransformDrawing, TextureAxisLatticeOf75Segments) {
  POffscreenContext Context(64, 64);
  glViewport(0, 0, 64, 64);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-4, 4, -4, 4, -4, 4);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // A lattice unit is 8 pixels; the feedback keeps every segment, hidden or not.
  TBareTextureAxisDialog Dialog;
  const auto Primitives = POffscreenContext::Feedback([&] { Dialog.DrawTextureAxis(7); });
  std::set<std::tuple<int, int, int, int, int, int>> Segments;
  int Lines = 0;
  for (const auto &Primitive : Primitives) {
    if (Primitive.Token != GL_LINE_TOKEN && Primitive.Token != GL_LINE_RESET_TOKEN)
      continue;
    ++Lines;
    ASSERT_EQ(Primitive.Vertices.size(), 2u);
    // Back from window to lattice coordinates: x = (wx - 32) / 8; z from depth in [0, 1].
    const auto Lattice = [](const std::array<GLfloat, 3> &V) {
      return std::array<int, 3>{static_cast<int>(std::lround((V[0] - 32) / 8)),
                                static_cast<int>(std::lround((V[1] - 32) / 8)),
                                static_cast<int>(std::lround(-(V[2] - 0.5) * 8))};
    };
    const auto A = Lattice(Primitive.Vertices[0]), B = Lattice(Primitive.Vertices[1]);
    int Differing = 0;
    for (int Axis = 0; Axis < 3; ++Axis)
      if (A[Axis] != B[Axis]) {
        ++Differing;
        EXPECT_EQ(std::abs(A[Axis] - B[Axis]), 4);
      }
    EXPECT_EQ(Differing, 1);
    Segments.insert({A[0], A[1], A[2], B[0], B[1], B[2]});
  }
  EXPECT_EQ(Lines, 75);
  EXPECT_EQ(Segments.size(), 75u);
  EXPECT_EQ(Segments.count({-2, -2, -2, 2, -2, -2}), 1u);
  EXPECT_EQ(Segments.count({1, 0, -2, 1, 0, 2}), 1u);
  // Orange.
  const auto Colour = POffscreenContext::CurrentColor();
  EXPECT_FLOAT_EQ(Colour[0], 1.0f);
  EXPECT_FLOAT_EQ(Colour[1], 0.5f);
  EXPECT_FLOAT_EQ(Colour[2], 0.0f);
}

// The host connects the snap requests to its snapper: a dragged value lands on the grid.
TEST(TransformSnapping, RequestsReachTheProgramsSnapper) {
  TRVLSnapper Snapper;
  Snapper.SetEnabled(true);
  Snapper.Translate().SetGridSize(0.5);
  Snapper.Translate().SetRadius(1);
  Snapper.Translate().SetSnap(true);
  TBareTransformDialog Dialog;
  Dialog.OnRequestSnap = [&Snapper](TRVLCustomSnapper::PSnapType Type, double &Value) {
    Snapper.Snap(Type, Value);
  };
  Dialog.OnRequestSnapQuantize = [&Snapper](TRVLCustomSnapper::PSnapType Type, double &Value,
                                            double Offset) {
    Snapper.SnapQuantize(Type, Value, Offset);
  };
  double Value = 1.3;
  Dialog.Snap(TRVLCustomSnapper::stTranslate, Value);
  EXPECT_DOUBLE_EQ(Value, 1.5);
  Value = 1.0;
  Dialog.SnapQuantize(TRVLCustomSnapper::stTranslate, Value, 0.6);
  EXPECT_DOUBLE_EQ(Value, 1.5);
}

} // namespace
} // namespace RVL
