#include "Tavrel_Kernel/Tavrel_Objects/RVLEvaluatedChildren.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLQuadrangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBlob.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCSG.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomReference.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLViewVolume.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace RVL {

// A check of RVL_CHECK_TEXT's form in the owner's unit.
#define RVL_OWNER_CHECK(condition, text)                                                           \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, FUnit, __LINE__);                                                     \
  } while (0)

namespace {

// The children of a model that keeps them here and walks them as this unit does: a CSG object
// (drawn with its mesh) or a light group (drawn child by child). Null for any other kind, whose
// walks are its own.
const PEvaluatedChildren *GroupChildren(const PModel &Model, PEvaluatedChildren::Draw_Mode &Mode) {
  switch (Model.Identifier()) {
  case idCSG:
    if (const auto *Group = dynamic_cast<const PCSG *>(&Model)) {
      Mode = PEvaluatedChildren::dmMesh;
      return &Group->EvaluatedChildren();
    }
    return nullptr;
  case idLightGroup:
    if (const auto *Group = dynamic_cast<const PLightGroup *>(&Model)) {
      Mode = PEvaluatedChildren::dmChildren;
      return &Group->EvaluatedChildren();
    }
    return nullptr;
  default:
    return nullptr;
  }
}

bool IsGroup(const PModel &Model) {
  PEvaluatedChildren::Draw_Mode Mode;
  return GroupChildren(Model, Mode) != nullptr;
}

// The models that Root reaches through the children of those that Descend lets in and through
// the targets of references, each once and after everything it reaches, Root last: the order in
// which their answers can be made, each from answers already made. A walk on a stack of its own.
std::vector<const PModel *>
ReachedDeepestFirst(const PModel &Root, const std::function<bool(const PModel &)> &Descend) {
  struct PVisit {
    const PModel *Model;
    int Next;
    bool Descends;
  };
  std::vector<const PModel *> Order;
  std::unordered_set<const PModel *> Seen{&Root};
  std::vector<PVisit> Stack{{&Root, 0, Descend(Root)}};
  while (!Stack.empty()) {
    PVisit &Top = Stack.back();
    const PModel *Next = nullptr;
    const int Children = Top.Descends ? Top.Model->ChildCount() : -1;
    while (Next == nullptr && Top.Next <= Children) {
      const int At = Top.Next++;
      const PModel *Candidate = nullptr;
      if (At < Children) {
        Candidate = Top.Model->Children(At);
      } else if (const auto *Reference = dynamic_cast<const PCustomReference *>(Top.Model)) {
        Candidate = Reference->Target();
      }
      if (Candidate != nullptr && Seen.insert(Candidate).second)
        Next = Candidate;
    }
    if (Next != nullptr) {
      Stack.push_back({Next, 0, Descend(*Next)});
    } else {
      Order.push_back(Top.Model);
      Stack.pop_back();
    }
  }
  return Order;
}

// The answers of the groups that one outermost walk has made so far, for its frame, on the
// thread that walks. The groups below an outermost call answer from here.
template <class Answer> struct PWalkMemo {
  int Frame;
  std::unordered_map<const PModel *, Answer> Answers;
};

// Installs Memo as the thread's memo of its kind for the lifetime of the scope.
template <class Answer> class PMemoScope {
public:
  PMemoScope(PWalkMemo<Answer> *&Slot, PWalkMemo<Answer> &Memo) : FSlot(Slot) { FSlot = &Memo; }
  PMemoScope(const PMemoScope &) = delete;
  PMemoScope &operator=(const PMemoScope &) = delete;
  ~PMemoScope() { FSlot = nullptr; }

private:
  PWalkMemo<Answer> *&FSlot;
};

// A software renderer takes memory for each batch of drawing handed to it and not yet filled,
// and keeps every block it took for the life of the context: a large group drawn in one go,
// issued faster than its members were filled, left hundreds of MB with the program for good,
// also after File > New. A walk that no judge paces (drawn whole, or where the part may not stop)
// lets the renderer catch up after this many members; a paced one waits at its judge's turns.
constexpr int MembersBeforeRendererCatchesUp = 256;
thread_local int MembersSinceRendererCaughtUp = 0;

void MemberDrawn() {
  if (++MembersSinceRendererCaughtUp < MembersBeforeRendererCatchesUp)
    return;
  MembersSinceRendererCaughtUp = 0;
  glFinish();
}

// A software renderer fills every pixel of every member, also of the members that those drawn
// before already hide: a union of thousands of coincident shapes that each cover the view cost
// thousands of full fills. A run of consecutive members is tested as one: its box is drawn,
// colour and depth writes off, in a query of the samples that pass the depth test, and when none
// passes no member of the run can show and the run is passed over as hidden members are. The
// runs grow from the first to the longest, so that a visible run costs few members and a group
// of hidden ones few tests.
constexpr int FirstHiddenRun = 64;
constexpr int LongestHiddenRun = 1024;
// A run of fewer members drawn within their boxes is drawn without a test.
constexpr int ShortestTestedRun = 8;

// The test of runs over one walk. It holds only where the picture is filled in depth order: a
// filled pass of the picture (not a selection or feedback pass) that writes colour and depth,
// opaque, keeping the nearer of two fragments strictly (GL_LESS: a member at the depth already
// drawn, as a coincident one is, does not show). Needs OpenGL 1.5's queries.
class PHiddenRuns {
public:
  explicit PHiddenRuns(const PRenderInfo &Info) {
    if (!Info.Filled || !FillsInDepthOrder() || !HasSampleQueries())
      return;
    glGenQueries(1, &FQuery);
  }
  PHiddenRuns(const PHiddenRuns &) = delete;
  PHiddenRuns &operator=(const PHiddenRuns &) = delete;
  ~PHiddenRuns() {
    if (FQuery != 0)
      glDeleteQueries(1, &FQuery);
  }

