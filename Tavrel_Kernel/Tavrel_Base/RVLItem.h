#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLPointerSet.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace RVL {

class PFiler;
class PFileDependencyReport;
class PInterfaceInfo;
class PModel;
class PObject;
class POptical;
class POpticalAttribute;
class PParameter;
class PPovStream;
class PScene;
class PScriptSanityCheckReport;

// Root of everything stored as a chunk of the scene file: it has a class id (the chunk id and the
// key of its factory) and writes and reads its own chunk body through the filer.
class TAVREL3D_KERNEL_API PPersistent {
public:
  PPersistent() = default;
  PPersistent(const PPersistent &rhs) = default;
  PPersistent &operator=(const PPersistent &) = default;
  // Derived destructors check their invariants and throw on failure instead of terminating.
  virtual ~PPersistent() noexcept(false);

  virtual std::uint32_t Identifier() const = 0;
  virtual void Save(PFiler &filer) const = 0;
  virtual void Load(PFiler &filer) = 0;

  // The comparison tolerance (1e-6), never saved. It is the same for every item, so no item
  // spends memory on it: the many small persistents (parameters, keys) stay small.
  float Epsilon() const { return 1.0e-6f; }
};

class PItem;

// The items one item refers to, or that refer to it, by address, each as many times as it was
// inserted. Most records of a scene are empty or hold one item (a shape and its texture, the
// texture and its shape), so one entry is held in place and only a record of more entries takes
// a multiset on the heap: a record costs one word, and an import makes one or two per item.
class TAVREL3D_KERNEL_API PItemRecord {
public:
  PItemRecord() = default;
  PItemRecord(const PItemRecord &) = delete;
  PItemRecord &operator=(const PItemRecord &) = delete;
  ~PItemRecord();

  bool Empty() const { return FWord == 0; }
  std::size_t Size() const;
  std::size_t Count(const PItem *Item) const;
  // The entry of the lowest address; the record must not be empty.
  PItem *First() const;
  void Insert(PItem *Item);
  // Erases one entry of Item, which the record must hold.
  void EraseOne(PItem *Item);
  // Calls Visit(PItem *) with each entry in address order; with EachOnce, with each item once.
  template <class F> void ForEach(F Visit, bool EachOnce = false) const {
    if (FWord == 0)
      return;
    if ((FWord & ManyBit) == 0) {
      Visit(reinterpret_cast<PItem *>(FWord));
      return;
    }
    const std::multiset<PItem *> &All = *Many();
    for (auto It = All.begin(); It != All.end(); It = EachOnce ? All.upper_bound(*It) : ++It)
      Visit(*It);
  }

private:
  // Items are aligned, so an item's address leaves the low bit free to mark a multiset.
  static constexpr std::uintptr_t ManyBit = 1;
  std::multiset<PItem *> *Many() const {
    return reinterpret_cast<std::multiset<PItem *> *>(FWord & ~ManyBit);
  }

  // 0 when empty; the item's address for one entry; the multiset's address with ManyBit set.
  std::uintptr_t FWord = 0;
};

// The answers of the insertion questions of the interface objects.
enum Insert_Result : std::uint8_t {
  irOk = 0,                  // accepted
  irNotAccepted = 1,         // the parent takes no child of this kind
  irDependencyViolation = 2, // the kind is accepted, the dependency rules refuse this child
  irOccupied = 3,            // the single place is taken, or a key exists at that frame
  irCaptionMismatch = 6      // the caption does not name the parameter asked
};

// The answer of the object, optical and key interfaces: the result and, when accepted, the
// position of the child (for a key, its frame); -1 otherwise.
struct TAVREL3D_KERNEL_API InsertResult {
  InsertResult(Insert_Result AResult, int AIndex) : Result(AResult), Index(AIndex) {}

  Insert_Result Result;
  int Index;
};

// Which tree of the program an item belongs to.
enum Item_Kind : std::uint8_t {
  itObject = 0, // objects and object properties
  itOptical = 1 // opticals and optical properties
};

// The kind of change a subject broadcasts to the items that refer to it.
enum PNotification : std::uint8_t { nfChanged = 0 };

