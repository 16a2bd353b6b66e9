/*
 * Tests PdfDokument mainly through its output: a document is built from a font folder, gets pages
 * directly or through PdfLayout, and is written out and read back with the poppler tools. The
 * text, fonts and document information that those tools report are compared with what went in.
 * Other tests provoke errors and expect an ExportFehler, be it for drawing without a page, for
 * unusable fonts or for a target that cannot be written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <regex>

#include "pdf_poppler.h"
#include "reports/pdf_dokument.h"
#include "reports/pdf_layout.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Reads the bytes unchanged. A path that cannot be opened gives an empty string, so the failure
// shows up in the caller's comparison.
std::string leseDatei(const fs::path& datei) {
  std::ifstream ein(datei, std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

// Central European time written as a POSIX rule, so no time zone database is needed.
class MitteleuropaeischeZeit {
 public:
  MitteleuropaeischeZeit() {
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    if (const char* alt = std::getenv("TZ")) _alt = alt;
    // POSIX counts the offset westward, so CET-1 is one hour ahead of UTC. Summer time runs from
    // the last Sunday in March to the last Sunday in October, where it ends at 3 o'clock.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  ~MitteleuropaeischeZeit() {
    if (_alt) {
      setenv("TZ", _alt->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> _alt;
};

TEST(PdfDokument, InformationenUndSeitenformat) {
  MitteleuropaeischeZeit zeitzone;
  struct Fall {
    std::int64_t sekunden;
    const char* erstellt;
  };
  // The first value is 13:07:09 UTC and falls in winter time, giving 14:07:09+01; the second is
  // 10:00:00 UTC in summer, giving 12:00:00+02. One case alone would not notice a fixed offset.
  for (auto [sekunden, erstellt] :
       {Fall{1709644029, "2024-03-05T14:07:09+01"}, Fall{1719828000, "2024-07-01T12:00:00+02"}}) {
    PdfDokument dokument(test::schriftVerzeichnis());
    dokument.setzeInfo({"Kirchenmusikalische Dienste", "Jürgen Müßig", "Ansgar Bertold Quarnbeck",
                        "Ansgar B. Quarnbeck", system_clock::time_point(seconds(sekunden))});
    dokument.neueSeite();
    auto datei = test::schreibePdf(dokument.alsBytes(), "info");
    std::string info = test::pdfInfo(datei);
    EXPECT_NE(info.find("Title:           Kirchenmusikalische Dienste\n"), std::string::npos)
        << info;
    EXPECT_NE(info.find("Author:          Jürgen Müßig\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Ansgar Bertold Quarnbeck\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Producer:        Ansgar B. Quarnbeck"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       595.28 x 841.89 pts (A4)"), std::string::npos) << info;
    std::string iso = test::ausgabeVon("pdfinfo -isodates " + test::inAnfuehrung(datei));
    EXPECT_NE(iso.find(std::string("CreationDate:    ") + erstellt + "\n"), std::string::npos)
        << iso;
  }
}

TEST(PdfDokument, FehlendeZeichenWerdenSichtbarErsetzt) {
  struct Fall {
    PdfSchrift schrift;
    std::string text;
    std::string gezeigt;
  };
  const std::vector<Fall> faelle{
      {PdfSchrift::normal, "Grüße aus Köln – 5 €", "Grüße aus Köln – 5 €"},
      {PdfSchrift::normal, "Chor 漢字 Probe", "Chor ?? Probe"},
      {PdfSchrift::fett, "kaputt\xff\xfe.", "kaputt??."},
      {PdfSchrift::kursiv, "Noten \xF0\x9D\x84\x9E Takt", "Noten ? Takt"},  // outside the BMP
      {PdfSchrift::fettKursiv, "Ärger \u2603", "Ärger ?"},
      {PdfSchrift::courierFett, "12 € äÖ", "12 € äÖ"},
      {PdfSchrift::courierFett, "Ω7", "?7"},
  };
  PdfDokument dokument(test::schriftVerzeichnis());
  PdfLayout layout;
  for (const auto& fall : faelle) {
    EXPECT_EQ(dokument.darstellbar(fall.schrift, fall.text), fall.gezeigt);
    // Gets the original text, so drawing has to do the replacement itself for the search below to
    // succeed.
    layout.hinzufuegen(PdfLayout::text(fall.text, {fall.schrift, 12}));
  }
  layout.zeichnen(dokument);
  auto datei = test::schreibePdf(dokument.alsBytes(), "ersatz");
  std::string text = test::pdfText(datei);
  std::size_t stelle = 0;
  for (const auto& fall : faelle) {
    // Starts at the previous hit, which makes the order of the lines count. After a miss the
    // search starts at npos, so the remaining cases fail as well.
    stelle = text.find(fall.gezeigt + "\n", stelle);
    EXPECT_NE(stelle, std::string::npos) << fall.gezeigt << "\nin:\n" << text;
  }
  // Each face in use is embedded; the standard font is not.
  std::string schriften = test::pdfFonts(datei);
  for (const char* gesicht : {"SourceSansPro-Regular", "SourceSansPro-Bold,Bold",
                              "SourceSansPro-It,Italic", "SourceSansPro-BoldIt,Bold"}) {
    std::regex zeile(std::string("\\+") + gesicht + " +CID TrueType +Identity-H +yes");
    EXPECT_TRUE(std::regex_search(schriften, zeile)) << gesicht << "\n" << schriften;
  }
  EXPECT_TRUE(std::regex_search(schriften, std::regex("\\nCourier-Bold +Type 1 +WinAnsi +no")))
      << schriften;
}

TEST(PdfDokument, TextschichtLiestSichOhneWarnungen) {
  const std::string text = "Grüße – „Prüfung“ 5 € fi";
  for (const bool komprimiert : {false, true}) {
    PdfDokument dokument(test::schriftVerzeichnis(), komprimiert);
    PdfLayout layout;
    for (auto schrift :
         {PdfSchrift::normal, PdfSchrift::fett, PdfSchrift::kursiv, PdfSchrift::fettKursiv}) {
      layout.hinzufuegen(PdfLayout::text(text, {schrift, 12}));
    }
    layout.zeichnen(dokument);
    const auto datei = test::schreibePdf(dokument.alsBytes(), "textschicht");
    // Only what poppler says on stderr: the text itself goes nowhere.
    const std::string pfad = test::inAnfuehrung(datei);
    // The outer 2>&1 covers both commands, while >/dev/null inside drops only the normal output of
    // pdffonts. Because of &&, pdffonts runs only if pdftotext succeeded.
    const std::string meldungen = test::ausgabeVon(
        "((pdftotext " + pfad + " /dev/null && pdffonts " + pfad + " >/dev/null) 2>&1)");
    EXPECT_EQ(meldungen, "") << komprimiert;
    const std::string gelesen = test::pdfText(datei);
    std::size_t anzahl = 0;
    for (auto stelle = gelesen.find(text); stelle != std::string::npos;
         stelle = gelesen.find(text, stelle + 1)) {
      ++anzahl;
    }
    EXPECT_EQ(anzahl, 4u) << gelesen;
  }
}

TEST(PdfDokument, BibliotheksfehlerWerdenZuAusnahmen) {
  PdfDokument dokument(test::schriftVerzeichnis());
  try {
    dokument.schreibe(PdfSchrift::normal, 12, 10, 10, "ohne Seite");
    ADD_FAILURE() << "drawing without a page must fail";
  } catch (const ExportFehler& fehler) {
    EXPECT_NE(std::string(fehler.what()).find("keine Seite"), std::string::npos);
  }
  // With a page in place the font size is the only thing left to fail, and the document must still
  // be usable after the first exception.
  dokument.neueSeite();
  try {
    dokument.schreibe(PdfSchrift::normal, 0, 10, 10, "Größe null");
    ADD_FAILURE() << "a font size of 0 must fail";
  } catch (const ExportFehler& fehler) {
    EXPECT_NE(std::string(fehler.what()).find("PDF-Fehler beim Schreiben eines Textes"),
              std::string::npos)
        << fehler.what();
  }
}

TEST(PdfDokument, UnbrauchbareSchriftdateien) {
  // An empty file, plain text and a real font cut off after 600 bytes. The other faces stay
  // intact, so one bad file must be enough to make the constructor throw.
  for (const std::string& inhalt :
       {std::string(), std::string("kein TrueType"),
        leseDatei(test::schriftVerzeichnis() / "SourceSansPro-Bold.ttf").substr(0, 600)}) {
    fs::path ordner = test::freshDir("schriften");
    for (const auto& eintrag : fs::directory_iterator(test::schriftVerzeichnis())) {
      fs::copy_file(eintrag.path(), ordner / eintrag.path().filename());
    }
    // The temporary stream closes at the end of the statement, so the damaged font is on disk
    // before the constructor reads it.
    std::ofstream(ordner / "SourceSansPro-Bold.ttf", std::ios::binary | std::ios::trunc) << inhalt;
    EXPECT_THROW(PdfDokument dokument(ordner), ExportFehler) << inhalt.size();
  }
  EXPECT_THROW(PdfDokument dokument(test::freshDir("leer")), ExportFehler);
}

TEST(PdfDokument, SpeichernErsetztDasZielNurImGanzen) {
  fs::path ordner = test::freshDir("speichern");
  fs::path ziel = ordner / "dienste.pdf";
  std::ofstream(ziel) << "alter Inhalt";

  PdfDokument dokument(test::schriftVerzeichnis());
  dokument.neueSeite();
  dokument.speichern(ziel);
  EXPECT_EQ(leseDatei(ziel).substr(0, 5), "%PDF-");
  EXPECT_NE(test::pdfInfo(ziel).find("Pages:           1\n"), std::string::npos);

  // A target that cannot be replaced (a folder with content) makes the save fail and
  // leaves nothing behind.
  fs::path verzeichnis = ordner / "belegt.pdf";
  fs::create_directories(verzeichnis);
  std::ofstream(verzeichnis / "darin.txt") << "bleibt";
  EXPECT_THROW(dokument.speichern(verzeichnis), ExportFehler);
  EXPECT_EQ(leseDatei(verzeichnis / "darin.txt"), "bleibt");
  EXPECT_THROW(dokument.speichern(ordner / "fehlt" / "x.pdf"), ExportFehler);
  std::vector<std::string> namen;
  for (const auto& eintrag : fs::directory_iterator(ordner)) {
    namen.push_back(eintrag.path().filename().string());
  }
  // Directory order is unspecified, hence the sorting. The exact list also shows that neither the
  // successful save nor the two failed ones left a temporary file in this folder.
  std::sort(namen.begin(), namen.end());
  EXPECT_EQ(namen, (std::vector<std::string>{"belegt.pdf", "dienste.pdf"}));
}

}  // namespace
}  // namespace orvel
