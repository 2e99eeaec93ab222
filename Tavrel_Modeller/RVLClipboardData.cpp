/*
 * Turns what the scene clipboard or the material editor's clipboard holds into a byte string, and
 * such a string back into live items. The writers fill a PClipboardRecord, choose or build an item
 * that can be written alone, and hand both to WriteBytes. The readers let ReadRecord check the
 * leading parts, then create the item from the id of the chunk that follows and load it. Both
 * directions share one record format, and its Kind tells each reader which content belongs to the
 * other. New items stay in smart pointers until the checks have passed, and the target clipboard
 * is changed last.
 */
#include "Tavrel_Modeller/RVLClipboardData.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLVersionInfo.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"

#include <cstdint>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace RVL {

const char *const ClipboardMimeType = "application/x-tavrel3d-clipboard";

namespace {

// These numbers go into the bytes, so renumbering them would make another instance read one kind
// as a different one. Their order counts too: Load accepts the range from ckObject to
// ckOpticalProperty, and ReadClipboardData takes everything above ckKeys as material editor
// content.
enum TClipboardKind : std::uint32_t {
  ckObject = 1,
  ckProperty = 2,
  ckTrack = 3,
  ckSequence = 4,
  ckKeys = 5,
  ckOptical = 6,
  ckOpticalProperty = 7
};

// The clipboard record's chunk id, beside the session's and the viewports' in the file's first
// group; scene files never hold it.
const std::uint32_t idClipboardRecord = 0x10020000;

// More keys than frames a scene may have are no clipboard of ours.
const unsigned long MaxClipboardKeys = 1000000;

// What the clipboard holds besides the item itself.
class PClipboardRecord : public PPersistent {
public:
  std::uint32_t Identifier() const override { return idClipboardRecord; }
  // The fields go out in the order in which Load takes them in. The frame count precedes the
  // frames, so that Load can check it before it makes room for them.
  void Save(PFiler &filer) const override {
    filer << static_cast<unsigned long>(Kind) << Special << TrackCaption
          << static_cast<unsigned long>(Frames.size());
    for (int Frame : Frames)
      filer << Frame;
  }
  void Load(PFiler &filer) override {
    unsigned long ReadKind = 0;
    unsigned long Count = 0;
    filer >> ReadKind >> Special >> TrackCaption >> Count;
    if (ReadKind < ckObject || ReadKind > ckOpticalProperty)
      throw PFilerException("RVLClipboardData", __LINE__, "unknown clipboard content",
                            idClipboardRecord, idClipboardRecord, idClipboardRecord);
    // The fixed limit is tested first, which keeps Count * 4 at 4,000,000 or less, so the product
    // cannot overflow. The second test asks for four bytes per frame in the rest of the chunk:
    // with 40 bytes left, 10 frames pass and 11 are refused before any memory is taken for them.
    if (Count > MaxClipboardKeys || Count * 4 > filer.BytesLeftInChunk())
      throw PFilerException("RVLClipboardData", __LINE__, "key count out of range",
                            idClipboardRecord, idClipboardRecord, idClipboardRecord);
    Kind = static_cast<TClipboardKind>(ReadKind);
    Frames.resize(Count);
    for (int &Frame : Frames)
      filer >> Frame;
  }

