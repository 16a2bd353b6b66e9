#include "daten/jahres_uebersicht_abfrage.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "daten/stundensatz_verlauf.h"
#include "util/zeit.h"

namespace orvel {

namespace {

// The services that the statement export can see: the joins drop entries whose employer
// or pay-rate item has gone.
constexpr const char* kSichtbareDienste =
    " FROM Dienste d"
    " JOIN Benutzer b ON b.benutzer_id = d.benutzer_id"
    " JOIN Gemeinde g ON g.gemeinde_id = d.gemeinde_id"
    " JOIN EntgeltTabelle e ON e.entgelt_id = d.entgelt_id"
    " WHERE d.benutzer_id = ?";

// SQLite turns an instant into local time with the C library's zone rules, the same rules
// that turned the picked local time into the stored instant; so a service at 00:30 on the
// first of a month stays in that month across daylight-saving changes.
std::string lokal(const char* format) {
  return std::string("CAST(strftime('") + format +
         "', d.datum_von / 1000, 'unixepoch', 'localtime') AS INTEGER)";
}

}  // namespace

std::optional<UebersichtBenutzer> JahresUebersichtAbfrage::benutzer(std::int64_t benutzerNr) {
  const db::Rows zeilen = _database.open().select(
      "SELECT benutzer_id, name, stundenSatz FROM Benutzer WHERE benutzer_id = ?", {benutzerNr});
  if (zeilen.empty()) return std::nullopt;
  const db::Row& zeile = zeilen.front();
  return UebersichtBenutzer{zeile.integer("benutzer_id"), zeile.optText("name").value_or(""),
                            zeile.optReal("stundenSatz")};
}

std::vector<int> JahresUebersichtAbfrage::jahreMitDiensten(std::int64_t benutzerNr) {
  // One step of the index (user, begin) per year: the first service from a year's first local
  // midnight on names the next year that has services, and the search goes on from the
  // midnight after it. Reading every begin cost as much as the rest of the overview together.
  std::vector<int> jahre;
  auto verbindung = _database.open();
  db::Statement erster =
      verbindung.prepare(std::string("SELECT CAST(d.datum_von AS INTEGER) AS beginn") +
                         kSichtbareDienste + " AND d.datum_von >= ? ORDER BY d.datum_von LIMIT 1");
  std::int64_t ab = std::numeric_limits<std::int64_t>::min();
  for (;;) {
    const db::Rows zeilen = erster.query({benutzerNr, ab});
    if (zeilen.empty()) break;
    const std::optional<LocalDateTime> zeit = fromEpochMillis(zeilen.front().integer("beginn"));
    if (!zeit) break;
    if (jahre.empty() || jahre.back() != zeit->year) jahre.push_back(zeit->year);
    std::int64_t naechstesJahr = 0;
    try {
      naechstesJahr = toEpochMillis({zeit->year + 1, 1, 1});
    } catch (const std::out_of_range&) {
      break;
    }
    // A begin stored as text sorts after every number: it was placed, and nothing follows.
    if (naechstesJahr <= ab) break;
    ab = naechstesJahr;
  }
  return {jahre.rbegin(), jahre.rend()};
}

std::vector<UebersichtPosten> JahresUebersichtAbfrage::posten(std::int64_t benutzerNr,
                                                              std::optional<int> jahr) {
  if (!jahr) return _postenGesamt(benutzerNr);
  std::string zeitraum;
  std::vector<db::Value> werte{benutzerNr};
  if (jahr) {
    zeitraum = " AND d.datum_von >= ? AND d.datum_von < ?";
    werte.emplace_back(toEpochMillis({*jahr, 1, 1}));
    werte.emplace_back(toEpochMillis({*jahr + 1, 1, 1}));
  }
  const db::Rows zeilen =
      _database.open().select("SELECT g.gemeinde_id, g.name, " + lokal(jahr ? "%m" : "%Y") +
                                  " AS abschnitt, e.gruppe, d.km, COUNT(*) AS anzahl,"
                                  " TOTAL(e.stundenFaktor) AS stunden, " +
                                  daten::StundenSatzVerlauf::satzAmDienstTag("d", "b") +
                                  " AS satz" + kSichtbareDienste + zeitraum +
                                  " GROUP BY g.gemeinde_id, abschnitt, e.gruppe, d.km, satz"
                                  " ORDER BY g.gemeinde_id, abschnitt, e.gruppe",
                              werte);
  std::vector<UebersichtPosten> posten;
  posten.reserve(zeilen.size());
  for (const db::Row& zeile : zeilen) {
    posten.push_back({zeile.integer("gemeinde_id"), zeile.optText("name").value_or(""),
                      static_cast<int>(zeile.optInteger("abschnitt").value_or(0)),
                      zeile.optText("gruppe").value_or(""), Kilometer::aus(zeile.optText("km")),
                      zeile.integer("anzahl"), zeile.real("stunden"), zeile.optReal("satz")});
  }
  return posten;
}

std::vector<UebersichtPosten> JahresUebersichtAbfrage::_postenGesamt(std::int64_t benutzerNr) {
  const std::optional<UebersichtBenutzer> nutzer = benutzer(benutzerNr);
  if (!nutzer) return {};
  // The rate stretches of the history (none: the user's one rate), each from its first local
  // midnight on.
  const std::vector<daten::SatzAb> abschnitte = daten::satzAbschnitte(
      daten::StundenSatzVerlauf(_database).verlauf(benutzerNr), nutzer->stundenSatz);
  std::vector<std::int64_t> abschnittBeginn;
  for (const daten::SatzAb& a : abschnitte) {
    if (a.gueltigAb <= 0) {
      abschnittBeginn.push_back(std::numeric_limits<std::int64_t>::min());
      continue;
    }
    try {
      abschnittBeginn.push_back(toEpochMillis({static_cast<int>(a.gueltigAb / 10000),
                                               static_cast<int>(a.gueltigAb / 100 % 100),
                                               static_cast<int>(a.gueltigAb % 100)}));
    } catch (const std::out_of_range&) {
      abschnittBeginn.push_back(std::numeric_limits<std::int64_t>::max());
    }
  }

  auto verbindung = _database.open();
  struct Gemeinde {
    std::string name;
  };
  struct Entgelt {
    std::optional<std::string> gruppe;
    double faktor = 0;
    std::uint32_t gruppeNr = 0;
  };
  std::map<std::int64_t, Gemeinde> gemeinden;
  for (const db::Row& z : verbindung.select("SELECT gemeinde_id, name FROM Gemeinde")) {
    gemeinden[z.integer("gemeinde_id")] = {z.optText("name").value_or("")};
  }
  std::map<std::int64_t, Entgelt> entgelte;
  for (const db::Row& z :
       verbindung.select("SELECT entgelt_id, gruppe, stundenFaktor FROM EntgeltTabelle")) {
    entgelte[z.integer("entgelt_id")] = {z.optText("gruppe"),
                                         z.optReal("stundenFaktor").value_or(0), 0};
  }

  // Alike services by employer, year, group, kilometre text and rate stretch, the texts as
  // numbers given to them in the order they come.
  struct Schluessel {
    std::int64_t gemeinde;
    int jahr;
    std::uint32_t gruppe;
    std::uint32_t km;
    std::uint32_t abschnitt;
    bool operator==(const Schluessel&) const = default;
  };
  struct Streuung {
    std::size_t operator()(const Schluessel& k) const {
      std::uint64_t h = static_cast<std::uint64_t>(k.gemeinde) * 0x9E3779B97F4A7C15ULL;
      h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.jahr)) << 32) ^ k.gruppe;
      h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ULL;
      h ^= (static_cast<std::uint64_t>(k.km) << 32) ^ k.abschnitt;
      return static_cast<std::size_t>(h ^ (h >> 31));
    }
  };
  struct Summe {
    std::int64_t anzahl = 0;
    double stunden = 0;
  };
  std::unordered_map<Schluessel, Summe, Streuung> summen;
  std::vector<std::optional<std::string>> gruppenTexte;
  std::map<std::optional<std::string>, std::uint32_t> gruppenNummern;
  for (auto& [nr, e] : entgelte) {
    auto [it, neu] =
        gruppenNummern.try_emplace(e.gruppe, static_cast<std::uint32_t>(gruppenTexte.size()));
    if (neu) gruppenTexte.push_back(e.gruppe);
    e.gruppeNr = it->second;
  }
  // Number 0 is a service without kilometres.
  std::vector<std::optional<std::string>> kmTexte{std::nullopt};
  std::unordered_map<std::string, std::uint32_t> kmNummern;
  // Without a begin a service has no year and no day, and so no rate of a history.
  constexpr std::uint32_t kOhneTag = std::numeric_limits<std::uint32_t>::max();
  // The year of the last row and its bounds: services entered in their order keep to it.
  int jahr = 0;
  std::int64_t jahrVon = 0, jahrBis = 0;
  bool jahrBekannt = false;
  verbindung
      .prepare(
          // Read in the table's order: one pass over the file is quicker than the index with a
          // look-up of every row, and bounded by the file's size. A begin stored as text has no
          // year (strftime gives it none), a real number counts as the integer it holds.
          "SELECT CASE typeof(d.datum_von) WHEN 'integer' THEN d.datum_von"
          " WHEN 'real' THEN CAST(d.datum_von AS INTEGER) END AS beginn, d.gemeinde_id,"
          " d.entgelt_id, CAST(d.km AS TEXT) AS km FROM Dienste d NOT INDEXED"
          " WHERE d.benutzer_id = ? AND d.gemeinde_id IS NOT NULL AND d.entgelt_id IS NOT NULL")
      .each({benutzerNr}, [&](const db::Cursor& zeile) {
        const auto gemeinde = gemeinden.find(zeile.integer(1));
        const auto entgelt = entgelte.find(zeile.integer(2));
        if (gemeinde == gemeinden.end() || entgelt == entgelte.end()) return;
        std::uint32_t km = 0;
        if (!zeile.isNull(3)) {
          std::string text(zeile.text(3));
          auto [it, neu] = kmNummern.try_emplace(text, static_cast<std::uint32_t>(kmTexte.size()));
          if (neu) kmTexte.emplace_back(std::move(text));
          km = it->second;
        }
        int jahrDesDienstes = 0;
        std::uint32_t abschnitt = kOhneTag;
        if (!zeile.isNull(0)) {
          const std::int64_t beginn = zeile.integer(0);
          if (!jahrBekannt || beginn < jahrVon || beginn >= jahrBis) {
            const std::optional<LocalDateTime> zeit = fromEpochMillis(beginn);
            jahr = zeit ? zeit->year : 0;
            jahrBekannt = false;
            if (zeit) {
              try {
                jahrVon = toEpochMillis({zeit->year, 1, 1});
                jahrBis = toEpochMillis({zeit->year + 1, 1, 1});
                jahrBekannt = true;
              } catch (const std::out_of_range&) {
                // At the edge of the stored range: the year is worked out for every row.
              }
            }
          }
          jahrDesDienstes = jahr;
          // The last stretch that began at or before the service.
          abschnitt = static_cast<std::uint32_t>(
              std::upper_bound(abschnittBeginn.begin(), abschnittBeginn.end(), beginn) -
              abschnittBeginn.begin() - 1);
        }
        Summe& s =
            summen[{gemeinde->first, jahrDesDienstes, entgelt->second.gruppeNr, km, abschnitt}];
        ++s.anzahl;
        s.stunden += entgelt->second.faktor;
      });

  // Stretches of the same rate in one year count together, as services of one rate do; the
  // order is SQL's for its GROUP BY (employer, year, group, kilometres, rate; none first).
  struct Ausgabe {
    std::int64_t gemeinde;
    int jahr;
    std::optional<std::string> gruppe;
    std::optional<std::string> km;
    std::optional<double> satz;
    bool operator<(const Ausgabe& o) const {
      return std::tie(gemeinde, jahr, gruppe, km, satz) <
             std::tie(o.gemeinde, o.jahr, o.gruppe, o.km, o.satz);
    }
  };
  std::map<Ausgabe, Summe> zusammen;
  for (const auto& [k, s] : summen) {
    std::optional<double> satz;
    if (k.abschnitt < abschnitte.size()) {
      satz = abschnitte[k.abschnitt].satz;
    } else if (abschnitte.size() == 1 && abschnitte.front().gueltigAb == 0) {
      // No history: the user's one rate, whatever the day.
      satz = abschnitte.front().satz;
    }
    Summe& z = zusammen[{k.gemeinde, k.jahr, gruppenTexte[k.gruppe], kmTexte[k.km], satz}];
    z.anzahl += s.anzahl;
    z.stunden += s.stunden;
  }
  std::vector<UebersichtPosten> posten;
  posten.reserve(zusammen.size());
  for (const auto& [k, s] : zusammen) {
    posten.push_back({k.gemeinde, gemeinden[k.gemeinde].name, k.jahr, k.gruppe.value_or(""),
                      Kilometer::aus(k.km), s.anzahl, s.stunden, k.satz});
  }
  return posten;
}

