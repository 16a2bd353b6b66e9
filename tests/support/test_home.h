#pragma once

#include <filesystem>
#include <string>

namespace orvel::test {

// Every test process runs with a private HOME and XDG directories, so that no test
// touches the real documents folder or database of the person running the tests.
// The directory is created before the first test and removed after the last.
const std::filesystem::path& testHome();

// The documents directory that the program will use inside the private HOME.
std::filesystem::path documentsDir();

// A fresh, empty scratch directory below the private HOME.
std::filesystem::path freshDir(const std::string& name);

}  // namespace orvel::test
