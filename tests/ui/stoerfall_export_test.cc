// Exports whose file cannot be written, driven through the export screens as a person does:
// the screen says why in German, stays as it was, and the target folder holds exactly what it
// held before, an older file at the target included, byte for byte.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "db/connection.h"
#include "eigene_mounts.h"
#include "fixture_db.h"
#include "snack_bar.h"
#include "test_home.h"
#include "ui_harness.h"
#include "util/zeit.h"

namespace orvel::test {
namespace {

namespace fs = std::filesystem;

struct Bildschirm {
  const char* name;
  const char* menuEintrag;
  const char* datei;
  const char* fehlerAnfang;
  const char* abbruch;
};

const Bildschirm kExcel{"Excel", "Export nach Excel", "abrechnung.xlsx",
                        "Die Excel-Datei konnte nicht erstellt werden: ", "Abbruch."};
const Bildschirm kPdf{"Pdf", "Drucken (Wendholm)...", "mitteilung.pdf",
                      "Die PDF-Datei wurde nicht gespeichert: ", "Abbruch"};

// Test names and failure messages show names instead of the bytes of the case.
void PrintTo(const Bildschirm& b, std::ostream* os) { *os << b.name; }

enum class Stoerung {
  DateiAlsOrdner,
  FehlenderOrdner,
  SchreibgeschuetzterOrdner,
  VolleFestplatte,
  Abbruch
};

const char* stoerungName(Stoerung s) {
  switch (s) {
    case Stoerung::DateiAlsOrdner:
      return "DateiAlsOrdner";
    case Stoerung::FehlenderOrdner:
      return "FehlenderOrdner";
    case Stoerung::SchreibgeschuetzterOrdner:
      return "SchreibgeschuetzterOrdner";
    case Stoerung::VolleFestplatte:
      return "VolleFestplatte";
    case Stoerung::Abbruch:
      break;
  }
  return "Abbruch";
}

void PrintTo(Stoerung s, std::ostream* os) { *os << stoerungName(s); }

const std::string kAlteDatei = "Abrechnung vom letzten Monat\n";

void schreibe(const fs::path& pfad, const std::string& inhalt) {
  std::ofstream aus(pfad, std::ios::binary);
  aus << inhalt;
}

// Every file and folder below `wurzel` with its bytes, to compare before and after.
std::map<std::string, std::string> bestand(const fs::path& wurzel) {
  std::map<std::string, std::string> alles;
  for (const auto& e : fs::recursive_directory_iterator(wurzel)) {
    const std::string name = fs::relative(e.path(), wurzel).string();
    if (e.is_directory()) {
      alles[name] = "<Ordner>";
    } else {
      std::ifstream ein(e.path(), std::ios::binary);
      alles[name] = std::string(std::istreambuf_iterator<char>(ein), {});
    }
  }
  return alles;
}

using Fall = std::tuple<Bildschirm, Stoerung>;

class StoerfallExportTest : public UiTest, public ::testing::WithParamInterface<Fall> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    db::Connection c = test::verbindung();
    const auto clara = fuegeBenutzerEin(c, "Clara", 1);
    const auto marien = fuegeGemeindeEin(c, "St. Marien", "12,5");
    const auto a = fuegeEntgeltEin(c, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
    for (int tag : {3, 10, 17}) {
      fuegeDienstEin(c, clara, marien, a, toEpochMillis(LocalDateTime{2024, 3, tag, 10, 0}),
                     toEpochMillis(LocalDateTime{2024, 3, tag, 11, 0}), "12,5");
    }
  }

  void TearDown() override {
    UiTest::TearDown();
    _mounts.aushaengen();
    for (const auto& ordner : _gesperrteOrdner) ::chmod(ordner.c_str(), 0755);
  }

  struct Ziel {
    fs::path pfad;
    // The folder whose content must not change.
    fs::path ordner;
    // What follows the screen's own words in the message.
    std::string grund;
  };

