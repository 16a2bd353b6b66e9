#include "util/uhr.h"

#include <stdexcept>

namespace orvel {

std::int64_t Uhr::jetztMs() const {
  const std::int64_t gestellt = _gestellt.load();
  if (gestellt != kLaeuft) return gestellt;
  const auto seitEpoche = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::floor<std::chrono::milliseconds>(seitEpoche).count();
}

LocalDateTime Uhr::jetzt() const {
  if (auto zeit = fromEpochMillis(jetztMs())) return *zeit;
  throw std::runtime_error("Die Systemzeit lässt sich nicht lesen");
}

std::chrono::system_clock::time_point Uhr::zeitpunkt() const {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::milliseconds(jetztMs())));
}

void Uhr::stelle(std::int64_t ms) {
  if (ms > kMaxEpochMillis || ms < -kMaxEpochMillis) {
    throw std::out_of_range("Die Uhr lässt sich nicht so weit stellen");
  }
  _gestellt.store(ms);
}

void Uhr::vorstellen(std::int64_t dauerMs) {
  const std::int64_t gestellt = _gestellt.load();
  if (gestellt != kLaeuft) stelle(gestellt + dauerMs);
}

void Uhr::laufen() { _gestellt.store(kLaeuft); }

}  // namespace orvel