std::vector<JahresUebersichtAbfrage::StundenImJahr> JahresUebersichtAbfrage::stundenDesDienstgebers(
    std::int64_t gemeindeNr) {
  const db::Rows zeilen = _database.open().select(
      "SELECT " + lokal("%Y") + " AS jahr, d.benutzer_id, TOTAL(e.stundenFaktor) AS stunden, " +
          daten::StundenSatzVerlauf::satzAmDienstTag("d", "b") +
          " AS satz FROM Dienste d"
          " JOIN Benutzer b ON b.benutzer_id = d.benutzer_id"
          " JOIN Gemeinde g ON g.gemeinde_id = d.gemeinde_id"
          " JOIN EntgeltTabelle e ON e.entgelt_id = d.entgelt_id"
          " WHERE d.gemeinde_id = ? GROUP BY jahr, d.benutzer_id, satz ORDER BY jahr",
      {gemeindeNr});
  std::vector<StundenImJahr> ergebnis;
  ergebnis.reserve(zeilen.size());
  for (const db::Row& zeile : zeilen) {
    ergebnis.push_back({static_cast<int>(zeile.optInteger("jahr").value_or(0)),
                        zeile.integer("benutzer_id"), zeile.real("stunden"),
                        zeile.optReal("satz")});
  }
  return ergebnis;
}