  TClipboardKind Kind = ckObject;
  bool Special = false;
  std::string TrackCaption;
  // Filled for ckKeys content only; the other kinds write a count of zero.
  std::vector<int> Frames;
};

bool InsideTree(PItem *Item, PModel &Root);

// Whether everything the model and its subtree refer to lies inside that subtree.
bool SelfContained(PModel &Model) {
  std::set<PItem *> Dependencies;
  Model.LoadDependencyRecord(Dependencies);
  for (PItem *Item : Dependencies)
    if (!InsideTree(Item, Model))
      return false;
  return true;
}

// Whether the item lies inside the tree of Root.
bool InsideTree(PItem *Item, PModel &Root) {
  // An item that is not a PObject fails the cast and so counts as outside, whatever holds it.
  auto *Object = dynamic_cast<PObject *>(Item);
  return Object != nullptr && (Object == &Root || Object->HasAsParent(&Root));
}

// Makes every item of the tree drop its references to Subject, and the models their layers,
// which belong to the scene the tree was copied from.
void DropReferencesTo(PObject &Object, PItem *Subject) {
  // With a null Subject the reference steps are skipped and the walk does no more than clear the
  // layers.
  if (Subject != nullptr && Object.RefersTo(Subject))
    Object.DoRemoveSubject(Subject);
  // The loop runs over a vector copied from the set, so its iterators stay valid even if dropping
  // a reference changes the set.
  if (const std::set<PObjectProperty *> *Properties = Object.Properties())
    for (PObjectProperty *Property :
         std::vector<PObjectProperty *>(Properties->begin(), Properties->end()))
      if (Subject != nullptr && Property->RefersTo(Subject))
        Property->DoRemoveSubject(Subject);
  if (auto *Model = dynamic_cast<PModel *>(&Object))
    Model->SetLayer(nullptr);
  PObject::PInterface &Interface = Object.Interface();
  for (int I = 0; I < Interface.ChildCount(); ++I)
    DropReferencesTo(*Interface.Children(I), Subject);
}

// A copied tree keeps only the references that lead into itself.
void DropOutsideReferences(PModel &Root) {
  // This first pass clears the layers, so the dependency record taken next is that of a tree
  // without them. Each outside item found there then gets a pass over the whole tree, since the
  // record does not tell which node refers to it.
  DropReferencesTo(Root, nullptr);
  std::set<PItem *> Dependencies;
  Root.LoadDependencyRecord(Dependencies);
  for (PItem *Item : Dependencies)
    if (!InsideTree(Item, Root))
      DropReferencesTo(Root, Item);
}

// Takes the model out of the scene it was read in; the caller owns it from then on.
void TakeOutOfScene(PObject &Object) {
  // Children go first, then the object itself, so no node of the subtree keeps a pointer to a
  // scene that is about to be destroyed.
  PObject::PInterface &Interface = Object.Interface();
  for (int I = 0; I < Interface.ChildCount(); ++I)
    TakeOutOfScene(*Interface.Children(I));
  Interface.SetScene(nullptr);
}

std::unique_ptr<PTrack> NewFloatTrack() {
  return std::unique_ptr<PTrack>(PFactories::Factories().TrackFactories().Create(idFloatTrack));
}

// The signature, the version record, the record and the item's chunk.
std::string WriteBytes(const PClipboardRecord &Record, const PPersistent &Item) {
  // ReadRecord and its callers consume the parts in the order written here, so a change of order
  // has to be made on both sides.
  std::ostringstream Out(std::ios::binary);
  PFiler Filer;
  Filer.SetOutputStream(&Out);
  Filer.SignFile(PFiler::fsTavrelSceneDescriptionFile);
  Filer << PVersionInfo();
  Filer << Record;
  Filer << Item;
  Filer.SetOutputStream(nullptr);
  return Out.str();
}

// Reads up to the item's chunk: false, with the reason in Error, for bytes that are none of ours.
bool ReadRecord(PFiler &Filer, PClipboardRecord &Record, std::string &Error) {
  if (!Filer.GetFileSignature()) {
    Error = "no Tavrel3D clipboard content";
    return false;
  }
  // The look-ahead leaves the chunk in place, so bytes without a version record go straight on to
  // the record check below.
  if (Filer.LookAheadNextChunkId() == idVersionInfo) {
    PVersionInfo Version;
    Filer >> Version;
    // What counts is the oldest version the writer declares able to read its data, not the
    // writer's own version. If the data asks for 5 and this program's compatible version is 4, it
    // is refused; an equal number passes.
    if (Version.LoadedCompatibleVersion() > Version.CompatibleVersion()) {
      Error = "clipboard content of a newer Tavrel3D";
      return false;
    }
    // Set before the record and the item are read, so their loading already runs under the version
    // of the data.
    Filer.SetFileVersion(Version.LoadedVersion());
  }
  if (Filer.LookAheadNextChunkId() != idClipboardRecord) {
    Error = "no clipboard record";
    return false;
  }
  Filer >> Record;
  return true;
}

// Makes the optical drop every reference to the scene's declared items; whether it refers to
// nothing afterwards.
bool DropOpticalReferences(POptical &Optical) {
  std::set<PItem *> Dependencies;
  Optical.LoadDependencyRecord(Dependencies);
  for (PItem *Item : Dependencies)
    if (Optical.RefersTo(Item))
      Optical.DoRemoveSubject(Item);
  // The record is taken a second time because a removal may not clear a reference; whatever is
  // still listed makes the answer false.
  Dependencies.clear();
  Optical.LoadDependencyRecord(Dependencies);
  return Dependencies.empty();
}

} // namespace

