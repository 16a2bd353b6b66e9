#include "util/uhr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "feste_zeitzone.h"
#include "test_home.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

std::int64_t systemMs() {
  return floor<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TEST(Uhr, UngestelltLiestSieDieSystemuhr) {
  test::FesteZeitzone zone("UTC");
  const Uhr uhr;
  EXPECT_FALSE(uhr.gestellt());
  const std::int64_t vorher = systemMs();
  const std::int64_t ms = uhr.jetztMs();
  const LocalDateTime jetzt = uhr.jetzt();
  const auto punkt = uhr.zeitpunkt();
  const std::int64_t nachher = systemMs();
  for (const std::int64_t gelesen :
       {ms, toEpochMillis(jetzt), floor<milliseconds>(punkt.time_since_epoch()).count()}) {
    EXPECT_LE(vorher, gelesen);
    EXPECT_LE(gelesen, nachher);
  }
}

TEST(Uhr, GestelltStehtSieBisSieWiederLaeuft) {
  test::FesteZeitzone zone("Europe/Berlin");
  Uhr uhr;
  // 31 December 2024, 23:30 in Berlin is already New Year in Tokyo: the year is the local one.
  uhr.stelle(LocalDateTime{2024, 12, 31, 23, 30, 15, 250});
  EXPECT_TRUE(uhr.gestellt());
  const std::int64_t gestellt = 1'735'684'215'250;
  EXPECT_EQ(uhr.jetztMs(), gestellt);
  EXPECT_EQ(uhr.jetzt(), (LocalDateTime{2024, 12, 31, 23, 30, 15, 250}));
  EXPECT_EQ(uhr.jahr(), 2024);
  EXPECT_EQ(uhr.zeitpunkt(), system_clock::time_point(milliseconds(gestellt)));
  test::FesteZeitzone::setzen("Asia/Tokyo");
  EXPECT_EQ(uhr.jahr(), 2025);
  test::FesteZeitzone::setzen("Europe/Berlin");
  EXPECT_EQ(uhr.jetztMs(), gestellt) << "a set clock stands";

  uhr.vorstellen(30 * 60 * 1000);
  EXPECT_EQ(uhr.jetzt(), (LocalDateTime{2025, 1, 1, 0, 0, 15, 250}));
  EXPECT_EQ(uhr.jahr(), 2025);

  uhr.stelle(0);
  EXPECT_EQ(uhr.jetzt(), (LocalDateTime{1970, 1, 1, 1, 0}));
  EXPECT_THROW(uhr.stelle(kMaxEpochMillis + 1), std::out_of_range);
  EXPECT_EQ(uhr.jetztMs(), 0) << "a refused time leaves the clock as it was";

  uhr.laufen();
  EXPECT_FALSE(uhr.gestellt());
  const std::int64_t vorher = systemMs();
  EXPECT_LE(vorher, uhr.jetztMs());
  uhr.vorstellen(86'400'000);  // a running clock is the system's and stays so
  EXPECT_LE(uhr.jetztMs(), systemMs());
}

TEST(Uhr, JederKontextHatSeineEigene) {
  AppZustand a(test::freshDir("uhr_a")), b(test::freshDir("uhr_b"));
  a.uhr().stelle(1'000);
  EXPECT_EQ(a.uhr().jetztMs(), 1'000);
  EXPECT_FALSE(b.uhr().gestellt());
}

// Whatever the program takes as "now" comes from the context's clock, so a test that sets it
// sets it for everything. A second way to the wall clock in the code without a display would
// read the machine's date behind the test's back.
TEST(Uhr, NurSieLiestDieWanduhr) {
  const std::regex wanduhr(
      R"(system_clock::now|orvel::now\s*\(|(^|[^\w:.>])now\s*\(\s*\)|currentYear\s*\()"
      R"(|(^|[^\w.>])(std::|::)?time\s*\(|gettimeofday|CLOCK_REALTIME|g_get_real_time)"
      R"(|g_date_time_new_now|icaltime_current_time|icaltime_today|'now'|CURRENT_(TIMESTAMP|DATE|TIME)\b)");
  const fs::path quellen = ORVEL_SOURCE_DIR;
  const fs::path eigene = quellen / "lib/core/util/uhr.cc";
  std::vector<std::string> funde;
  std::size_t gelesen = 0;
  for (const char* ordner : {"lib/core", "lib/export", "lib/kalender"}) {
    for (const auto& eintrag : fs::recursive_directory_iterator(quellen / ordner)) {
      const fs::path& pfad = eintrag.path();
      if (!eintrag.is_regular_file() || pfad == eigene) continue;
      if (pfad.extension() != ".cc" && pfad.extension() != ".h") continue;
      std::ifstream ein(pfad);
      std::string zeile;
      for (int nr = 1; std::getline(ein, zeile); ++nr) {
        // A comment may speak of the clock.
        const std::string code = zeile.substr(0, zeile.find("//"));
        if (std::regex_search(code, wanduhr)) {
          funde.push_back(fs::relative(pfad, quellen).string() + ":" + std::to_string(nr) + ": " +
                          zeile);
        }
      }
      ++gelesen;
    }
  }
  EXPECT_GT(gelesen, 100u) << "the sources were not found under " << quellen;
  std::string text;
  for (const std::string& f : funde) text += f + "\n";
  EXPECT_TRUE(funde.empty()) << "Reads the wall clock instead of the context's Uhr:\n" << text;
}

}  // namespace
}  // namespace orvel