  bool Active() const { return FQuery != 0; }

  // Whether the test cannot tell Box: a box that reaches the near plane, or a stippled
  // (transparent) member's state, counts as showing.
  bool Untold(const PBoundingBox &Box, const PViewVolume &View) const {
    return glIsEnabled(GL_POLYGON_STIPPLE) || glIsEnabled(GL_ALPHA_TEST) ||
           glIsEnabled(GL_STENCIL_TEST) || View.ReachesNearPlane(Box);
  }

  // Whether Box, in the current model-view's coordinates, gives no sample nearer than the depth
  // already drawn; asked only of a box that the test can tell (not Untold).
  bool Hidden(const PBoundingBox &Box) const {
    const bool Culled = glIsEnabled(GL_CULL_FACE) != GL_FALSE;
    if (Culled)
      glDisable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glBeginQuery(GL_SAMPLES_PASSED, FQuery);
    Box.Draw();
    glEndQuery(GL_SAMPLES_PASSED);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (Culled)
      glEnable(GL_CULL_FACE);
    GLuint Samples = 1;
    glGetQueryObjectuiv(FQuery, GL_QUERY_RESULT, &Samples);
    return Samples == 0;
  }

private:
  static GLint Integer(GLenum Name) {
    GLint Value = 0;
    glGetIntegerv(Name, &Value);
    return Value;
  }

  static bool FillsInDepthOrder() {
    GLboolean DepthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &DepthWrites);
    GLboolean ColourWrites[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, ColourWrites);
    GLint PolygonModes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, PolygonModes);
    return Integer(GL_RENDER_MODE) == GL_RENDER && glIsEnabled(GL_DEPTH_TEST) &&
           Integer(GL_DEPTH_BITS) > 0 && Integer(GL_DEPTH_FUNC) == GL_LESS &&
           DepthWrites != GL_FALSE && !glIsEnabled(GL_BLEND) &&
           std::all_of(std::begin(ColourWrites), std::end(ColourWrites),
                       [](GLboolean Writes) { return Writes != GL_FALSE; }) &&
           PolygonModes[0] == GL_FILL && PolygonModes[1] == GL_FILL;
  }

  static bool HasSampleQueries() {
    const auto *Version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    int Major = 0, Minor = 0;
    if (Version == nullptr || std::sscanf(Version, "%d.%d", &Major, &Minor) != 2 ||
        Major * 10 + Minor < 15)
      return false;
    GLint Bits = 0;
    glGetQueryiv(GL_SAMPLES_PASSED, GL_QUERY_COUNTER_BITS, &Bits);
    return Bits > 0;
  }

  GLuint FQuery = 0;
};

thread_local PWalkMemo<PBoundingBox> *BoxMemo = nullptr;
thread_local PWalkMemo<std::pair<unsigned int, unsigned int>> *CountMemo = nullptr;
// Set while the groups below an evaluation are evaluated: theirs then reach no further down.
thread_local bool EvaluatingBelow = false;

bool AllModels(const PModel &) { return true; }

} // namespace

