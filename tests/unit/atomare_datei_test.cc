#include "util/atomare_datei.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_home.h"
#include "util/datei_fehler.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> bytesVon(const std::string& text) { return {text.begin(), text.end()}; }

std::string inhalt(const fs::path& datei) {
  std::ifstream ein(datei, std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), {}};
}

std::vector<std::string> namen(const fs::path& ordner) {
  std::vector<std::string> ergebnis;
  for (const auto& eintrag : fs::directory_iterator(ordner)) {
    ergebnis.push_back(eintrag.path().filename().string());
  }
  std::sort(ergebnis.begin(), ergebnis.end());
  return ergebnis;
}

TEST(AtomareDatei, SchreibtNeuUndErsetztVorhandeneMitDenRechtenEinerNeuenDatei) {
  const fs::path ordner = test::freshDir("atomar");
  const mode_t alteMaske = umask(022);
  AtomareDatei::schreiben(ordner / "neu.pdf", bytesVon("%PDF neu"));
  std::ofstream(ordner / "alt.pdf") << "alter, längerer Inhalt";
  AtomareDatei::schreiben(ordner / "alt.pdf", bytesVon("kurz"));
  umask(alteMaske);

  EXPECT_EQ(inhalt(ordner / "neu.pdf"), "%PDF neu");
  EXPECT_EQ(inhalt(ordner / "alt.pdf"), "kurz");
  EXPECT_EQ(namen(ordner), (std::vector<std::string>{"alt.pdf", "neu.pdf"}));
  EXPECT_EQ(fs::status(ordner / "neu.pdf").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

TEST(AtomareDatei, FehlschlagLaesstNichtsZurueckUndNenntDenGrund) {
  struct Fall {
    const char* ziel;
    const char* grund;
  };
  for (const Fall& fall : {Fall{"fehlt/x.pdf", "Der Ordner existiert nicht."},
                           Fall{"ordner", "Am Ziel liegt ein Ordner."},
                           Fall{"alt.pdf/x.pdf", "Ein Teil des Pfades ist kein Ordner."}}) {
    SCOPED_TRACE(fall.ziel);
    const fs::path ordner = test::freshDir("fehlschlag");
    std::ofstream(ordner / "alt.pdf") << "alt";
    fs::create_directory(ordner / "ordner");
    try {
      AtomareDatei::schreiben(ordner / fall.ziel, bytesVon("neu"));
      ADD_FAILURE() << "no error";
    } catch (const DateiFehler& fehler) {
      EXPECT_STREQ(fehler.what(), fall.grund);
    }
    EXPECT_EQ(namen(ordner), (std::vector<std::string>{"alt.pdf", "ordner"}));
    EXPECT_EQ(inhalt(ordner / "alt.pdf"), "alt");
    EXPECT_TRUE(fs::is_empty(ordner / "ordner"));
  }
}

TEST(AtomareDatei, OhneUebernahmeVerschwindetDieTemporaereDatei) {
  const fs::path ordner = test::freshDir("abbruch");
  std::ofstream(ordner / "ziel.xlsx") << "alt";
  {
    AtomareDatei datei(ordner / "ziel.xlsx");
    std::ofstream(datei.temporaererPfad()) << "halb geschrieben";
    EXPECT_EQ(datei.temporaererPfad().parent_path(), ordner);
  }
  EXPECT_EQ(namen(ordner), std::vector<std::string>{"ziel.xlsx"});
  EXPECT_EQ(inhalt(ordner / "ziel.xlsx"), "alt");
}

}  // namespace
}  // namespace orvel
