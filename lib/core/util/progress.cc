#include "util/progress.h"

#include <algorithm>

namespace orvel {

std::optional<double> Progress::fraction() const {
  const std::int64_t total = _total.load();
  if (total <= 0) return std::nullopt;
  const double anteil = static_cast<double>(_done.load()) / static_cast<double>(total);
  return std::clamp(anteil, 0.0, 1.0);
}

bool Progress::isCancellation(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const Cancelled&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace orvel