// The dependency sort (PItem::PushNamedItemsInSortedDependencyList) as a list of steps: each item
// visited adds its own steps (PItem::PushSortSteps), which run before what was left of the item
// that visited it, in the order a call per item would take them; but a chain of references,
// sorted one link after another, takes no stack frame per link.
class TAVREL3D_KERNEL_API PSortSteps {
public:
  // The items already in ItemsInList count as placed; each item placed joins both.
  PSortSteps(std::set<PItem *> &ItemsInList, std::list<PItem *> &SortedList);
  // Nothing placed before; each item placed is appended to Sorted. A walk of a whole scene (a
  // save, a script's declarations) places tens of thousands: the placed items are kept in a hash
  // set, and the order in one array, so that each costs a constant.
  explicit PSortSteps(std::vector<PItem *> &Sorted);
  // The same, each item placed handed to Placed as it is placed instead: a save writes each one
  // while what its walk just visited is still in the cache, rather than walking a scene of tens
  // of thousands of items twice.
  explicit PSortSteps(std::function<void(PItem *)> Placed);
  PSortSteps(const PSortSteps &) = delete;
  PSortSteps &operator=(const PSortSteps &) = delete;

  // Item's own steps, then whatever it visits.
  void Visit(PItem *Item);
  // The same, when Item is not yet placed by then.
  void VisitUnlessPlaced(PItem *Item);
  // The check "ItemsInList.find( this ) == ItemsInList.end()" of the unit File (__FILE__) at Line.
  void CheckUnplaced(PItem *Item, const char *File, int Line);
  // The same check, made only when something was placed since Item's steps were added (which
  // ItemsInList's size tells): the set is then not searched again for an answer already known.
  void CheckUnplacedIfAnyPlaced(PItem *Item, const char *File, int Line);
  // Lists Item after what was placed before it.
  void Place(PItem *Item);
  // Runs the steps added so far and every step they add.
  void Run();
  // How many items are placed.
  std::size_t Placed() const {
    return FItemsInList != nullptr ? FItemsInList->size() : FPlaced.Size();
  }

private:
  enum class PKind : std::uint8_t {
    Visit,
    VisitUnlessPlaced,
    CheckUnplaced,
    CheckIfAnyPlaced,
    Place
  };
  struct PStep {
    PKind Kind;
    int Line;
    PItem *Item;
    const char *File;
    std::size_t Placed;
  };
  // The placed items of a walk of its own, as one bit per word of memory in a bitmap per
  // region of addresses. A walk of a whole scene asks whether an item is placed several times per
  // item, and places most of those it visits: a set keyed by a hash of the address sends each
  // question to a random place of a table of megabytes, where the items a walk takes one after
  // another, made one after another, mostly share a region whose bitmap stays in the cache.
  class PPlacedMarks {
  public:
    std::size_t Size() const { return FSize; }
    bool Contains(const PItem *Item) const;
    void Insert(const PItem *Item);

  private:
    static constexpr unsigned RegionBits = 18;
    static constexpr std::size_t RegionWords = (std::size_t{1} << RegionBits) / 8 / 64;
    // The bitmap of the region numbered Number; null, when there is none and not Make.
    std::uint64_t *Region(std::uintptr_t Number, bool Make) const;

    mutable std::unordered_map<std::uintptr_t, std::unique_ptr<std::uint64_t[]>> FRegions;
    // The region asked last, which the next question mostly asks again.
    mutable std::uintptr_t FLastNumber = 0;
    mutable std::uint64_t *FLast = nullptr;
    std::size_t FSize = 0;
  };

  void Add(PKind Kind, PItem *Item, const char *File = nullptr, int Line = 0);
  bool IsPlaced(PItem *Item) const {
    return FItemsInList != nullptr ? FItemsInList->count(Item) != 0 : FPlaced.Contains(Item);
  }

  // The caller's set and list, or null with FSorted and FPlaced instead.
  std::set<PItem *> *FItemsInList = nullptr;
  std::list<PItem *> *FSortedList = nullptr;
  std::vector<PItem *> *FSorted = nullptr;
  std::function<void(PItem *)> FOnPlaced;
  PPlacedMarks FPlaced;
  // The item whose steps are being added after it was found not placed, or null.
  PItem *FKnownUnplaced = nullptr;
  // The steps of the item being visited, in order, until Run takes them.
  std::vector<PStep> FAdded;
  // The steps left, the next one last.
  std::vector<PStep> FLeft;
};