// The members are tested in a fixed order, Object first and loose keys last, and the first one set
// decides the kind. A refused insertion or a standard exception gives the empty string, the same
// answer as for an empty clipboard.
std::string WriteClipboardData(const PObjectClipboard &Clipboard) {
  try {
    PClipboardRecord Record;
    Record.Special = Clipboard.Special;
    Record.TrackCaption = Clipboard.TrackCaption;
    // Item is a plain pointer that may lead into Session or Wrapper, so both are declared out here
    // to live until WriteBytes has run.
    std::unique_ptr<PSession> Session;
    std::unique_ptr<PTrack> Wrapper;
    const PPersistent *Item = nullptr;
    if (Clipboard.Object != nullptr) {
      auto *Model = dynamic_cast<PModel *>(Clipboard.Object);
      if (Model == nullptr)
        return std::string();
      // Work goes on with a clone, because the steps below strip references and move the model
      // into another scene, which the clipboard's own object must not undergo.
      std::unique_ptr<PObject> Copy(Clipboard.Special ? Model->Interface().CloneSpecial()
                                                      : Model->Interface().Clone());
      auto *CopyModel = dynamic_cast<PModel *>(Copy.get());
      if (CopyModel == nullptr)
        return std::string();
      DropOutsideReferences(*CopyModel);
      // Checked again after the dropping, because a reference that the model's class holds on to
      // would lead to an item absent from the bytes.
      if (!SelfContained(*CopyModel))
        return std::string();
      Session = std::make_unique<PSession>();
      PObject::PInterface &Scene = Session->Scene()->Interface();
      const InsertResult Answer = CopyModel->Interface().CanInsertTo(0, Scene);
      if (Answer.Result != irOk)
        return std::string();
      // The insertion uses the index from the answer, which need not be the 0 that was asked for.
      // From here the session's scene owns the copy, hence the release.
      CopyModel->Interface().InsertTo(Answer.Index, Scene);
      Copy.release();
      Record.Kind = ckObject;
      Item = Session.get();
    } else if (Clipboard.Property != nullptr) {
      Record.Kind = ckProperty;
      Item = Clipboard.Property;
    } else if (Clipboard.Track != nullptr) {
      Record.Kind = ckTrack;
      Item = Clipboard.Track;
    } else if (Clipboard.Sequence != nullptr) {
      Wrapper = NewFloatTrack();
      std::unique_ptr<PSequence> Copy(Clipboard.Sequence->Clone());
      if (Copy->Interface()->CanInsertTo(Wrapper->Interface()) != irOk)
        return std::string();
      Copy->Interface()->InsertTo(Wrapper->Interface());
      Copy.release();
      Record.Kind = ckSequence;
      Item = Wrapper.get();
    } else if (Clipboard.KeyCount() > 0) {
      Wrapper = NewFloatTrack();
      std::unique_ptr<PSequence> Keys(Wrapper->Interface().CreateSequence());
      if (Keys->Interface()->CanInsertTo(Wrapper->Interface()) != irOk)
        return std::string();
      Keys->Interface()->InsertTo(Wrapper->Interface());
      // The wrapper track owns the sequence from now on; the plain pointer serves to add the keys.
      PSequence *Sequence = Keys.release();
      // The keys are cloned, so the clipboard keeps its own. Keys at frames 5 and 12 leave Frames
      // as {5, 12}, which the reader compares with the frames in the sequence. One refused key
      // abandons the whole write, so no partial set goes out.
      for (int I = 0; I < Clipboard.KeyCount(); ++I) {
        const std::pair<int, PKey *> Pair = Clipboard.KeyPairs(I);
        std::unique_ptr<PKey> Copy(Pair.second->Clone());
        if (Copy->Interface()->CanInsertTo(Pair.first, *Sequence->Interface()).Result != irOk)
          return std::string();
        Copy->Interface()->InsertTo(Pair.first, *Sequence->Interface());
        Copy.release();
        Record.Frames.push_back(Pair.first);
      }
      Record.Kind = ckKeys;
      Item = Wrapper.get();
    } else {
      return std::string();
    }
    return WriteBytes(Record, *Item);
  } catch (const std::exception &) {
    return std::string();
  }
}

