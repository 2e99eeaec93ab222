#pragma once

// Helpers shared by the tests of the scene settings and the shape photons: expected script lines
// and a parent whose interface records the property insertions it is asked for.

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <gtest/gtest.h>

#include <string>

namespace RVL {
namespace SettingsTest {

// A setting line: the indentation of Level, the keyword padded to Width, the value.
inline std::string Line(int Level, const std::string &Keyword, const std::string &Value,
                        std::size_t Width) {
  std::string Padded = Keyword;
  if (Padded.size() < Width)
    Padded.append(Width - Padded.size(), ' ');
  return std::string(2 * Level, ' ') + Padded + Value + "\n";
}

// The script of the item at the nesting level.
template <class T> std::string Script(const T &Item, int Level = 0) {
  PPovStream S;
  S.IndentLevel = Level;
  Item.ExportPov(S);
  EXPECT_EQ(S.IndentLevel, Level);
  return S.Text();
}

// A model whose interface accepts every kind of scene setting and shape photons, recording the
// last kind asked for and answering a chosen result.
class RecordingParent : public TestDoubles::TestModel {
public:
  class Recorder : public TestDoubles::TestModel::Interface_ {
  public:
    explicit Recorder(RecordingParent &AOwner) : Interface_(AOwner), FOwner(AOwner) {}
    void InsertShapePhotons(PShapePhotons &rhs) override { Record("InsertShapePhotons", &rhs); }
    Insert_Result CanInsertShapePhotons(PShapePhotons &rhs) override {
      return Ask("CanInsertShapePhotons", &rhs);
    }
    void InsertPhotonMap(PPhotonMap &rhs) override { Record("InsertPhotonMap", &rhs); }
    Insert_Result CanInsertPhotonMap(PPhotonMap &rhs) override {
      return Ask("CanInsertPhotonMap", &rhs);
    }
    void InsertGlobalSettings(PGlobalSettings &rhs) override {
      Record("InsertGlobalSettings", &rhs);
    }
    Insert_Result CanInsertGlobalSettings(PGlobalSettings &rhs) override {
      return Ask("CanInsertGlobalSettings", &rhs);
    }
    void InsertRadiosity(PRadiosity &rhs) override { Record("InsertRadiosity", &rhs); }
    Insert_Result CanInsertRadiosity(PRadiosity &rhs) override {
      return Ask("CanInsertRadiosity", &rhs);
    }
    void InsertRenderSettings(PRenderSettings &rhs) override {
      Record("InsertRenderSettings", &rhs);
    }
    Insert_Result CanInsertRenderSettings(PRenderSettings &rhs) override {
      return Ask("CanInsertRenderSettings", &rhs);
    }

  private:
    void Record(const char *Operation, const void *Item) {
      FOwner.Called = Operation;
      FOwner.Argument = Item;
    }
    Insert_Result Ask(const char *Operation, const void *Item) {
      Record(Operation, Item);
      return FOwner.Answer;
    }
    RecordingParent &FOwner;
  };

  RecordingParent() : TestModel("Parent"), FRecorder(*this) {}
  PModel::PInterface &Interface() override { return FRecorder; }

  std::string Called;
  const void *Argument = nullptr;
  Insert_Result Answer = irOccupied;

private:
  Recorder FRecorder;
};

} // namespace SettingsTest
} // namespace RVL
