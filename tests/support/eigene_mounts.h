#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvel::test {

// File systems that a test mounts for a fault it needs: a tiny tmpfs that fills up, a folder
// or file that even root may not write. Mounts happen in a mount namespace of this process
// alone, so that none of them is seen by the rest of the machine and none outlives the test
// process, however it ends; the destructor takes them down already at the end of the test.
//
// Each call returns an empty text on success and otherwise says why it failed (not root,
// no namespace, the kernel said no), for the test to skip or fail with.
class EigeneMounts {
 public:
  EigeneMounts() = default;
  ~EigeneMounts();
  EigeneMounts(const EigeneMounts&) = delete;
  EigeneMounts& operator=(const EigeneMounts&) = delete;

  // A fresh tmpfs of the given size ("64k") at the existing folder `punkt`.
  std::string tmpfs(const std::filesystem::path& punkt, const std::string& groesse);
  // The folder or file at `pfad` becomes read-only in place, whatever lies under it.
  std::string nurLesbar(const std::filesystem::path& pfad);
  // Takes all mounts down, the last one first.
  void aushaengen();

 private:
  static std::string _eigenerNamensraum();
  std::vector<std::filesystem::path> _punkte;
};

}  // namespace orvel::test
