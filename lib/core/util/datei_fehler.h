#pragma once

#include <stdexcept>
#include <string>

namespace orvel {

// A file could not be written. The message is a short German reason, fit to follow
// "… wurde nicht gespeichert: " in a note to the user.
class DateiFehler : public std::runtime_error {
 public:
  // The reason for an errno value; e.g. ENOENT gives "Der Ordner existiert nicht."
  static std::string grund(int nummer);

  explicit DateiFehler(int nummer) : std::runtime_error(grund(nummer)), _nummer(nummer) {}
  DateiFehler(int nummer, const std::string& text) : std::runtime_error(text), _nummer(nummer) {}

  // The errno value; 0 when the failure did not come from the system.
  int nummer() const { return _nummer; }

 private:
  int _nummer;
};

}  // namespace orvel
