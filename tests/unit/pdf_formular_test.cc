/*
 * Tests PdfFormular, which turns one user's data and a list of PdfExemplar values into a form with
 * one copy per parish. The fixture supplies the user and three sample parishes; its helpers
 * produce the form as bytes, either compressed for poppler or uncompressed so that drawing
 * operators can be searched. Tests on wording flatten the extracted text and look for pieces in
 * order, while tests on boxes and writing lines match the content stream with regular expressions.
 * Dates come in two forms: whole numbers such as 19950614 for calendar days, and milliseconds
 * since the epoch for times.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>

#include "pdf_poppler.h"
#include "reports/pdf_formular.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// How the samples mark a count that has no value: the blank is passed in as finished text, and the
// form is expected to print it as it is.
const std::string kLeer(10, '_');

// Noon in local time, as milliseconds since the epoch. Noon stays on the intended calendar day
// even if a clock change moves it by an hour, which matters where a test adds multiples of 24
// hours.
std::int64_t mittag(int jahr, int monat, int tag) {
  std::tm zeit{};
  zeit.tm_year = jahr - 1900;
  zeit.tm_mon = monat - 1;
  zeit.tm_mday = tag;
  zeit.tm_hour = 12;
  zeit.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&zeit)) * 1000;
}

// All white space, line breaks included, as single spaces.
std::string flach(const std::string& text) {
  std::string ergebnis;
  for (char zeichen : text) {
    bool leer = zeichen == ' ' || zeichen == '\n' || zeichen == '\f';
    // Leading blanks vanish because nothing precedes them, but one blank at the end stays: " a \n
    // b " becomes "a b ".
    if (leer && (ergebnis.empty() || ergebnis.back() == ' ')) continue;
    ergebnis.push_back(leer ? ' ' : zeichen);
  }
  return ergebnis;
}

// Each piece is searched for after the end of the one before, so a repeated piece needs its own
// occurrence; text between the pieces is ignored. A miss ends only this helper, since ASSERT
// returns from the function it stands in, and the test goes on.
void erwarteInReihenfolge(const std::string& text, const std::vector<std::string>& stuecke) {
  std::size_t stelle = 0;
  for (const auto& stueck : stuecke) {
    std::size_t gefunden = text.find(stueck, stelle);
    ASSERT_NE(gefunden, std::string::npos)
        << "missing or out of order: " << stueck << "\nin: " << text.substr(stelle);
    stelle = gefunden + stueck.size();
  }
}

// GoogleTest builds a new fixture for each test, so tests can change clara without affecting one
// another.
class PdfFormularTest : public ::testing::Test {
 protected:
  PdfFormularTest() {
    clara.absender.vorname = "Clara";
    clara.absender.nachname = "Wieck";
    clara.absender.nutzerName = "Clara Wieck";
    clara.absender.nutzerStrasse = "Orgelweg 3";
    clara.absender.nutzerOrt = "12345 Kantorstadt";
    clara.absender.pruefungsjahr = 19950614;
    clara.nutzer.organist = 1;
    clara.nutzer.chorleiter = 0;
    clara.nutzer.berufstart = 19900901;
    clara.nutzer.pruefung = "C-Prüfung";
    clara.nutzer.name = "Clara Wieck";
  }

  // The fully filled case. With a minimum of 1.5 the two services yield 2.5 - 1.5 = 1,0 and 3.0 -
  // 1.5 = 1,5 in the table of extra time; the date 20010101 prints as 01.01.2001 and 12.5 km as
  // 12,5.
  static PdfExemplar marien() {
    return {{7, "St. Marien", "Vertretung nach Absprache", 20010101, "12.5"},
            {"3",
             "2",
             kLeer,
             "4",
             kLeer,
             1.5,
             {{"Trauung", "D", 2.5, mittag(2024, 3, 5), mittag(2024, 3, 5) + 3600000},
              {"Beerdigung", "D", 3.0, mittag(2024, 3, 9), mittag(2024, 3, 9) + 3600000}}}};
  }
  static PdfExemplar petri() {
    return {{8, "St. Petri", std::nullopt, std::nullopt, std::nullopt},
            {"11", kLeer, "1", kLeer, kLeer, 1.5, {}}};
  }
  // Even the minimum is absent here, which is allowed as there are no services to subtract it
  // from.
  static PdfExemplar ohneDienste() {
    return {{9, "Friedenskirche", std::nullopt, 19980401, "3"},
            {kLeer, kLeer, kLeer, kLeer, kLeer, std::nullopt, {}}};
  }

  std::vector<unsigned char> bytes(const std::vector<PdfExemplar>& exemplare,
                                   bool komprimieren = true) const {
    return PdfFormular::erstelleBytes(test::datenVerzeichnis(), clara, exemplare, "1.3.2024",
                                      "31.3.2024", std::chrono::system_clock::now(), komprimieren);
  }

  // The content streams in plain text, for looking at what was drawn.
  std::string inhaltsstrom(const std::vector<PdfExemplar>& exemplare) const {
    auto roh = bytes(exemplare, false);
    return {roh.begin(), roh.end()};
  }

  PdfBenutzer clara;
};

TEST(PdfFormular, ZeitraumOhneFuehrendeNullenOderZwoelfLeerzeichen) {
  EXPECT_EQ(PdfFormular::zeitraumText(mittag(2024, 3, 5)), "5.3.2024");
  EXPECT_EQ(PdfFormular::zeitraumText(mittag(2023, 12, 24)), "24.12.2023");
  EXPECT_EQ(PdfFormular::zeitraumText(std::nullopt), std::string(12, ' '));
}

TEST(PdfFormularMehrdauer, AufHundertstelOhneRauschen) {
  struct Fall {
    double faktor, minimum;
    const char* text;
  };
  // 1.3 - 1.1 is slightly less than 0.2 in binary floating point, so the difference has to be
  // rounded to hundredths. A second decimal is dropped when it is zero, but the first one stays:
  // 0,2 and 0,75, yet 1,0.
  const Fall faelle[] = {
      {1.3, 1.1, "0,2"},
      {2.25, 1.5, "0,75"},
      {2.5, 1.5, "1,0"},
      {3.0, 1.5, "1,5"},
      {1.7, 1.1, "0,6"},
      {2.33, 1.0, "1,33"},
      {1.0 + 1.0 / 3, 1.0, "0,33"},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(PdfFormular::mehrdauerText(fall.faktor, fall.minimum), fall.text)
        << fall.faktor << " - " << fall.minimum;
  }
}

TEST_F(PdfFormularTest, DreiDienstgeberGebenDreiExemplareAufNeuenSeiten) {
  auto datei = test::schreibePdf(bytes({marien(), petri(), ohneDienste()}), "drei");
  auto seiten = test::pdfSeiten(datei);
  std::vector<std::size_t> anfaenge;
  for (std::size_t s = 0; s < seiten.size(); ++s) {
    // The title appears once per copy and so marks the page on which the copy begins; pages
    // without it continue the copy before.
    std::size_t titel = seiten[s].find("Mitteilung über geleistete kirchenmusikalische Einsätze");
    if (titel == std::string::npos) continue;
    anfaenge.push_back(s);
    EXPECT_EQ(flach(seiten[s]).rfind("Absender (KirchenmusikerIn)", 0), 0u) << "page " << s + 1;
  }
  ASSERT_EQ(anfaenge.size(), 3u);
  EXPECT_EQ(anfaenge[0], 0u);
  // An end mark, so that copy k covers the pages from anfaenge[k] up to but not including
  // anfaenge[k + 1] for the last copy too.
  anfaenge.push_back(seiten.size());
  std::vector<std::string> exemplare;
  for (std::size_t k = 0; k < 3; ++k) {
    std::string text;
    for (std::size_t s = anfaenge[k]; s < anfaenge[k + 1]; ++s) text += seiten[s] + "\n";
    exemplare.push_back(flach(text));
  }

  const std::string u80(80, '_');
  // Builds the form's expected text in reading order. Only what differs between the parishes is
  // passed in; the counts in sections 2 and 3 are expected blank for all three samples and are
  // therefore fixed. The agreement and the table go between the heading of section 7 and the
  // signatures.
  auto erwartet = [&](const std::string& gemeinde, const std::string& seit,
                      const std::vector<std::string>& anzahlen, const std::string& km,
                      const std::vector<std::string>& vereinbarungUndMehrdauer) {
    std::vector<std::string> stuecke{
        "Absender (KirchenmusikerIn)",
        "Wieck, Clara",
        "Name, Vorname",
        "Orgelweg 3",
        "Straße",
        "12345 Kantorstadt",
        "Wohnort",
        "Mitteilung über geleistete kirchenmusikalische Einsätze",
        "als OrganistIn im Nebenamt ChorleiterIn im Nebenamt",
        "ununterbrochen tätig seit 01.09.1990",
        "ohne Prüfung D-Prüfung C-Prüfung B-Prüfung A-Prüfung",
        "(Zutreffendes bitte ankreuzen)",
        "Abgelegt am: 14.06.1995",
        "Ich bin bei der Kirchengemeinde " + gemeinde + " seit " + seit,
        "als OrganistIn bzw. ChorleiterIn tätig.",
        "Kirchenmusikalische Dienste in der Zeit vom 1.3.2024 bis 31.3.2024",
        "1. Orgelspiel",
        "Hauptgottesdienst mit Abendmahl * " + anzahlen[0] +
            " Hauptgottesdienst mit anschließendem Abendmahl Hauptgottesdienst mit Taufe",
        "* " + anzahlen[1] + " Hauptgottesdienst ohne Abendmahl Abendmahlsgottesdienst mit Beichte",
        "* " + anzahlen[2] +
            " Predigt-, Tageszeiten-, Gebets-, Kinder- und Schulgottesdienst, "
            "Beichtgottesdienst ohne Abendmahl",
        "* " + anzahlen[3] + " Taufe, Trauung, Beerdigung",
        "2. Leitung von Vokalchören",
        "* " + kLeer + " Chorprobe mit einer Dauer von mind. 90 Min.",
        "* " + kLeer + " Chorprobe mit einer Dauer von mind. 60 Min.",
        "* " + kLeer + " Chorprobe mit einer Dauer von weniger als 60 Min.",
        "3. Leitung von Instrumentalchören",
        "* " + kLeer + " Intrumentalprobe mit einer Dauer von mind. 90 Min.",
        "* " + kLeer + " Intrumentalprobe mit einer Dauer von mind. 60 Min.",
        "* " + kLeer + " Intrumentalprobe mit einer Dauer von weniger als 60 Min.",
        "4. Fahrtkilometer",
        km + " km Einfache Entfernung (Angabe nur erforderlich bei einfacher Entfernung von 10 km "
             "und mehr zwischen Wohnort und Einsatzort)",
        "5. Fortbildung",
        "Ich erhielt im oben genannten Zeitraum Dienstbefreiung für die Teilnahme an einer",
        "Fortbildungsveranstaltung des (Landes)Verbandes " + std::string(40, '_') + " ",
        "in der Zeit vom " + std::string(28, '_') + " bis " + std::string(32, '_') + " ",
        "6. Krankheit",
        "Im oben genannten Zeitraum konnte ich wegen krankheitsbedingter Arbeitsunfähigkeit in der",
        "Zeit vom " + std::string(25, '_') + " bis " + std::string(22, '_') +
            " meinen Dienst nicht ausüben.",
        "7. Besondere Vereinbarungen mit der Kirchengemeinde",
    };
    stuecke.insert(stuecke.end(), vereinbarungUndMehrdauer.begin(), vereinbarungUndMehrdauer.end());
    // Two signature lines of 42 underscores with their captions, flattened to one line. Used
    // twice, before the parish office's part and at its end.
    const std::string unterschrift =
        std::string(42, '_') + " " + std::string(42, '_') + " Ort, Datum Unterschrift";
    stuecke.insert(stuecke.end(), {unterschrift, "Vom Pfarramt auszufüllen",
                                   "Die oben genannten Angaben werden bestätigt", unterschrift});
    return stuecke;
  };
  const std::string u81 = " " + std::string(81, '_') + " " + std::string(81, '_') + " ";
  erwarteInReihenfolge(
      exemplare[0],
      erwartet("St. Marien", "01.01.2001", {"3", "2", kLeer, "4"}, "12,5",
               {"Vertretung nach Absprache" + u81 + "8. Mehrdauer Kasualien",
                "Datum Kasualien Mehrdauer 5.3.2024 Trauung 1,0 9.3.2024 Beerdigung 1,5 "}));
  // An empty table row of 80 underscores is for copies without services only. The spaces around it
  // keep the writing lines of 81 from matching.
  EXPECT_EQ(exemplare[0].find(" " + u80 + " "), std::string::npos);
  // A missing start date leaves 8 underscores and a missing distance 5, against 10 for a count.
  erwarteInReihenfolge(exemplare[1],
                       erwartet("St. Petri", "________", {"11", kLeer, "1", kLeer}, "_____",
                                {u81.substr(1) + "8. Mehrdauer Kasualien",
                                 "Datum Kasualien Mehrdauer " + u80 + " "}));
  erwarteInReihenfolge(exemplare[2],
                       erwartet("Friedenskirche", "01.04.1998", {kLeer, kLeer, kLeer, kLeer}, "3",
                                {"Datum Kasualien Mehrdauer " + u80 + " "}));
  EXPECT_EQ(exemplare[0].find("St. Petri"), std::string::npos);
  // The match for the value begins two characters before the unit, a space and the 3, so exactly
  // this distance stands in front of the caption.
  EXPECT_EQ(exemplare[2].find(" km Einfache Entfernung") - exemplare[2].find(" 3 km "), 2u);
}

// However many occasional services push the form down, no page ends with a heading (nor with
// the head of the table).
TEST_F(PdfFormularTest, KeineUeberschriftAlsLetzteZeileEinerSeite) {
  const std::vector<std::string> ueberschriften = {
      "Mitteilung über geleistete kirchenmusikalische Einsätze",
      "1. Orgelspiel",
      "2. Leitung von Vokalchören",
      "3. Leitung von Instrumentalchören",
      "4. Fahrtkilometer",
      "5. Fortbildung",
      "6. Krankheit",
      "7. Besondere Vereinbarungen mit der Kirchengemeinde",
      "8. Mehrdauer Kasualien",
      "Datum Kasualien Mehrdauer",
      "Vom Pfarramt auszufüllen"};
  int pfarramtSeitenAnfang = 0;
  // Each further service adds a row and pushes the rest down a little, so the 45 layouts try page
  // breaks at many places.
  for (int anzahl = 0; anzahl <= 44; ++anzahl) {
    PdfExemplar exemplar = marien();
    exemplar.zaehlung.kasualien.clear();
    for (int i = 0; i < anzahl; ++i) {
      const std::int64_t tag = mittag(2024, 3, 1) + static_cast<std::int64_t>(i) * 86400000;
      exemplar.zaehlung.kasualien.push_back(
          {"Beerdigung" + std::to_string(i), "D", 2.5, tag, tag + 3600000});
    }
    const auto seiten =
        test::pdfSeiten(test::schreibePdf(bytes({exemplar}), "kasualien" + std::to_string(anzahl)));
    ASSERT_GE(seiten.size(), 2u);
    for (std::size_t s = 0; s < seiten.size(); ++s) {
      std::vector<std::string> zeilen;
      std::istringstream ein(seiten[s]);
      for (std::string zeile; std::getline(ein, zeile);) {
        if (!flach(zeile).empty() && flach(zeile) != " ") zeilen.push_back(flach(zeile));
      }
      // Guards the calls to back() and front(), which need at least one line.
      ASSERT_FALSE(zeilen.empty()) << anzahl << " page " << s + 1;
      const std::string letzte = zeilen.back();
      for (const std::string& kopf : ueberschriften) {
        EXPECT_EQ(letzte.find(kopf), std::string::npos)
            << anzahl << " services: page " << s + 1 << " ends with " << letzte;
      }
      if (!zeilen.empty() && zeilen.front().find("Vom Pfarramt auszufüllen") != std::string::npos) {
        ++pfarramtSeitenAnfang;
      }
    }
  }
  // The parish's part did move to a page of its own at least once, so the rule was tried.
  EXPECT_GT(pfarramtSeitenAnfang, 0);
}

TEST_F(PdfFormularTest, SchriftenUndDokumentinformation) {
  auto datei = test::schreibePdf(bytes({marien()}), "schriften");
  std::string schriften = test::pdfFonts(datei);
  // The form uses the regular and bold faces; faces without text are not written.
  for (const char* gesicht : {"SourceSansPro-Regular ", "SourceSansPro-Bold,Bold "}) {
    std::regex zeile(std::string("\\+") + gesicht + " *CID TrueType +Identity-H +yes");
    EXPECT_TRUE(std::regex_search(schriften, zeile)) << gesicht << "\n" << schriften;
  }
  EXPECT_TRUE(std::regex_search(schriften, std::regex("\\nCourier-Bold +Type 1 +WinAnsi +no")))
      << schriften;
  std::string info = test::pdfInfo(datei);
  for (const char* eintrag :
       {"Title:           Kirchenmusikalische Dienste\n", "Author:          Clara Wieck\n",
        "Creator:         Ansgar Bertold Quarnbeck\n", "Producer:        Ansgar B. Quarnbeck",
        "Page size:       595.28 x 841.89 pts (A4)\n"}) {
    EXPECT_NE(info.find(eintrag), std::string::npos) << eintrag << "\n" << info;
  }
}

TEST_F(PdfFormularTest, KaestchenNachRolleUndPruefung) {
  struct Fall {
    std::optional<std::int64_t> organist, chorleiter;
    std::optional<std::string> pruefung;
    // Roles, then ohne/D/C/B/A; x = ticked.
    const char* erwartet;
  };
  // Only the value 1 ticks a role; 2, 0 and no value leave it open. An exam that is unknown, empty
  // or absent ticks the first box, ohne Prüfung, so exactly one of the five is ticked in each
  // case.
  const std::vector<Fall> faelle{
      {1, 0, "C-Prüfung", "x- --x--"},    {1, 1, "A-Prüfung", "xx ----x"},
      {0, 1, "D-Prüfung", "-x -x---"},    {2, std::nullopt, "B-Prüfung", "-- ---x-"},
      {0, 0, "ohne Prüfung", "-- x----"}, {std::nullopt, 0, "", "-- x----"},
      {1, 0, "E-Prüfung", "x- x----"},    {0, 0, std::nullopt, "-- x----"},
  };
  // Ticked: the square filled black, then the white tick of 2 points along
  // (2, 6.5), (13/3, 3.25), (11, 9.75) from its lower left corner.
  const std::regex kaestchen(
      "([0-9.]+) ([0-9.]+) 13 13 re\\n(S|f\\n1 g\\n1 G\\n2 w\\n([0-9.]+) ([0-9.]+) m\\n"
      "([0-9.]+) ([0-9.]+) l\\n([0-9.]+) ([0-9.]+) l\\nS)\\n");
  for (const auto& fall : faelle) {
    clara.nutzer.organist = fall.organist;
    clara.nutzer.chorleiter = fall.chorleiter;
    clara.nutzer.pruefung = fall.pruefung;
    std::string strom = inhaltsstrom({marien()});
    std::string gefunden;
    // Matches arrive in drawing order: two roles, then five exams. Group 3 is a lone S for an
    // empty box or the whole fill and tick sequence, and only in the second case do groups 4 to 9
    // hold numbers.
    for (std::sregex_iterator it(strom.begin(), strom.end(), kaestchen), ende; it != ende; ++it) {
      const auto& m = *it;
      bool gefuellt = m[3].str() != "S";
      gefunden += gefuellt ? 'x' : '-';
      if (gefunden.size() == 2) gefunden += ' ';
      if (!gefuellt) continue;
      double x = std::stod(m[1]), y = std::stod(m[2]);
      EXPECT_NEAR(std::stod(m[4]), x + 2, 0.01);
      EXPECT_NEAR(std::stod(m[5]), y + 6.5, 0.01);
      EXPECT_NEAR(std::stod(m[6]), x + 13.0 / 3, 0.01);
      EXPECT_NEAR(std::stod(m[7]), y + 3.25, 0.01);
      EXPECT_NEAR(std::stod(m[8]), x + 11, 0.01);
      EXPECT_NEAR(std::stod(m[9]), y + 9.75, 0.01);
    }
    EXPECT_EQ(gefunden, fall.erwartet) << fall.pruefung.value_or("(none)");
  }
}

TEST_F(PdfFormularTest, SchreiblinienFuerFehlendeAngaben) {
  // zeichneLinie: a path without area from x to x + 251, filled.
  const std::regex linie("([0-9.]+) ([0-9.]+) m\\n([0-9.]+) \\2 l\\nf\\n");
  // \2 in the pattern demands the same height at both ends, so only level lines count, and each
  // must be 251 points long.
  auto zaehleLinien = [&](const std::vector<PdfExemplar>& exemplare) {
    std::string strom = inhaltsstrom(exemplare);
    int anzahl = 0;
    for (std::sregex_iterator it(strom.begin(), strom.end(), linie), ende; it != ende; ++it) {
      EXPECT_NEAR(std::stod((*it)[3]) - std::stod((*it)[1]), 251, 0.01);
      ++anzahl;
    }
    return anzahl;
  };
  EXPECT_EQ(zaehleLinien({marien()}), 1);  // below the exam date, always
  auto namenlos = marien();
  // An empty parish name is treated as missing and adds a line to the one below the exam date.
  namenlos.gemeinde.name = "";
  EXPECT_EQ(zaehleLinien({namenlos}), 2);
  // Three more details go missing, as no value or as empty text alike, which gives 1 + 3 = 4.
  // First and last name are still set, so it is nutzerName that decides about the name's line.
  clara.absender.nutzerName = std::nullopt;
  clara.absender.nutzerStrasse = "";
  clara.absender.nutzerOrt = std::nullopt;
  EXPECT_EQ(zaehleLinien({marien()}), 4);
  // Both copies repeat the sender's blanks: 4 for the first, 4 + 1 for the one without a parish
  // name.
  EXPECT_EQ(zaehleLinien({marien(), namenlos}), 9);
}

TEST_F(PdfFormularTest, AbsenderUndAngabenMitRandfaellen) {
  struct Fall {
    std::optional<std::string> vorname, nachname, nutzerName;
    std::optional<std::int64_t> berufstart;
    std::optional<std::string> km;
    std::vector<std::string> erwartet;
  };
  // First and last name win over nutzerName if both are there; if the first name is absent or
  // empty, nutzerName is printed. A start of 1990 is no full date and prints nothing, just like
  // none at all. An empty distance prints nothing before km, whereas an absent one gives
  // underscores.
  const std::vector<Fall> faelle{
      {"Clara",
       "Wieck",
       "CW",
       19900901,
       "12.5",
       {"Absender (KirchenmusikerIn) Wieck, Clara Name, Vorname",
        "ununterbrochen tätig seit 01.09.1990 ohne Prüfung", "4. Fahrtkilometer 12,5 km Einfache"}},
      {std::nullopt,
       "Wieck",
       "Clara W.",
       1990,
       "3",
       {"Absender (KirchenmusikerIn) Clara W. Name, Vorname",
        "ununterbrochen tätig seit ohne Prüfung", "4. Fahrtkilometer 3 km Einfache"}},
      {"",
       "Wieck",
       "Clara W.",
       std::nullopt,
       "",
       {"Absender (KirchenmusikerIn) Clara W. Name, Vorname",
        "ununterbrochen tätig seit ohne Prüfung", "4. Fahrtkilometer km Einfache"}},
  };
  for (const auto& fall : faelle) {
    clara.absender.vorname = fall.vorname;
    clara.absender.nachname = fall.nachname;
    clara.absender.nutzerName = fall.nutzerName;
    clara.nutzer.berufstart = fall.berufstart;
    auto exemplar = petri();
    exemplar.gemeinde.km = fall.km;
    std::string text = flach(test::pdfText(test::schreibePdf(bytes({exemplar}), "absender")));
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(text.rfind(fall.erwartet[0], 0), 0u) << text.substr(0, 80);
    erwarteInReihenfolge(text, fall.erwartet);
  }
}

TEST_F(PdfFormularTest, FehlendeSchriftGibtFehlerUndKeineDatei) {
  fs::path daten = test::freshDir("daten");
  fs::create_directories(daten / "assets" / "fonts");
  for (const auto& eintrag : fs::directory_iterator(test::schriftVerzeichnis())) {
    // Leaves out a face the form does not even print with. The export must fail all the same,
    // since a document needs its fonts when it is built.
    if (eintrag.path().filename() == "SourceSansPro-BoldItalic.ttf") continue;
    fs::copy_file(eintrag.path(), daten / "assets" / "fonts" / eintrag.path().filename());
  }
  fs::path ziel = test::freshDir("ziel");
  EXPECT_THROW(PdfFormular::erstelleDatei(ziel / "neu.pdf", daten, clara, {marien()}, "", "",
                                          std::chrono::system_clock::now()),
               ExportFehler);
  // An existing target is the harder case: it must keep its old content although the new form
  // failed.
  std::ofstream(ziel / "alt.pdf") << "alt";
  EXPECT_THROW(PdfFormular::erstelleDatei(ziel / "alt.pdf", daten, clara, {marien()}, "", "",
                                          std::chrono::system_clock::now()),
               ExportFehler);
  std::vector<fs::path> dateien(fs::directory_iterator(ziel), fs::directory_iterator{});
  // Only alt.pdf may be there, so neither neu.pdf nor a temporary file was left.
  ASSERT_EQ(dateien.size(), 1u);
  std::ifstream alt(ziel / "alt.pdf");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(alt), {}), "alt");

  // With all fonts the same call writes the file.
  PdfFormular::erstelleDatei(ziel / "neu.pdf", test::datenVerzeichnis(), clara, {marien()}, "", "",
                             std::chrono::system_clock::now());
  EXPECT_NE(test::pdfInfo(ziel / "neu.pdf").find("Pages:"), std::string::npos);
}

}  // namespace
}  // namespace orvel
