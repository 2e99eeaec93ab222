/*
 * Checks how a snapper pulls a value onto a grid and rounds a displacement down to whole steps,
 * first on single records and then through TRVLSnapper, which picks one of its seven records by
 * kind. Record builds the settings for the arithmetic tests, whose tables of cases change a value
 * in place and compare it. With both options on, the displacement is quantized before it is added,
 * and the grid then sees the quantized sum. The last tests cover the choice by kind, the failure
 * on an unknown kind, and Assign, which copies settings from another type through accessors of the
 * same names.
 */
#include "Tavrel3D_Managers/RVLSnapper.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace RVL {
namespace {

using TData = TRVLSnapper::TRVLData;

// The setters clamp what they are given, so the arguments must lie within the ranges for a test to
// get the numbers it names.
TData Record(double Grid, double Radius, double Step, bool Snap, bool Quantize) {
  TData Data;
  Data.SetGridSize(Grid);
  Data.SetRadius(Radius);
  Data.SetStep(Step);
  Data.SetSnap(Snap);
  Data.SetQuantize(Quantize);
  return Data;
}

TEST(SnapperTest, DefaultsOfANewSnapper) {
  TRVLSnapper Snapper;
  EXPECT_TRUE(Snapper.Enabled());
  // Reading through a const reference picks the const accessors; the tests that change records use
  // the others.
  const TRVLSnapper &Const = Snapper;
  for (const TData *Data :
       {&Const.Translate(), &Const.Scale(), &Const.Rotate(), &Const.SingleVectorControlPoint(),
        &Const.MultiVectorControlPoints(), &Const.RotateScaleAxis(), &Const.ScalarControlPoint()}) {
    EXPECT_FALSE(Data->Quantize());
    EXPECT_TRUE(Data->Snap());
    EXPECT_EQ(Data->GridSize(), 0.001);
    EXPECT_EQ(Data->Radius(), 0.5);
    EXPECT_EQ(Data->Step(), 0.001);
  }
}

// Grid and capture zones: strict edges, negative values rounded toward minus infinity.
TEST(SnapperTest, SnapsIntoTheCaptureZones) {
  struct Case {
    double Radius;
    double Value;
    double Expected;
  };
  // A zone reaches Radius * Grid / 2 to each side of a grid line. With radius 0.5 that is 0.25, so
  // 2.2 goes to 2 while 2.25, on the edge, stays. With radius 1 the zones meet, and only the
  // midpoint 2.5 belongs to neither line.
  const std::vector<Case> Cases = {
      {0.5, 2.2, 2},   {0.5, 2.8, 3},   {0.5, 2.5, 2.5}, {0.5, 2.25, 2.25},
      {0.5, -2.2, -2}, {0.5, -2.8, -3}, {1, 2.49, 2},    {1, 2.51, 3},
      {1, 2.5, 2.5},   {0.5, 3, 3},     {0.5, -0.1, 0},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::to_string(C.Radius) + " " + std::to_string(C.Value));
    double Value = C.Value;
    Record(1, C.Radius, 1, true, false).DoSnap(Value);
    EXPECT_DOUBLE_EQ(Value, C.Expected);
  }
  // The radius of 1 would capture 2.2 if snap were on. Quantize is on to show that DoSnap takes no
  // notice of it.
  double Value = 2.2;
  Record(1, 1, 1, false, true).DoSnap(Value);
  EXPECT_EQ(Value, 2.2) << "snap off leaves the value";
}

TEST(SnapperTest, QuantizesTheDisplacementDownward) {
  struct Case {
    bool Snap;
    bool Quantize;
    double Start;
    double Displacement;
    double Expected;
  };
  // The displacement becomes floor(Displacement / Step) * Step before it is added: 0.7 gives 0.5,
  // and -0.2 gives -0.5, not 0. In the fourth row 0.8 gives 0.5 and the sum 0.6 stays, being short
  // of the zone of 1 that starts at 0.75; the unquantized sum 0.9 would have snapped to 1.
  const std::vector<Case> Cases = {
      {false, true, 1, 0.7, 1.5},
      {false, true, 1, -0.2, 0.5},
      {false, true, 1, 0.4, 1},
      {true, true, 0.1, 0.8, 0.6},
      {false, false, 0.1, 0.83, 0.93},
      {true, false, 0.1, 0.83, 1}, // snap only: 0.93 lies in the zone of 1
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::to_string(C.Start) + " + " + std::to_string(C.Displacement));
    double Value = C.Start;
    Record(1, 0.5, 0.5, C.Snap, C.Quantize).DoSnapQuantize(Value, C.Displacement);
    EXPECT_DOUBLE_EQ(Value, C.Expected);
  }
}