PEvaluatedChildren::PEvaluatedChildren(PModel &AOwner, const char *AUnit)
    : FOwner(AOwner), FUnit(AUnit), FEvaluated(false), FOverrideChildrenColor(false) {}

PEvaluatedChildren::PEvaluatedChildren(PModel &AOwner, const char *AUnit,
                                       const PEvaluatedChildren &rhs)
    : FOwner(AOwner), FUnit(AUnit), FEvaluated(false),
      FOverrideChildrenColor(rhs.FOverrideChildrenColor), FEvaluator(rhs.FEvaluator) {}

PEvaluatedChildren::~PEvaluatedChildren() = default;

int PEvaluatedChildren::TotalChildCount() const {
  int Total = FModels.Count();
  for (int i = 0; i < FModels.Count(); ++i)
    Total += FModels[i]->TotalChildCount();
  return Total;
}

void PEvaluatedChildren::Add(PModel *rhs) { Insert(FModels.Count(), rhs); }

void PEvaluatedChildren::Insert(int Index, PModel *rhs) {
  RVL_OWNER_CHECK(Index >= 0 && Index <= FModels.Count(), "index >= 0 && index <= FModels.Count()");
  FOwner.RegisterChild(rhs);
  FModels.Insert(Index, rhs);
  if (IsEvaluationParticipant(rhs))
    FOwner.Interface().Unevaluate();
}

void PEvaluatedChildren::Remove(PModel *rhs) {
  if (IsEvaluationParticipant(rhs))
    FOwner.Interface().Unevaluate();
  RVL_OWNER_CHECK(FModels.IndexOf(rhs) >= 0, "FModels.IndexOf( rhs ) >= 0");
  FOwner.UnregisterChild(rhs);
  FModels.Remove(rhs);
}

void PEvaluatedChildren::DeleteAll() {
  // The owner is going: its children leave it all at once rather than one by one, each removal
  // searching the lists and dropping the mesh again, and are deleted in the order they stood. A
  // union of a million boxes that an import cancelled goes within a second.
  // The mesh, which only participants build, goes once.
  std::vector<PModel *> Children = FModels.TakeAll();
  if (Children.empty())
    return;
  FOwner.UnregisterAllChildren();
  FOwner.Interface().Unevaluate();
  for (PModel *Child : Children)
    delete Child;
}

InsertResult PEvaluatedChildren::CanInsert(int Index, PModel &rhs) const {
  if (!FOwner.OkToReferTo(&rhs))
    return InsertResult(irDependencyViolation, -1);
  return InsertResult(irOk, std::max(0, std::min(Index, FModels.Count())));
}

bool PEvaluatedChildren::IsEvaluationParticipant(PObject *rhs) const {
  RVL_OWNER_CHECK(rhs != nullptr, "rhs != NULL");
  const int i = FModels.IndexOf(rhs);
  RVL_OWNER_CHECK(i >= 0, "i >= 0");
  return FModels[i]->Interface().IsActorOf(&FOwner);
}

void PEvaluatedChildren::Unevaluate() {
  FEvaluator.Clear();
  FEvaluator.Complemented = FEvaluator.OpenMesh = false;
  FEvaluated = false;
}

void PEvaluatedChildren::Evaluate(PCSGOperations::Boolean_Operation Operation,
                                  PProgressReporter &Reporter, int Frame) {
  if (FEvaluated)
    return;
  std::vector<PModel *> Models;
  int Participants = 0;
  for (int i = 0; i < FModels.Count(); ++i) {
    Models.push_back(FModels[i]);
    if (IsEvaluationParticipant(FModels[i]))
      ++Participants;
  }
  if (Participants == 0)
    return;
  if (!EvaluatingBelow) {
    EvaluatingBelow = true;
    try {
      EvaluateBelow(Reporter, Frame);
    } catch (...) {
      EvaluatingBelow = false;
      throw;
    }
    EvaluatingBelow = false;
  }
  FEvaluator.ForgetDrawings();
  FEvaluated = PCSGOperations::EvaluateModels(Operation, Models, Participants, FOwner.Name(),
                                              Reporter, Frame, FEvaluator);
}

