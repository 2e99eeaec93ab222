/*
 * Checks the base interface record, which offers no dialogs and no plugin, and the lookup of verbs
 * by name. The verbs sit in a plain list and are found by comparing them with a string.
 */
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>

namespace RVL {
namespace {

TEST(PInterfaceInfo, BaseRecordHasNoDialogsAndNoPlugin) {
  const PInterfaceInfo Info;
  EXPECT_EQ(Info.DialogCount(), 0);
  EXPECT_EQ(Info.PluginInfo(), nullptr);
  EXPECT_EQ(Info.PopupDialog(), nullptr);
  // With a dialog count of zero even index 0 is out of range.
  for (int Index : {0, -1, 1}) {
    SCOPED_TRACE(Index);
    try {
      Info.Dialogs(Index);
      ADD_FAILURE() << "no exception";
    } catch (const PException &e) {
      EXPECT_EQ(e.Message, "index out of bounds");
      EXPECT_EQ(UnitName(e.File.c_str()), "RVLInterfaceInfo");
    }
  }
}

TEST(PVerb, IsFoundByItsExactName) {
  const std::list<PVerb> Verbs = {PVerb("-", 0xFFFFFFFF), PVerb("comments", 0x30490000),
                                  PVerb("Grass", "RVLGrassPlugin", 0x50300000)};
  // std::find relies on the verb's comparison with a string, which respects case. A verb built
  // without a plugin name has an empty identifier.
  const auto Comments = std::find(Verbs.begin(), Verbs.end(), std::string("comments"));
  ASSERT_NE(Comments, Verbs.end());
  EXPECT_EQ(Comments->Id, 0x30490000u);
  EXPECT_EQ(Comments->PluginIdentifier, "");
  EXPECT_EQ(std::find(Verbs.begin(), Verbs.end(), std::string("Comments")), Verbs.end());
  EXPECT_TRUE(Verbs.back() == "Grass");
  EXPECT_TRUE(Verbs.back() != "grass");
  EXPECT_EQ(Verbs.back().PluginIdentifier, "RVLGrassPlugin");
  EXPECT_EQ(Verbs.back().Id, 0x50300000u);
}

} // namespace
} // namespace RVL
