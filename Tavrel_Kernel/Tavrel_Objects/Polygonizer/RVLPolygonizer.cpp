/*
 * Turns an implicit solid into a triangle mesh by sampling its field on a regular grid and placing
 * vertices where grid edges cross the threshold. Polygonize lays the grid over the solid's
 * bounding box, runs Sweep to fill the vertex and triangle arrays, derives the normals and then
 * marks the mesh as evaluated. Draw and LoadFaces do nothing until that mark is set. Both swap the
 * last two indices of a triangle, so that its winding agrees with the normals from
 * CalculateNormals. Progress and cancellation run through the reporter during the sweep.
 */
#include "Tavrel_Kernel/Tavrel_Objects/Polygonizer/RVLPolygonizer.h"

#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteImplicitSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace RVL {

namespace {

// The grid point of each corner of a cell, relative to the cell's lowest corner.
constexpr std::uint32_t CornerOffset[8][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0},
                                              {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}};

// Each edge: its first and second end (corners), its axis (0 x, 1 y, 2 z) and the corner whose
// grid point names it.
struct PEdge {
  // Named is the end with the lower coordinate along Axis. Cells that share an edge therefore
  // reach the same grid point and axis for it, and so the same vertex. Edge 2, for instance, joins
  // corners 2 and 3 along y and is named by corner 3, at offset (1, 0, 0).
  int First, Second, Axis, Named;
};
constexpr PEdge Edges[12] = {{0, 1, 1, 0}, {1, 2, 0, 1}, {2, 3, 1, 3}, {3, 0, 0, 0},
                             {4, 5, 1, 4}, {5, 6, 0, 5}, {6, 7, 1, 7}, {7, 4, 0, 4},
                             {0, 4, 2, 0}, {1, 5, 2, 1}, {2, 6, 2, 2}, {3, 7, 2, 3}};

// Gives the reporter back its count, done and description however the run ends.
class PSavedProgress {
public:
  explicit PSavedProgress(PProgressReporter &AReporter)
      : FReporter(AReporter), FCount(AReporter.Count()), FDone(AReporter.Done()),
        FDescription(AReporter.Description()) {}
  // A copy would write the saved values back a second time, at the end of its own life.
  PSavedProgress(const PSavedProgress &) = delete;
  PSavedProgress &operator=(const PSavedProgress &) = delete;
  // The values are set without a notification, so the reporter shows them when it is next asked or
  // notified. This also runs while an exception unwinds.
  ~PSavedProgress() {
    FReporter.SetCount(FCount);
    FReporter.SetDone(FDone);
    FReporter.SetDescription(FDescription);
  }

private:
  // Held by reference: the reporter must outlive this object, since the destructor still writes to
  // it.
  PProgressReporter &FReporter;
  int FCount;
  int FDone;
  std::string FDescription;
};

} // namespace

const std::int32_t PPolygonizer::EdgeTable[256] = {
    0x0,   0x109, 0x203, 0x30a, 0x406, 0x50f, 0x605, 0x70c, 0x80c, 0x905, 0xa0f, 0xb06, 0xc0a,
    0xd03, 0xe09, 0xf00, 0x190, 0x99,  0x393, 0x29a, 0x596, 0x49f, 0x795, 0x69c, 0x99c, 0x895,
    0xb9f, 0xa96, 0xd9a, 0xc93, 0xf99, 0xe90, 0x230, 0x339, 0x33,  0x13a, 0x636, 0x73f, 0x435,
    0x53c, 0xa3c, 0xb35, 0x83f, 0x936, 0xe3a, 0xf33, 0xc39, 0xd30, 0x3a0, 0x2a9, 0x1a3, 0xaa,
    0x7a6, 0x6af, 0x5a5, 0x4ac, 0xbac, 0xaa5, 0x9af, 0x8a6, 0xfaa, 0xea3, 0xda9, 0xca0, 0x460,
    0x569, 0x663, 0x76a, 0x66,  0x16f, 0x265, 0x36c, 0xc6c, 0xd65, 0xe6f, 0xf66, 0x86a, 0x963,
    0xa69, 0xb60, 0x5f0, 0x4f9, 0x7f3, 0x6fa, 0x1f6, 0xff,  0x3f5, 0x2fc, 0xdfc, 0xcf5, 0xfff,
    0xef6, 0x9fa, 0x8f3, 0xbf9, 0xaf0, 0x650, 0x759, 0x453, 0x55a, 0x256, 0x35f, 0x55,  0x15c,
    0xe5c, 0xf55, 0xc5f, 0xd56, 0xa5a, 0xb53, 0x859, 0x950, 0x7c0, 0x6c9, 0x5c3, 0x4ca, 0x3c6,
    0x2cf, 0x1c5, 0xcc,  0xfcc, 0xec5, 0xdcf, 0xcc6, 0xbca, 0xac3, 0x9c9, 0x8c0, 0x8c0, 0x9c9,
    0xac3, 0xbca, 0xcc6, 0xdcf, 0xec5, 0xfcc, 0xcc,  0x1c5, 0x2cf, 0x3c6, 0x4ca, 0x5c3, 0x6c9,
    0x7c0, 0x950, 0x859, 0xb53, 0xa5a, 0xd56, 0xc5f, 0xf55, 0xe5c, 0x15c, 0x55,  0x35f, 0x256,
    0x55a, 0x453, 0x759, 0x650, 0xaf0, 0xbf9, 0x8f3, 0x9fa, 0xef6, 0xfff, 0xcf5, 0xdfc, 0x2fc,
    0x3f5, 0xff,  0x1f6, 0x6fa, 0x7f3, 0x4f9, 0x5f0, 0xb60, 0xa69, 0x963, 0x86a, 0xf66, 0xe6f,
    0xd65, 0xc6c, 0x36c, 0x265, 0x16f, 0x66,  0x76a, 0x663, 0x569, 0x460, 0xca0, 0xda9, 0xea3,
    0xfaa, 0x8a6, 0x9af, 0xaa5, 0xbac, 0x4ac, 0x5a5, 0x6af, 0x7a6, 0xaa,  0x1a3, 0x2a9, 0x3a0,
    0xd30, 0xc39, 0xf33, 0xe3a, 0x936, 0x83f, 0xb35, 0xa3c, 0x53c, 0x435, 0x73f, 0x636, 0x13a,
    0x33,  0x339, 0x230, 0xe90, 0xf99, 0xc93, 0xd9a, 0xa96, 0xb9f, 0x895, 0x99c, 0x69c, 0x795,
    0x49f, 0x596, 0x29a, 0x393, 0x99,  0x190, 0xf00, 0xe09, 0xd03, 0xc0a, 0xb06, 0xa0f, 0x905,
    0x80c, 0x70c, 0x605, 0x50f, 0x406, 0x30a, 0x203, 0x109, 0x0,
};

