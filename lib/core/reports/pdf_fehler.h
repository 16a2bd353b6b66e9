#pragma once

#include <stdexcept>

namespace orvel {

// Any failure while building or saving a PDF document; the message is German and meant
// for the log or a short note to the user.
class PdfFehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orvel