// A zero grid size or step, which the snap options allow, leaves the value or the displacement
// as it is instead of dividing by zero.
TEST(SnapperTest, ZeroGridOrStepLeavesTheValue) {
  struct Case {
    double Grid;
    double Step;
    double Expected;
  };
  const std::vector<Case> Cases = {
      {0, 0, 1.234567}, // neither
      {0, 0.5, 1.2},    // quantized only
      {1, 0, 1.0},      // snapped only: 1.234567 lies in the zone of 1
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::to_string(C.Grid) + " " + std::to_string(C.Step));
    // The unchanged sum is 0.2 + 1.034567 = 1.234567. With step 0.5 the displacement drops to 1,
    // which gives 1.2.
    double Value = 0.2;
    Record(C.Grid, 0.5, C.Step, true, true).DoSnapQuantize(Value, 1.034567);
    EXPECT_DOUBLE_EQ(Value, C.Expected);
    EXPECT_TRUE(std::isfinite(Value));
  }
}

TEST(SnapperTest, SettersKeepTheRanges) {
  TData Data;
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  // The last value is positive but below the minimum of 0.000001. NaN compares unequal to 0, so
  // the checks below expect the minimum for it, as for a negative value.
  for (double Bad : {0.0, -3.0, NaN, 0.0000001}) {
    SCOPED_TRACE(Bad);
    Data.SetGridSize(Bad);
    Data.SetStep(Bad);
    Data.SetRadius(Bad);
    // Zero means no grid and no step; the radius has no such meaning.
    EXPECT_EQ(Data.GridSize(), Bad == 0 ? 0 : 0.000001);
    EXPECT_EQ(Data.Step(), Bad == 0 ? 0 : 0.000001);
    EXPECT_EQ(Data.Radius(), 0.000001);
  }
  // Each value is above its upper limit: 1 for the radius, 10 for the step and the grid size.
  Data.SetRadius(2);
  Data.SetStep(100);
  Data.SetGridSize(11);
  EXPECT_EQ(Data.Radius(), 1);
  EXPECT_EQ(Data.Step(), 10);
  EXPECT_EQ(Data.GridSize(), 10);
  Data.SetGridSize(0.25);
  EXPECT_EQ(Data.GridSize(), 0.25);
  TData Copy(Data);
  EXPECT_EQ(Copy.GridSize(), 0.25);
}

// Each kind uses its own record; a disabled snapper only adds the displacement.
TEST(SnapperTest, KindsSelectTheirRecords) {
  TRVLSnapper Snapper;
  // The pointers lead into Snapper itself, so writing through them changes the records that its
  // calls by kind use.
  const std::vector<std::pair<TRVLCustomSnapper::PSnapType, TData *>> Kinds = {
      {TRVLCustomSnapper::stTranslate, &Snapper.Translate()},
      {TRVLCustomSnapper::stRotate, &Snapper.Rotate()},
      {TRVLCustomSnapper::stScale, &Snapper.Scale()},
      {TRVLCustomSnapper::stRotateScaleAxis, &Snapper.RotateScaleAxis()},
      {TRVLCustomSnapper::stMultiVectorControlPoints, &Snapper.MultiVectorControlPoints()},
      {TRVLCustomSnapper::stSingleVectorControlPoint, &Snapper.SingleVectorControlPoint()},
      {TRVLCustomSnapper::stScalarControlPoint, &Snapper.ScalarControlPoint()}};
  for (std::size_t I = 0; I < Kinds.size(); ++I) {
    SCOPED_TRACE(I);
    // Every record is reset in each round, or the one set in the round before would still snap and
    // quantize.
    for (auto &Kind : Kinds)
      *Kind.second = Record(10, 0.000001, 10, false, false);
    *Kinds[I].second = Record(1, 0.5, 0.5, true, true);
    // Only the kind under test quantizes 0.8 to 0.5 and ends at 0.6; the others add it whole and
    // end at 0.9. Likewise only that kind snaps 2.2 to 2, so a kind wired to the wrong record
    // shows up.
    for (std::size_t J = 0; J < Kinds.size(); ++J) {
      double Value = 0.1;
      Snapper.SnapQuantize(Kinds[J].first, Value, 0.8);
      EXPECT_DOUBLE_EQ(Value, I == J ? 0.6 : 0.9) << J;
      Value = 2.2;
      Snapper.Snap(Kinds[J].first, Value);
      EXPECT_DOUBLE_EQ(Value, I == J ? 2 : 2.2) << J;
    }
    Snapper.SetEnabled(false);
    double Value = 0.1;
    Snapper.SnapQuantize(Kinds[I].first, Value, 0.8);
    EXPECT_DOUBLE_EQ(Value, 0.9);
    Value = 2.2;
    Snapper.Snap(Kinds[I].first, Value);
    EXPECT_EQ(Value, 2.2);
    // The next round's checks by kind need the snapper enabled again.
    Snapper.SetEnabled(true);
  }
}

