#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace orvel::test {

// Runs a test in a given time zone (TZ) and restores the previous setting afterwards, so that
// date tests do not depend on the zone of the machine.
class FesteZeitzone {
 public:
  explicit FesteZeitzone(const char* zone) {
    if (const char* vorher = std::getenv("TZ")) _vorher = vorher;
    setzen(zone);
  }
  ~FesteZeitzone() {
    if (_vorher) {
      setenv("TZ", _vorher->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  FesteZeitzone(const FesteZeitzone&) = delete;
  FesteZeitzone& operator=(const FesteZeitzone&) = delete;

  static void setzen(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  std::optional<std::string> _vorher;
};

}  // namespace orvel::test