void PEvaluatedChildren::EvaluateBelow(PProgressReporter &Reporter, int Frame) const {
  // The evaluation loads the faces of every child: a group among them, or shown by a reference,
  // evaluates in turn unless it is evaluated already.
  const std::vector<const PModel *> Order = ReachedDeepestFirst(FOwner, [](const PModel &Model) {
    return !IsGroup(Model) || !const_cast<PModel &>(Model).Interface().Evaluated();
  });
  for (const PModel *Model : Order) {
    if (Reporter.Cancel())
      return;
    if (Model != &FOwner && IsGroup(*Model) &&
        !const_cast<PModel *>(Model)->Interface().Evaluated())
      const_cast<PModel *>(Model)->Evaluate(Reporter, Frame);
  }
}

void PEvaluatedChildren::GetBoundingBox(PBoundingBox &Box, int Frame, bool Adds,
                                        const std::function<void(PBoundingBox &)> &Own) const {
  // An empty group leaves the box as it was handed: nothing to keep.
  if (FModels.Count() == 0 || BoxMemo != nullptr) {
    if (BoxMemo != nullptr && BoxMemo->Frame == Frame) {
      const auto It = BoxMemo->Answers.find(&FOwner);
      if (It != BoxMemo->Answers.end()) {
        if (Adds)
          Box += It->second;
        else
          Box = It->second;
        return;
      }
    }
    Own(Box);
    return;
  }
  // Each group's box made into an empty one: what it replaces a box with, or adds to it.
  const std::vector<const PModel *> Order = ReachedDeepestFirst(FOwner, AllModels);
  PWalkMemo<PBoundingBox> Memo{Frame, {}};
  const PMemoScope<PBoundingBox> Scope(BoxMemo, Memo);
  for (const PModel *Model : Order) {
    if (Model == &FOwner || !IsGroup(*Model))
      continue;
    PBoundingBox Made;
    Model->GetUntransformedBoundingBox(Made, Frame);
    Memo.Answers.emplace(Model, Made);
  }
  Own(Box);
}

void PEvaluatedChildren::CountSceneElements(
    unsigned int &Lights, unsigned int &Objects, int Frame,
    const std::function<void(unsigned int &, unsigned int &)> &Own) const {
  if (CountMemo != nullptr) {
    if (CountMemo->Frame == Frame) {
      const auto It = CountMemo->Answers.find(&FOwner);
      if (It != CountMemo->Answers.end()) {
        Lights += It->second.first;
        Objects += It->second.second;
        return;
      }
    }
    Own(Lights, Objects);
    return;
  }
  // Counts are sums, wrapping as unsigned sums do: each group's own, added where it is counted.
  const std::vector<const PModel *> Order = ReachedDeepestFirst(FOwner, AllModels);
  PWalkMemo<std::pair<unsigned int, unsigned int>> Memo{Frame, {}};
  const PMemoScope<std::pair<unsigned int, unsigned int>> Scope(CountMemo, Memo);
  for (const PModel *Model : Order) {
    if (Model == &FOwner || !IsGroup(*Model))
      continue;
    unsigned int GroupLights = 0, GroupObjects = 0;
    const_cast<PModel *>(Model)->Interface().CountSceneElements(GroupLights, GroupObjects, Frame);
    Memo.Answers.emplace(Model, std::make_pair(GroupLights, GroupObjects));
  }
  Own(Lights, Objects);
}

void PEvaluatedChildren::LoadPlacedFaces(PFaces &Faces, const Matrix4D &M, bool Inverse) const {
  PCSGOperations::LoadPlacedFaces(FEvaluator, M, Inverse, Faces);
  Faces.Complemented = FEvaluator.Complemented != Inverse;
  Faces.OpenMesh = FEvaluator.OpenMesh;
}

void PEvaluatedChildren::CloneChildren(const PEvaluatedChildren &rhs,
                                       std::map<const PModel *, PModel *> &Map) {
  for (int i = 0; i < rhs.FModels.Count(); ++i) {
    std::unique_ptr<PModel> Copy(rhs.FModels[i]->CloneAndAddClonedModelsToMap(Map));
    FOwner.RegisterChild(Copy.get());
    FModels.Add(Copy.release());
  }
  FEvaluated = rhs.FEvaluated;
}

void PEvaluatedChildren::UpdateFacesModel(const std::map<const PModel *, PModel *> &Map) {
  const auto Update = [&Map](auto &Faces) {
    for (PFace *F : Faces) {
      const auto It = Map.find(F->Model);
      if (It != Map.end())
        F->Model = It->second;
    }
  };
  FEvaluator.ForgetDrawings();
  Update(FEvaluator.TriangularFaces);
  Update(FEvaluator.QuadrangularFaces);
}

