#include "screens/export/datei_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_host.h"
#include "test_home.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::string inhalt(const fs::path& datei) {
  std::ifstream ein(datei, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(ein), {});
}

std::vector<std::string> eintraege(const fs::path& ordner) {
  std::vector<std::string> namen;
  for (const auto& e : fs::directory_iterator(ordner)) namen.push_back(e.path().filename());
  std::sort(namen.begin(), namen.end());
  return namen;
}

DateiExport::Inhalt bytes(const std::string& text) {
  return DateiExport::ausBytes(std::vector<unsigned char>(text.begin(), text.end()));
}

// A save dialog that answers only when the test says so, as the desktop's does.
class SpaeterHost : public test::FakeHost {
 public:
  void chooseSavePath(const std::string& title, const std::string& suggestedName,
                      std::function<void(std::optional<std::string>)> done) override {
    saveTitles.push_back(title);
    saveNames.push_back(suggestedName);
    offen = std::move(done);
  }
  std::function<void(std::optional<std::string>)> offen;
};

class DateiExportTest : public ::testing::Test {
 protected:
  fs::path ordner = test::freshDir("datei_export");
  test::FakeHost host;
  DateiExport::Art art = DateiExport::pdf("bericht.pdf");
};

// Each way through the dialog ends in the export's own message; the target is whole or
// untouched, and no temporary file stays behind.
TEST_F(DateiExportTest, JederAusgangEndetInDerMeldungDerExportart) {
  struct Fall {
    const char* name;
    std::optional<std::string> ziel;  // below the folder
    std::string meldung;
    std::string danach;  // the content of alt.pdf afterwards
  };
  const std::vector<Fall> faelle = {
      {"gespeichert", "neu.pdf", "PDF-Datei in {} gespeichert.", "alt"},
      {"ersetzt", "alt.pdf", "PDF-Datei in {} gespeichert.", "%PDF neu"},
      {"abgebrochen", std::nullopt, "Abbruch", "alt"},
      {"kein Ordner", "fehlt/neu.pdf",
       "Die PDF-Datei wurde nicht gespeichert: Der Ordner existiert nicht.", "alt"},
      {"Ordner am Ziel", "ordner",
       "Die PDF-Datei wurde nicht gespeichert: Am Ziel liegt ein Ordner.", "alt"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    const fs::path hier = test::freshDir("ziele");
    std::ofstream(hier / "alt.pdf") << "alt";
    fs::create_directory(hier / "ordner");
    test::FakeHost host;
    DateiExport datei(host);
    std::string gemeldet;
    const std::optional<std::string> ziel =
        fall.ziel ? std::optional<std::string>((hier / *fall.ziel).string()) : std::nullopt;
    host.saveAnswers.push_back(ziel);
    datei.speichern(
        art, [](Progress&) { return bytes("%PDF neu"); },
        [&](const std::string& pfad) { gemeldet = pfad; });

    EXPECT_EQ(host.saveTitles, std::vector<std::string>{"Dateinamen auswählen:"});
    EXPECT_EQ(host.saveNames, std::vector<std::string>{"bericht.pdf"});
    std::string meldung = fall.meldung;
    if (const auto stelle = meldung.find("{}"); stelle != std::string::npos) {
      meldung.replace(stelle, 2, *ziel);
    }
    EXPECT_EQ(host.snacks, std::vector<std::string>{meldung});
    EXPECT_EQ(inhalt(hier / "alt.pdf"), fall.danach);
    const bool ok = fall.meldung.rfind("PDF-Datei in ", 0) == 0;
    EXPECT_EQ(datei.letzteDatei(), ok ? ziel : std::nullopt);
    EXPECT_EQ(gemeldet, ok ? *ziel : "");
    // Only a saved file is offered to open.
    EXPECT_EQ(host.actions.size(), ok ? 1u : 0u);
    std::vector<std::string> erwartet = {"alt.pdf", "ordner"};
    if (ok && *fall.ziel == "neu.pdf") erwartet.insert(erwartet.begin() + 1, "neu.pdf");
    EXPECT_EQ(eintraege(hier), erwartet);
    EXPECT_TRUE(fs::is_empty(hier / "ordner"));
  }
}

TEST_F(DateiExportTest, OeffnenUndDruckenNehmenDieGespeicherteDatei) {
  DateiExport datei(host);
  datei.drucken();
  EXPECT_TRUE(host.printed.empty()) << "nothing saved yet, nothing to print";

  const std::string ziel = (ordner / "jahr.pdf").string();
  host.saveAnswers.push_back(ziel);
  datei.speichern(art, [](Progress&) { return bytes("%PDF"); });
  ASSERT_EQ(host.actions.size(), 1u);
  EXPECT_EQ(host.actions[0].label, "Öffnen");
  host.openFailure = "Kein Programm für diese Datei.";
  host.actions[0].onActivate();
  EXPECT_EQ(host.opened, std::vector<std::string>{ziel});
  EXPECT_EQ(host.snacks.back(),
            "Die Datei konnte nicht geöffnet werden: Kein Programm für diese Datei.");

  struct Fall {
    PrintResult antwort;
    std::optional<std::string> meldung;
  };
  const std::vector<Fall> faelle = {
      {{false, "Büro", std::nullopt}, "Das PDF wurde an „Büro“ gesendet."},
      {{false, "", "Der Drucker ist aus."},
       "Das PDF konnte nicht gedruckt werden: Der Drucker ist aus."},
      {{true, "", std::nullopt}, std::nullopt},
  };
  for (const Fall& fall : faelle) {
    host.snacks.clear();
    host.printAnswer = fall.antwort;
    datei.drucken();
    EXPECT_EQ(host.printed.back(), ziel);
    EXPECT_EQ(host.printTitles.back(), "jahr.pdf");
    EXPECT_EQ(host.snacks,
              fall.meldung ? std::vector<std::string>{*fall.meldung} : std::vector<std::string>{});
  }
}

// Content that cannot be made is reported at once, and no dialog opens for nothing.
TEST_F(DateiExportTest, InhaltOhneErfolgOeffnetKeinenDialog) {
  DateiExport datei(host);
  datei.speichern(art,
                  [](Progress&) -> DateiExport::Inhalt { throw std::runtime_error("kaputt"); });
  EXPECT_TRUE(host.saveTitles.empty());
  EXPECT_EQ(host.snacks,
            std::vector<std::string>{"Das PDF wurde nicht erstellt: Unerwarteter Fehler: kaputt"});

  // A writer that fails at the target leaves the target as it was.
  std::ofstream(ordner / "alt.pdf") << "alt";
  host.snacks.clear();
  host.saveAnswers.push_back((ordner / "alt.pdf").string());
  datei.speichern(art, [](Progress&) {
    return DateiExport::Inhalt([](AtomareDatei& d, Progress&) {
      d.inhalt(std::vector<unsigned char>{'x'});
      throw std::runtime_error("Platte voll.");
    });
  });
  EXPECT_EQ(host.snacks,
            std::vector<std::string>{"Die PDF-Datei wurde nicht gespeichert: Platte voll."});
  EXPECT_EQ(inhalt(ordner / "alt.pdf"), "alt");
  EXPECT_EQ(eintraege(ordner), std::vector<std::string>{"alt.pdf"});
}

// The file is written although the screen closed while the dialog was open; only the message
// has nowhere to go.
TEST_F(DateiExportTest, DieDateiEntstehtAuchNachDemSchliessen) {
  SpaeterHost spaet;
  auto datei = std::make_unique<DateiExport>(spaet);
  bool gemeldet = false;
  datei->speichern(
      art, [](Progress&) { return bytes("%PDF"); }, [&](const std::string&) { gemeldet = true; });
  ASSERT_TRUE(spaet.offen);
  datei.reset();
  spaet.offen((ordner / "spaet.pdf").string());
  EXPECT_EQ(inhalt(ordner / "spaet.pdf"), "%PDF");
  EXPECT_FALSE(gemeldet);
  EXPECT_TRUE(spaet.snacks.empty());
}

// "Abbrechen" while the content is made ends the export with its cancel text and no dialog;
// while the file is written, it leaves no file and no temporary one, and an existing file as
// it was.
TEST_F(DateiExportTest, AbgebrochenerExportHinterlaesstKeineDatei) {
  struct Fall {
    const char* name;
    bool beimSchreiben;  // else while the content is made
    const char* ziel;
  };
  const std::vector<Fall> faelle = {
      {"beim Erstellen", false, "neu.pdf"},
      {"beim Schreiben einer neuen Datei", true, "neu.pdf"},
      {"beim Ersetzen", true, "alt.pdf"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    const fs::path hier = test::freshDir("abbruch");
    std::ofstream(hier / "alt.pdf") << "alt";
    test::FakeHost host;
    host.haltArbeit = true;
    host.saveAnswers.push_back((hier / fall.ziel).string());
    DateiExport datei(host);
    bool gemeldet = false;
    bool geschrieben = false;
    // "Abbrechen" is pressed while the work runs, which the work sees at its next check.
    std::shared_ptr<Progress> schreiben;
    datei.speichern(
        art,
        [&](Progress& progress) {
          progress.setTotal(2);
          progress.advance(2);
          if (!fall.beimSchreiben) progress.cancel();
          // A library that writes its file itself, as the spreadsheet's does.
          return DateiExport::Inhalt([&](AtomareDatei& d, Progress&) {
            std::ofstream(d.temporaererPfad()) << "%PDF halb";
            geschrieben = true;
            schreiben->cancel();
          });
        },
        [&](const std::string&) { gemeldet = true; });
    ASSERT_EQ(host.arbeit.size(), 1u);
    EXPECT_TRUE(datei.laeuft());
    if (fall.beimSchreiben) {
      host.arbeiteEinenAuftrag();
      EXPECT_EQ(host.saveTitles.size(), 1u);
      ASSERT_EQ(host.arbeit.size(), 1u);
      schreiben = host.arbeit.front().progress;
    }
    host.arbeiteEinenAuftrag();
    EXPECT_TRUE(host.arbeit.empty());

    EXPECT_EQ(host.snacks, std::vector<std::string>{"Abbruch"});
    EXPECT_EQ(host.saveTitles.size(), fall.beimSchreiben ? 1u : 0u);
    EXPECT_EQ(geschrieben, fall.beimSchreiben);
    EXPECT_FALSE(gemeldet);
    EXPECT_FALSE(datei.letzteDatei());
    EXPECT_FALSE(datei.laeuft());
    EXPECT_EQ(eintraege(hier), std::vector<std::string>{"alt.pdf"});
    EXPECT_EQ(inhalt(hier / "alt.pdf"), "alt");
    std::vector<std::string> laeufe{DateiExport::kErstellen};
    if (fall.beimSchreiben) laeufe.push_back(DateiExport::kSchreiben);
    EXPECT_EQ(host.workerLabels, laeufe);
  }
}

// A screen that closes while its content is being made cancels that work: nobody is left to
// ask where it would go.
TEST_F(DateiExportTest, SchliessenBeimErstellenBrichtAb) {
  host.haltArbeit = true;
  auto datei = std::make_unique<DateiExport>(host);
  datei->speichern(art, [](Progress&) { return bytes("%PDF"); });
  ASSERT_EQ(host.arbeit.size(), 1u);
  const std::shared_ptr<Progress> progress = host.arbeit.front().progress;
  EXPECT_FALSE(progress->cancelled());
  datei.reset();
  EXPECT_TRUE(progress->cancelled());
  host.arbeiteEinenAuftrag();
  EXPECT_TRUE(host.saveTitles.empty());
  EXPECT_TRUE(host.snacks.empty());
  EXPECT_TRUE(fs::is_empty(ordner));
}

}  // namespace
}  // namespace orvel