bool ReadClipboardData(const std::string &Bytes, PObjectClipboard &Clipboard, std::string &Error) {
  try {
    std::istringstream In(Bytes, std::ios::binary);
    PFiler Filer;
    Filer.SetInputStream(&In);
    PClipboardRecord Record;
    if (!ReadRecord(Filer, Record, Error))
      return false;
    if (Record.Kind > ckKeys) {
      Error = "material editor content";
      return false;
    }
    // The id is read ahead without consuming the chunk: it picks the class to create, and the new
    // item then reads that same chunk itself.
    const std::uint32_t Id = Filer.LookAheadNextChunkId();
    const PFactories &Registry = PFactories::Factories();
    std::unique_ptr<PModel> Object;
    std::unique_ptr<PObjectProperty> Property;
    std::unique_ptr<PTrack> Track;
    std::unique_ptr<PSequence> Sequence;
    std::vector<std::pair<int, std::unique_ptr<PKey>>> Keys;
    switch (Record.Kind) {
    case ckObject: {
      if (Id != idSession) {
        Error = "no session around the object";
        return false;
      }
      auto Session = std::make_unique<PSession>();
      Filer >> *Session;
      PScene *Scene = Session->Scene();
      // The bytes may come from anywhere, so the writer's guarantees are tested anew: exactly one
      // child in the scene, and no reference that leads out of its tree.
      if (Scene == nullptr || Scene->ChildCount() != 1 || !SelfContained(*Scene->Children(0))) {
        Error = "not one object standing alone";
        return false;
      }
      PModel *Model = Scene->Children(0);
      // The model must leave the scene and its parent before this block ends, because Session is
      // destroyed there while Object lives on as the sole owner.
      TakeOutOfScene(*Model);
      Model->Interface().DetachFromParent();
      Object.reset(Model);
      break;
    }
    case ckProperty:
      Property.reset(Registry.ObjectPropertyFactories().Create(Id));
      Filer >> *Property;
      break;
    case ckTrack:
    case ckSequence:
    case ckKeys:
      Track.reset(Registry.TrackFactories().Create(Id));
      Filer >> *Track;
      break;
    default:
      break;
    }
    if (Record.Kind == ckSequence || Record.Kind == ckKeys) {
      PSequence *Held = Track->Sequence();
      if (Held == nullptr) {
        Error = "no sequence";
        return false;
      }
      // Detached before the track is destroyed, so that the sequence has a single owner when
      // Sequence takes it over.
      Held->Interface()->DetachFromParent();
      Sequence.reset(Held);
      Track.reset();
    }
    if (Record.Kind == ckKeys) {
      std::vector<int> Frames;
      Sequence->GetKeys(Frames);
      // The lists must match in number, value and order: a record of {0, 10, 25} against keys at
      // {0, 10} is refused, and so is an empty list.
      if (Frames != Record.Frames || Frames.empty()) {
        Error = "keys out of step with their record";
        return false;
      }
      for (int Frame : Frames) {
        PKey *Key = Sequence->GetKey(Frame);
        Key->Interface()->DetachFromParent();
        Keys.emplace_back(Frame, std::unique_ptr<PKey>(Key));
      }
      // The keys have been detached by now, so the emptied sequence can go without them.
      Sequence.reset();
    }

    // Everything read: only now does the clipboard change.
    if (Object != nullptr) {
      Clipboard.SetObject(Object.release());
      Clipboard.Special = Record.Special;
    } else if (Property != nullptr) {
      Clipboard.SetProperty(Property.release());
    } else if (Track != nullptr) {
      Clipboard.SetTrack(Track.release());
      Clipboard.TrackCaption = Record.TrackCaption;
    } else if (Sequence != nullptr) {
      Clipboard.SetSequence(Sequence.release());
    } else {
      // Keep is false for the first key and true from the second on, so the old content gives way
      // once and the later keys join the first. Each key stays with its Entry until AddKey has
      // returned.
      bool Keep = false;
      for (auto &Entry : Keys) {
        Clipboard.AddKey(Entry.first, Entry.second.get(), Keep);
        Entry.second.release();
        Keep = true;
      }
    }
    return true;
  } catch (const PNestingTooDeep &Failure) {
    Error = Failure.Message;
    return false;
  } catch (const std::exception &Failure) {
    Error = Failure.what();
    return false;
  }
}

