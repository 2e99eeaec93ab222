#pragma once

#include <map>
#include <string>
#include <utility>

namespace RVL {

class PKey;
class PObject;
class PObjectProperty;
class POptical;
class POpticalProperty;
class PSequence;
class PTrack;

// The main window's own clipboard of scene items: one object (with its children), one object
// property, one track, one sequence, or a set of keys under frames. It never copies: cut and
// copy hand it detached clones, paste inserts clones of what it holds, so the content can be
// pasted any number of times. What it holds belongs to it and is deleted when it is cleared,
// replaced or destroyed.
class PObjectClipboard {
public:
  PObjectClipboard();
  PObjectClipboard(const PObjectClipboard &) = delete;
  PObjectClipboard &operator=(const PObjectClipboard &) = delete;
  // Clears; a failure of a held item's destructor is reported on standard error.
  ~PObjectClipboard();

  // Deletes the property, the object, the keys, the sequence and the track, each when held, and
  // resets Special; TrackCaption stays.
  void Clear();
  // Each clears first, then holds the item (null leaves the clipboard empty).
  void SetObject(PObject *AObject);
  void SetProperty(PObjectProperty *AProperty);
  void SetTrack(PTrack *ATrack);
  void SetSequence(PSequence *ASequence);
  // Holds the key under the frame. With KeepKeys the keys already held stay and every other item
  // goes; without, the clipboard is cleared first. The frame must be 0 or more, the key given and
  // the frame free (checked after the clearing; a refused key stays the caller's).
  void AddKey(int index, PKey *AKey, bool KeepKeys);
  int KeyCount() const { return static_cast<int>(FKeys.size()); }
  // Counts the changes of the held items (not of Special and TrackCaption), so that a reader can
  // tell whether the content is still the one it saw.
  unsigned long Changes() const { return FChanges; }
  // The (frame, key) pair at the position in ascending order of frame; the key stays held.
  // PException "index out of bounds" outside the held keys.
  std::pair<int, PKey *> KeyPairs(int Index) const;
  // Whether every key of the held object's tree lies at a frame below FrameCount (true without
  // an object). The edit actions ask at every change of the selection, and the answer takes a
  // walk over all the parameters of the object's tree: it is worked out once for each content
  // (what the clipboard holds is never edited), and not at all for a frame count at least the
  // one SetObjectKeysBelow gave for the content.
  bool ObjectKeysFit(int FrameCount) const;
  // Tells that the held object's keys all lie below FrameCount, as they do for a copy of an
  // object of a scene of that many frames.
  void SetObjectKeysBelow(int FrameCount);

  PObject *Object = nullptr;
  PObjectProperty *Property = nullptr;
  PTrack *Track = nullptr;
  PSequence *Sequence = nullptr;

private:
  // Deletes every held item but the keys.
  void DeleteItems();
  // Deletes the held object, if any, and gives the heap's freed memory back to the system.
  void DeleteObject();
  void DeleteKeys();

  std::map<int, PKey *> FKeys;
  unsigned long FChanges = 0;
  // The content whose keys are known to lie below FKeysBelow (a frame count, -1 while unknown).
  mutable unsigned long FKeysBelowChanges = 0;
  mutable const PObject *FKeysBelowObject = nullptr;
  mutable int FKeysBelow = -1;

public:
  // The held object is a special clone and paste clones it the same way.
  bool Special = false;
  // The caption of the parameter the held track came from; written after SetTrack.
  std::string TrackCaption;
};

// The material editor's own clipboard: one optical or one optical property, owned like the
// object clipboard's content.
class POpticalClipboard {
public:
  POpticalClipboard();
  POpticalClipboard(const POpticalClipboard &) = delete;
  POpticalClipboard &operator=(const POpticalClipboard &) = delete;
  ~POpticalClipboard();

  // Deletes the held property, then the held optical.
  void Clear();
  void SetOptical(POptical *AOptical);
  void SetProperty(POpticalProperty *AProperty);

  POptical *Optical = nullptr;
  POpticalProperty *Property = nullptr;
};

} // namespace RVL
