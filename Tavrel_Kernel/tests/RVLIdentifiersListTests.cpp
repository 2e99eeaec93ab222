#include "Tavrel_Kernel/Tavrel_Scene/RVLIdentifiersList.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

std::string MessageOf(const std::function<void()> &call) {
  try {
    call();
  } catch (const PException &e) {
    EXPECT_EQ(e.File, "RVLIdentifiersList");
    return e.Message;
  }
  return "no exception";
}

TEST(RVLIdentifiersListTests, OnlyValidNewNamesAreInserted) {
  PIdentifiersList list;
  const std::string longest(255, 'a');
  const struct {
    std::string Name;
    bool Valid;
  } cases[] = {
      {"Sphere", true},       {"_x9", true},  {"sphere", false},
      {"9lives", false},      {"", false},    {longest, true},
      {longest + "a", false}, {"a b", false}, {std::string("ab\0c", 4), false},
      {"hf_gray_16", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(list.IsValidIdentifier(c.Name), c.Valid);
    if (c.Valid) {
      EXPECT_NO_THROW(list.InsertIdentifier(c.Name));
      EXPECT_TRUE(list.IsIdentifierInUse(c.Name));
      EXPECT_EQ(MessageOf([&] { list.InsertIdentifier(c.Name); }),
                "Identifier conflict: " + c.Name);
    } else {
      const auto before = list.Identifiers();
      EXPECT_EQ(MessageOf([&] { list.InsertIdentifier(c.Name); }), "Invalid Identifier: " + c.Name);
      EXPECT_EQ(list.Identifiers(), before);
    }
  }
  EXPECT_TRUE(list.IsKeyWord("sphere"));
  EXPECT_FALSE(list.IsKeyWord("Sphere"));
  EXPECT_FALSE(list.IsIdentifierInUse("sphere"));
  EXPECT_EQ(list.Identifiers().size(), 3u);

  EXPECT_EQ(MessageOf([&] { list.RemoveIdentifier("Nothing"); }),
            "attempt to remove a unknown identifier: Nothing");
  list.RemoveIdentifier("Sphere");
  EXPECT_FALSE(list.IsIdentifierInUse("Sphere"));

  const PIdentifiersList copy(list);
  EXPECT_EQ(copy.Identifiers(), list.Identifiers());
}

TEST(RVLIdentifiersListTests, IdentifiersAreOrderedByteWiseAndFollowEveryChange) {
  PIdentifiersList list;
  for (const char *name : {"b", "Light_10", "_z", "B", "Light_2", "a"})
    list.InsertIdentifier(name);
  const PIdentifiersList copyBefore(list);
  const std::set<std::string> &names = list.Identifiers();
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
            (std::vector<std::string>{"B", "Light_10", "Light_2", "_z", "a", "b"}));

  // The set handed out is the list's own: later changes show in it.
  list.InsertIdentifier("C");
  list.RemoveIdentifier("_z");
  EXPECT_EQ(MessageOf([&] { list.InsertIdentifier("C"); }), "Identifier conflict: C");
  EXPECT_EQ(MessageOf([&] { list.RemoveIdentifier("_z"); }),
            "attempt to remove a unknown identifier: _z");
  EXPECT_EQ(names, (std::set<std::string>{"B", "C", "Light_10", "Light_2", "a", "b"}));
  EXPECT_EQ(&list.Identifiers(), &names);

  // Copies, made before or after the set was first asked for, hold the same names.
  const PIdentifiersList copyAfter(list);
  EXPECT_EQ(copyAfter.Identifiers(), names);
  EXPECT_EQ(copyBefore.Identifiers(),
            (std::set<std::string>{"B", "Light_10", "Light_2", "_z", "a", "b"}));
  PIdentifiersList assigned;
  assigned = copyBefore;
  EXPECT_TRUE(assigned.IsIdentifierInUse("_z"));
  EXPECT_FALSE(assigned.IsIdentifierInUse("C"));
}

