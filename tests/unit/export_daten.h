#pragma once

// Fixture data shared by the tests of the two export screens.

#include <cstdint>

#include "app_zustand.h"
#include "db/connection.h"
#include "fixture_db.h"
#include "util/zeit.h"
#include "vars_und_consts.h"

namespace orvel::test {

inline std::int64_t ms(int jahr, int monat, int tag, int stunde, int minute = 0) {
  return toEpochMillis(LocalDateTime{jahr, monat, tag, stunde, minute});
}

// Clara (the current user) has entries at St. Marien, St. Jakob and St. Petri; Robert has
// entries at St. Marien and at the Friedenskirche; Hanna has none; Leerkirche has no entry
// at all. In March 2024 Clara served
//   St. Marien: A twice, B once, D once, I once,
//   St. Jakob:  C twice, both on the 31st (16:00 to 17:00, and from 18:30),
// and at St. Petri only on 25 February.
struct ExportDaten {
  std::int64_t clara = 0, robert = 0, hanna = 0;
  std::int64_t marien = 0, jakob = 0, petri = 0, frieden = 0, leer = 0;
  std::int64_t a = 0, b = 0, c = 0, d = 0, i = 0;

  static ExportDaten anlegen(AppZustand& app) {
    frischeDatenbank();
    db::Connection db = test::verbindung();
    // One commit instead of one per row keeps the tests quick.
    db::Transaction schreiben(db);
    ExportDaten x;
    x.clara = fuegeBenutzerEin(db, "Clara");
    x.robert = fuegeBenutzerEin(db, "Robert");
    x.hanna = fuegeBenutzerEin(db, "Hanna");
    x.marien = fuegeGemeindeEin(db, "St. Marien", "12,5");
    x.jakob = fuegeGemeindeEin(db, "St. Jakob", "8");
    x.leer = fuegeGemeindeEin(db, "Leerkirche", "3");
    x.petri = fuegeGemeindeEin(db, "St. Petri", "");
    x.frieden = fuegeGemeindeEin(db, "Friedenskirche", "4");
    x.a = fuegeEntgeltEin(db, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
    x.b = fuegeEntgeltEin(db, "B", "Hauptgottesdienst ohne Abendmahl", 2.5);
    x.c = fuegeEntgeltEin(db, "C", "Predigtgottesdienst", 2.0);
    x.d = fuegeEntgeltEin(db, "D", "Trauung", 1.5);
    x.i = fuegeEntgeltEin(db, "I", "Orgelunterricht", 1.0);

    const auto dienst = [&](std::int64_t benutzer, std::int64_t gemeinde, std::int64_t entgelt,
                            std::int64_t von, std::int64_t bis, const char* km = "") {
      fuegeDienstEin(db, benutzer, gemeinde, entgelt, von, bis, km);
    };
    dienst(x.clara, x.marien, x.a, ms(2024, 3, 3, 10), ms(2024, 3, 3, 11), "12,5");
    dienst(x.clara, x.marien, x.a, ms(2024, 3, 10, 10), ms(2024, 3, 10, 11));
    dienst(x.clara, x.marien, x.b, ms(2024, 3, 17, 10), ms(2024, 3, 17, 11), "12");
    dienst(x.clara, x.marien, x.d, ms(2024, 3, 20, 14), ms(2024, 3, 20, 15));
    dienst(x.clara, x.marien, x.i, ms(2024, 3, 24, 9), ms(2024, 3, 24, 10));
    dienst(x.clara, x.jakob, x.c, ms(2024, 3, 31, 16), ms(2024, 3, 31, 17), "8");
    dienst(x.clara, x.jakob, x.c, ms(2024, 3, 31, 18, 30), ms(2024, 3, 31, 19, 30), "8");
    dienst(x.clara, x.petri, x.a, ms(2024, 2, 25, 10), ms(2024, 2, 25, 11));
    dienst(x.robert, x.marien, x.a, ms(2024, 3, 3, 10), ms(2024, 3, 3, 11));
    dienst(x.robert, x.frieden, x.c, ms(2024, 3, 5, 10), ms(2024, 3, 5, 11));
    schreiben.commit();
    app.setAktuelleBenutzerNr(x.clara);
    return x;
  }
};

}  // namespace orvel::test