  // Sets up the fault; nullopt with a skip when this machine cannot produce it.
  std::optional<Ziel> bereite(Stoerung stoerung, const std::string& datei) {
    const fs::path ordner = freshDir("stoerfall");
    switch (stoerung) {
      case Stoerung::DateiAlsOrdner:
        schreibe(ordner / "notizen.txt", kAlteDatei);
        return Ziel{ordner / "notizen.txt" / datei, ordner, "Ein Teil des Pfades ist kein Ordner."};
      case Stoerung::FehlenderOrdner:
        return Ziel{ordner / "gibt-es-nicht" / datei, ordner, "Der Ordner existiert nicht."};
      case Stoerung::SchreibgeschuetzterOrdner: {
        // Root writes into any folder whatever its permission bits; a file system mounted
        // read-only stops root too.
        if (::geteuid() != 0) {
          schreibe(ordner / datei, kAlteDatei);
          ::chmod(ordner.c_str(), 0555);
          _gesperrteOrdner.push_back(ordner);
          return Ziel{ordner / datei, ordner, "Keine Berechtigung zum Schreiben in diesen Ordner."};
        }
        schreibe(ordner / datei, kAlteDatei);
        if (auto fehler = _mounts.nurLesbar(ordner); !fehler.empty()) {
          _uebersprungen = "root, and no read-only mount: " + fehler;
          return std::nullopt;
        }
        return Ziel{ordner / datei, ordner, "Der Datenträger ist schreibgeschützt."};
      }
      case Stoerung::VolleFestplatte: {
        if (auto fehler = _mounts.tmpfs(ordner, "64k"); !fehler.empty()) {
          _uebersprungen = fehler;
          return std::nullopt;
        }
        schreibe(ordner / datei, kAlteDatei);
        // Every block taken, so that even the first bytes of the new file find no room.
        const int fd = ::open((ordner / "fueller").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const std::string block(4096, 'x');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
        }
        if (fd >= 0) ::close(fd);
        return Ziel{ordner / datei, ordner, "Auf dem Datenträger ist kein Platz mehr frei."};
      }
      case Stoerung::Abbruch:
        schreibe(ordner / datei, kAlteDatei);
        return Ziel{ordner / datei, ordner, ""};
    }
    return std::nullopt;
  }

  std::vector<std::string> meldungen() { return app->snackBar().history(); }

  std::string _uebersprungen;

 private:
  EigeneMounts _mounts;
  std::vector<fs::path> _gesperrteOrdner;
};

TEST_P(StoerfallExportTest, MeldetDenGrundUndLaesstDenOrdnerWieErWar) {
  const auto& [b, stoerung] = GetParam();
  const auto ziel = bereite(stoerung, b.datei);
  if (!ziel && !_uebersprungen.empty()) GTEST_SKIP() << _uebersprungen;
  ASSERT_TRUE(ziel);
  const auto vorher = bestand(ziel->ordner);

  starteApp();
  klicke("Export-Menü öffnen");
  ASSERT_TRUE(warteBis([&] { return sichtbar(b.menuEintrag); })) << sichtbareTexte();
  klicke(b.menuEintrag);
  ASSERT_TRUE(warteBis([&] { return sichtbar("St. Marien"); })) << sichtbareTexte();
  auto* marien = dynamic_cast<Gtk::CheckButton*>(finde("St. Marien"));
  ASSERT_NE(marien, nullptr) << sichtbareTexte();
  klicke(*marien);

  if (stoerung != Stoerung::Abbruch) speichern->answer = ziel->pfad.string();
  klicke("Daten exportieren");
  ASSERT_TRUE(warteBis([&] { return !meldungen().empty(); })) << sichtbareTexte();
  const std::string erwartet =
      stoerung == Stoerung::Abbruch ? b.abbruch : std::string(b.fehlerAnfang) + ziel->grund;
  EXPECT_EQ(meldungen(), std::vector<std::string>{erwartet});

  EXPECT_EQ(bestand(ziel->ordner), vorher) << "the target folder changed";
  // The screen stays with the choice made, ready for another try.
  EXPECT_EQ(app->navigator().depth(), 2u);
  EXPECT_TRUE(marien->get_active());
}

INSTANTIATE_TEST_SUITE_P(
    BeideBildschirme, StoerfallExportTest,
    ::testing::Combine(::testing::Values(kExcel, kPdf),
                       ::testing::Values(Stoerung::DateiAlsOrdner, Stoerung::FehlenderOrdner,
                                         Stoerung::SchreibgeschuetzterOrdner,
                                         Stoerung::VolleFestplatte, Stoerung::Abbruch)),
    [](const ::testing::TestParamInfo<Fall>& info) {
      return std::string(std::get<0>(info.param).name) + "_" +
             stoerungName(std::get<1>(info.param));
    });

}  // namespace
}  // namespace orvel::test