// How an item answers whether it must be written to the script: by itself, or as any of the
// items it names (a model as its observers, a property as its parent).
enum class PExportAnswer : std::uint8_t { No, Yes, AsAnyOf };

// The answers of MustBeExported kept over one pass that asks many items at one frame (a script
// export, the importer's sweep of unused declarations), so that each item along a chain of
// references is walked once in the whole pass. Valid while nothing changes that the answers
// depend on (visibility, flags, references, parents).
class TAVREL3D_KERNEL_API PExportAnswers {
public:
  explicit PExportAnswers(int AFrame) : Frame(AFrame) {}

  const int Frame;

private:
  friend class PItem;
  enum class PState : std::uint8_t { Open, Yes, No };
  std::unordered_map<const PItem *, PState> FKnown;
};

// An item of the scene model: it may refer to other items (its subjects, always models or optical
// attributes), writes itself as POV-Ray script and has an interface object for the program.
//
// The references form the scene's dependency graph. Every reference enters it through
// RegisterSubject, which refuses (PException) what would make the graph cyclic; the subject keeps
// the referring item in its observers record once, however many references the item holds to
// it. An item must drop all its references before it is destroyed; a subject destroyed first
// makes each observer drop them (RemoveSubject).
class TAVREL3D_KERNEL_API PItem : public PPersistent {
public:
  // The root of the interface objects through which the program reads and edits an item.
  class TAVREL3D_KERNEL_API PInterface {
  public:
    PInterface() = default;
    PInterface(const PInterface &) = default;
    PInterface &operator=(const PInterface &) = default;
    virtual ~PInterface();

    virtual PItem *Owner() const = 0;
    virtual const PInterfaceInfo &Info() const = 0;
    virtual std::string Caption() const = 0;
    virtual int ImageIndex() const = 0;
    // Caption and glyph of the top-level item that holds this one (for a property, its object).
    virtual std::string TopLevelCaption() const = 0;
    virtual int TopLevelImageIndex() const = 0;
    // Takes the item out of its parent without deleting it.
    virtual void DetachFromParent() = 0;
    virtual Item_Kind ItemKind() const = 0;
    // The scene that holds the item, or null.
    virtual PScene *Scene() = 0;
    // The owner as an object or as an optical; null for anything else.
    virtual PObject *Object();
    virtual POptical *Optical();
    // Adds the item's script problems; CheckTexture asks it to report a missing texture.
    virtual void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture);
    // Adds the outside files the item's script needs.
    virtual void LoadFileDependencyReport(PFileDependencyReport &Report);
    // Only models and optical attributes can be referred to, so only their interfaces have an
    // observers record.
    virtual bool HasObserversRecord() const;
    virtual bool IsObserversRecordEmpty() const;
    // Adds the items that refer to the owner (not transitively).
    virtual void LoadObserversRecord(std::set<PItem *> &Observers) const;
  };

  PItem();
  // A copy never inherits the references of its source.
  PItem(const PItem &rhs);
  // Assignment keeps this item's own references.
  PItem &operator=(const PItem &rhs);
  // Checks "FSubjects == NULL": derived destructors release their references first.
  ~PItem() noexcept(false) override;

  std::uint32_t Identifier() const override = 0;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;

  // Drops every reference to Subject through the derived class's setters; does nothing here.
  virtual void DoRemoveSubject(PItem *Subject);
  // Appends to SortedList every named item this one depends on that is not yet in ItemsInList,
  // each after its own dependencies, and this one when it is named, as its class's steps
  // (PushSortSteps) say.
  virtual void PushNamedItemsInSortedDependencyList(std::set<PItem *> &ItemsInList,
                                                    std::list<PItem *> &SortedList);
  // Whether this item refers to Item: Item is one of its subjects, one of its referring parts
  // that counts as referred to (PushReferringParts), or what one of those or of their parts
  // refers to in turn. The walk keeps its own list of what is left to expand, each item once,
  // rather than recursing: a chain of references may be as long as a file makes it. Derived
  // classes add what they contain through PushReferringParts, so that it is walked too where
  // the item is reached along a chain.
  bool RefersTo(PItem *Item) const;
  // Whether this item may refer to rhs: only an attribute declared in one of the scene's
  // collections can be referred to; any model can, as far as this base knows.
  virtual bool OkToReferTo(POpticalAttribute *rhs);
  virtual bool OkToReferTo(PModel *rhs);
  // Adds the transitive closure of the subjects to Dependencies: the item's own subjects and its
  // parts' (PushDependencyParts), then each subject's in turn, expanding each subject once. The
  // walk keeps its own list of what is left to expand rather than recursing: a chain of references
  // thousands of links long would take stack frames per link.
  void LoadDependencyRecord(std::set<PItem *> &Dependencies) const;
  virtual void Notification(PItem *Subject, PNotification Kind);
  // Whether the item must be written to the script at Frame (-1: at no particular frame): its
  // own answer (OwnExportAnswer), or any of the items it names answering yes in turn. The walk
  // keeps its own list of what is left to ask, each item once: a chain of references, whose
  // every link asks its observers, may be as long as a file makes it. The second form keeps the
  // answers of every item it walked in Answers, for the next question of the same pass.
  bool MustBeExported(int Frame) const;
  bool MustBeExported(PExportAnswers &Answers) const;
  virtual PInterface &Interface() = 0;
  virtual void ExportPov(PPovStream &S) const;

  // Records one more reference to rhs; throws PException "bad model subject - Dependency
  // violation" (or "bad optical subject - ...") and changes nothing when OkToReferTo refuses.
  void RegisterSubject(PModel *rhs);
  void RegisterSubject(POpticalAttribute *rhs);
  // Removes one reference to rhs; the item stops observing rhs with its last reference.
  void UnregisterSubject(PModel *rhs);
  void UnregisterSubject(POpticalAttribute *rhs);
  // Makes the item drop every reference it holds to rhs (DoRemoveSubject).
  void RemoveSubject(PItem *rhs);
  // Adds each direct subject once.
  void LoadSubjectsRecord(std::set<PItem *> &Subjects) const;
  bool IsSubjectsRecordEmpty() const { return FSubjects.Empty(); }

