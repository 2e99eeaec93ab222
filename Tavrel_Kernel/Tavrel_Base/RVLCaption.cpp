#include "Tavrel_Kernel/Tavrel_Base/RVLCaption.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace RVL {

namespace {

// Every text ever kept, found by its content. The table is never destroyed, so that the texts
// outlive any parameter, including those of static objects destroyed at exit; a kept text never
// moves.
struct PKeptTexts {
  std::mutex Mutex;
  std::unordered_map<std::string_view, std::unique_ptr<const std::string>> Texts;
};

PKeptTexts &KeptTexts() {
  static PKeptTexts *Kept = new PKeptTexts();
  return *Kept;
}

// Most captions are made again and again from a few dozen texts: a small table of recently kept
// texts answers them without taking the lock. A text is looked for in its slot and the next one;
// a slot holds null or a kept text, and writers may replace each other's entries, which only
// costs a later lookup under the lock.
constexpr unsigned int RecentBits = 10;
constexpr std::size_t RecentMask = (std::size_t(1) << RecentBits) - 1;
std::atomic<const std::string *> Recent[RecentMask + 1];

std::uint64_t Load64(const char *bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// A cheap spread of the text over the table; equal texts land on one slot, and a slot's text is
// always compared whole.
std::size_t RecentSlot(std::string_view text) {
  constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
  const std::size_t size = text.size();
  std::uint64_t h = static_cast<std::uint64_t>(size) * Multiplier;
  if (size >= 8) {
    h = (h ^ Load64(text.data())) * Multiplier;
    h = (h ^ Load64(text.data() + size - 8)) * Multiplier;
  } else {
    for (const char c : text)
      h = (h ^ static_cast<unsigned char>(c)) * Multiplier;
  }
  return static_cast<std::size_t>(h >> (64 - RecentBits));
}

// Whether the slot's text is `text`. Captions are mostly 8 to 16 characters long: two words, one
// from each end, then cover every character without a call.
bool Holds(const std::string *kept, std::string_view text) {
  if (kept == nullptr || kept->size() != text.size())
    return false;
  const std::size_t size = text.size();
  if (size >= 8 && size <= 16)
    return Load64(kept->data()) == Load64(text.data()) &&
           Load64(kept->data() + size - 8) == Load64(text.data() + size - 8);
  return std::memcmp(kept->data(), text.data(), size) == 0;
}

// The text from the table of all texts, kept there if it is new, and remembered in the recent
// table at `slot` or the slot after it.
[[gnu::noinline]] const std::string &KeepLocked(std::string_view text, std::size_t slot) {
  PKeptTexts &kept = KeptTexts();
  const std::string *found;
  {
    std::lock_guard<std::mutex> lock(kept.Mutex);
    auto it = kept.Texts.find(text);
    if (it == kept.Texts.end()) {
      auto copy = std::make_unique<const std::string>(text);
      const std::string_view key(*copy);
      it = kept.Texts.emplace(key, std::move(copy)).first;
    }
    found = it->second.get();
  }
  const std::size_t next = (slot + 1) & RecentMask;
  const bool firstFree = Recent[slot].load(std::memory_order_relaxed) == nullptr;
  const bool nextFree = Recent[next].load(std::memory_order_relaxed) == nullptr;
  Recent[firstFree || !nextFree ? slot : next].store(found, std::memory_order_release);
  return *found;
}

const std::string &Keep(std::string_view text) {
  const std::size_t slot = RecentSlot(text);
  const std::string *first = Recent[slot].load(std::memory_order_acquire);
  if (Holds(first, text))
    return *first;
  const std::string *second = Recent[(slot + 1) & RecentMask].load(std::memory_order_acquire);
  if (Holds(second, text))
    return *second;
  return KeepLocked(text, slot);
}

} // namespace

PCaption::PCaption(std::string_view text) : FText(&Keep(text)) {}

PCaption PCaption::Join(std::string_view head, std::string_view tail) {
  const std::size_t size = head.size() + tail.size();
  char buffer[128];
  if (size > sizeof buffer)
    return PCaption(std::string(head).append(tail));
  // An empty view may have no data at all.
  if (!head.empty())
    std::memcpy(buffer, head.data(), head.size());
  if (!tail.empty())
    std::memcpy(buffer + head.size(), tail.data(), tail.size());
  return PCaption(std::string_view(buffer, size));
}

} // namespace RVL
