#pragma once

#include <cstdint>

namespace orvel {

// The grid of the year overview's month chart, on screen and in its PDF alike: a step of 1, 2
// or 5 times a power of ten that gives about four grid lines up to `maximum`.
inline std::int64_t rasterSchritt(std::int64_t maximum) {
  std::int64_t schritt = 1;
  while (true) {
    for (std::int64_t f : {1, 2, 5}) {
      if (maximum / (schritt * f) <= 4) return schritt * f;
    }
    schritt *= 10;
  }
}

}  // namespace orvel
