#include "daten/jahres_uebersicht_abfrage.h"

#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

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
