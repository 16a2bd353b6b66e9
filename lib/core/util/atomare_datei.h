#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

namespace orvel {

// A file that appears at its target complete or not at all. The content goes to a
// temporary file in the target's folder (so that the final rename stays on one file
// system), is synced, and is then renamed onto the target in one step. Until then an
// existing target stays as it was; a failure or an early end removes the temporary file.
//
// Either write the bytes in one call (schreiben), or let a library write to
// temporaererPfad() and call uebernehmen() afterwards. Failures throw DateiFehler.
//
// While the object lives it holds an flock on the temporary file: a later run can tell a
// temporary file of a process that died (no lock) from one still being written.
class AtomareDatei {
 public:
  // Creates the empty temporary file with the permissions of any new file of the user.
  explicit AtomareDatei(std::filesystem::path ziel);
  ~AtomareDatei();
  AtomareDatei(const AtomareDatei&) = delete;
  AtomareDatei& operator=(const AtomareDatei&) = delete;

  const std::filesystem::path& temporaererPfad() const { return _temporaer; }
  // The whole content into the temporary file.
  void inhalt(std::span<const unsigned char> bytes);

  // Moves the temporary file onto the target. Once only.
  void uebernehmen();
  // The same under another name, which must not exist yet: false (and the temporary file
  // kept) when it does. Never replaces a file, also when two processes race for the name.
  bool uebernehmenAls(const std::filesystem::path& ziel);

  // Whether no living process holds the lock of this temporary file any more.
  static bool verwaist(const std::filesystem::path& temporaer);

  static void schreiben(const std::filesystem::path& ziel, std::span<const unsigned char> bytes);

 private:
  std::filesystem::path _ziel;
  std::filesystem::path _ordner;
  std::filesystem::path _temporaer;  // empty once taken over
  int _sperre = -1;                  // the open file that holds the flock
};

}  // namespace orvel