std::vector<JahresUebersichtAbfrage::Fahrt> JahresUebersichtAbfrage::fahrten(
    std::int64_t benutzerNr, std::optional<int> jahr) {
  std::string zeitraum;
  std::vector<db::Value> werte{benutzerNr};
  if (jahr) {
    zeitraum = " AND d.datum_von >= ? AND d.datum_von < ?";
    werte.emplace_back(toEpochMillis({*jahr, 1, 1}));
    werte.emplace_back(toEpochMillis({*jahr + 1, 1, 1}));
  }
  const db::Rows zeilen = _database.open().select(
      std::string("SELECT d.gemeinde_id, CAST(d.datum_von AS INTEGER) AS beginn, d.km") +
          kSichtbareDienste + zeitraum + " ORDER BY d.datum_von, d.dienste_id",
      werte);
  std::vector<Fahrt> fahrten;
  fahrten.reserve(zeilen.size());
  for (const db::Row& zeile : zeilen) {
    fahrten.push_back({zeile.integer("gemeinde_id"), zeile.integer("beginn"),
                       Kilometer::aus(zeile.optText("km"))});
  }
  return fahrten;
}

std::vector<UebersichtDienst> JahresUebersichtAbfrage::dienste(std::int64_t benutzerNr, int jahr) {
  const db::Rows zeilen = _database.open().select(
      "SELECT d.datum_von, g.gemeinde_id, g.name, e.stundenFaktor, e.artDesDienstes, d.km, " +
          daten::StundenSatzVerlauf::satzAmDienstTag("d", "b") + " AS satz" + kSichtbareDienste +
          " AND d.datum_von >= ? AND d.datum_von < ? ORDER BY d.datum_von, d.dienste_id",
      {benutzerNr, toEpochMillis({jahr, 1, 1}), toEpochMillis({jahr + 1, 1, 1})});
  std::vector<UebersichtDienst> dienste;
  dienste.reserve(zeilen.size());
  for (const db::Row& zeile : zeilen) {
    dienste.push_back({zeile.integer("datum_von"), zeile.integer("gemeinde_id"),
                       zeile.optText("name").value_or(""),
                       zeile.optReal("stundenFaktor").value_or(0), zeile.optReal("satz"),
                       zeile.optText("artDesDienstes").value_or(""),
                       Kilometer::aus(zeile.optText("km"))});
  }
  return dienste;
}

}  // namespace orvel
