#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kalender/kalender_modul.h"
#include "reports/export_modul.h"
#include "util/deutsch_modul.h"
#include "test_home.h"
#include "util/deutsch_modul.h"

namespace fs = std::filesystem;

namespace orvel::test {

namespace {
fs::path gHome;
}

const fs::path& testHome() { return gHome; }

fs::path documentsDir() { return gHome / "Documents"; }

fs::path freshDir(const std::string& name) {
  static int counter = 0;
  fs::path dir = gHome / "scratch" / (name + "-" + std::to_string(++counter));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

class PrivateHome : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvel-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    ASSERT_NE(made, nullptr);
    gHome = made;
    fs::create_directories(gHome / "Documents");
    fs::create_directories(gHome / ".config");
    setenv("HOME", gHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (gHome / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (gHome / ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (gHome / ".cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (gHome / ".local/state").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!std::getenv("ORVEL_KEEP_TEST_HOME")) fs::remove_all(gHome, ignored);
  }
};

}  // namespace orvel::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new orvel::test::PrivateHome);
  // The test programs are not beside liborvel_app.so, where the program finds the module.
  orvel::ExportModul::setPfad(ORVEL_BUNDLE_DIR "/lib/liborvel_export.so");
  orvel::kalender::KalenderModul::setPfad(ORVEL_BUNDLE_DIR "/lib/liborvel_kalender.so");
  orvel::DeutschModul::setPfad(ORVEL_BUNDLE_DIR "/lib/liborvel_deutsch.so");
  return RUN_ALL_TESTS();
}
