#include "screens/export/pdf_wendholm_export_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets.h"
#include "export_daten.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "pdf_poppler.h"
#include "test_home.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const std::string kLeer(10, '_');

// All white space as single blanks.
std::string flach(const std::string& text) {
  std::string ergebnis;
  for (char zeichen : text) {
    const bool leer = zeichen == ' ' || zeichen == '\n' || zeichen == '\f';
    if (leer && (ergebnis.empty() || ergebnis.back() == ' ')) continue;
    ergebnis.push_back(leer ? ' ' : zeichen);
  }
  return ergebnis;
}

// The copies of the form in a document, each from its sender heading on.
std::vector<std::string> exemplare(const fs::path& datei) {
  const std::string text = flach(test::pdfText(datei));
  const std::string kopf = "Absender (KirchenmusikerIn)";
  std::vector<std::string> teile;
  for (std::size_t anfang = text.find(kopf); anfang != std::string::npos;) {
    const std::size_t naechster = text.find(kopf, anfang + kopf.size());
    teile.push_back(text.substr(anfang, naechster - anfang));
    anfang = naechster;
  }
  return teile;
}

std::vector<std::string> eintraege(const fs::path& ordner) {
  std::vector<std::string> namen;
  for (const auto& e : fs::directory_iterator(ordner)) namen.push_back(e.path().filename());
  std::sort(namen.begin(), namen.end());
  return namen;
}

class PdfWendholmExportStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    daten = test::ExportDaten::anlegen(host.app);
    ordner = test::freshDir("pdf");
  }
  void TearDown() override { setDatenVerzeichnis(test::datenVerzeichnis()); }

  std::vector<std::string> waehle(PdfWendholmExportState& state,
                                  const std::vector<std::string>& namen) {
    std::vector<std::string> gewaehlt;
    for (std::size_t i = 0; i < state.gemeindeAnzahl(); ++i) {
      if (std::find(namen.begin(), namen.end(), state.gemeindeName(i)) == namen.end()) continue;
      state.setGemeindeChecked(i, true);
      gewaehlt.push_back(state.gemeindeName(i));
    }
    return gewaehlt;
  }

  test::FesteZeitzone zone{"Europe/Berlin"};
  test::ExportDaten daten;
  test::FakeHost host;
  fs::path ordner;
};

TEST_F(PdfWendholmExportStateTest, ZeitraumWirdNurMitBeidenDatenGeprueft) {
  const std::int64_t mittag = test::ms(2024, 3, 1, 12);
  struct Fall {
    std::optional<std::int64_t> von, bis;
    bool gueltig;
    const char* vorschlag;
  };
  // Periods are whole days: an end earlier on the same day is that whole day.
  for (const Fall& fall :
       {Fall{mittag, test::ms(2024, 2, 29, 23), false, ""},
        Fall{mittag, mittag - 1, true, "Mitteilung St. Marien 2024-03.pdf"},
        Fall{mittag, mittag, true, "Mitteilung St. Marien 2024-03.pdf"},
        Fall{mittag, std::nullopt, true, "Mitteilung St. Marien ab 2024-03.pdf"},
        Fall{std::nullopt, mittag, true, "Mitteilung St. Marien bis 2024-03.pdf"},
        Fall{std::nullopt, std::nullopt, true, "Mitteilung St. Marien.pdf"}}) {
    SCOPED_TRACE(testing::Message() << fall.von.value_or(0) << " " << fall.bis.value_or(0));
    test::FakeHost host;
    host.app.setAktuelleBenutzerNr(daten.clara);
    PdfWendholmExportState state(host, host.app);
    waehle(state, {"St. Marien"});
    state.setDatumVon(fall.von);
    state.setDatumBis(fall.bis);
    state.datenExportieren();  // the dialog is cancelled
    if (fall.gueltig) {
      EXPECT_EQ(host.snacks, std::vector<std::string>{"Abbruch"});
      EXPECT_EQ(host.saveTitles, std::vector<std::string>{"Dateinamen auswählen:"});
      EXPECT_EQ(host.saveNames, std::vector<std::string>{fall.vorschlag});
    } else {
      EXPECT_EQ(host.snacks, std::vector<std::string>{"Zeitraum ist ungültig !!"});
      EXPECT_TRUE(host.saveTitles.empty());
    }
  }
  EXPECT_TRUE(fs::is_empty(ordner));
}