TEST(RVLIdentifiersListTests, UniqueNamesNumberOnFromTheCache) {
  PIdentifiersList list;
  std::string name = list.MakeUniqueValidIdentifier("autonamed", false);
  EXPECT_EQ(name, "autonamed");
  list.InsertIdentifier(name);
  name = list.MakeUniqueValidIdentifier("autonamed", false);
  EXPECT_EQ(name, "autonamed0");
  list.InsertIdentifier(name);
  EXPECT_EQ(list.MakeUniqueValidIdentifier("autonamed", false), "autonamed1");

  // Forced suffixes, and distinct names without insertions in between.
  EXPECT_EQ(list.MakeUniqueValidIdentifier("Light", true), "Light0");
  EXPECT_EQ(list.MakeUniqueValidIdentifier("Light", true), "Light1");
  EXPECT_EQ(list.MakeUniqueValidIdentifier("Light", false), "Light");

  // A keyword base always gets a suffix; a base with digits that spells a keyword moves on.
  EXPECT_EQ(list.MakeUniqueValidIdentifier("box", false), "box0");
  EXPECT_EQ(list.MakeUniqueValidIdentifier("hf_gray_1", true), "hf_gray_10");
  const std::string next = list.MakeUniqueValidIdentifier("hf_gray_1", true);
  EXPECT_EQ(next, "hf_gray_11");

  EXPECT_EQ(MessageOf([&] { list.MakeUniqueValidIdentifier("1abc", false); }),
            "Invalid Identifier: 1abc");

  // Removing any name restarts every numbering; names in use are still skipped.
  list.InsertIdentifier("Sphere");
  list.InsertIdentifier("Sphere0");
  EXPECT_EQ(list.MakeUniqueValidIdentifier("Sphere", false), "Sphere1");
  list.RemoveIdentifier("autonamed");
  EXPECT_EQ(list.MakeUniqueValidIdentifier("Sphere", false), "Sphere1");
  EXPECT_EQ(list.MakeUniqueValidIdentifier("Light", true), "Light0");
  list.ResetPostFixesCache();
  EXPECT_EQ(list.MakeUniqueValidIdentifier("Light", true), "Light0");
  EXPECT_EQ(list.MakeUniqueValidIdentifier("sphere", false), "sphere0");
  EXPECT_EQ(list.MakeUniqueValidIdentifier("SPHERE", false), "SPHERE");
}