TEST(SnapperTest, UnknownKindFailsAndChangesNothing) {
  TRVLSnapper Snapper;
  const auto Unknown = static_cast<TRVLCustomSnapper::PSnapType>(7);
  // The text is compared only up to the line number, so moving lines in the snapper's source does
  // not break this test.
  const std::string Prefix = "All Cases Handled Check Failed. File: RVLSnapper. Line: ";
  double Value = 1.23;
  // The kind is checked even when the snapper is disabled, where no record would be needed.
  for (bool Enabled : {true, false}) {
    Snapper.SetEnabled(Enabled);
    try {
      Snapper.SnapQuantize(Unknown, Value, 1);
      ADD_FAILURE() << "no check failed";
    } catch (const EAssertionFailed &Error) {
      EXPECT_EQ(std::string(Error.what()).compare(0, Prefix.size(), Prefix), 0) << Error.what();
    }
    EXPECT_THROW(Snapper.Snap(Unknown, Value), EAssertionFailed);
    EXPECT_EQ(Value, 1.23);
  }
}

// The modeler's snap options, as far as the snapper reads them.
struct TSnapOptions {
  struct TRVLSnapperData {
    double Step() const { return FStep; }
    double Radius() const { return FRadius; }
    double GridSize() const { return FGridSize; }
    bool Quantize() const { return FQuantize; }
    bool Snap() const { return FSnap; }
    // The order of these fields matters: the test below fills each record with a braced list in
    // this order.
    double FStep, FRadius, FGridSize;
    bool FQuantize, FSnap;
  };
  bool Enabled() const { return FEnabled; }
  const TRVLSnapperData &Translate() const { return Records[0]; }
  const TRVLSnapperData &Scale() const { return Records[1]; }
  const TRVLSnapperData &Rotate() const { return Records[2]; }
  const TRVLSnapperData &SingleVectorControlPoint() const { return Records[3]; }
  const TRVLSnapperData &MultiVectorControlPoints() const { return Records[4]; }
  const TRVLSnapperData &RotateScaleAxis() const { return Records[5]; }
  const TRVLSnapperData &ScalarControlPoint() const { return Records[6]; }
  bool FEnabled;
  TRVLSnapperData Records[7];
};

TEST(SnapperTest, AssignTakesEachRecordOfTheSameNameClamped) {
  TSnapOptions Options;
  // A new snapper is enabled, so false shows that the switch is copied too.
  Options.FEnabled = false;
  // Steps, radii and grid sizes differ from record to record, so two swapped records fail the
  // checks. Only the last grid size, 50, is out of range and must arrive as 10.
  for (int I = 0; I < 7; ++I)
    Options.Records[I] = {0.1 * (I + 1), 0.05 * (I + 1), I == 6 ? 50.0 : 1.0 + I, I % 2 == 0,
                          I % 3 == 0};
  TRVLSnapper Snapper;
  Snapper.Assign(Options);
  EXPECT_FALSE(Snapper.Enabled());
  const TData *Records[] = {&Snapper.Translate(),
                            &Snapper.Scale(),
                            &Snapper.Rotate(),
                            &Snapper.SingleVectorControlPoint(),
                            &Snapper.MultiVectorControlPoints(),
                            &Snapper.RotateScaleAxis(),
                            &Snapper.ScalarControlPoint()};
  for (int I = 0; I < 7; ++I) {
    SCOPED_TRACE(I);
    EXPECT_DOUBLE_EQ(Records[I]->Step(), 0.1 * (I + 1));
    EXPECT_DOUBLE_EQ(Records[I]->Radius(), 0.05 * (I + 1));
    EXPECT_DOUBLE_EQ(Records[I]->GridSize(), I == 6 ? 10.0 : 1.0 + I);
    EXPECT_EQ(Records[I]->Quantize(), I % 2 == 0);
    EXPECT_EQ(Records[I]->Snap(), I % 3 == 0);
  }
}

} // namespace
} // namespace RVL