// Indexed by a cell's case; a row lists edge numbers in threes and ends at the first -1. Its
// corner and edge numbering must agree with CornerOffset and Edges. In case 1 corner 0 alone is
// outside, and the row gives edges 0, 8 and 3, the three that meet at corner 0. A row fills at
// most 15 of its 16 places, so a reader always meets the end mark.
const std::int32_t PPolygonizer::TriangleTable[256][16] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 8, 3, 9, 8, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 1, 2, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 2, 10, 0, 2, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 8, 3, 2, 10, 8, 10, 9, 8, -1, -1, -1, -1, -1, -1, -1},
    {3, 11, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 11, 2, 8, 11, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 9, 0, 2, 3, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 11, 2, 1, 9, 11, 9, 8, 11, -1, -1, -1, -1, -1, -1, -1},
    {3, 10, 1, 11, 10, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 10, 1, 0, 8, 10, 8, 11, 10, -1, -1, -1, -1, -1, -1, -1},
    {3, 9, 0, 3, 11, 9, 11, 10, 9, -1, -1, -1, -1, -1, -1, -1},
    {9, 8, 10, 10, 8, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 7, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 3, 0, 7, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 9, 8, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 1, 9, 4, 7, 1, 7, 3, 1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, 8, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 4, 7, 3, 0, 4, 1, 2, 10, -1, -1, -1, -1, -1, -1, -1},
    {9, 2, 10, 9, 0, 2, 8, 4, 7, -1, -1, -1, -1, -1, -1, -1},
    {2, 10, 9, 2, 9, 7, 2, 7, 3, 7, 9, 4, -1, -1, -1, -1},
    {8, 4, 7, 3, 11, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {11, 4, 7, 11, 2, 4, 2, 0, 4, -1, -1, -1, -1, -1, -1, -1},
    {9, 0, 1, 8, 4, 7, 2, 3, 11, -1, -1, -1, -1, -1, -1, -1},
    {4, 7, 11, 9, 4, 11, 9, 11, 2, 9, 2, 1, -1, -1, -1, -1},
    {3, 10, 1, 3, 11, 10, 7, 8, 4, -1, -1, -1, -1, -1, -1, -1},
    {1, 11, 10, 1, 4, 11, 1, 0, 4, 7, 11, 4, -1, -1, -1, -1},
    {4, 7, 8, 9, 0, 11, 9, 11, 10, 11, 0, 3, -1, -1, -1, -1},
    {4, 7, 11, 4, 11, 9, 9, 11, 10, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 4, 0, 8, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 5, 4, 1, 5, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 5, 4, 8, 3, 5, 3, 1, 5, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, 9, 5, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 8, 1, 2, 10, 4, 9, 5, -1, -1, -1, -1, -1, -1, -1},
    {5, 2, 10, 5, 4, 2, 4, 0, 2, -1, -1, -1, -1, -1, -1, -1},
    {2, 10, 5, 3, 2, 5, 3, 5, 4, 3, 4, 8, -1, -1, -1, -1},
    {9, 5, 4, 2, 3, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 11, 2, 0, 8, 11, 4, 9, 5, -1, -1, -1, -1, -1, -1, -1},
    {0, 5, 4, 0, 1, 5, 2, 3, 11, -1, -1, -1, -1, -1, -1, -1},
    {2, 1, 5, 2, 5, 8, 2, 8, 11, 4, 8, 5, -1, -1, -1, -1},
    {10, 3, 11, 10, 1, 3, 9, 5, 4, -1, -1, -1, -1, -1, -1, -1},
    {4, 9, 5, 0, 8, 1, 8, 10, 1, 8, 11, 10, -1, -1, -1, -1},
    {5, 4, 0, 5, 0, 11, 5, 11, 10, 11, 0, 3, -1, -1, -1, -1},
    {5, 4, 8, 5, 8, 10, 10, 8, 11, -1, -1, -1, -1, -1, -1, -1},
    {9, 7, 8, 5, 7, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 3, 0, 9, 5, 3, 5, 7, 3, -1, -1, -1, -1, -1, -1, -1},
    {0, 7, 8, 0, 1, 7, 1, 5, 7, -1, -1, -1, -1, -1, -1, -1},
    {1, 5, 3, 3, 5, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 7, 8, 9, 5, 7, 10, 1, 2, -1, -1, -1, -1, -1, -1, -1},
    {10, 1, 2, 9, 5, 0, 5, 3, 0, 5, 7, 3, -1, -1, -1, -1},
    {8, 0, 2, 8, 2, 5, 8, 5, 7, 10, 5, 2, -1, -1, -1, -1},
    {2, 10, 5, 2, 5, 3, 3, 5, 7, -1, -1, -1, -1, -1, -1, -1},
    {7, 9, 5, 7, 8, 9, 3, 11, 2, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 7, 9, 7, 2, 9, 2, 0, 2, 7, 11, -1, -1, -1, -1},
    {2, 3, 11, 0, 1, 8, 1, 7, 8, 1, 5, 7, -1, -1, -1, -1},
    {11, 2, 1, 11, 1, 7, 7, 1, 5, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 8, 8, 5, 7, 10, 1, 3, 10, 3, 11, -1, -1, -1, -1},
    {5, 7, 0, 5, 0, 9, 7, 11, 0, 1, 0, 10, 11, 10, 0, -1},
    {11, 10, 0, 11, 0, 3, 10, 5, 0, 8, 0, 7, 5, 7, 0, -1},
    {11, 10, 5, 7, 11, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {10, 6, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 5, 10, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 0, 1, 5, 10, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 8, 3, 1, 9, 8, 5, 10, 6, -1, -1, -1, -1, -1, -1, -1},
    {1, 6, 5, 2, 6, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 6, 5, 1, 2, 6, 3, 0, 8, -1, -1, -1, -1, -1, -1, -1},
    {9, 6, 5, 9, 0, 6, 0, 2, 6, -1, -1, -1, -1, -1, -1, -1},
    {5, 9, 8, 5, 8, 2, 5, 2, 6, 3, 2, 8, -1, -1, -1, -1},
    {2, 3, 11, 10, 6, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {11, 0, 8, 11, 2, 0, 10, 6, 5, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 9, 2, 3, 11, 5, 10, 6, -1, -1, -1, -1, -1, -1, -1},
    {5, 10, 6, 1, 9, 2, 9, 11, 2, 9, 8, 11, -1, -1, -1, -1},
    {6, 3, 11, 6, 5, 3, 5, 1, 3, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 11, 0, 11, 5, 0, 5, 1, 5, 11, 6, -1, -1, -1, -1},
    {3, 11, 6, 0, 3, 6, 0, 6, 5, 0, 5, 9, -1, -1, -1, -1},
    {6, 5, 9, 6, 9, 11, 11, 9, 8, -1, -1, -1, -1, -1, -1, -1},
    {5, 10, 6, 4, 7, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 3, 0, 4, 7, 3, 6, 5, 10, -1, -1, -1, -1, -1, -1, -1},
    {1, 9, 0, 5, 10, 6, 8, 4, 7, -1, -1, -1, -1, -1, -1, -1},
    {10, 6, 5, 1, 9, 7, 1, 7, 3, 7, 9, 4, -1, -1, -1, -1},
    {6, 1, 2, 6, 5, 1, 4, 7, 8, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 5, 5, 2, 6, 3, 0, 4, 3, 4, 7, -1, -1, -1, -1},
    {8, 4, 7, 9, 0, 5, 0, 6, 5, 0, 2, 6, -1, -1, -1, -1},
    {7, 3, 9, 7, 9, 4, 3, 2, 9, 5, 9, 6, 2, 6, 9, -1},
    {3, 11, 2, 7, 8, 4, 10, 6, 5, -1, -1, -1, -1, -1, -1, -1},
    {5, 10, 6, 4, 7, 2, 4, 2, 0, 2, 7, 11, -1, -1, -1, -1},
    {0, 1, 9, 4, 7, 8, 2, 3, 11, 5, 10, 6, -1, -1, -1, -1},
    {9, 2, 1, 9, 11, 2, 9, 4, 11, 7, 11, 4, 5, 10, 6, -1},
    {8, 4, 7, 3, 11, 5, 3, 5, 1, 5, 11, 6, -1, -1, -1, -1},
    {5, 1, 11, 5, 11, 6, 1, 0, 11, 7, 11, 4, 0, 4, 11, -1},
    {0, 5, 9, 0, 6, 5, 0, 3, 6, 11, 6, 3, 8, 4, 7, -1},
    {6, 5, 9, 6, 9, 11, 4, 7, 9, 7, 11, 9, -1, -1, -1, -1},
    {10, 4, 9, 6, 4, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 10, 6, 4, 9, 10, 0, 8, 3, -1, -1, -1, -1, -1, -1, -1},
    {10, 0, 1, 10, 6, 0, 6, 4, 0, -1, -1, -1, -1, -1, -1, -1},
    {8, 3, 1, 8, 1, 6, 8, 6, 4, 6, 1, 10, -1, -1, -1, -1},
    {1, 4, 9, 1, 2, 4, 2, 6, 4, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 8, 1, 2, 9, 2, 4, 9, 2, 6, 4, -1, -1, -1, -1},
    {0, 2, 4, 4, 2, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 3, 2, 8, 2, 4, 4, 2, 6, -1, -1, -1, -1, -1, -1, -1},
    {10, 4, 9, 10, 6, 4, 11, 2, 3, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 2, 2, 8, 11, 4, 9, 10, 4, 10, 6, -1, -1, -1, -1},
    {3, 11, 2, 0, 1, 6, 0, 6, 4, 6, 1, 10, -1, -1, -1, -1},
    {6, 4, 1, 6, 1, 10, 4, 8, 1, 2, 1, 11, 8, 11, 1, -1},
    {9, 6, 4, 9, 3, 6, 9, 1, 3, 11, 6, 3, -1, -1, -1, -1},
    {8, 11, 1, 8, 1, 0, 11, 6, 1, 9, 1, 4, 6, 4, 1, -1},
    {3, 11, 6, 3, 6, 0, 0, 6, 4, -1, -1, -1, -1, -1, -1, -1},
    {6, 4, 8, 11, 6, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 10, 6, 7, 8, 10, 8, 9, 10, -1, -1, -1, -1, -1, -1, -1},
    {0, 7, 3, 0, 10, 7, 0, 9, 10, 6, 7, 10, -1, -1, -1, -1},
    {10, 6, 7, 1, 10, 7, 1, 7, 8, 1, 8, 0, -1, -1, -1, -1},
    {10, 6, 7, 10, 7, 1, 1, 7, 3, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 6, 1, 6, 8, 1, 8, 9, 8, 6, 7, -1, -1, -1, -1},
    {2, 6, 9, 2, 9, 1, 6, 7, 9, 0, 9, 3, 7, 3, 9, -1},
    {7, 8, 0, 7, 0, 6, 6, 0, 2, -1, -1, -1, -1, -1, -1, -1},
    {7, 3, 2, 6, 7, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 3, 11, 10, 6, 8, 10, 8, 9, 8, 6, 7, -1, -1, -1, -1},
    {2, 0, 7, 2, 7, 11, 0, 9, 7, 6, 7, 10, 9, 10, 7, -1},
    {1, 8, 0, 1, 7, 8, 1, 10, 7, 6, 7, 10, 2, 3, 11, -1},
    {11, 2, 1, 11, 1, 7, 10, 6, 1, 6, 7, 1, -1, -1, -1, -1},
    {8, 9, 6, 8, 6, 7, 9, 1, 6, 11, 6, 3, 1, 3, 6, -1},
    {0, 9, 1, 11, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 8, 0, 7, 0, 6, 3, 11, 0, 11, 6, 0, -1, -1, -1, -1},
    {7, 11, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 6, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 8, 11, 7, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 9, 11, 7, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 1, 9, 8, 3, 1, 11, 7, 6, -1, -1, -1, -1, -1, -1, -1},
    {10, 1, 2, 6, 11, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, 3, 0, 8, 6, 11, 7, -1, -1, -1, -1, -1, -1, -1},
    {2, 9, 0, 2, 10, 9, 6, 11, 7, -1, -1, -1, -1, -1, -1, -1},
    {6, 11, 7, 2, 10, 3, 10, 8, 3, 10, 9, 8, -1, -1, -1, -1},
    {7, 2, 3, 6, 2, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 0, 8, 7, 6, 0, 6, 2, 0, -1, -1, -1, -1, -1, -1, -1},
    {2, 7, 6, 2, 3, 7, 0, 1, 9, -1, -1, -1, -1, -1, -1, -1},
    {1, 6, 2, 1, 8, 6, 1, 9, 8, 8, 7, 6, -1, -1, -1, -1},
    {10, 7, 6, 10, 1, 7, 1, 3, 7, -1, -1, -1, -1, -1, -1, -1},
    {10, 7, 6, 1, 7, 10, 1, 8, 7, 1, 0, 8, -1, -1, -1, -1},
    {0, 3, 7, 0, 7, 10, 0, 10, 9, 6, 10, 7, -1, -1, -1, -1},
    {7, 6, 10, 7, 10, 8, 8, 10, 9, -1, -1, -1, -1, -1, -1, -1},
    {6, 8, 4, 11, 8, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 6, 11, 3, 0, 6, 0, 4, 6, -1, -1, -1, -1, -1, -1, -1},
    {8, 6, 11, 8, 4, 6, 9, 0, 1, -1, -1, -1, -1, -1, -1, -1},
    {9, 4, 6, 9, 6, 3, 9, 3, 1, 11, 3, 6, -1, -1, -1, -1},
    {6, 8, 4, 6, 11, 8, 2, 10, 1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, 3, 0, 11, 0, 6, 11, 0, 4, 6, -1, -1, -1, -1},
    {4, 11, 8, 4, 6, 11, 0, 2, 9, 2, 10, 9, -1, -1, -1, -1},
    {10, 9, 3, 10, 3, 2, 9, 4, 3, 11, 3, 6, 4, 6, 3, -1},
    {8, 2, 3, 8, 4, 2, 4, 6, 2, -1, -1, -1, -1, -1, -1, -1},
    {0, 4, 2, 4, 6, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 9, 0, 2, 3, 4, 2, 4, 6, 4, 3, 8, -1, -1, -1, -1},
    {1, 9, 4, 1, 4, 2, 2, 4, 6, -1, -1, -1, -1, -1, -1, -1},
    {8, 1, 3, 8, 6, 1, 8, 4, 6, 6, 10, 1, -1, -1, -1, -1},
    {10, 1, 0, 10, 0, 6, 6, 0, 4, -1, -1, -1, -1, -1, -1, -1},
    {4, 6, 3, 4, 3, 8, 6, 10, 3, 0, 3, 9, 10, 9, 3, -1},
    {10, 9, 4, 6, 10, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 9, 5, 7, 6, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 4, 9, 5, 11, 7, 6, -1, -1, -1, -1, -1, -1, -1},
    {5, 0, 1, 5, 4, 0, 7, 6, 11, -1, -1, -1, -1, -1, -1, -1},
    {11, 7, 6, 8, 3, 4, 3, 5, 4, 3, 1, 5, -1, -1, -1, -1},
    {9, 5, 4, 10, 1, 2, 7, 6, 11, -1, -1, -1, -1, -1, -1, -1},
    {6, 11, 7, 1, 2, 10, 0, 8, 3, 4, 9, 5, -1, -1, -1, -1},
    {7, 6, 11, 5, 4, 10, 4, 2, 10, 4, 0, 2, -1, -1, -1, -1},
    {3, 4, 8, 3, 5, 4, 3, 2, 5, 10, 5, 2, 11, 7, 6, -1},
    {7, 2, 3, 7, 6, 2, 5, 4, 9, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 4, 0, 8, 6, 0, 6, 2, 6, 8, 7, -1, -1, -1, -1},
    {3, 6, 2, 3, 7, 6, 1, 5, 0, 5, 4, 0, -1, -1, -1, -1},
    {6, 2, 8, 6, 8, 7, 2, 1, 8, 4, 8, 5, 1, 5, 8, -1},
    {9, 5, 4, 10, 1, 6, 1, 7, 6, 1, 3, 7, -1, -1, -1, -1},
    {1, 6, 10, 1, 7, 6, 1, 0, 7, 8, 7, 0, 9, 5, 4, -1},
    {4, 0, 10, 4, 10, 5, 0, 3, 10, 6, 10, 7, 3, 7, 10, -1},
    {7, 6, 10, 7, 10, 8, 5, 4, 10, 4, 8, 10, -1, -1, -1, -1},
    {6, 9, 5, 6, 11, 9, 11, 8, 9, -1, -1, -1, -1, -1, -1, -1},
    {3, 6, 11, 0, 6, 3, 0, 5, 6, 0, 9, 5, -1, -1, -1, -1},
    {0, 11, 8, 0, 5, 11, 0, 1, 5, 5, 6, 11, -1, -1, -1, -1},
    {6, 11, 3, 6, 3, 5, 5, 3, 1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, 9, 5, 11, 9, 11, 8, 11, 5, 6, -1, -1, -1, -1},
    {0, 11, 3, 0, 6, 11, 0, 9, 6, 5, 6, 9, 1, 2, 10, -1},
    {11, 8, 5, 11, 5, 6, 8, 0, 5, 10, 5, 2, 0, 2, 5, -1},
    {6, 11, 3, 6, 3, 5, 2, 10, 3, 10, 5, 3, -1, -1, -1, -1},
    {5, 8, 9, 5, 2, 8, 5, 6, 2, 3, 8, 2, -1, -1, -1, -1},
    {9, 5, 6, 9, 6, 0, 0, 6, 2, -1, -1, -1, -1, -1, -1, -1},
    {1, 5, 8, 1, 8, 0, 5, 6, 8, 3, 8, 2, 6, 2, 8, -1},
    {1, 5, 6, 2, 1, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 3, 6, 1, 6, 10, 3, 8, 6, 5, 6, 9, 8, 9, 6, -1},
    {10, 1, 0, 10, 0, 6, 9, 5, 0, 5, 6, 0, -1, -1, -1, -1},
    {0, 3, 8, 5, 6, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {10, 5, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {11, 5, 10, 7, 5, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {11, 5, 10, 11, 7, 5, 8, 3, 0, -1, -1, -1, -1, -1, -1, -1},
    {5, 11, 7, 5, 10, 11, 1, 9, 0, -1, -1, -1, -1, -1, -1, -1},
    {10, 7, 5, 10, 11, 7, 9, 8, 1, 8, 3, 1, -1, -1, -1, -1},
    {11, 1, 2, 11, 7, 1, 7, 5, 1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 1, 2, 7, 1, 7, 5, 7, 2, 11, -1, -1, -1, -1},
    {9, 7, 5, 9, 2, 7, 9, 0, 2, 2, 11, 7, -1, -1, -1, -1},
    {7, 5, 2, 7, 2, 11, 5, 9, 2, 3, 2, 8, 9, 8, 2, -1},
    {2, 5, 10, 2, 3, 5, 3, 7, 5, -1, -1, -1, -1, -1, -1, -1},
    {8, 2, 0, 8, 5, 2, 8, 7, 5, 10, 2, 5, -1, -1, -1, -1},
    {9, 0, 1, 5, 10, 3, 5, 3, 7, 3, 10, 2, -1, -1, -1, -1},
    {9, 8, 2, 9, 2, 1, 8, 7, 2, 10, 2, 5, 7, 5, 2, -1},
    {1, 3, 5, 3, 7, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 7, 0, 7, 1, 1, 7, 5, -1, -1, -1, -1, -1, -1, -1},
    {9, 0, 3, 9, 3, 5, 5, 3, 7, -1, -1, -1, -1, -1, -1, -1},
    {9, 8, 7, 5, 9, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 8, 4, 5, 10, 8, 10, 11, 8, -1, -1, -1, -1, -1, -1, -1},
    {5, 0, 4, 5, 11, 0, 5, 10, 11, 11, 3, 0, -1, -1, -1, -1},
    {0, 1, 9, 8, 4, 10, 8, 10, 11, 10, 4, 5, -1, -1, -1, -1},
    {10, 11, 4, 10, 4, 5, 11, 3, 4, 9, 4, 1, 3, 1, 4, -1},
    {2, 5, 1, 2, 8, 5, 2, 11, 8, 4, 5, 8, -1, -1, -1, -1},
    {0, 4, 11, 0, 11, 3, 4, 5, 11, 2, 11, 1, 5, 1, 11, -1},
    {0, 2, 5, 0, 5, 9, 2, 11, 5, 4, 5, 8, 11, 8, 5, -1},
    {9, 4, 5, 2, 11, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 5, 10, 3, 5, 2, 3, 4, 5, 3, 8, 4, -1, -1, -1, -1},
    {5, 10, 2, 5, 2, 4, 4, 2, 0, -1, -1, -1, -1, -1, -1, -1},
    {3, 10, 2, 3, 5, 10, 3, 8, 5, 4, 5, 8, 0, 1, 9, -1},
    {5, 10, 2, 5, 2, 4, 1, 9, 2, 9, 4, 2, -1, -1, -1, -1},
    {8, 4, 5, 8, 5, 3, 3, 5, 1, -1, -1, -1, -1, -1, -1, -1},
    {0, 4, 5, 1, 0, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 4, 5, 8, 5, 3, 9, 0, 5, 0, 3, 5, -1, -1, -1, -1},
    {9, 4, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 11, 7, 4, 9, 11, 9, 10, 11, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 4, 9, 7, 9, 11, 7, 9, 10, 11, -1, -1, -1, -1},
    {1, 10, 11, 1, 11, 4, 1, 4, 0, 7, 4, 11, -1, -1, -1, -1},
    {3, 1, 4, 3, 4, 8, 1, 10, 4, 7, 4, 11, 10, 11, 4, -1},
    {4, 11, 7, 9, 11, 4, 9, 2, 11, 9, 1, 2, -1, -1, -1, -1},
    {9, 7, 4, 9, 11, 7, 9, 1, 11, 2, 11, 1, 0, 8, 3, -1},
    {11, 7, 4, 11, 4, 2, 2, 4, 0, -1, -1, -1, -1, -1, -1, -1},
    {11, 7, 4, 11, 4, 2, 8, 3, 4, 3, 2, 4, -1, -1, -1, -1},
    {2, 9, 10, 2, 7, 9, 2, 3, 7, 7, 4, 9, -1, -1, -1, -1},
    {9, 10, 7, 9, 7, 4, 10, 2, 7, 8, 7, 0, 2, 0, 7, -1},
    {3, 7, 10, 3, 10, 2, 7, 4, 10, 1, 10, 0, 4, 0, 10, -1},
    {1, 10, 2, 8, 7, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 9, 1, 4, 1, 7, 7, 1, 3, -1, -1, -1, -1, -1, -1, -1},
    {4, 9, 1, 4, 1, 7, 0, 8, 1, 8, 7, 1, -1, -1, -1, -1},
    {4, 0, 3, 7, 4, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 8, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 10, 8, 10, 11, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 9, 3, 9, 11, 11, 9, 10, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 10, 0, 10, 8, 8, 10, 11, -1, -1, -1, -1, -1, -1, -1},
    {3, 1, 10, 11, 3, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 11, 1, 11, 9, 9, 11, 8, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 9, 3, 9, 11, 1, 2, 9, 2, 11, 9, -1, -1, -1, -1},
    {0, 2, 11, 8, 0, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 2, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 3, 8, 2, 8, 10, 10, 8, 9, -1, -1, -1, -1, -1, -1, -1},
    {9, 10, 2, 0, 9, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 3, 8, 2, 8, 10, 0, 1, 8, 1, 10, 8, -1, -1, -1, -1},
    {1, 10, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 3, 8, 9, 1, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 9, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 3, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

PPolygonizer::PPolygonizer()
    : FEvaluated(false), FResolution(0), FSolid(nullptr), FCellsX(0), FCellsY(0), FCellsZ(0),
      FOriginX(0), FOriginY(0), FOriginZ(0), FCellLengthX(0), FCellLengthY(0), FCellLengthZ(0),
      FThreshold(0), FTrianglesCount(0), FVerticesCount(0) {}

// Copies the finished mesh and nothing about how it was made: solid, threshold, resolution and
// grid keep their initial values. The drawing is not shared either, so the copy builds its own on
// its first Draw. A source without an evaluated mesh gives an empty object.
PPolygonizer::PPolygonizer(const PPolygonizer &rhs) : PPolygonizer() {
  if (!rhs.FEvaluated)
    return;
  FTrianglesCount = rhs.FTrianglesCount;
  FVerticesCount = rhs.FVerticesCount;
  FTriangles = rhs.FTriangles;
  FVertices = rhs.FVertices;
  FNormals = rhs.FNormals;
  FEvaluated = true;
}

PPolygonizer::~PPolygonizer() { Reset(); }

// Returns to the state without a mesh. The solid is forgotten, not deleted, as this class does not
// own it.
void PPolygonizer::Reset() {
  FDrawing.reset();
  // Swapping with an empty temporary frees the storage, whereas clear would keep the capacity
  // allocated.
  std::vector<std::uint32_t>().swap(FTriangles);
  std::vector<float>().swap(FNormals);
  std::vector<float>().swap(FVertices);
  FEvaluated = false;
  FSolid = nullptr;
  FResolution = FThreshold = 0;
  FCellsX = FCellsY = FCellsZ = 0;
  FTrianglesCount = FVerticesCount = 0;
}

// Numbers grid points with x running fastest, then y, then z, and leaves three consecutive
// identifiers per point for the edges that start there along x, y and z. With two cells on each
// axis a row has three points, so point (1, 1, 1) gets 3 * (1 + 3 * (1 + 3 * 1)) = 39 and its
// edges are 39, 40 and 41.
std::uint32_t PPolygonizer::GetVertexID(std::uint32_t i, std::uint32_t j, std::uint32_t k) const {
  return 3 * (i + (FCellsX + 1) * (j + (FCellsY + 1) * k));
}

// Gives an edge the same identifier from whichever cell it is reached. Edge 1 of cell (0, 1, 1) is
// named by corner 1, which is grid point (0, 2, 1); with two cells per axis that is 45, plus 0 for
// the x axis. An edge number above 11 gives 0xFFFFFFFF.
std::uint32_t PPolygonizer::GetEdgeID(std::uint32_t i, std::uint32_t j, std::uint32_t k,
                                      std::uint32_t Edge) const {
  if (Edge > 11)
    return 0xFFFFFFFF;
  const std::uint32_t *Offset = CornerOffset[Edges[Edge].Named];
  return GetVertexID(i + Offset[0], j + Offset[1], k + Offset[2]) +
         static_cast<std::uint32_t>(Edges[Edge].Axis);
}

PPolygonizer::POINT3DID PPolygonizer::Interpolate(float x1, float y1, float z1, float x2, float y2,
                                                  float z2, float s1, float s2) const {
  // The share of the way from the first end to the second: with threshold 1, s1 = 0.5 and s2 = 1.5
  // the point lies halfway. The two samples must differ, or this divides by zero. Swapping the
  // ends can change the last bits of the result, which is why the callers in Sweep choose the
  // direction with care.
  const float mu = (FThreshold - s1) / (s2 - s1);
  POINT3DID Point;
  Point.NewIndex = 0;
  Point.X = x1 + mu * (x2 - x1);
  Point.Y = y1 + mu * (y2 - y1);
  Point.Z = z1 + mu * (z2 - z1);
  return Point;
}

namespace {

// Compares bit patterns, not values: 0.0 and -0.0 count as different here, and a NaN equals
// another with the same bits. That is stricter than ==, so a reused sample was taken at exactly
// the same coordinate.
bool SameFloat(float a, float b) {
  std::uint32_t A = 0, B = 0;
  std::memcpy(&A, &a, sizeof A);
  std::memcpy(&B, &b, sizeof B);
  return A == B;
}

// The grid's coordinates on one axis, two ways. Field: the origin stepped by the cell length
// (where the corners are classified). Exact: the index times the cell length from the origin
// (where the surface points are interpolated). Same: whether both give the same float, so the
// classified value serves the interpolation too.
struct PAxisGrid {
  // Stepping rounds at each addition, so Field can drift from Exact by a few last bits as the
  // index grows. With origin -1 and length 0.5 both give -1, -0.5, 0 without rounding and Same
  // holds throughout; with a length such as 0.1 they may part.
  std::vector<float> Field, Exact;
  std::vector<bool> Same;

  // A row of Cells cells has Cells + 1 grid points, both ends included.
  PAxisGrid(std::uint32_t Cells, float Origin, float Length)
      : Field(Cells + 1), Exact(Cells + 1), Same(Cells + 1) {
    float At = Origin;
    for (std::uint32_t i = 0; i <= Cells; ++i) {
      Field[i] = At;
      At += Length;
      Exact[i] = static_cast<float>(i * Length + Origin);
      Same[i] = SameFloat(Field[i], Exact[i]);
    }
  }
};

// The sweep's working storage, kept from run to run of a thread, so that a run allocates no more
// than its mesh: the kept grid and cell layers and the mesh as it grows. A run that grew it
// beyond MaxKeptBytes gives the excess back, so one fine grid does not hold memory for good.
struct PSweepStore {
  // The limit applies to each vector by itself, not to their sum. At 100 cells per axis Values
  // needs 2 * 101 * 101 floats, about 80 KB, and is kept; at 1000 cells it needs about 8 MB and is
  // released.
  static constexpr std::size_t MaxKeptBytes = 4u << 20;

  std::vector<float> Values;
  std::vector<std::uint8_t> Outside, Cases;
  std::vector<std::uint32_t> EdgeVertices, Triangles;
  std::vector<float> Vertices;

  // Empties a vector in both branches and differs only in whether its capacity survives. Since the
  // size becomes zero, the next resize starts from zeroed elements.
  template <class T> static void Trim(std::vector<T> &v) {
    if (v.capacity() * sizeof(T) > MaxKeptBytes)
      std::vector<T>().swap(v);
    else
      v.clear();
  }
  void Done() {
    Trim(Values);
    Trim(Outside);
    Trim(Cases);
    Trim(EdgeVertices);
    Trim(Triangles);
    Trim(Vertices);
  }
};

PSweepStore &SweepStore() {
  // Each thread has its own store, so sweeps on different threads need no lock. Within one thread
  // a single sweep may use it at a time: one started from inside a field evaluation or a progress
  // notification would resize the vectors that the outer sweep is working in.
  thread_local PSweepStore Store;
  return Store;
}

} // namespace

// Marching cubes, a layer of cells at a time. Every grid point is evaluated once; the two newest
// grid layers of values, the cases of the last two cell layers and the vertex of every cut edge
// of the last two grid layers are kept. A grid layer's vertices are numbered as they are found,
// in the order of their edges' identifiers; the triangles of a cell layer are written once the
// vertices of its upper grid layer are known, in the order of the cells.
void PPolygonizer::Sweep(PProgressReporter &AReporter) {
  // Cleared before anything can stop the run, so a cancelled sweep leaves an empty mesh and not
  // the last one.
  FVertices.clear();
  FTriangles.clear();
  const std::uint32_t nx = FCellsX, ny = FCellsY, nz = FCellsZ;
  // A grid without cells is no error; it ends as an empty mesh.
  if (nx == 0 || ny == 0 || nz == 0)
    return;
  PSweepStore &Store = SweepStore();
  // Whichever way the run ends, the store is left empty for the next.
  struct PEmpty {
    // Works on return, on cancellation and when an evaluation throws. It is declared after the
    // store is obtained and refers to it without owning it.
    PSweepStore &S;
    ~PEmpty() { S.Done(); }
  } const Emptied{Store};
  const PAxisGrid X(nx, FOriginX, FCellLengthX), Y(ny, FOriginY, FCellLengthY),
      Z(nz, FOriginZ, FCellLengthZ);
  // Counts for one layer: points per row, points per grid layer and cells per cell layer. Rows of
  // points are one longer than rows of cells, so the two must not be mixed in an offset.
  const std::size_t Stride = nx + 1;
  const std::size_t Points = Stride * (ny + 1);
  const std::size_t Cells = static_cast<std::size_t>(nx) * ny;
  // Per kept grid layer: the values, and 1 for a point outside (a value that compares unordered
  // with the threshold counts as outside); per kept cell layer the cube cases (bit c set for
  // every outside corner c); per kept grid layer the vertex of each cut edge, three per point.
  std::vector<float> &Values = Store.Values;
  std::vector<std::uint8_t> &Outside = Store.Outside, &Cases = Store.Cases;
  std::vector<std::uint32_t> &EdgeVertices = Store.EdgeVertices, &Triangles = Store.Triangles;
  std::vector<float> &Vertices = Store.Vertices;
  // Room for two layers of each kind. Layer k lives in half k & 1, so writing layer k overwrites
  // layer k - 2, and the main loop has to be finished with that layer by then. Three edge slots
  // per point serve the x, y and z edges.
  Values.resize(2 * Points);
  Outside.resize(2 * Points);
  Cases.resize(2 * Cells);
  EdgeVertices.resize(2 * 3 * Points);
  PFiniteImplicitSolid &Solid = *FSolid;
  const float Threshold = FThreshold;
  // Samples one row of grid layer k at the Field coordinates and records for each point whether it
  // is outside. The negated >= in place of < is what puts NaN on the outside.
  const auto EvaluateRow = [&](std::uint32_t j, std::uint32_t k) {
    const std::size_t Row = (k & 1) * Points + j * Stride;
    float *Value = Values.data() + Row;
    std::uint8_t *Out = Outside.data() + Row;
    const float y = Y.Field[j], z = Z.Field[k];
    for (std::uint32_t i = 0; i <= nx; ++i) {
      Value[i] = Solid.Eval(X.Field[i], y, z);
      Out[i] = !(Value[i] >= Threshold);
    }
  };
  // Packs the eight corners of each cell in row j into its case. It needs rows j and j + 1 of grid
  // layers k and k + 1 evaluated beforehand. The bit order follows CornerOffset: L1[i + 1] is
  // corner 2 at offset (1, 1, 0). If the four lower corners are outside and the upper ones inside,
  // the case is 1 + 2 + 4 + 8 = 15, whose row uses the upright edges 8 to 11.
  const auto ClassifyRow = [&](std::uint32_t j, std::uint32_t k) {
    const std::uint8_t *L0 = Outside.data() + (k & 1) * Points + j * Stride;
    const std::uint8_t *L1 = L0 + Stride;
    const std::uint8_t *U0 = Outside.data() + ((k + 1) & 1) * Points + j * Stride;
    const std::uint8_t *U1 = U0 + Stride;
    std::uint8_t *Case = Cases.data() + (k & 1) * Cells + j * nx;
    for (std::uint32_t i = 0; i < nx; ++i)
      Case[i] =
          static_cast<std::uint8_t>(L0[i] | L1[i] << 1 | L1[i + 1] << 2 | L0[i + 1] << 3 |
                                    U0[i] << 4 | U1[i] << 5 | U1[i + 1] << 6 | U0[i + 1] << 7);
  };
  // The field at grid point (i, j, k) of a kept layer, as the interpolation reads it.
  const auto ExactValue = [&](std::uint32_t i, std::uint32_t j, std::uint32_t k) {
    // The stored value was sampled at the Field coordinates, so it can stand in only when all
    // three axes agree bit for bit. Otherwise the solid is evaluated again at the exact position.
    // The layer asked for must still be one of the two kept.
    if (X.Same[i] && Y.Same[j] && Z.Same[k])
      return Values[(k & 1) * Points + j * Stride + i];
    return Solid.Eval(X.Exact[i], Y.Exact[j], Z.Exact[k]);
  };
  // The surface point between grid points A and B, interpolated from A's side.
  const auto AddVertex = [&](std::uint32_t ai, std::uint32_t aj, std::uint32_t ak, std::uint32_t bi,
                             std::uint32_t bj, std::uint32_t bk) {
    const POINT3DID P = Interpolate(X.Exact[ai], Y.Exact[aj], Z.Exact[ak], X.Exact[bi], Y.Exact[bj],
                                    Z.Exact[bk], ExactValue(ai, aj, ak), ExactValue(bi, bj, bk));
    // The vertex number is the count of vertices before this one. With two vertices stored, n is 6
    // and the new vertex is number 2.
    const std::size_t n = Vertices.size();
    Vertices.resize(n + 3);
    Vertices[n] = P.X;
    Vertices[n + 1] = P.Y;
    Vertices[n + 2] = P.Z;
    return static_cast<std::uint32_t>(n / 3);
  };
  // The vertices of the cut edges that start at grid layer k, in the order of their identifiers.
  // Each edge is interpolated from the end that the cell owning its identifier starts it at: an
  // edge along x from its upper end except on the last row, one along y from its lower end
  // except in the last column, one along z from below.
  const auto FindVertices = [&](std::uint32_t k) {
    // The top grid layer has no edges going up. Without this test Above would, by the parity of k,
    // point at the layer below and report its edges a second time.
    const bool UpperLayer = k < nz;
    for (std::uint32_t j = 0; j <= ny; ++j) {
      // The last row has no neighbour in y, so looking one Stride further would leave the layer.
      const bool UpperRow = j < ny;
      const std::uint8_t *Here = Outside.data() + (k & 1) * Points + j * Stride;
      const std::uint8_t *Above = Outside.data() + ((k + 1) & 1) * Points + j * Stride;
      // Slots are written for cut edges alone, and the others keep old numbers from two layers
      // back. Those are never read, because the cases come from the same Outside flags and their
      // table rows name cut edges only.
      std::uint32_t *Vertex = EdgeVertices.data() + (k & 1) * 3 * Points + 3 * j * Stride;
      for (std::uint32_t i = 0; i <= nx; ++i) {
        const std::uint8_t Out = Here[i];
        // The three tests run in the order x, y, z, matching the identifiers of GetEdgeID.
        // Reordering them would renumber the mesh.
        if (i < nx && Here[i + 1] != Out)
          Vertex[3 * i] =
              UpperRow ? AddVertex(i + 1, j, k, i, j, k) : AddVertex(i, j, k, i + 1, j, k);
        if (UpperRow && Here[i + Stride] != Out)
          Vertex[3 * i + 1] =
              i < nx ? AddVertex(i, j, k, i, j + 1, k) : AddVertex(i, j + 1, k, i, j, k);
        // Reads grid layer k + 1, which must have been evaluated before this layer's vertices are
        // sought.
        if (UpperLayer && Above[i] != Out)
          Vertex[3 * i + 2] = AddVertex(i, j, k, i, j, k + 1);
      }
    }
  };
  // Where each edge of a cell finds its vertex: in the lower or upper grid layer, at this offset
  // from the slot of the cell's lowest corner.
  bool EdgeAbove[12];
  std::size_t EdgeSlot[12];
  // Worked out once, since the offsets are the same for all cells. With nx = 4 a row has 5 points:
  // edge 10 is named by corner 2 and runs along z, so it sits in the lower layer at 3 * (5 + 1) +
  // 2 = 20. Edge 5 is named by corner 5 and runs along x, so it sits in the upper layer at 15.
  for (int e = 0; e < 12; ++e) {
    const std::uint32_t *Offset = CornerOffset[Edges[e].Named];
    EdgeAbove[e] = Offset[2] != 0;
    EdgeSlot[e] = 3 * (Offset[1] * Stride + Offset[0]) + static_cast<std::size_t>(Edges[e].Axis);
  }
  // Writes the triangles of cell layer k. FindVertices must have run for grid layers k and k + 1,
  // and neither may have been overwritten since.
  const auto AddTriangles = [&](std::uint32_t k) {
    const std::uint8_t *Case = Cases.data() + (k & 1) * Cells;
    const std::uint32_t *Layer[2] = {EdgeVertices.data() + (k & 1) * 3 * Points,
                                     EdgeVertices.data() + ((k + 1) & 1) * 3 * Points};
    for (std::uint32_t j = 0; j < ny; ++j)
      for (std::uint32_t i = 0; i < nx; ++i) {
        const std::uint8_t c = Case[j * nx + i];
        // Cells wholly inside or wholly outside have no cut edge; their table rows are empty, so
        // skipping them early just saves the lookup.
        if (c == 0 || c == 0xFF)
          continue;
        const std::int32_t *Table = TriangleTable[c];
        int Count = 0;
        // Counts indices, not triangles, so the result is a multiple of three.
        while (Table[Count] != -1)
          ++Count;
        // The slot of the cell's lowest corner uses Stride, not nx, because edge slots are laid
        // out by grid points while Case is laid out by cells.
        const std::size_t Cell = 3 * (j * Stride + i), n = Triangles.size();
        Triangles.resize(n + static_cast<std::size_t>(Count));
        for (int t = 0; t < Count; ++t)
          Triangles[n + static_cast<std::size_t>(t)] =
              Layer[EdgeAbove[Table[t]]][Cell + EdgeSlot[Table[t]]];
      }
  };

  // The lowest grid layer is sampled up front, as the main loop samples only the upper layer of
  // each cell layer.
  for (std::uint32_t j = 0; j <= ny; ++j)
    EvaluateRow(j, 0);
  // With nz = 3 the work runs: vertices of layer 0; vertices of 1, triangles of 0; vertices of 2,
  // triangles of 1; and after the loop vertices of 3, triangles of 2. Cancellation is asked for
  // before each row, so the delay is about one row of samples.
  for (std::uint32_t k = 0; k < nz && !AReporter.Cancel(); ++k) {
    for (std::uint32_t j = 0; j < ny && !AReporter.Cancel(); ++j) {
      // Row 0 of the new layer is sampled with the first row of cells; from then on row j is
      // already there from the step before, so no point is sampled twice here.
      if (j == 0)
        EvaluateRow(0, k + 1);
      EvaluateRow(j + 1, k + 1);
      ClassifyRow(j, k);
      // A row of cells adds nx, so an uninterrupted sweep ends at nx * ny * nz, the count set by
      // Polygonize.
      AReporter.SetDone(AReporter.Done() + static_cast<int>(nx));
      AReporter.NotifyProgress();
    }
    if (AReporter.Cancel())
      return;
    // Cell layer k - 1 needs the vertices of grid layer k for its upper edges, hence this order.
    // Its triangles must also be written in this same pass, because the next one reuses the slots
    // of grid layer k - 1.
    FindVertices(k);
    if (k > 0)
      AddTriangles(k - 1);
  }
  if (AReporter.Cancel())
    return;
  // The loop leaves the top grid layer without vertices and the last cell layer without triangles;
  // both are made up here.
  FindVertices(nz);
  AddTriangles(nz - 1);
  // The mesh reaches the members only now, after the last point where cancellation can stop the
  // sweep. Copying instead of swapping leaves the grown working buffers with the store.
  FVertices.assign(Vertices.begin(), Vertices.end());
  FTriangles.assign(Triangles.begin(), Triangles.end());
}

void PPolygonizer::Polygonize(PProgressReporter &AReporter, PFiniteImplicitSolid *ASolid,
                              int AFrame, float AThreshold, float AResolution) {
  // A new run writes its mesh over the last one's storage; a refused one leaves nothing.
  FEvaluated = false;
  // The drawing shows the old mesh, so it has to go before a new one is built; the next Draw makes
  // another.
  FDrawing.reset();
  // Releases the old mesh before the checks below refuse the call. Written as a negated
  // comparison, the test also catches a NaN threshold.
  if (ASolid == nullptr || !(AThreshold > 0))
    Reset();
  RVL_CHECK_TEXT(ASolid != nullptr, "ASolid != NULL");
  FSolid = ASolid;
  RVL_CHECK_TEXT(AThreshold > 0, "AThreshold > 0");
  FThreshold = AThreshold;
  FResolution = AResolution;

  PBoundingBox Box;
  ASolid->GetUntransformedBoundingBox(Box, AFrame);
  const Vector3D Min = Box.Min(), Extents = Box.Extents();
  // Together with the scaled extents below this widens the grid by one percent. For a box from -1
  // to 1 the origin is -1.01 and the grid spans 2.02, so it ends at 1.01, and at 100 cells each is
  // 0.0202 long.
  FOriginX = static_cast<float>(1.01 * Min[0]);
  FOriginY = static_cast<float>(1.01 * Min[1]);
  FOriginZ = static_cast<float>(1.01 * Min[2]);
  // Resolution is a percentage of the box per cell, so a smaller value gives a finer grid. A
  // resolution of 1 gives 100 cells per axis, 3 gives 33 and 200 gives 1. Above 200 the result is
  // 0, and Sweep then returns an empty mesh without using the cell lengths. The axes share one
  // cell count, so cells take the proportions of the box.
  const std::uint32_t n = static_cast<std::uint32_t>(100.0 / AResolution + 0.5);
  FCellsX = FCellsY = FCellsZ = n;
  FCellLengthX = static_cast<float>(std::fabs(1.01 * Extents[0]) / n);
  FCellLengthY = static_cast<float>(std::fabs(1.01 * Extents[1]) / n);
  FCellLengthZ = static_cast<float>(std::fabs(1.01 * Extents[2]) / n);

  // Taken before the reporter is changed below. It stays alive past the try block, so the values
  // return after a failed run too.
  const PSavedProgress Saved(AReporter);
  AReporter.SetCount(static_cast<int>(FCellsX * FCellsY * FCellsZ));
  AReporter.SetDone(0);
  AReporter.SetDescription("Evaluating " + ASolid->Name());
  // Announced before any sampling, which gives the reporter a chance to cancel early. In that case
  // the old arrays are still held, but FEvaluated is already false and neither Draw nor LoadFaces
  // looks at them.
  AReporter.NotifyProgress();
  if (AReporter.Cancel())
    return;
  try {
    Sweep(AReporter);
    AReporter.NotifyProgress();
    // Sweep returns in the same way whether it was cancelled or finished, so the reporter has to
    // be asked again before the result is used.
    if (AReporter.Cancel()) {
      Reset();
      return;
    }
    // The arrays hold three floats per vertex and three indices per triangle. CalculateNormals
    // loops over these counts, so they must be set before it runs.
    FVerticesCount = static_cast<std::uint32_t>(FVertices.size() / 3);
    FTrianglesCount = static_cast<std::uint32_t>(FTriangles.size() / 3);
    CalculateNormals();
    // Set last, so that the mesh becomes visible to the other methods only with its normals in
    // place.
    FEvaluated = true;
  } catch (...) {
    // Drops a half-built mesh, then passes the failure on to the caller.
    Reset();
    throw;
  }
}

// Gives each vertex the sum of the normals of its triangles, scaled to unit length. The sum is
// taken before scaling, and a cross product is as long as twice the triangle's area, so large
// triangles weigh more than small ones.
void PPolygonizer::CalculateNormals() {
  FNormals.assign(3 * static_cast<std::size_t>(FVerticesCount), 0.0f);
  for (std::uint32_t t = 0; t < FTrianglesCount; ++t) {
    const std::uint32_t *Tri = FTriangles.data() + 3 * t;
    const float *a = FVertices.data() + 3 * Tri[0];
    const float *b = FVertices.data() + 3 * Tri[1];
    const float *c = FVertices.data() + 3 * Tri[2];
    const float Ax = b[0] - a[0], Ay = b[1] - a[1], Az = b[2] - a[2];
    const float Bx = c[0] - a[0], By = c[1] - a[1], Bz = c[2] - a[2];
    // The second edge crossed with the first, which is the reverse of the stored winding. In case
    // 1, with crossings halfway along a unit cell, the points are (0, 0.5, 0), (0, 0, 0.5) and
    // (0.5, 0, 0); the normal becomes (-0.25, -0.25, -0.25), towards the outside corner 0.
    // Changing the sign here would require changing the index order in Draw and LoadFaces as well.
    const float Nx = Az * By - Ay * Bz;
    const float Ny = Ax * Bz - Az * Bx;
    const float Nz = Ay * Bx - Ax * By;
    for (int n = 0; n < 3; ++n) {
      float *N = FNormals.data() + 3 * Tri[n];
      N[0] += Nx;
      N[1] += Ny;
      N[2] += Nz;
    }
  }
  for (std::uint32_t v = 0; v < FVerticesCount; ++v) {
    float *N = FNormals.data() + 3 * v;
    const float Length = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
    // Where every triangle of a vertex has no area there is no normal to give: it stays zero.
    if (Length > 0) {
      N[0] /= Length;
      N[1] /= Length;
      N[2] /= Length;
    }
  }
}

// Builds the drawing on the first call after a run and replays it afterwards. FDrawing is assigned
// although the method is const; it is a cache of the mesh, dropped by Polygonize and Reset.
void PPolygonizer::Draw(const PRenderInfo &) const {
  if (!FEvaluated)
    return;
  if (FDrawing == nullptr) {
    // Filled through a local pointer and stored only when finished, so an exception on the way
    // leaves no partial drawing behind.
    auto Made = std::make_shared<PSharedTessellation>();
    Made->Begin(GL_TRIANGLES);
    for (std::uint32_t t = 0; t < FTrianglesCount; ++t) {
      const std::uint32_t *Tri = FTriangles.data() + 3 * t;
      RVL_CHECK_TEXT(Tri[2] < FVerticesCount, "Index2 < FVerticesCount");
      // Taking the third vertex before the second turns the winding round to match the stored
      // normals.
      for (const std::uint32_t v : {Tri[0], Tri[2], Tri[1]}) {
        const float *n = FNormals.data() + 3 * v, *p = FVertices.data() + 3 * v;
        Made->Normal(n[0], n[1], n[2]);
        Made->Vertex(p[0], p[1], p[2]);
      }
    }
    Made->End();
    Made->Finish();
    FDrawing = std::move(Made);
  }
  // Reached with an existing drawing as well as a new one; an empty mesh gives a drawing without
  // triangles.
  FDrawing->Draw();
}

// Appends one face per triangle and leaves earlier entries of the list alone. The faces are
// allocated here and never deleted by this class, so they belong to whoever holds the list.
void PPolygonizer::LoadFaces(std::list<PTriangularFace *> &AFaces) const {
  if (!FEvaluated)
    return;
  const auto Point = [](const float *p) { return Vector3D(p[0], p[1], p[2]); };
  for (std::uint32_t t = 0; t < FTrianglesCount; ++t) {
    const std::uint32_t *Tri = FTriangles.data() + 3 * t;
    RVL_CHECK_TEXT(Tri[2] < FVerticesCount, "Index2 < FVerticesCount");
    auto *Face = new PTriangularFace;
    // Listed before it is filled, so the caller can still reach and free the face if a later step
    // throws.
    AFaces.push_back(Face);
    const std::uint32_t Order[3] = {Tri[0], Tri[2], Tri[1]};
    for (int n = 0; n < 3; ++n) {
      // Vertex and normal use the same reordered index, which keeps each normal with its own
      // point.
      Face->Vertices[n] = Point(FVertices.data() + 3 * Order[n]);
      Face->VertexNormals[n] = Point(FNormals.data() + 3 * Order[n]);
    }
    Face->Centre = (Face->Vertices[0] + Face->Vertices[1] + Face->Vertices[2]) / 3.0;
    // Taken from the reordered vertices, so the face normal lies on the same side as the vertex
    // normals. It is not scaled to unit length here.
    Face->Normal =
        (Face->Vertices[1] - Face->Vertices[0]) ^ (Face->Vertices[2] - Face->Vertices[0]);
  }
}

} // namespace RVL
