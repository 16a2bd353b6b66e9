#pragma once

#include <sys/types.h>

#include <string>

namespace orvel::test {

// A second process that holds the write lock of a database file, as another running
// instance of the program does in the middle of a write. Readers of this process still read;
// writers wait out their busy timeout and then fail. The timeout is shortened while the lock
// is held, so that a test does not wait the full ten seconds a person would.
//
// The holder is a small Python process that keeps the lock until its standard input closes:
// when this object goes, or when the test process dies in any way, the lock goes with it.
class FremdeSchreibsperre {
 public:
  static constexpr int kKurzeWarteMs = 200;

  // Returns once the other process has the lock; throws std::runtime_error otherwise.
  explicit FremdeSchreibsperre(const std::string& datenbankPfad);
  ~FremdeSchreibsperre();
  FremdeSchreibsperre(const FremdeSchreibsperre&) = delete;
  FremdeSchreibsperre& operator=(const FremdeSchreibsperre&) = delete;

  // Ends the other process (and with it the lock) and restores the busy timeout.
  void freigeben();

 private:
  pid_t _prozess = -1;
  int _eingabe = -1;
  int _vorherMs;
};

}  // namespace orvel::test
