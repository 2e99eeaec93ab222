/*
 * Checks a view port's defaults, the limits in its setters, copying and its chunk in several file
 * versions. Expected chunks are built by hand with a small byte writer, then compared with what
 * the filer writes or fed to it for reading. One set of sample values runs through the helpers:
 * the byte builders, the filled view port and the field checks must agree on it. Later versions
 * add fields, so the file version given to the reader decides which ones it expects.
 */
#include "Tavrel_Kernel/Tavrel_Session/RVLViewPort.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"

#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using AnimationTest::FailsCheck;

// Little-endian words as the scene-file stream writes them.
class Bytes {
public:
  Bytes &Int(std::int32_t v) { return Word(static_cast<std::uint32_t>(v)); }
  // Shifting puts the lowest byte first on any host: 0x10010000 becomes 00 00 01 10.
  Bytes &Word(std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      FData.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  // A flag takes two bytes, the second one zero.
  Bytes &Bool(bool v) {
    FData.push_back(v ? 1 : 0);
    FData.push_back(0);
    return *this;
  }
  // Copying the bits into an integer keeps the exact pattern and lets the shifts fix the byte
  // order.
  Bytes &Double(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
      FData.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes &Float(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    return Word(bits);
  }
  // The length counts only the characters, and an odd length gets one zero byte after them. "Top"
  // is stored as length 3, three characters and one zero, 8 bytes in all.
  Bytes &String(const std::string &v) {
    Word(static_cast<std::uint32_t>(v.size()));
    FData += v;
    if (v.size() % 2 != 0)
      FData.push_back(0);
    return *this;
  }
  // The body framed as a chunk: id, size (body and end marker), body, end marker.
  std::string Chunk(std::uint32_t id) const {
    Bytes framed;
    // The size includes the 4 bytes of the end marker but not the id or the size itself, so an
    // empty body gives 4.
    framed.Word(id).Word(static_cast<std::uint32_t>(FData.size() + 4));
    framed.FData += FData;
    framed.Word(0xFFFFFFFF);
    return framed.FData;
  }

private:
  std::string FData;
};

std::string Written(const PPersistent &item) {
  std::ostringstream out(std::ios::binary);
  PFiler writer;
  writer.SetOutputStream(&out);
  writer << item;
  writer.SetOutputStream(nullptr);
  return out.str();
}

// The bytes hold a bare chunk with no version record, so the version must be given to the reader
// before it extracts the item.
void Read(const std::string &bytes, unsigned int version, PPersistent &item) {
  std::istringstream in(bytes, std::ios::binary);
  PFiler reader;
  reader.SetFileVersion(version);
  reader.SetInputStream(&in);
  reader >> item;
}

// The camera part that every layout starts with.
Bytes &CameraStart(Bytes &b, int projection) {
  // The order is projection, look-at point, eye point. The same writer is returned, so that a
  // layout can go on from here.
  return b.Int(projection).Double(1).Double(2).Double(3).Double(4).Double(5).Double(6);
}
Bytes &WindowPart(Bytes &b) {
  // Roll angle, field of view, radius, caption, left, right, top, bottom and the maximized flag,
  // in stored order. ExpectCameraAndWindow expects these same values.
  return b.Double(10).Double(45).Double(7).String("Top").Int(11).Int(12).Int(13).Int(14).Bool(true);
}

// The camera and window values match CameraStart with projection 0 and WindowPart. The
// floating-point camera values all differ from one another, so two swapped fields would change the
// written bytes.
PViewPort Sample() {
  PViewPort v;
  v.SetProjectionMode(PViewPort::pmPerspective);
  v.SetLookAtX(1);
  v.SetLookAtY(2);
  v.SetLookAtZ(3);
  v.SetEyeX(4);
  v.SetEyeY(5);
  v.SetEyeZ(6);
  v.SetSkyX(0.5);
  v.SetSkyY(0.25);
  v.SetSkyZ(-1);
  v.SetRollAngle(10);
  v.SetFovY(45);
  v.SetRadius(7);
  v.SetCaption("Top");
  v.SetLeft(11);
  v.SetRight(12);
  v.SetTop(13);
  v.SetBottom(14);
  v.SetMaximized(true);
  v.SetGridPlane(PViewPort::gpZX);
  v.SetShadeModel(PViewPort::smWireframe);
  v.SetHideWorldAxes(true);
  v.SetWorldAxesSize(3.5f);
  return v;
}

// Covers just the fields found in every layout tested here. Sky, grid, shading and axes depend on
// the version, so each test checks them itself. It expects perspective, which is stored as 0.
void ExpectCameraAndWindow(const PViewPort &v) {
  EXPECT_EQ(v.ProjectionMode(), PViewPort::pmPerspective);
  EXPECT_EQ(v.LookAtX(), 1);
  EXPECT_EQ(v.LookAtY(), 2);
  EXPECT_EQ(v.LookAtZ(), 3);
  EXPECT_EQ(v.EyeX(), 4);
  EXPECT_EQ(v.EyeY(), 5);
  EXPECT_EQ(v.EyeZ(), 6);
  EXPECT_EQ(v.RollAngle(), 10);
  EXPECT_EQ(v.FovY(), 45);
  EXPECT_EQ(v.Radius(), 7);
  EXPECT_EQ(v.Caption(), "Top");
  EXPECT_EQ(v.Left(), 11);
  EXPECT_EQ(v.Right(), 12);
  EXPECT_EQ(v.Top(), 13);
  EXPECT_EQ(v.Bottom(), 14);
  EXPECT_TRUE(v.Maximized());
}

TEST(RVLViewPortTests, NewViewPortDefaults) {
  PViewPort v;
  EXPECT_EQ(v.Identifier(), 0x10010000u);
  EXPECT_EQ(v.ProjectionMode(), PViewPort::pmOrthogonal);
  EXPECT_EQ(v.GridPlane(), PViewPort::gpDefault);
  EXPECT_EQ(v.ShadeModel(), PViewPort::smSmooth);
  // One sum stands for all three coordinates of the look-at point; the eye is checked one
  // coordinate at a time because its z is 1.
  EXPECT_EQ(v.LookAtX() + v.LookAtY() + v.LookAtZ(), 0);
  EXPECT_EQ(v.EyeX(), 0);
  EXPECT_EQ(v.EyeY(), 0);
  EXPECT_EQ(v.EyeZ(), 1);
  EXPECT_EQ(v.SkyX(), 0);
  EXPECT_EQ(v.SkyY(), 1);
  EXPECT_EQ(v.SkyZ(), 0);
  EXPECT_EQ(v.RollAngle(), 0);
  EXPECT_EQ(v.FovY(), 35);
  EXPECT_EQ(v.Radius(), 2);
  EXPECT_EQ(v.Caption(), "");
  EXPECT_FALSE(v.HideWorldAxes());
  EXPECT_EQ(v.WorldAxesSize(), 2.0f);
}

TEST(RVLViewPortTests, SettersRefuseValuesOutsideTheirEnumerations) {
  PViewPort v;
  // The value 2 is one past pmOrthogonal, which is stored as 1.
  EXPECT_TRUE(FailsCheck([&] { v.SetProjectionMode(static_cast<PViewPort::Projection_Mode>(2)); },
                         "rhs <= pmOrthogonal", "RVLViewPort"));
  EXPECT_TRUE(FailsCheck([&] { v.SetGridPlane(static_cast<PViewPort::Grid_Plane>(5)); },
                         "rhs <= gpDefault", "RVLViewPort"));
  // Shading is the one enumeration tested below its first value: 0 lies under smSmooth, and 4 lies
  // over smWireframe.
  EXPECT_TRUE(FailsCheck([&] { v.SetShadeModel(static_cast<PViewPort::Shade_Model>(0)); },
                         "rhs >= smSmooth", "RVLViewPort"));
  EXPECT_TRUE(FailsCheck([&] { v.SetShadeModel(static_cast<PViewPort::Shade_Model>(4)); },
                         "rhs <= smWireframe", "RVLViewPort"));
  // A refused value must leave the earlier one in place.
  EXPECT_EQ(v.ProjectionMode(), PViewPort::pmOrthogonal);
  EXPECT_EQ(v.GridPlane(), PViewPort::gpDefault);
  EXPECT_EQ(v.ShadeModel(), PViewPort::smSmooth);
}

// The setter keeps the size between 0.001 and 1000000, both included. NaN compares false with
// either limit, so it needs a case of its own, and it ends at the lower limit.
TEST(RVLViewPortTests, WorldAxesSizeIsClamped) {
  const struct {
    float In, Out;
  } cases[] = {
      {0, 0.001f},        {-5, 0.001f},     {std::numeric_limits<float>::quiet_NaN(), 0.001f},
      {2000000, 1000000}, {0.001f, 0.001f}, {1000000, 1000000},
      {42.5f, 42.5f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.In);
    PViewPort v;
    v.SetWorldAxesSize(c.In);
    EXPECT_EQ(v.WorldAxesSize(), c.Out);
  }
}

// Comparing the written chunks covers the stored fields at once, but a field that is never written
// would go unnoticed here.
TEST(RVLViewPortTests, CopyTakesEveryField) {
  const PViewPort source = Sample();
  PViewPort copy(source);
  PViewPort assigned;
  assigned = source;
  EXPECT_EQ(Written(copy), Written(source));
  EXPECT_EQ(Written(assigned), Written(source));
}

TEST(RVLViewPortTests, ChunkBytesAndRoundTrip) {
  Bytes body;
  // The sky vector sits between the camera and window parts, so this layout cannot simply append
  // it to an older one. The two 3s after the window part are gpZX and smWireframe.
  CameraStart(body, 0).Double(0.5).Double(0.25).Double(-1);
  WindowPart(body).Int(3).Int(3).Bool(true).Float(3.5f);
  const std::string expected = body.Chunk(0x10010000);
  // Writing is checked against bytes built by hand, so an error made alike in writing and reading
  // cannot cancel out.
  EXPECT_EQ(Written(Sample()), expected);

  PViewPort loaded;
  Read(expected, 10480, loaded);
  ExpectCameraAndWindow(loaded);
  EXPECT_EQ(loaded.SkyX(), 0.5);
  EXPECT_EQ(loaded.SkyY(), 0.25);
  EXPECT_EQ(loaded.SkyZ(), -1);
  EXPECT_EQ(loaded.GridPlane(), PViewPort::gpZX);
  EXPECT_EQ(loaded.ShadeModel(), PViewPort::smWireframe);
  EXPECT_TRUE(loaded.HideWorldAxes());
  EXPECT_EQ(loaded.WorldAxesSize(), 3.5f);
}

TEST(RVLViewPortTests, OlderLayoutsKeepWhatTheyLack) {
  // Version 10100: no sky; an unknown grid and shading read as their defaults; the axes size as
  // stored, without clamping.
  {
    Bytes body;
    WindowPart(CameraStart(body, 0)).Int(7).Int(9).Bool(true).Float(0.0001f);
    PViewPort v;
    // Neither value is the default, so the defaults found after reading must come from the unknown
    // 7 and 9 and not from the constructor.
    v.SetGridPlane(PViewPort::gpXY);
    v.SetShadeModel(PViewPort::smFlat);
    Read(body.Chunk(0x10010000), 10100, v);
    ExpectCameraAndWindow(v);
    EXPECT_EQ(v.SkyX(), 0);
    EXPECT_EQ(v.SkyY(), 1);
    EXPECT_EQ(v.SkyZ(), 0);
    EXPECT_EQ(v.GridPlane(), PViewPort::gpDefault);
    EXPECT_EQ(v.ShadeModel(), PViewPort::smSmooth);
    EXPECT_TRUE(v.HideWorldAxes());
    // The setter would have raised 0.0001 to 0.001; reading stores it unchanged.
    EXPECT_EQ(v.WorldAxesSize(), 0.0001f);
  }
  // Version 10060: the chunk ends after the maximized flag; grid, shading and axes stay.
  {
    Bytes body;
    // Projection 1 is orthogonal, so ExpectCameraAndWindow does not fit here and single fields are
    // checked instead.
    WindowPart(CameraStart(body, 1));
    PViewPort v;
    // Values other than the defaults show that reading a short chunk leaves these fields alone and
    // does not reset them.
    v.SetGridPlane(PViewPort::gpYZ);
    v.SetShadeModel(PViewPort::smFlat);
    Read(body.Chunk(0x10010000), 10060, v);
    EXPECT_EQ(v.ProjectionMode(), PViewPort::pmOrthogonal);
    EXPECT_EQ(v.Caption(), "Top");
    EXPECT_EQ(v.GridPlane(), PViewPort::gpYZ);
    EXPECT_EQ(v.ShadeModel(), PViewPort::smFlat);
    EXPECT_FALSE(v.HideWorldAxes());
    EXPECT_EQ(v.WorldAxesSize(), 2.0f);
  }
  // Version 10080: grid and shading, no axes.
  {
    Bytes body;
    // The stored 0 and 2 stand for gpNone and smFlat. The body ends there, so the axes size stays
    // at its initial 2.
    WindowPart(CameraStart(body, 0)).Int(0).Int(2);
    PViewPort v;
    Read(body.Chunk(0x10010000), 10080, v);
    EXPECT_EQ(v.GridPlane(), PViewPort::gpNone);
    EXPECT_EQ(v.ShadeModel(), PViewPort::smFlat);
    EXPECT_EQ(v.WorldAxesSize(), 2.0f);
  }
}

// Unlike an unknown grid or shading, which falls back to a default, an unknown projection stops
// the reading with a failed check. The expected condition text is the word false itself.
TEST(RVLViewPortTests, UnknownStoredProjectionFailsCheck) {
  Bytes body;
  WindowPart(CameraStart(body, 2)).Int(0).Int(1).Bool(false).Float(2);
  PViewPort v;
  EXPECT_TRUE(FailsCheck([&] { Read(body.Chunk(0x10010000), 10480, v); }, "false", "RVLViewPort"));
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