TEST(RVLIdentifiersListTests, ANameHandedOutIsFreeUntilItIsInserted) {
  PIdentifiersList list;
  list.InsertIdentifier("Box");
  const struct {
    std::string Name;
    bool FreeValid;
  } cases[] = {{"Sphere", true},  {"Box", false},
               {"sphere", false}, {"", false},
               {"9lives", false}, {std::string("Ab\0c", 4), false},
               {"_x9", true},     {std::string(256, 'a'), false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(list.IsFreeValidIdentifier(c.Name), c.FreeValid);
  }

  // Handed out, the name is free; once inserted, by whatever copy of its text, it is not.
  for (const char *base : {"Texture", "Texture", "Box"}) {
    SCOPED_TRACE(base);
    const std::string name = list.MakeUniqueValidIdentifier(base, false);
    EXPECT_TRUE(list.IsFreeValidIdentifier(name));
    EXPECT_FALSE(list.IsIdentifierInUse(name));
    list.InsertIdentifier(std::string(name.data(), name.size()));
    EXPECT_TRUE(list.IsIdentifierInUse(name));
    EXPECT_FALSE(list.IsFreeValidIdentifier(name));
    EXPECT_EQ(MessageOf([&] { list.InsertIdentifier(name); }), "Identifier conflict: " + name);
  }
  // Another name inserted after the hand-out does not make it taken; the name itself does.
  const std::string handed = list.MakeUniqueValidIdentifier("Texture", false);
  EXPECT_EQ(handed, "Texture1");
  list.InsertIdentifier("Other");
  EXPECT_FALSE(list.IsIdentifierInUse(handed));
  list.InsertIdentifier(handed);
  EXPECT_EQ(MessageOf([&] { list.InsertIdentifier("Texture1"); }), "Identifier conflict: Texture1");
  EXPECT_EQ(list.Identifiers(),
            (std::set<std::string>{"Box", "Box0", "Other", "Texture", "Texture0", "Texture1"}));
}

TEST(RVLIdentifiersListTests, CopiesNumberOnFromTheirOwnCaches) {
  auto original = std::make_unique<PIdentifiersList>();
  for (int i = 0; i < 3; ++i) {
    original->InsertIdentifier(original->MakeUniqueValidIdentifier("Box", true));
    original->InsertIdentifier(original->MakeUniqueValidIdentifier("Light", true));
  }
  PIdentifiersList copy(*original);
  PIdentifiersList assigned;
  assigned.InsertIdentifier(assigned.MakeUniqueValidIdentifier("Box", true));
  assigned = *original;
  // The list they came from numbers on and is gone before they number.
  EXPECT_EQ(original->MakeUniqueValidIdentifier("Box", true), "Box3");
  original.reset();
  for (PIdentifiersList *list : {&copy, &assigned}) {
    EXPECT_EQ(list->MakeUniqueValidIdentifier("Box", true), "Box3");
    EXPECT_EQ(list->MakeUniqueValidIdentifier("Light", true), "Light3");
    list->RemoveIdentifier("Box1");
    EXPECT_EQ(list->MakeUniqueValidIdentifier("Box", true), "Box1");
  }
}

TEST(RVLIdentifiersListTests, SuffixedNamesStayWithinTheIdentifierLength) {
  PIdentifiersList list;
  const std::string longest(255, 'L');
  list.InsertIdentifier(longest);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const std::string name = list.MakeUniqueValidIdentifier(longest, false);
    EXPECT_LE(name.size(), 255u);
    EXPECT_TRUE(list.IsValidIdentifier(name));
    EXPECT_FALSE(list.IsIdentifierInUse(name));
    EXPECT_EQ(name.substr(name.size() - std::to_string(i).size()), std::to_string(i));
    list.InsertIdentifier(name);
  }
}

// Steps on one list: insert a name, remove a name, or ask for a unique name from a base (forced
// or not) and check the answer; an asked name is inserted when Keep is set.
struct NamingStep {
  enum Kind { Insert, Remove, Ask } What;
  std::string Name;
  bool Forced;
  std::string Expected;
  bool Keep;
};

NamingStep NameInsert(const std::string &Name) {
  return {NamingStep::Insert, Name, false, "", false};
}
NamingStep NameRemove(const std::string &Name) {
  return {NamingStep::Remove, Name, false, "", false};
}
NamingStep NameAsk(const std::string &Base, bool Forced, const std::string &Expected,
                   bool Keep = true) {
  return {NamingStep::Ask, Base, Forced, Expected, Keep};
}

