/*
 * Tests the graph of references between items, where a referrer records its subjects and each
 * subject records its observers. Both records must change together when a reference is made,
 * dropped, refused, or ended by the subject's destruction. The cases also cover the refusal of
 * cycles, the transitive walks over the graph, the order in which named items are listed, and the
 * checks that trip on misuse. The small helpers copy the records into sets so that they can be
 * compared whole. The last parts compare the compact record itself with a standard multiset and
 * pin the values of the insertion results.
 */
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <set>
#include <vector>

namespace RVL {
namespace {

using namespace TestDoubles;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// The set folds repeated references into one, so tests that care how often a subject is referred
// to must drop the references one at a time.
std::set<PItem *> Subjects(const PItem &Item) {
  std::set<PItem *> Result;
  Item.LoadSubjectsRecord(Result);
  return Result;
}

std::set<PItem *> Observers(const PModel &Model) {
  std::set<PItem *> Result;
  Model.LoadObserversRecord(Result);
  return Result;
}

std::set<PItem *> Observers(const POpticalAttribute &Attribute) {
  std::set<PItem *> Result;
  Attribute.LoadObserversRecord(Result);
  return Result;
}

TEST(PItem, ReferringTwiceToOneSubjectObservesItOnce) {
  TestModel M("M");
  TestAttribute T("T");
  TestItem I;
  I.Refer(&M);
  // The second reference is counted on the item's side, while the subject still lists one
  // observer.
  I.Refer(&M);
  I.Refer(&T);
  I.Refer(&T);
  EXPECT_EQ(Observers(M), std::set<PItem *>{&I});
  EXPECT_EQ(T.ObserversCount(), 1);
  EXPECT_EQ(Subjects(I), (std::set<PItem *>{&M, &T}));

  I.Unrefer(&M);
  // One of the two references is left, so the model must keep its observer until the next call.
  EXPECT_EQ(Observers(M), std::set<PItem *>{&I});
  I.Unrefer(&M);
  EXPECT_TRUE(M.IsObserversRecordEmpty());
  EXPECT_EQ(Subjects(I), std::set<PItem *>{&T});

  I.Unrefer(&T);
  EXPECT_EQ(T.ObserversCount(), 1);
  I.Unrefer(&T);
  EXPECT_EQ(T.ObserversCount(), 0);
  EXPECT_TRUE(T.IsObserversRecordEmpty());
  EXPECT_TRUE(I.IsSubjectsRecordEmpty());
}

TEST(PItem, InterfacesTellWhetherTheOwnerCanBeObserved) {
  TestModel M("M");
  TestItem I;
  PItem::PInterface &ItemInterface = I.Interface();
  // A plain item cannot be observed, yet it still answers that its observers record is empty.
  // Callers that need to tell the two situations apart must ask HasObserversRecord.
  EXPECT_FALSE(ItemInterface.HasObserversRecord());
  EXPECT_TRUE(ItemInterface.IsObserversRecordEmpty());
  EXPECT_EQ(ItemInterface.Object(), nullptr);
  EXPECT_EQ(ItemInterface.Optical(), nullptr);
  std::vector<PParameter *> Parameters;
  I.Interface().GetParameters(Parameters);
  EXPECT_TRUE(Parameters.empty());

  PItem::PInterface &ModelInterface = M.Interface();
  EXPECT_TRUE(ModelInterface.HasObserversRecord());
  EXPECT_TRUE(ModelInterface.IsObserversRecordEmpty());
  I.Refer(&M);
  EXPECT_FALSE(ModelInterface.IsObserversRecordEmpty());
  std::set<PItem *> Loaded;
  ModelInterface.LoadObserversRecord(Loaded);
  EXPECT_EQ(Loaded, std::set<PItem *>{&I});
  // The plain item's interface neither adds to the set nor clears it, so the earlier content
  // stays.
  ItemInterface.LoadObserversRecord(Loaded);
  EXPECT_EQ(Loaded, std::set<PItem *>{&I});
}

// A small scene: S sits in the group P; T, U are declared attributes, Inner is not declared and
// Nested sits inside T.
struct World {
  // Members are built in the order of declaration, so P exists before S receives its address, and
  // T before Nested does.
  TestModel A{"A"}, B{"B"}, C{"C"}, P{"P"};
  TestModel S{"S", &P};
  TestAttribute T{"T"}, U{"U"};
  TestAttribute Inner{"Inner", false};
  TestAttribute Nested{"Nested", false, &T};
  TestItem I{"I"};
};

TEST(PItem, ReferencesThatWouldCloseACycleAreRefused) {
  const std::string BadModel = "bad model subject - Dependency violation";
  const std::string BadOptical = "bad optical subject - Dependency violation";
  // Setup builds the references that are accepted, Refused makes the one that must throw, and
  // Referrer names the item whose records must come through unchanged.
  struct Case {
    const char *Name;
    std::function<void(World &)> Setup;
    std::function<PItem &(World &)> Referrer;
    std::function<void(World &)> Refused;
    std::string Expected;
  } Cases[] = {
      {"itself", [](World &) {}, [](World &W) -> PItem & { return W.A; },
       [](World &W) { W.A.Refer(&W.A); }, BadModel},
      {"a model that refers back", [](World &W) { W.A.Refer(&W.B); },
       [](World &W) -> PItem & { return W.B; }, [](World &W) { W.B.Refer(&W.A); }, BadModel},
      {"a model that depends on it",
       [](World &W) {
         // The chain is A to B to C, so C referring to A would close it. The extra reference to U
         // gives C a filled subjects record, which lets this case show that a refusal keeps
         // existing entries.
         W.A.Refer(&W.B);
         W.B.Refer(&W.C);
         W.C.Refer(&W.U);
       },
       [](World &W) -> PItem & { return W.C; }, [](World &W) { W.C.Refer(&W.A); }, BadModel},
      {"its parent", [](World &) {}, [](World &W) -> PItem & { return W.S; },
       [](World &W) { W.S.Refer(&W.P); }, BadModel},
      {"a model that depends on its parent", [](World &W) { W.A.Refer(&W.P); },
       [](World &W) -> PItem & { return W.S; }, [](World &W) { W.S.Refer(&W.A); }, BadModel},
      {"an attribute that depends on the model", [](World &W) { W.T.Refer(&W.A); },
       [](World &W) -> PItem & { return W.A; }, [](World &W) { W.A.Refer(&W.T); }, BadOptical},
      {"a model that refers to the attribute", [](World &W) { W.A.Refer(&W.T); },
       [](World &W) -> PItem & { return W.T; }, [](World &W) { W.T.Refer(&W.A); }, BadModel},
      {"an attribute that refers back", [](World &W) { W.T.Refer(&W.U); },
       [](World &W) -> PItem & { return W.U; }, [](World &W) { W.U.Refer(&W.T); }, BadOptical},
      {"an undeclared attribute", [](World &) {}, [](World &W) -> PItem & { return W.I; },
       [](World &W) { W.I.Refer(&W.Inner); }, BadOptical},
      {"a model to an undeclared attribute", [](World &) {},
       [](World &W) -> PItem & { return W.A; }, [](World &W) { W.A.Refer(&W.Inner); }, BadOptical},
      {"the attribute that holds it", [](World &) {}, [](World &W) -> PItem & { return W.Nested; },
       [](World &W) { W.Nested.Refer(&W.T); }, BadOptical},
  };
  for (const Case &c : Cases) {
    SCOPED_TRACE(c.Name);
    World W;
    c.Setup(W);
    PItem &Referrer = c.Referrer(W);
    // The state is taken after Setup and before the refused call. A refusal must not leave a half
    // made link, so the referrer's own record and the records of the possible subjects are both
    // compared with it.
    const bool WasEmpty = Referrer.IsSubjectsRecordEmpty();
    const std::set<PItem *> Before = Subjects(Referrer);
    std::string Unit;
    EXPECT_EQ(ExceptionMessage([&] { c.Refused(W); }, &Unit), c.Expected);
    EXPECT_EQ(Unit, "RVLItem");
    EXPECT_EQ(Referrer.IsSubjectsRecordEmpty(), WasEmpty);
    EXPECT_EQ(Subjects(Referrer), Before);
    // Counts in a set are 0 or 1, so each subject must list the referrer exactly when the referrer
    // already had it as a subject. In the chain case U gives 1 for C, and A gives 0.
    for (PModel *Subject : {&W.A, &W.B, &W.C, &W.P, &W.S})
      EXPECT_EQ(Observers(*Subject).count(&Referrer), Before.count(Subject));
    for (POpticalAttribute *Subject : {&W.T, &W.U, &W.Inner, &W.Nested})
      EXPECT_EQ(Observers(*Subject).count(&Referrer), Before.count(Subject));
  }
}

TEST(PItem, SharedAndUnrelatedReferencesAreAccepted) {
  World W;
  // Several referrers may share a subject, and an item inside a parent may refer to something
  // outside it: S uses B, and Nested uses U rather than its holder T.
  W.A.Refer(&W.B);
  W.C.Refer(&W.B);
  W.S.Refer(&W.B);
  W.B.Refer(&W.T);
  W.T.Refer(&W.U);
  W.Nested.Refer(&W.U);
  W.I.Refer(&W.A);
  EXPECT_EQ(Observers(W.B), (std::set<PItem *>{&W.A, &W.C, &W.S}));
  EXPECT_TRUE(W.I.RefersTo(&W.U));
}

TEST(PItem, DestroyedSubjectIsDroppedByEveryObserverInTurn) {
  std::vector<std::string> Log;
  TestItem I1("I1"), I2("I2"), I3("I3");
  TestModel Other("Other");
  auto *M = new TestModel("M");
  I1.Refer(M);
  I2.Refer(M);
  // I2 refers to M twice but must be told of its destruction once, and that single call has to
  // release both references.
  I2.Refer(M);
  I3.Refer(M);
  I3.Refer(&Other);
  // M is on the heap so that it can be destroyed while its observers are still alive and can be
  // inspected.
  delete M;
  for (TestItem *I : {&I1, &I2, &I3}) {
    SCOPED_TRACE(I->Name());
    EXPECT_EQ(I->RemovedSubjects.size(), 1u);
  }
  EXPECT_TRUE(I1.IsSubjectsRecordEmpty());
  EXPECT_TRUE(I2.IsSubjectsRecordEmpty());
  EXPECT_EQ(I2.SlotCount(), 0);
  // Dropping M must not disturb other subjects, so I3 and Other still know each other.
  EXPECT_EQ(Subjects(I3), std::set<PItem *>{&Other});
  EXPECT_EQ(Observers(Other), std::set<PItem *>{&I3});

  auto *T = new TestAttribute("T");
  TestModel Shape("Shape");
  I1.Refer(T);
  // An attribute may be observed by a plain item and by a model, and both have to let go of it.
  Shape.Refer(T);
  delete T;
  EXPECT_TRUE(I1.IsSubjectsRecordEmpty());
  EXPECT_TRUE(Shape.IsSubjectsRecordEmpty());
}

TEST(PItem, NotifyObserversTellsEveryObserverOnce) {
  std::vector<TestItem> Items(3);
  TestModel M("M");
  for (TestItem &I : Items)
    I.Refer(&M);
  M.NotifyObservers(nfChanged);
  for (TestItem &I : Items)
    EXPECT_EQ(I.Notifications, std::vector<PItem *>{&M});
}

TEST(PItem, RefersToFollowsTheSubjectsTransitively) {
  TestModel A("A"), B("B"), C("C");
  TestItem Lone;
  // An item does not count as referring to itself, with or without subjects. This differs from
  // IsReferencedBy, which accepts the item itself.
  EXPECT_FALSE(Lone.RefersTo(&Lone));
  EXPECT_FALSE(A.RefersTo(&A));
  A.Refer(&B);
  B.Refer(&C);
  EXPECT_TRUE(A.RefersTo(&B));
  EXPECT_TRUE(A.RefersTo(&C));
  EXPECT_FALSE(C.RefersTo(&A));
  EXPECT_FALSE(A.RefersTo(&A));
  EXPECT_FALSE(Lone.RefersTo(&A));
}

TEST(PItem, DependencyRecordOfADiamondExpandsTheSharedSubjectOnce) {
  TestModel M("M"), N("N"), P("P"), Q("Q");
  M.Refer(&N);
  M.Refer(&P);
  N.Refer(&Q);
  P.Refer(&Q);
  Q.DependencyRecordCalls = 0; // the acceptance checks above walked the graph too
  std::set<PItem *> Dependencies;
  // The starting item is not put in its own record. Q can be reached through N and through P, but
  // its subjects are gathered on the first visit alone, which keeps shared graphs from being
  // walked again for each path.
  M.LoadDependencyRecord(Dependencies);
  EXPECT_EQ(Dependencies, (std::set<PItem *>{&N, &P, &Q}));
  EXPECT_EQ(Q.DependencyRecordCalls, 1);
}

TEST(PItem, NamedItemsAreDeclaredAfterWhatTheyDependOn) {
  TestAttribute Pigment("Pigment"), Texture("Texture");
  TestAttribute Undeclared("Undeclared", false);
  TestModel M1("M1"), M2("M2"), M3("M3");
  TestItem Settings("Settings");
  Texture.Refer(&Pigment);
  Undeclared.Refer(&Pigment);
  M1.Refer(&Texture);
  M2.Refer(&Texture);
  M2.Refer(&M3);
  Settings.Refer(&M2);

  std::set<PItem *> ItemsInList;
  std::list<PItem *> SortedList;
  // The walk of a scene: every item not yet placed, in the scene's order.
  for (PItem *Item :
       std::vector<PItem *>{&M1, &Undeclared, &M2, &Texture, &Pigment, &M3, &Settings})
    if (ItemsInList.find(Item) == ItemsInList.end())
      Item->PushNamedItemsInSortedDependencyList(ItemsInList, SortedList);

  // M1 comes first in the walk and pulls in Pigment, then Texture, then itself. M2 finds Texture
  // already placed and adds M3 before itself. Undeclared and the plain item Settings are passed
  // over.
  EXPECT_THAT(SortedList, ElementsAre(&Pigment, &Texture, &M1, &M3, &M2));
  // Items that are passed over must not enter the set either, or the set and the list would drift
  // apart.
  EXPECT_EQ(ItemsInList.size(), SortedList.size());

  // The caller must test the set before pushing, because pushing an item that is already placed
  // fails a check.
  EXPECT_THAT(
      FailedCheckText([&] { M1.PushNamedItemsInSortedDependencyList(ItemsInList, SortedList); }),
      StartsWith(CheckPrefix("ItemsInList.find( this ) == ItemsInList.end()", "RVLModel")));
  // The walk did not place Settings, so it is entered by hand to reach the same check in the plain
  // item's code.
  ItemsInList.insert(&Settings);
  EXPECT_THAT(FailedCheckText(
                  [&] { Settings.PushNamedItemsInSortedDependencyList(ItemsInList, SortedList); }),
              StartsWith(CheckPrefix("ItemsInList.find( this ) == ItemsInList.end()", "RVLItem")));
}

TEST(PItem, IndependentItemsFollowTheirOwnDependencies) {
  // Two models share a subject, a third depends on both: each comes after its dependencies,
  // whichever order the walk gives the independent ones.
  TestModel Base("Base"), Left("Left"), Right("Right"), Top("Top");
  Left.Refer(&Base);
  Right.Refer(&Base);
  Top.Refer(&Left);
  Top.Refer(&Right);
  std::set<PItem *> ItemsInList;
  std::list<PItem *> SortedList;
  Top.PushNamedItemsInSortedDependencyList(ItemsInList, SortedList);
  std::vector<PItem *> Order(SortedList.begin(), SortedList.end());
  // Four entries show that Base, reached through both Left and Right, is placed once.
  ASSERT_EQ(Order.size(), 4u);
  EXPECT_EQ(Order.front(), &Base);
  EXPECT_EQ(Order.back(), &Top);
  EXPECT_EQ((std::set<PItem *>{Order[1], Order[2]}), (std::set<PItem *>{&Left, &Right}));
}

TEST(PItem, CopyHasNoReferences) {
  TestModel M("M");
  TestItem I("I");
  I.Refer(&M);
  // Copying brings no subjects along. Otherwise the copy would hold M as a subject while M knew
  // nothing of the copy, and the two records would disagree.
  TestItem Copy(I);
  EXPECT_TRUE(Copy.IsSubjectsRecordEmpty());
  EXPECT_EQ(Observers(M), std::set<PItem *>{&I});
  EXPECT_EQ(Copy.Epsilon(), 1.0e-6f);
}

TEST(PItem, IsReferencedByMeansItselfOrAReferrer) {
  TestAttribute T("T"), U("U");
  TestItem I("I");
  I.Refer(&U);
  U.Refer(&T);
  EXPECT_FALSE(T.IsReferencedBy(nullptr));
  EXPECT_TRUE(T.IsReferencedBy(&T));
  EXPECT_TRUE(T.IsReferencedBy(&U));
  EXPECT_TRUE(T.IsReferencedBy(&I));
  EXPECT_FALSE(U.IsReferencedBy(&T));
}

TEST(PItem, MisuseOfTheGraphFailsItsChecks) {
  struct Case {
    // The text is compared with the condition as the check reports it, so spacing matters: one
    // entry reads "rhs!=NULL" and the others have spaces.
    const char *Condition;
    const char *Unit;
    std::function<void(World &)> Action;
  } Cases[] = {
      {"rhs != NULL", "RVLItem",
       [](World &W) { W.I.RegisterSubject(static_cast<PModel *>(nullptr)); }},
      {"rhs != NULL", "RVLItem",
       [](World &W) { W.I.RegisterSubject(static_cast<POpticalAttribute *>(nullptr)); }},
      {"rhs!=NULL", "RVLItem",
       [](World &W) { W.I.UnregisterSubject(static_cast<PModel *>(nullptr)); }},
      {"rhs != NULL", "RVLItem",
       [](World &W) { W.I.UnregisterSubject(static_cast<POpticalAttribute *>(nullptr)); }},
      {"rhs != NULL", "RVLItem", [](World &W) { W.I.RemoveSubject(nullptr); }},
      {"rhs != NULL", "RVLItem", [](World &W) { W.I.OkToReferTo(static_cast<PModel *>(nullptr)); }},
      {"rhs != NULL", "RVLItem",
       [](World &W) { W.I.OkToReferTo(static_cast<POpticalAttribute *>(nullptr)); }},
      {"FSubjects != NULL", "RVLItem", [](World &W) { W.I.UnregisterSubject(&W.A); }},
      {"FSubjects != NULL", "RVLItem", [](World &W) { W.I.UnregisterSubject(&W.T); }},
      {"It != FSubjects->end()", "RVLItem",
       [](World &W) {
         // The reference to A creates the subjects record, so the call gets past the FSubjects
         // check and fails in the search for B.
         W.I.Refer(&W.A);
         W.I.UnregisterSubject(&W.B);
       }},
      {"It != FSubjects->end()", "RVLItem",
       [](World &W) {
         W.I.Refer(&W.A);
         W.I.UnregisterSubject(&W.T);
       }},
      {"FSubjects != NULL && FSubjects->count( rhs ) != 0", "RVLItem",
       [](World &W) { W.I.RemoveSubject(&W.A); }},
      {"FSubjects != NULL && FSubjects->count( rhs ) != 0", "RVLItem",
       [](World &W) {
         // RemoveSubject joins both conditions in one check. The case before fails on the absent
         // record, this one on a record that lacks B.
         W.I.Refer(&W.A);
         W.I.RemoveSubject(&W.B);
       }},
      {"FSubjects == NULL || FSubjects->count( rhs ) == 0", "RVLItem",
       [](World &W) {
         W.I.Refer(&W.A);
         // The item keeps one reference to A when told to drop it, so the check that no entry is
         // left after the removal trips.
         W.I.LeaveOneReferenceOnRemove = true;
         W.I.RemoveSubject(&W.A);
       }},
      {"AObserver != NULL", "RVLOpticalAttribute",
       [](World &W) { W.T.UnregisterObserver(nullptr); }},
      {"FObservers != NULL", "RVLOpticalAttribute", [](World &W) { W.T.UnregisterObserver(&W.I); }},
      {"It != FObservers->end()", "RVLOpticalAttribute",
       [](World &W) {
         W.A.Refer(&W.T);
         W.T.UnregisterObserver(&W.I);
       }},
  };
  for (const Case &c : Cases) {
    SCOPED_TRACE(c.Condition);
    // A fresh world for each case keeps the references left by one failure out of the next.
    World W;
    EXPECT_THAT(FailedCheckText([&] { c.Action(W); }),
                StartsWith(CheckPrefix(c.Condition, c.Unit)));
  }
}

TEST(PItem, DestroyingAnItemThatStillRefersFailsItsCheck) {
  TestModel M("M");
  auto *I = new TestItem("I");
  I->Refer(&M);
  // The item skips dropping its references, so its subjects record still exists when the
  // destructor checks for it.
  I->KeepReferencesOnDestroy = true;
  EXPECT_THAT(FailedCheckText([&] { delete I; }),
              StartsWith(CheckPrefix("FSubjects == NULL", "RVLItem")));
  // The model still lists the destroyed item; take it out by hand before the model goes.
  M.UnregisterObserver(I);
}

TEST(PItem, NullObserverOfAnAttributeIsIgnored) {
  TestAttribute T("T");
  // Registering null does nothing and creates no record, whereas unregistering null fails a check.
  T.RegisterObserver(nullptr);
  EXPECT_TRUE(T.IsObserversRecordEmpty());
  EXPECT_EQ(T.ObserversCount(), 0);
}

// The record holds what a multiset of the same insertions and erasures holds, as it goes from
// empty to one entry held in place, to many, and back.
TEST(PItemRecord, HoldsWhatAMultisetHolds) {
  // Neighbours in one vector have rising addresses, so A, B and C sort in that order.
  std::vector<TestItem> Items(3);
  PItem *A = &Items[0], *B = &Items[1], *C = &Items[2];
  struct Step {
    bool Insert;
    PItem *Item;
  };
  // The contents run B, BB, B, AB, ABC, AC, C, AC, A, empty. The steps therefore cover a
  // duplicate, growth and shrinking in both directions, and removal from the front, the middle and
  // the end.
  const std::vector<Step> Steps = {{true, B},  {true, B},  {false, B}, {true, A},  {true, C},
                                   {false, B}, {false, A}, {true, A},  {false, C}, {false, A}};
  PItemRecord Record;
  std::multiset<PItem *> Expected;
  EXPECT_TRUE(Record.Empty());
  for (std::size_t i = 0; i < Steps.size(); ++i) {
    SCOPED_TRACE(i);
    if (Steps[i].Insert) {
      Record.Insert(Steps[i].Item);
      Expected.insert(Steps[i].Item);
    } else {
      Record.EraseOne(Steps[i].Item);
      // Erasing by iterator removes one entry; erasing by value would take out the duplicates as
      // well and no longer match EraseOne.
      Expected.erase(Expected.find(Steps[i].Item));
    }
    EXPECT_EQ(Record.Empty(), Expected.empty());
    EXPECT_EQ(Record.Size(), Expected.size());
    for (PItem *Item : {A, B, C})
      EXPECT_EQ(Record.Count(Item), Expected.count(Item));
    // First is asked for only while there is an entry, and must give the one with the lowest
    // address.
    if (!Expected.empty()) {
      EXPECT_EQ(Record.First(), *Expected.begin());
    }
    // By default ForEach visits duplicates too; with true it visits each distinct item once. Both
    // go in address order: after the second step Each is B, B and Once is B.
    std::vector<PItem *> Each, Once;
    Record.ForEach([&Each](PItem *Item) { Each.push_back(Item); });
    Record.ForEach([&Once](PItem *Item) { Once.push_back(Item); }, true);
    EXPECT_EQ(Each, std::vector<PItem *>(Expected.begin(), Expected.end()));
    const std::set<PItem *> Distinct(Expected.begin(), Expected.end());
    EXPECT_EQ(Once, std::vector<PItem *>(Distinct.begin(), Distinct.end()));
  }
}

TEST(InsertResult, HoldsTheAnswerAndThePosition) {
  const InsertResult Accepted(irOk, 4);
  EXPECT_EQ(Accepted.Result, irOk);
  EXPECT_EQ(Accepted.Index, 4);
  // The numbers are pinned because code that passes the answer on as a number depends on them;
  // note the jump from 3 to 6.
  EXPECT_EQ(static_cast<int>(irNotAccepted), 1);
  EXPECT_EQ(static_cast<int>(irDependencyViolation), 2);
  EXPECT_EQ(static_cast<int>(irOccupied), 3);
  EXPECT_EQ(static_cast<int>(irCaptionMismatch), 6);
  EXPECT_EQ(sizeof(Insert_Result), 1u);
}

} // namespace
} // namespace RVL
