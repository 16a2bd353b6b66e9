#include "kalender/kalender_zuordnung.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvel::kalender {
namespace {

daten::Gemeinde gemeinde(std::int64_t id, const char* name, const char* strasse, const char* ort,
                         int istDefault = 0) {
  daten::Gemeinde g;
  g.gemeindeId = id;
  g.name = name;
  g.strasse = strasse;
  g.ort = ort;
  g.gemeindedefault = istDefault;
  return g;
}

daten::Entgelt entgelt(std::int64_t id, const char* art, double stunden, int istDefault = 0) {
  daten::Entgelt e;
  e.entgeltId = id;
  e.gruppe = "D";
  e.artDesDienstes = art;
  e.stundenFaktor = stunden;
  e.entgeltDefault = istDefault;
  return e;
}

KalenderTermin termin(const char* titel, const char* ort, const char* kalender, int minuten) {
  KalenderTermin t;
  t.titel = titel;
  t.ort = ort;
  t.kalenderName = kalender;
  t.beginnMs = 1'000'000'000'000;
  t.endeMs = t.beginnMs + std::int64_t{minuten} * 60'000;
  return t;
}

enum : std::int64_t { kMarien = 1, kBovenden = 2, kWeende = 3 };
enum : std::int64_t {
  kHauptgottesdienst = 10,
  kAbendmahl,
  kBeerdigung30,
  kBeerdigungUeber30,
  kBeerdigungUeber45,
  kBeerdigungUeber60,
  kTaufe30,
  kTaufeMitGottesdienst,
  kChor60,
  kChor90,
};

KalenderZuordnung zuordnung(std::vector<daten::KalenderRegel> regeln = {}) {
  return KalenderZuordnung(
      {gemeinde(kMarien, "Ev.-luth. Kirchengemeinde St. Marien", "Marienstraße 3", "Göttingen", 1),
       gemeinde(kBovenden, "Ev.-luth. Kirchengemeinde Bovenden", "Kirchplatz 1", "Bovenden"),
       gemeinde(kWeende, "Ev.-luth. Kirchengemeinde Weende", "Hennebergstraße 7", "Göttingen")},
      {entgelt(kHauptgottesdienst, "Hauptgottesdienst ohne Abendmahl", 2.5, 1),
       entgelt(kAbendmahl, "Hauptgottesdienst mit Abendmahl", 3.0),
       entgelt(kBeerdigung30, "Beerdigung bis 30 Min.", 1.5),
       entgelt(kBeerdigungUeber30, "Beerdigung mehr als 30 Min.", 1.75),
       entgelt(kBeerdigungUeber45, "Beerdigung mehr als 45 Min.", 2.0),
       entgelt(kBeerdigungUeber60, "Beerdigung mehr als 60 Min.", 2.25),
       entgelt(kTaufe30, "Taufe bis 30 Min.", 1.5),
       entgelt(kTaufeMitGottesdienst, "Hauptgottesdienst mit Taufe", 3.0),
       entgelt(kChor60, "Vokalchorleitung mind. 60 Min.", 2.5),
       entgelt(kChor90, "Vokalchorleitung mind. 90 Min.", 3.0)},
      std::move(regeln));
}

TEST(KalenderZuordnung, GemeindeAusOrtUndKalendername) {
  struct Fall {
    const char* titel;
    const char* ort;
    const char* kalender;
    std::int64_t erwartet;
  };
  const Fall faelle[] = {
      // The town as a whole word, from the place or the calendar's name.
      {"Gottesdienst", "Kirche Bovenden", "", kBovenden},
      {"Gottesdienst", "", "Dienstplan BOVENDEN", kBovenden},
      // The street, with German case folding of "ß".
      {"Gottesdienst", "MARIENSTRASSE 3, Göttingen", "", kMarien},
      {"Gottesdienst", "Hennebergstraße", "", kWeende},
      // "Göttingen" is the town of two employers and tells neither apart; "Weende" does.
      {"Gottesdienst", "Weende, Göttingen", "", kWeende},
      // Not inside another word: "Bovendener Str." is no hit, nor is "Kirchengemeinde".
      {"Gottesdienst", "Bovendener Str. 2", "Kirchengemeinde", kMarien},
      // The title only when place and calendar name none.
      {"Konzert in Weende", "", "", kWeende},
      {"Konzert in Weende", "Kirchplatz 1, Bovenden", "", kBovenden},
      // Nothing matches: the default employer.
      {"Gottesdienst", "Friedhofskapelle", "Mein Kalender", kMarien},
  };
  const KalenderZuordnung z = zuordnung();
  for (const Fall& f : faelle) {
    EXPECT_EQ(z.gemeindeFuer(termin(f.titel, f.ort, f.kalender, 60)), f.erwartet)
        << f.titel << " / " << f.ort << " / " << f.kalender;
  }
}

// A calendar repeats its titles and places many times: each text is folded once, and a
// folded text gives the same answer at its hundredth event as at its first, in ASCII as with
// umlauts and "ß".
TEST(KalenderZuordnung, WiederholteTexteGebenDieselbeAntwort) {
  struct Fall {
    const char* titel;
    const char* ort;
    std::int64_t gemeinde, entgelt;
  };
  const Fall faelle[] = {
      {"HAUPTGOTTESDIENST MIT ABENDMAHL", "KIRCHE BOVENDEN", kBovenden, kAbendmahl},
      {"Beerdigung", "MARIENSTRASSE 3", kMarien, kBeerdigungUeber45},
      {"ÖKUMENISCHE BEERDIGUNG", "Hennebergstraße", kWeende, kBeerdigungUeber45},
  };
  const KalenderZuordnung z = zuordnung();
  for (int runde = 0; runde < 3; ++runde) {
    for (const Fall& f : faelle) {
      SCOPED_TRACE(std::string(f.titel) + " / " + f.ort + " / Runde " + std::to_string(runde));
      const KalenderTermin t = termin(f.titel, f.ort, "", 50);
      EXPECT_EQ(z.gemeindeFuer(t), f.gemeinde);
      EXPECT_EQ(z.entgeltFuer(t), f.entgelt);
    }
  }
}

TEST(KalenderZuordnung, VerguetungAusTitelUndDauer) {
  struct Fall {
    const char* titel;
    int minuten;
    std::int64_t erwartet;
  };
  const Fall faelle[] = {
      {"Beerdigung Frau Krüger", 25, kBeerdigung30},
      {"Beerdigung Frau Krüger", 30, kBeerdigung30},
      {"Beerdigung Frau Krüger", 45, kBeerdigungUeber30},
      {"BEERDIGUNG", 50, kBeerdigungUeber45},
      {"Beerdigung", 95, kBeerdigungUeber60},
      {"Taufe Familie Sommer", 30, kTaufe30},
      // More shared words win: the service with baptism, not the baptism alone.
      {"Hauptgottesdienst mit Taufe", 30, kTaufeMitGottesdienst},
      {"Hauptgottesdienst mit Abendmahl", 60, kAbendmahl},
      // Among equals by words, the hours: the shortest that is not shorter than the event.
      {"Hauptgottesdienst", 160, kAbendmahl},
      {"Hauptgottesdienst", 60, kHauptgottesdienst},
      {"Vokalchorleitung Kantorei", 75, kChor60},
      {"Vokalchorleitung Kantorei", 120, kChor90},
      // No word shared ("Chorprobe" is not "Probe"): the default item.
      {"Probe", 90, kHauptgottesdienst},
  };
  const KalenderZuordnung z = zuordnung();
  for (const Fall& f : faelle) {
    EXPECT_EQ(z.entgeltFuer(termin(f.titel, "", "", f.minuten)), f.erwartet)
        << f.titel << " " << f.minuten;
  }
}

TEST(KalenderZuordnung, GelernteWoerterZuerst) {
  const KalenderZuordnung z = zuordnung({{daten::KalenderRegel::kGemeinde, "kapelle", kWeende},
                                         {daten::KalenderRegel::kEntgelt, "trauerfeier", kChor90},
                                         {daten::KalenderRegel::kEntgelt, "beerdigung", 999}});
  EXPECT_EQ(z.gemeindeFuer(termin("Gottesdienst", "Kapelle Bovenden", "", 60)), kWeende);
  EXPECT_EQ(z.entgeltFuer(termin("Beerdigung Trauerfeier", "", "", 25)), kChor90);
  // A rule whose item is gone gives way to the guess.
  EXPECT_EQ(z.entgeltFuer(termin("Beerdigung", "", "", 25)), kBeerdigung30);
}

}  // namespace
}  // namespace orvel::kalender