TEST_F(PdfWendholmExportStateTest, EinExemplarJeDienstgeberMitDenDienstenDesZeitraums) {
  host.app.uhr().stelle(LocalDateTime{2024, 4, 2, 8, 15, 30});
  PdfWendholmExportState state(host, host.app);
  const auto reihenfolge = waehle(state, {"St. Marien", "St. Jakob", "St. Petri"});
  ASSERT_EQ(reihenfolge.size(), 3u);
  state.setDatumVon(test::ms(2024, 3, 1, 0));
  state.setDatumBis(test::ms(2024, 3, 31, 18));
  const fs::path ziel = ordner / "maerz.pdf";
  host.saveAnswers.push_back(ziel.string());
  state.datenExportieren();
  ASSERT_EQ(host.snacks,
            std::vector<std::string>{"PDF-Datei in " + ziel.string() + " gespeichert."});

  // Counts of groups A, B, C and D; group I is on no line of the form. At St. Jakob the
  // second service begins after the time of day picked for the end, and still counts: the
  // period is whole days. St. Petri has none in the period.
  struct Erwartet {
    std::string a, b, c, d;
  };
  const std::map<std::string, Erwartet> zaehlungen = {
      {"St. Marien", {"2", "1", kLeer, "1"}},
      {"St. Jakob", {kLeer, kLeer, "2", kLeer}},
      {"St. Petri", {kLeer, kLeer, kLeer, kLeer}},
  };
  const auto kopien = exemplare(ziel);
  ASSERT_EQ(kopien.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(reihenfolge[k]);
    const std::string& text = kopien[k];
    const Erwartet& z = zaehlungen.at(reihenfolge[k]);
    for (const std::string& stueck : {
             "Ich bin bei der Kirchengemeinde " + reihenfolge[k] + " seit ",
             std::string("Kirchenmusikalische Dienste in der Zeit vom 1.3.2024 bis 31.3.2024"),
             "Hauptgottesdienst mit Abendmahl * " + z.a + " Hauptgottesdienst mit anschließendem",
             "* " + z.b + " Hauptgottesdienst ohne Abendmahl",
             "* " + z.c + " Predigt-, Tageszeiten-",
             "* " + z.d + " Taufe, Trauung, Beerdigung",
         }) {
      EXPECT_NE(text.find(stueck), std::string::npos) << stueck << "\nin: " << text;
    }
  }
  EXPECT_NE(test::pdfInfo(ziel).find("Author:          Clara\n"), std::string::npos);
  // Made when the context's clock says.
  const std::string iso = test::ausgabeVon("pdfinfo -isodates " + test::inAnfuehrung(ziel));
  EXPECT_NE(iso.find("CreationDate:    2024-04-02T08:15:30+02\n"), std::string::npos) << iso;
}

TEST_F(PdfWendholmExportStateTest, AbbruchOderUnbrauchbaresZielHinterlassenKeineDatei) {
  struct Fall {
    std::optional<std::string> ziel;  // below the folder
    std::string meldung;
  };
  const std::string nichtGespeichert = "Die PDF-Datei wurde nicht gespeichert: ";
  const std::vector<Fall> faelle = {
      {std::nullopt, "Abbruch"},
      {"fehlt/x.pdf", nichtGespeichert + "Der Ordner existiert nicht."},
      {"ordner", nichtGespeichert + "Am Ziel liegt ein Ordner."},
  };
  PdfWendholmExportState state(host, host.app);
  waehle(state, {"St. Jakob"});
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.meldung);
    const fs::path hier = test::freshDir("ziele");
    std::ofstream(hier / "alt.pdf") << "alter Inhalt";
    fs::create_directory(hier / "ordner");
    host.snacks.clear();
    host.saveAnswers.push_back(fall.ziel ? std::optional<std::string>((hier / *fall.ziel).string())
                                         : std::nullopt);
    state.datenExportieren();
    EXPECT_EQ(host.snacks, std::vector<std::string>{fall.meldung});
    EXPECT_EQ(eintraege(hier), (std::vector<std::string>{"alt.pdf", "ordner"}));
    EXPECT_TRUE(fs::is_empty(hier / "ordner"));
  }
}

// "Drucken…" prints the PDF saved last, and only once there is one; what the print dialog
// answers becomes the message.
TEST_F(PdfWendholmExportStateTest, DruckenNimmtDasZuletztGespeichertePdf) {
  PdfWendholmExportState state(host, host.app);
  waehle(state, {"St. Jakob"});
  state.drucken();
  EXPECT_TRUE(host.printed.empty());
  EXPECT_FALSE(state.letztePdf());

  host.saveAnswers = {(ordner / "erst.pdf").string(), std::nullopt, (ordner / "dann.pdf").string()};
  for (int i = 0; i < 3; ++i) state.datenExportieren();
  EXPECT_EQ(state.letztePdf(), (ordner / "dann.pdf").string());

  struct Fall {
    PrintResult antwort;
    std::optional<std::string> meldung;
  };
  const std::vector<Fall> faelle = {
      {{true, "", std::nullopt}, std::nullopt},
      {{false, "Büro", std::nullopt}, "Das PDF wurde an „Büro“ gesendet."},
      {{false, "Büro", "Drucker ist aus."},
       "Das PDF konnte nicht gedruckt werden: Drucker ist aus."},
  };
  for (const Fall& fall : faelle) {
    host.snacks.clear();
    host.printAnswer = fall.antwort;
    state.drucken();
    EXPECT_EQ(host.printed.back(), (ordner / "dann.pdf").string());
    EXPECT_EQ(host.printTitles.back(), "dann.pdf");
    EXPECT_EQ(host.snacks,
              fall.meldung ? std::vector<std::string>{*fall.meldung} : std::vector<std::string>{});
  }
}

TEST_F(PdfWendholmExportStateTest, OhneSchriftenKeinDialogUndKeineDatei) {
  PdfWendholmExportState state(host, host.app);
  waehle(state, {"St. Marien"});
  setDatenVerzeichnis(test::freshDir("ohne_schriften"));
  host.saveAnswers.push_back((ordner / "x.pdf").string());
  state.datenExportieren();
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_EQ(host.snacks[0].rfind("Das PDF wurde nicht erstellt: Schriftdatei „", 0), 0u)
      << host.snacks[0];
  EXPECT_TRUE(host.saveTitles.empty());
  EXPECT_TRUE(fs::is_empty(ordner));
}

}  // namespace
}  // namespace orvel