TEST(RVLIdentifiersListTests, UniqueNamesAfterRemovalsAndCollisions) {
  const std::vector<NamingStep> steps = {
      // Ten numbered names, then a removal in the middle: the restarted numbering finds the hole.
      NameAsk("Normal", true, "Normal0"),
      NameAsk("Normal", true, "Normal1"),
      NameAsk("Normal", true, "Normal2"),
      NameAsk("Normal", true, "Normal3"),
      NameAsk("Normal", true, "Normal4"),
      NameAsk("Normal", true, "Normal5"),
      NameAsk("Normal", true, "Normal6"),
      NameAsk("Normal", true, "Normal7"),
      NameAsk("Normal", true, "Normal8"),
      NameAsk("Normal", true, "Normal9"),
      NameAsk("Normal", true, "Normal10"),
      NameAsk("Normal", true, "Normal11"),
      NameAsk("Normal", true, "Normal12"),
      NameRemove("Normal3"),
      NameAsk("Normal", true, "Normal3"),
      NameAsk("Normal", true, "Normal13"),
      // "Normal12" is also base "Normal1" numbered 2: both numberings see the hole.
      NameAsk("Normal1", true, "Normal14", false),
      NameRemove("Normal12"),
      NameAsk("Normal1", true, "Normal12", false),
      NameAsk("Normal", true, "Normal12"),
      // Without insertions in between, distinct names; a removal restarts at the first free.
      NameAsk("Density", true, "Density0", false),
      NameAsk("Density", true, "Density1", false),
      NameAsk("Density", false, "Density"),
      NameAsk("Density", false, "Density2"),
      NameRemove("Normal0"),
      NameAsk("Density", false, "Density0"),
      NameAsk("Normal", false, "Normal"),
      NameAsk("Normal", false, "Normal0"),
      // Names compare case-sensitively; a keyword base always gets a number.
      NameAsk("normal", false, "normal0"),
      NameAsk("NORMAL", false, "NORMAL"),
      NameAsk("normal", false, "normal1"),
      NameRemove("normal0"),
      NameAsk("normal", false, "normal0"),
      // A numbered name that spells a keyword moves on to the next.
      NameInsert("hf_gray_10"),
      NameInsert("hf_gray_11"),
      NameInsert("hf_gray_12"),
      NameInsert("hf_gray_13"),
      NameInsert("hf_gray_14"),
      NameInsert("hf_gray_15"),
      NameAsk("hf_gray_1", true, "hf_gray_160"),
      NameAsk("hf_gray_1", true, "hf_gray_17"),
      NameRemove("hf_gray_12"),
      NameAsk("hf_gray_1", true, "hf_gray_12"),
      NameAsk("hf_gray_1", true, "hf_gray_161", false),
      // A name inserted by hand inside a numbering is skipped; removing it frees its number.
      NameInsert("Tex0"),
      NameInsert("Tex1"),
      NameInsert("Tex3"),
      NameAsk("Tex", true, "Tex2"),
      NameAsk("Tex", true, "Tex4"),
      NameRemove("Tex1"),
      NameAsk("Tex", true, "Tex1"),
      NameAsk("Tex", false, "Tex"),
      NameRemove("Tex"),
      NameAsk("Tex", false, "Tex", false),
      // A base with leading-zero digits is a base of its own.
      NameInsert("P0"),
      NameInsert("P01"),
      NameAsk("P0", true, "P00"),
      NameRemove("P01"),
      NameAsk("P", true, "P1"),
      NameAsk("P0", true, "P01"),
  };
  PIdentifiersList list;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const NamingStep &step = steps[i];
    SCOPED_TRACE(std::to_string(i) + ": " + step.Name);
    if (step.What == NamingStep::Insert) {
      list.InsertIdentifier(step.Name);
    } else if (step.What == NamingStep::Remove) {
      list.RemoveIdentifier(step.Name);
    } else {
      const std::string name = list.MakeUniqueValidIdentifier(step.Name, step.Forced);
      EXPECT_EQ(name, step.Expected);
      if (step.Keep && name == step.Expected) {
        list.InsertIdentifier(name);
      }
    }
  }
}

// The longest names: a removed name of the longest length frees the numbers of a longer base cut
// short.
TEST(RVLIdentifiersListTests, CutShortNumberedNamesAreFreedByRemoval) {
  PIdentifiersList list;
  const std::string longest(255, 'L');
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    names.push_back(list.MakeUniqueValidIdentifier(longest, true));
    list.InsertIdentifier(names.back());
  }
  EXPECT_EQ(names[3], std::string(254, 'L') + "3");
  EXPECT_EQ(names[11], std::string(253, 'L') + "11");
  list.RemoveIdentifier(names[3]);
  EXPECT_EQ(list.MakeUniqueValidIdentifier(longest, true), names[3]);
  list.InsertIdentifier(names[3]);
  list.RemoveIdentifier(names[10]);
  EXPECT_EQ(list.MakeUniqueValidIdentifier(longest, true), names[10]);
}

} // namespace
} // namespace RVL
