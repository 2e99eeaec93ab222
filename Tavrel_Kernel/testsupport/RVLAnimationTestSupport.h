#pragma once

// Helpers shared by the tests of parameters, tracks, sequences, keys and colours: chunk bytes
// through the scene-file stream, the track factories that loading needs, and failure texts.

#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLIntTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace RVL {
namespace AnimationTest {

// The info all test tracks share.
inline const PTrackInterfaceInfo &TrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{100, nullptr, nullptr, nullptr});
  return Info;
}

// Gives the parameter the track, with a sequence holding a float key of each value at its frame
// (of that interpolation kind when one is given); returns the sequence.
inline PFloatSequence *AnimateKeys(PFloatParameter &parameter, PFloatTrack *track,
                                   const std::map<int, double> &keys,
                                   std::optional<PFloatKey::Interpolation_Kind> kind = {}) {
  parameter.SetTrack(track);
  auto *sequence = new PFloatSequence();
  track->SetSequence(sequence);
  for (const auto &[frame, value] : keys) {
    auto *key = new PFloatKey();
    key->SetValue(value);
    if (kind)
      key->SetInterpolationKind(*kind);
    sequence->InsertKey(key, frame);
  }
  return sequence;
}

// Registers the three track factories with the process's registry once, as the program does at
// start-up (it registers only the float track; tests load int and boolean parameters too).
inline void RegisterTrackFactories() {
  static const bool Registered = [] {
    const PTrackInterfaceInfoInitStruct init{100, nullptr, nullptr, nullptr};
    auto &tracks = PFactories::Factories().TrackFactories();
    tracks.RegisterFactory(idFloatTrack, new PTemplateTrackFactory<PFloatTrack>(init));
    tracks.RegisterFactory(idIntTrack, new PTemplateTrackFactory<PIntTrack>(init));
    tracks.RegisterFactory(idBooleanTrack, new PTemplateTrackFactory<PBooleanTrack>(init));
    return true;
  }();
  (void)Registered;
}

// The chunk of the item as the filer writes it: id, size, body, end mark.
inline std::string SaveChunk(const PPersistent &item) {
  std::ostringstream out(std::ios::binary);
  PFiler filer;
  filer.SetOutputStream(&out);
  filer << item;
  filer.SetOutputStream(nullptr);
  return out.str();
}

// The body of the item's chunk alone.
inline std::string SaveBody(const PPersistent &item) {
  const std::string chunk = SaveChunk(item);
  return chunk.substr(8, chunk.size() - 12);
}

// Reads one chunk into the item as from a file of the version.
inline void LoadChunk(const std::string &chunk, PPersistent &item, unsigned int version) {
  RegisterTrackFactories();
  std::istringstream in(chunk, std::ios::binary);
  PFiler filer;
  filer.SetFileVersion(version);
  filer.SetInputStream(&in);
  filer >> item;
  filer.SetInputStream(nullptr);
}

// A chunk made of the id and a body written by `write`, for files of older versions.
inline std::string MakeChunk(std::uint32_t id, const std::function<void(PFiler &)> &write) {
  class PRawItem : public PPersistent {
  public:
    PRawItem(std::uint32_t id, const std::function<void(PFiler &)> &write)
        : FId(id), FWrite(write) {}
    std::uint32_t Identifier() const override { return FId; }
    void Save(PFiler &filer) const override { FWrite(filer); }
    void Load(PFiler &) override {}

  private:
    std::uint32_t FId;
    const std::function<void(PFiler &)> &FWrite;
  };
  return SaveChunk(PRawItem(id, write));
}

// Little-endian bytes of plain values, for expected chunk bodies.
template <class T> std::string Le(T value, std::size_t size = sizeof(T)) {
  std::string bytes(size, '\0');
  std::memcpy(&bytes[0], &value, sizeof(T) < size ? sizeof(T) : size);
  return bytes;
}
inline std::string LeBool(bool value) { return std::string(1, value ? '\1' : '\0') + '\0'; }
inline std::string LeByte(unsigned char value) { return std::string(1, char(value)) + '\0'; }

// The text of the exception `action` throws, or "" when it throws none of the kernel's.
inline std::string FailureText(const std::function<void()> &action) {
  try {
    action();
  } catch (const EAssertionFailed &e) {
    return e.what();
  } catch (const PException &e) {
    return e.what();
  } catch (const PFilerException &e) {
    return e.what();
  }
  return "";
}

inline std::string CheckText(const std::string &condition, const std::string &unit, int line) {
  return "Debug Assertion Failed: '" + condition + "'. File: " + unit +
         ". Line: " + std::to_string(line);
}

// The text of a check whose line number is not fixed, up to the line number.
inline std::string CheckPrefix(const std::string &condition, const std::string &unit) {
  return "Debug Assertion Failed: '" + condition + "'. File: " + unit + ". Line: ";
}

// Whether `action` fails the check of that condition in that unit, at whatever line.
inline bool FailsCheck(const std::function<void()> &action, const std::string &condition,
                       const std::string &unit) {
  const std::string prefix = CheckPrefix(condition, unit);
  return FailureText(action).compare(0, prefix.size(), prefix) == 0;
}

inline std::string ExceptionText(const std::string &message, const std::string &unit, int line) {
  return "PException: '" + message + "'. File: " + unit + ". Line: " + std::to_string(line);
}

// The message of a PException thrown by `action`, or "" when none is.
inline std::string ExceptionMessage(const std::function<void()> &action) {
  try {
    action();
  } catch (const PException &e) {
    return e.Message;
  }
  return "";
}

} // namespace AnimationTest
} // namespace RVL