void PEvaluatedChildren::RemapFacesModel(const std::map<const PModel *, PModel *> &Map) {
  const auto Remap = [this, &Map](auto &Faces) {
    for (PFace *F : Faces) {
      const auto It = Map.find(F->Model);
      RVL_OWNER_CHECK(It != Map.end(), "Map.find( (*It)->Model ) != Map.end()");
      F->Model = It->second;
    }
  };
  FEvaluator.ForgetDrawings();
  Remap(FEvaluator.TriangularFaces);
  Remap(FEvaluator.QuadrangularFaces);
}

void PEvaluatedChildren::LoadMesh(PFiler &filer) {
  FEvaluator.LoadFaces(filer);
  FEvaluated = true;
}

void PEvaluatedChildren::LoadOverrideChildrenColor(PFiler &filer) {
  filer >> FOverrideChildrenColor;
}

const PModelColor &PEvaluatedChildren::GetMeshColor(const PModel *Requester) const {
  if (FOverrideChildrenColor)
    Requester = &FOwner;
  if (PObject *Up = FOwner.Parent())
    return Up->GetMeshColor(Requester);
  return FOwner.PObject::GetMeshColor(Requester);
}

// One group whose children a drawing walks, or, without a group, the place of a reference's
// target, after which the reference's colour flag is restored.
struct PEvaluatedChildren::PDrawStep {
  const PEvaluatedChildren *Group;
  // The counter the group's walk goes on with: the caller's, its parent's, or a reference's own.
  int *Name;
  // The counter of what a reference shows, which its parts do not name.
  int TargetName;
  int Entry;
  int Next;
  // A child is drawn: its name and matrix are still to be popped.
  bool ChildOpen;
  bool InModelColor;
  bool OnlyNonParticipants;
  PPolygonWinding Winding;
  // The owner's place is loaded: its children are tested against the view in its frame, as the
  // scene tests its own models; a union of thousands of shapes is drawn as they would be alone.
  PViewVolume View;
  // The children before Tested are drawn one by one, the run from there found showing; the
  // next run tested is RunLength children long.
  int Tested = 0;
  int RunLength = FirstHiddenRun;
  // The child last drawn, opaque, by its own Draw, with nothing drawn in this group since: a
  // child that sends the very same primitives gives every fragment at a depth already drawn, and
  // in a pass where only a nearer fragment shows it adds nothing.
  const PModel *LastDrawn = nullptr;
  // The children found showing, or drawn untested after those, since the last run found hidden.
  int Showing = 0;
  // A run the test could not tell was cut short to its first child, once, to have one drawn.
  bool Probed = false;
};

void PEvaluatedChildren::BeginDraw(std::deque<PDrawStep> &Steps, const PRenderInfo &Info,
                                   const PObject *Relative, int *Name, Draw_Mode Mode,
                                   bool Resuming) const {
  FOwner.PModel::Draw(Info, Relative, *Name);
  const bool InModelColor = Info.DrawInModelColor();
  if (FOverrideChildrenColor)
    Info.SetDrawInModelColor(false);
  const int Entry = *Name;
  const bool Mesh = Mode == dmMesh && FEvaluated;
  if (Mesh && !Resuming) {
    if (Info.CullBackFaces)
      glEnable(GL_CULL_FACE);
    FEvaluator.Draw(Info);
    if (Info.CullBackFaces)
      glDisable(GL_CULL_FACE);
  }
  if (Entry >= 0)
    glPopName();
  Steps.push_back(PDrawStep{this, Name, -1, Entry, 0, false, InModelColor,
                            Mesh || Mode == dmNonParticipants, Info.Winding(),
                            PViewVolume::Current()});
}

const PEvaluatedChildren *PEvaluatedChildren::OfModel(const PModel &Model, Draw_Mode &Mode) {
  return GroupChildren(Model, Mode);
}

