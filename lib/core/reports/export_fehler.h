#pragma once

#include <stdexcept>

namespace orvel {

// Ends an export as a whole: no file is left behind, and the German message
// is meant to be shown to the user as it is.
class ExportFehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orvel