std::string WriteOpticalClipboardData(const POpticalClipboard &Clipboard) {
  try {
    PClipboardRecord Record;
    if (Clipboard.Property != nullptr) {
      Record.Kind = ckOpticalProperty;
      return WriteBytes(Record, *Clipboard.Property);
    }
    if (Clipboard.Optical == nullptr)
      return std::string();
    // The references are removed from a clone, so the optical in the material editor's clipboard
    // keeps its own.
    std::unique_ptr<POptical> Copy(Clipboard.Optical->Interface().Clone());
    if (Copy == nullptr || !DropOpticalReferences(*Copy))
      return std::string();
    Record.Kind = ckOptical;
    return WriteBytes(Record, *Copy);
  } catch (const std::exception &) {
    return std::string();
  }
}

bool ReadOpticalClipboardData(const std::string &Bytes, POpticalClipboard &Clipboard,
                              std::string &Error) {
  try {
    std::istringstream In(Bytes, std::ios::binary);
    PFiler Filer;
    Filer.SetInputStream(&In);
    PClipboardRecord Record;
    if (!ReadRecord(Filer, Record, Error))
      return false;
    const std::uint32_t Id = Filer.LookAheadNextChunkId();
    const PFactories &Registry = PFactories::Factories();
    if (Record.Kind == ckOpticalProperty) {
      // Made owns the new item while it is checked and read, so a wrong class or a failed read
      // frees it. Property is a second view of the same object, and the release comes just before
      // the clipboard receives it.
      std::unique_ptr<PPersistent> Made(Registry.OpticalPropertyFactories().Create(Id));
      auto *Property = dynamic_cast<POpticalProperty *>(Made.get());
      if (Property == nullptr) {
        Error = "no optical property";
        return false;
      }
      Filer >> *Property;
      Made.release();
      Clipboard.SetProperty(Property);
      return true;
    }
    if (Record.Kind != ckOptical) {
      Error = "scene editing content";
      return false;
    }
    std::unique_ptr<PPersistent> Made(Registry.OpticalFactories().Create(Id));
    auto *Optical = dynamic_cast<POptical *>(Made.get());
    if (Optical == nullptr) {
      Error = "no optical";
      return false;
    }
    Filer >> *Optical;
    std::set<PItem *> Dependencies;
    Optical->LoadDependencyRecord(Dependencies);
    // An optical read here stands without the scene whose declared items it would need, so a
    // remaining reference refuses it before the clipboard is touched.
    if (!Dependencies.empty()) {
      Error = "an optical that refers to declared items";
      return false;
    }
    Made.release();
    Clipboard.SetOptical(Optical);
    return true;
  } catch (const std::exception &Failure) {
    Error = Failure.what();
    return false;
  }
}

} // namespace RVL