bool PEvaluatedChildren::Fits(Draw_Mode Mode, const PDrawPlace &Place) const {
  const PEvaluatedChildren *Group = this;
  for (std::size_t Level = 0; Level < Place.size(); ++Level) {
    const int Next = Place[Level][0];
    if (Next < 0 || Next > Group->FModels.Count())
      return false;
    if (Level + 1 == Place.size())
      return true;
    // The group walked into is the child before Next, drawn as the walk draws it.
    if (Next == 0)
      return false;
    const PModel *Child = Group->FModels[Next - 1];
    const bool OnlyNonParticipants =
        (Mode == dmMesh && Group->FEvaluated) || Mode == dmNonParticipants;
    bool Nested = false;
    if (OnlyNonParticipants && Group->IsEvaluationParticipant(const_cast<PModel *>(Child))) {
      Nested = Child->HasNonEvaluationParticipants();
      if (!Nested)
        return false;
    }
    if (!Child->IsVisibleInEditor())
      return false;
    Draw_Mode ChildMode = dmMesh;
    const PEvaluatedChildren *Inner = GroupChildren(*Child, ChildMode);
    if (Inner == nullptr) {
      // A blob that the walk stopped in: the place ends with its own.
      const PBlob *Blob = Nested ? nullptr : PBlob::OfModel(*Child);
      return Blob != nullptr && Level + 2 == Place.size() && Blob->PlaceFits(Place.back());
    }
    Group = Inner;
    Mode = Nested ? dmNonParticipants : ChildMode;
  }
  return false;
}

void PEvaluatedChildren::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name,
                              Draw_Mode Mode) const {
  PDrawPlace Place;
  DrawPart(Info, Relative, Name, Mode, PDrawBudget::Whole(), Place);
}