protected:
  // The item's own part of MustBeExported: yes or no by itself, or as any of the items it appends
  // to Deciders. Here: no.
  virtual PExportAnswer OwnExportAnswer(int Frame, std::vector<const PItem *> &Deciders) const;
  // The item's steps of the dependency sort. Here: the check that the item is not yet placed,
  // then its subjects not yet placed; the item itself is not placed.
  virtual void PushSortSteps(PSortSteps &Steps);
  // Appends the items whose subjects count as this item's own in its dependency record: an
  // object's properties and children, an optical's children and properties. None here.
  virtual void PushDependencyParts(std::vector<PItem *> &Parts) const;
  // Appends the parts whose references count as this item's own in RefersTo: to Referred those
  // that the item counts as referring to themselves too (an optical's children), to Carriers
  // those that only carry references (properties). None here.
  virtual void PushReferringParts(std::vector<PItem *> &Referred,
                                  std::vector<PItem *> &Carriers) const;
  // The subjects' part of the sort, for derived classes that have made the placement check.
  void PushSubjectSortSteps(PSortSteps &Steps);

private:
  friend class PSortSteps;

  // Inserts one entry and returns whether it is the first one of Subject.
  bool AddSubjectEntry(PItem *Subject);
  // Erases one entry of Subject and returns whether none is left.
  bool EraseSubjectEntry(PItem *Subject);

  // One entry per reference, ordered by address; empty whenever the item refers to nothing.
  PItemRecord FSubjects;
};

// The base of the items of the scene tree: objects and opticals.
class TAVREL3D_KERNEL_API PSceneItem : public PItem {
public:
  class TAVREL3D_KERNEL_API PInterface : public PItem::PInterface {
  public:
    // Appends the owner's animatable parameters; none here.
    virtual void GetParameters(std::vector<PParameter *> &Parameters) const;
    // Whether Item holds the owner, at any depth.
    virtual bool HasAsParent(PItem *Item) = 0;
  };

  PInterface &Interface() override = 0;
};

// The base of the properties attached to an object or an optical.
class TAVREL3D_KERNEL_API PProperty : public PItem {};

} // namespace RVL
