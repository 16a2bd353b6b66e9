#pragma once

#include <stdexcept>
#include <string>

namespace orvel {

// A backup or restore that did not happen. The message is a short German reason that reads
// after "Die Datensicherung wurde nicht … :".
class SicherungsFehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orvel