bool PEvaluatedChildren::DrawPart(const PRenderInfo &Info, const PObject *Relative, int &Name,
                                  Draw_Mode Mode, const PDrawBudget &Budget,
                                  PDrawPlace &Place) const {
  const bool Timed = Budget.Timed();
  const bool Paced = Budget.Paced();
  if (!Place.empty() && !Fits(Mode, Place)) {
    Place.clear();
    return true;
  }
  // Each step's counter lives in the step below it or with the caller: a deque keeps them in
  // place while steps come and go above them.
  std::deque<PDrawStep> Steps;
  const bool Resuming = !Place.empty();
  BeginDraw(Steps, Info, Relative, &Name, Mode, Resuming);
  // Going on where the last part stopped: each group on the way is walked into again as the walk
  // walks into it, its frame and name set up, its children before the place passed over; a blob
  // the last part stopped in is opened as a child and drawn on below, from its own place.
  const PBlob *ResumedBlob = nullptr;
  PDrawPlace BlobPlace;
  for (std::size_t Level = 0; Level < Place.size(); ++Level) {
    PDrawStep &Step = Steps.back();
    Step.Next = Place[Level][0];
    Step.Entry = Place[Level][1];
    if (Level + 1 == Place.size())
      break;
    const PEvaluatedChildren &Group = *Step.Group;
    PModel *Child = Group.FModels[Step.Next - 1];
    const bool Nested = Step.OnlyNonParticipants && Group.IsEvaluationParticipant(Child);
    Info.PushMatrix();
    if (Name >= 0)
      glPushName(static_cast<GLuint>(Place[Level + 1][1] - 1));
    Step.ChildOpen = true;
    Draw_Mode ChildMode = dmMesh;
    const PEvaluatedChildren *Inner = GroupChildren(*Child, ChildMode);
    if (Inner == nullptr) {
      ResumedBlob = PBlob::OfModel(*Child);
      BlobPlace.push_back(Place[Level + 1]);
      break;
    }
    Inner->BeginDraw(Steps, Info, &Group.FOwner, &Name, Nested ? dmNonParticipants : ChildMode,
                     true);
  }
  Place.clear();
  // A part stops only where every step on the walk is a group's walking on the caller's counter
  // (a reference's target is drawn whole), and only after it drew something.
  const auto MayStop = [&Steps, &Name] {
    for (const PDrawStep &Step : Steps)
      if (Step.Group == nullptr || Step.Name != &Name)
        return false;
    return true;
  };
  bool Progressed = false;
  bool Stopping = false;
  // The run from Step's next child on: the children that draw within their boxes, those not
  // drawn among them. Passed over when its box is hidden; else its children are drawn one by one.
  const PHiddenRuns Runs(Info);
  // A run that begins with children drawn as the last one drawn passes over those without a
  // test: also where the test cannot tell (a box reaching the near plane, as when the eye is
  // among the children).
  const auto PassHiddenRun = [&Runs, &Info](PDrawStep &Step) {
    const PEvaluatedChildren &Group = *Step.Group;
    const int Last = std::min(Group.FModels.Count(), Step.Next + Step.RunLength);
    PViewVolume::PDrawnShape Drawn;
    bool Alike = Step.LastDrawn != nullptr;
    if (Alike) {
      PBoundingBox Ignored;
      Alike = PViewVolume::AddDrawnBox(*Step.LastDrawn, &Group.FOwner, Info.Frame, Ignored, &Drawn);
    }
    PBoundingBox Box;
    int End = Step.Next;
    int Names = 0;
    int Boxed = 0;
    int AlikeEnd = Step.Next;
    int AlikeNames = 0;
    for (; End < Last; ++End) {
      PModel *Member = Group.FModels[End];
      if (Member->IsVisibleInEditor()) {
        if (Step.OnlyNonParticipants && Group.IsEvaluationParticipant(Member))
          break;
        PViewVolume::PDrawnShape Shape;
        if (!PViewVolume::AddDrawnBox(*Member, &Group.FOwner, Info.Frame, Box,
                                      Alike ? &Shape : nullptr))
          break;
        Alike = Alike && PViewVolume::DrawnAlike(Shape, Drawn);
        ++Boxed;
      }
      Names += Member->TotalChildCount() + 1;
      if (Alike) {
        AlikeEnd = End + 1;
        AlikeNames = Names;
      }
    }
    if (AlikeEnd > Step.Next) {
      if (*Step.Name >= 0)
        *Step.Name += AlikeNames;
      Step.Next = AlikeEnd;
      Step.RunLength = std::min(Step.RunLength * 2, LongestHiddenRun);
      Step.Showing = 0;
      return true;
    }
    if (Boxed >= ShortestTestedRun) {
      Step.RunLength = std::min(Step.RunLength * 2, LongestHiddenRun);
      if (Runs.Untold(Box, Step.View)) {
        // With nothing drawn to compare with, the first child is drawn, and the run tested again
        // from the next one against it.
        const bool Probe = Step.LastDrawn == nullptr && !std::exchange(Step.Probed, true);
        Step.Tested = Probe ? Step.Next + 1 : End;
        return false;
      }
      if (Runs.Hidden(Box)) {
        if (*Step.Name >= 0)
          *Step.Name += Names;
        Step.Next = End;
        Step.Showing = 0;
        return true;
      }
      // Each test waits for the renderer to fill all that went before, a cost that a group whose
      // members all show (a grid of them facing the view) pays for nothing: after a run found
      // showing, as many children as were found showing in a row before it are drawn untested,
      // so that such a group is tested a number of times that grows with the log of its size.
      const int Untested = Step.Showing;
      Step.Showing += End - Step.Next + Untested;
      Step.Tested = End + Untested;
      return false;
    }
    Step.Tested = std::max(End, Step.Next + 1);
    return false;
  };
  // Blob is the child of the top step's group whose name and matrix are pushed: it is drawn from
  // From on, and when it stops between two components, so does the walk, the blob's place after
  // the groups'. Inside a reference's target the blob is drawn whole, as the groups there are.
  const auto DrawBlob = [&](const PBlob &Blob, PDrawPlace &From) {
    PDrawStep &Step = Steps.back();
    const PDrawBudget &Until = Timed && MayStop() ? Budget : PDrawBudget::Whole();
    if (Blob.DrawPart(Info, &Step.Group->FOwner, *Step.Name, Until, From))
      return;
    Stopping = true;
    for (const PDrawStep &Open : Steps)
      Place.push_back({Open.Next, Open.Entry});
    Place.push_back(From.front());
  };
  if (ResumedBlob != nullptr) {
    DrawBlob(*ResumedBlob, BlobPlace);
    Progressed = true;
  }
  while (!Steps.empty()) {
    PDrawStep &Step = Steps.back();
    if (Step.Group == nullptr) {
      Info.SetDrawInModelColor(Step.InModelColor);
      Steps.pop_back();
      continue;
    }
    const PEvaluatedChildren &Group = *Step.Group;
    int &Counter = *Step.Name;
    if (Step.ChildOpen) {
      Step.ChildOpen = false;
      if (Counter >= 0)
        glPopName();
      Info.PopMatrix();
      if (Info.Winding() != Step.Winding)
        Info.InvertWinding();
    }
    if (!Stopping && Timed && Progressed && Step.Next < Group.FModels.Count() && MayStop() &&
        Budget.Spent()) {
      // The place is recorded, the outermost group first, and every step then ends as a
      // finished one does, so that the caller's matrices, names and colour are as after Draw.
      Stopping = true;
      for (const PDrawStep &Open : Steps)
        Place.push_back({Open.Next, Open.Entry});
    }
    if (Stopping || Step.Next == Group.FModels.Count()) {
      if (Counter >= 0)
        glPushName(static_cast<GLuint>(Step.Entry - 1));
      Info.SetDrawInModelColor(Step.InModelColor);
      Steps.pop_back();
      continue;
    }
    if (Runs.Active() && Step.Next >= Step.Tested && PassHiddenRun(Step)) {
      Progressed = true;
      continue;
    }
    PModel *Child = Group.FModels[Step.Next++];
    Progressed = true;
    const PModel *Previous = std::exchange(Step.LastDrawn, nullptr);
    bool Drawn = Child->IsVisibleInEditor();
    bool Nested = false;
    if (Drawn && Step.OnlyNonParticipants && Group.IsEvaluationParticipant(Child)) {
      Nested = Child->HasNonEvaluationParticipants();
      Drawn = Nested;
    }
    if (Drawn && !Nested && Step.View.Excludes(*Child, &Group.FOwner, Info.Frame))
      Drawn = false;
    if (!Drawn) {
      // Nothing was drawn: the last child drawn is still the last.
      Step.LastDrawn = Previous;
      if (Counter >= 0)
        Counter += Child->TotalChildCount() + 1;
      continue;
    }
    Info.PushMatrix();
    if (Counter >= 0)
      glPushName(static_cast<GLuint>(Counter++));
    Step.ChildOpen = true;
    // A group, or a plain reference to one, is drawn on the walk's stack; anything else by its
    // own Draw. Pushing onto a deque leaves Step and Counter where they are.
    Draw_Mode ChildMode = dmMesh;
    if (const PEvaluatedChildren *Inner = GroupChildren(*Child, ChildMode)) {
      Inner->BeginDraw(Steps, Info, &Group.FOwner, &Counter,
                       Nested ? dmNonParticipants : ChildMode);
      continue;
    }
    const auto *Reference = Child->Identifier() == idReference
                                ? dynamic_cast<const PCustomReference *>(Child)
                                : nullptr;
    if (Reference != nullptr && !Nested) {
      Steps.push_back(PDrawStep{nullptr, nullptr, -1, 0, 0, false, Info.DrawInModelColor(), false,
                                Info.Winding(), Step.View});
      PDrawStep &Restore = Steps.back();
      const PCustomShape *Target = Reference->BeginDraw(Info, &Group.FOwner, Counter);
      if (Target == nullptr)
        continue;
      if (const PEvaluatedChildren *Inner = GroupChildren(*Target, ChildMode))
        Inner->BeginDraw(Steps, Info, Target, &Restore.TargetName, ChildMode);
      else
        Target->Draw(Info, Target, Restore.TargetName);
      continue;
    }
    if (Nested) {
      Child->DrawNonEvaluationParticipants(Info, &Group.FOwner, Counter);
      continue;
    }
    const PBlob *Blob = Timed ? PBlob::OfModel(*Child) : nullptr;
    if (Blob != nullptr) {
      PDrawPlace From;
      DrawBlob(*Blob, From);
    } else {
      Child->Draw(Info, &Group.FOwner, Counter);
      if (Runs.Active() && !glIsEnabled(GL_POLYGON_STIPPLE))
        Step.LastDrawn = Child;
    }
    if (!Paced || !MayStop())
      MemberDrawn();
  }
  return !Stopping;
}

void PEvaluatedChildren::SaveNames(PFiler &filer) const {
  filer << FModels.Count();
  for (int i = 0; i < FModels.Count(); ++i)
    filer << FModels[i]->Name();
}

void PEvaluatedChildren::LoadNames(PFiler &filer) {
  int Count = 0;
  filer >> Count;
  for (int i = 0; i < Count; ++i) {
    std::string ChildName;
    filer >> ChildName;
    if (filer.FileVersion() < 10351) {
      bool Dropped = false;
      filer >> Dropped;
    }
    if (PModel *Child = filer.GetModel(ChildName))
      Add(Child);
  }
}

void PEvaluatedChildren::ExportPov(PPovStream &S) const {
  const bool Declaring = S.Declaring, NonTexturized = S.NonTexturized;
  S.Declaring = false;
  S.NonTexturized = false;
  for (int i = 0; i < FModels.Count(); ++i)
    if (FModels[i]->IsVisibleInRender())
      FModels[i]->ExportPov(S);
  S.Declaring = Declaring;
  S.NonTexturized = NonTexturized;
}

#undef RVL_OWNER_CHECK

} // namespace RVL
