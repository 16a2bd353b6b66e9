#include "daten/jahres_uebersicht_abfrage.h"

#include <iterator>
#include <map>
#include <set>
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
  // The begins are read as they are and sorted into years against each year's first local
  // midnight, made once per year: turning every begin into local time (SQLite's 'localtime'
  // per row) cost more than the rest of the overview together.
  std::map<std::int64_t, int> jahresAnfaenge;  // first instant of a local year -> the year
  const auto anfang = [&](int jahr) { jahresAnfaenge.emplace(toEpochMillis({jahr, 1, 1}), jahr); };
  std::set<int> jahre;
  auto verbindung = _database.open();
  verbindung
      .prepare(std::string("SELECT CAST(d.datum_von AS INTEGER)") + kSichtbareDienste +
               " AND d.datum_von IS NOT NULL")
      .each({benutzerNr}, [&](const db::Cursor& zeile) {
        const std::int64_t beginn = zeile.integer(0);
        const auto danach = jahresAnfaenge.upper_bound(beginn);
        if (danach == jahresAnfaenge.begin() || danach == jahresAnfaenge.end() ||
            danach->second != std::prev(danach)->second + 1) {
          // Not between the bounds of one known year: place it once, then its year's two
          // bounds hold the next ones.
          const std::optional<LocalDateTime> zeit = fromEpochMillis(beginn);
          if (!zeit) return;
          anfang(zeit->year);
          anfang(zeit->year + 1);
          jahre.insert(zeit->year);
          return;
        }
        jahre.insert(std::prev(danach)->second);
      });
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
