#include "daten/export_repository.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kirchenjahr/tradition.h"

namespace orvel::daten {

namespace {

// The employers at which the user has an entry, each once, in the order of their numbers. Each
// employer is asked whether it has one of the user's entries instead of reading all of them and
// removing the repeats (2.7 instead of 190 million instructions with 100,000 entries).
std::string gemeindenMitDiensten(const std::string& spalten) {
  return "SELECT " + spalten +
         "\n          FROM Gemeinde AS g, Benutzer AS b"
         "\n          WHERE b.benutzer_id = ?"
         "\n            AND EXISTS (SELECT 1 FROM Dienste AS d"
         "\n                        WHERE d.benutzer_id = b.benutzer_id"
         "\n                          AND d.gemeinde_id = g.gemeinde_id)"
         "\n          ORDER BY g.gemeinde_id";
}

const std::string kGemeindenAbrechnung = gemeindenMitDiensten(
    "g.name, g.gemeindedefault, g.gemeinde_id, g.vereinbarung, g.kirchenjahr, g.km_satz_cent, "
    "g.hin_und_zurueck");
const std::string kGemeindenFormular = gemeindenMitDiensten(
    "g.name, g.name AS GemeindeName, g.gemeindedefault, g.gemeinde_id, g.vereinbarung, "
    "g.taetigseit, g.km, g.kirchenjahr");

// The first row a selection gives, or none. The outer query is flattened into the selection by
// SQLite, so the limit reaches the join itself and the read stops at the first match.
std::string ersteZeile(const std::string& selection) {
  return "SELECT * FROM (" + selection + ") LIMIT 1";
}

const std::string kErsterDienstAbrechnung = ersteZeile(
    "SELECT b.benutzer_id, b.name AS NutzerName, b.ort AS NutzerOrt, b.strasse AS "
    "NutzerStrasse,"
    "\n            d.dienste_id, d.datum_von AS datum_von, d.datum_bis AS datum_bis,"
    "\n            d.benutzer_id, g.name AS GemeindeName, e.entgelt_id,"
    "\n            e.artDesDienstes AS Dienstart, e.gruppe"
    "\n            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e"
    "\n            WHERE b.benutzer_id = ?"
    "\n              AND d.benutzer_id = b.benutzer_id"
    "\n              AND d.entgelt_id  = e.entgelt_id"
    "\n              AND d.gemeinde_id = g.gemeinde_id");

const std::string kErsterDienstFormular = ersteZeile(
    "SELECT b.benutzer_id, b.name AS NutzerName, b.nachname, b.vorname, b.ort AS "
    "NutzerOrt, b.strasse AS NutzerStrasse, b.pruefungsjahr,"
    "\n            d.dienste_id, d.datum_von AS datum_von, d.datum_bis AS datum_bis,"
    "\n            d.benutzer_id, g.name AS GemeindeName, e.entgelt_id, g.km,"
    "\n            e.artDesDienstes AS Dienstart, e.gruppe"
    "\n            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e"
    "\n            WHERE b.benutzer_id = ?"
    "\n              AND d.benutzer_id = b.benutzer_id"
    "\n              AND d.entgelt_id  = e.entgelt_id"
    "\n              AND d.gemeinde_id = g.gemeinde_id");

// The joins every statement of one user's services at one employer starts with; the user and
// the employer are its two values.
constexpr const char* kDiensteBeiGemeinde =
    "\n            FROM Dienste d, Benutzer b, Gemeinde g, EntgeltTabelle e"
    "\n            WHERE b.benutzer_id = ?"
    "\n              AND d.gemeinde_id = ?"
    "\n              AND d.benutzer_id = b.benutzer_id"
    "\n              AND d.entgelt_id = e.entgelt_id"
    "\n              AND d.gemeinde_id = g.gemeinde_id";

// The period's conditions as constant text, its bounds appended to `werte`. Both compare the
// begin: a service belongs to the period in which it begins.
std::string zeitraum(std::optional<std::int64_t> von, std::optional<std::int64_t> bis,
                     std::vector<db::Value>& werte) {
  std::string bedingung;
  if (von) {
    bedingung += "\n              AND d.datum_von >= ?";
    werte.emplace_back(*von);
  }
  if (bis) {
    bedingung += "\n              AND d.datum_von <= ?";
    werte.emplace_back(*bis);
  }
  return bedingung;
}

// A row's text into the field that held the row before, keeping its memory: rows read one by
// one allocate nothing for texts no longer than the ones before.
void textLesen(std::optional<std::string>& feld, const db::Cursor& c, int spalte) {
  if (c.isNull(spalte)) {
    feld.reset();
  } else if (feld) {
    feld->assign(c.text(spalte));
  } else {
    feld.emplace(c.text(spalte));
  }
}

// The kilometres, read again only when the text differs from the row before.
void kilometerLesen(std::optional<Kilometer>& feld, const db::Cursor& c, int spalte) {
  if (c.isNull(spalte)) {
    feld.reset();
  } else if (!feld || feld->text() != c.text(spalte)) {
    feld = Kilometer(std::string(c.text(spalte)));
  }
}

// The two statements differ in their columns; what one of them lacks stays empty.
template <typename T>
std::optional<T> wennDa(const db::Row& row, const char* spalte,
                        std::optional<T> (db::Row::*lesen)(const std::string&) const) {
  if (!row.has(spalte)) return std::nullopt;
  return (row.*lesen)(spalte);
}

std::vector<ExportGemeinde> gemeindenAus(const db::Rows& rows) {
  std::vector<ExportGemeinde> ergebnis;
  ergebnis.reserve(rows.size());
  for (const db::Row& row : rows) {
    ergebnis.push_back({row.integer("gemeinde_id"), row.optText("name"),
                        wennDa(row, "vereinbarung", &db::Row::optText),
                        wennDa(row, "taetigseit", &db::Row::optInteger),
                        wennDa(row, "km", &db::Row::optText),
                        kirchenjahr::traditionAusWort(row.optText("kirchenjahr").value_or(""))
                            .value_or(kirchenjahr::Tradition::evangelisch)});
    ExportGemeinde& gemeinde = ergebnis.back();
    if (const auto cent = wennDa(row, "km_satz_cent", &db::Row::optInteger)) {
      gemeinde.kmSatz = Geld::ausCent(*cent);
    }
    gemeinde.hinUndZurueck = wennDa(row, "hin_und_zurueck", &db::Row::optInteger).value_or(1) != 0;
  }
  return ergebnis;
}

std::vector<ExportDienst> diensteAus(const db::Rows& rows) {
  std::vector<ExportDienst> ergebnis;
  ergebnis.reserve(rows.size());
  for (const db::Row& row : rows) {
    ergebnis.push_back({row.optText("NutzerName"), row.optText("NutzerStrasse"),
                        row.optText("NutzerOrt"), wennDa(row, "vorname", &db::Row::optText),
                        wennDa(row, "nachname", &db::Row::optText),
                        wennDa(row, "pruefungsjahr", &db::Row::optInteger)});
  }
  return ergebnis;
}

// "?, ?, ?": one parameter for each value of a list.
std::string platzhalter(std::size_t anzahl) {
  std::string liste;
  for (std::size_t i = 0; i < anzahl; ++i) liste += i == 0 ? "?" : ", ?";
  return liste;
}

}  // namespace

std::vector<ExportGemeinde> ExportRepository::gemeindenFuerAbrechnung(
    std::int64_t benutzerId) const {
  return gemeindenAus(_database.open().select(kGemeindenAbrechnung, {benutzerId}));
}

std::vector<ExportGemeinde> ExportRepository::gemeindenFuerFormular(std::int64_t benutzerId) const {
  return gemeindenAus(_database.open().select(kGemeindenFormular, {benutzerId}));
}

std::vector<ExportDienst> ExportRepository::ersterDienstFuerAbrechnung(
    std::int64_t benutzerId) const {
  return diensteAus(_database.open().select(kErsterDienstAbrechnung, {benutzerId}));
}

std::vector<ExportDienst> ExportRepository::ersterDienstFuerFormular(
    std::int64_t benutzerId) const {
  return diensteAus(_database.open().select(kErsterDienstFormular, {benutzerId}));
}

std::vector<AbrechnungsDienst> ExportRepository::abrechnungsDienste(
    std::int64_t benutzerId, std::int64_t gemeindeId, std::optional<std::int64_t> von,
    std::optional<std::int64_t> bis) const {
  std::vector<AbrechnungsDienst> ergebnis;
  abrechnungsDiensteLesen(benutzerId, gemeindeId, von, bis,
                          [&](const AbrechnungsDienst& dienst) { ergebnis.push_back(dienst); });
  return ergebnis;
}

void ExportRepository::abrechnungsDiensteLesen(
    std::int64_t benutzerId, std::int64_t gemeindeId, std::optional<std::int64_t> von,
    std::optional<std::int64_t> bis,
    const std::function<void(const AbrechnungsDienst&)>& dienst) const {
  std::vector<db::Value> werte{benutzerId, gemeindeId};
  const std::string sql =
      std::string(
          "SELECT e.artDesDienstes AS Dienstart, e.gruppe, e.stundenFaktor,"
          "\n            d.datum_von, d.datum_bis, d.bemerkung, d.km, d.dienste_id") +
      kDiensteBeiGemeinde + zeitraum(von, bis, werte) +
      "\n            ORDER BY e.gruppe, d.datum_von";
  db::Connection verbindung = _database.open();
  db::Statement anweisung = verbindung.prepare(sql);
  AbrechnungsDienst zeile;
  anweisung.each(werte, [&](const db::Cursor& c) {
    textLesen(zeile.dienstart, c, 0);
    textLesen(zeile.gruppe, c, 1);
    zeile.stundenFaktor = c.isNull(2) ? std::nullopt : std::optional<double>(c.real(2));
    zeile.datumVon = c.integer(3);
    zeile.datumBis = c.isNull(4) ? std::nullopt : std::optional<std::int64_t>(c.integer(4));
    textLesen(zeile.bemerkung, c, 5);
    kilometerLesen(zeile.km, c, 6);
    zeile.diensteId = c.integer(7);
    dienst(zeile);
  });
}

void ExportRepository::abrechnungsPruefungLesen(
    std::int64_t benutzerId, std::int64_t gemeindeId, std::optional<std::int64_t> von,
    std::optional<std::int64_t> bis,
    const std::function<void(const AbrechnungsDienst&)>& dienst) const {
  std::vector<db::Value> werte{benutzerId, gemeindeId};
  const std::string sql = std::string("SELECT e.gruppe, d.datum_von, d.km, d.dienste_id") +
                          kDiensteBeiGemeinde + zeitraum(von, bis, werte);
  db::Connection verbindung = _database.open();
  AbrechnungsDienst zeile;
  verbindung.prepare(sql).each(werte, [&](const db::Cursor& c) {
    textLesen(zeile.gruppe, c, 0);
    zeile.datumVon = c.integer(1);
    kilometerLesen(zeile.km, c, 2);
    zeile.diensteId = c.integer(3);
    dienst(zeile);
  });
}

void ExportRepository::abrechnungsDiensteIds(std::int64_t benutzerId, std::int64_t gemeindeId,
                                             std::optional<std::int64_t> von,
                                             std::optional<std::int64_t> bis,
                                             std::vector<std::int64_t>& ids) const {
  std::vector<db::Value> werte{benutzerId, gemeindeId};
  const std::string sql =
      std::string("SELECT d.dienste_id") + kDiensteBeiGemeinde + zeitraum(von, bis, werte);
  db::Connection verbindung = _database.open();
  verbindung.prepare(sql).each(werte, [&](const db::Cursor& c) { ids.push_back(c.integer(0)); });
}

std::int64_t ExportRepository::abrechnungsAnzahl(std::int64_t benutzerId, std::int64_t gemeindeId,
                                                 std::optional<std::int64_t> von,
                                                 std::optional<std::int64_t> bis) const {
  std::vector<db::Value> werte{benutzerId, gemeindeId};
  const std::string sql =
      std::string("SELECT count(*) AS anzahl") + kDiensteBeiGemeinde + zeitraum(von, bis, werte);
  const db::Rows rows = _database.open().select(sql, werte);
  return rows.empty() ? 0 : rows.front().integer("anzahl");
}

bool ExportRepository::hatDienstZwischen(std::int64_t benutzerId, std::optional<std::int64_t> ab,
                                         std::optional<std::int64_t> vor) const {
  std::vector<db::Value> werte{benutzerId};
  std::string sql =
      "SELECT 1 FROM Dienste d"
      "\n            JOIN Gemeinde g ON g.gemeinde_id = d.gemeinde_id"
      "\n            JOIN EntgeltTabelle e ON e.entgelt_id = d.entgelt_id"
      "\n            WHERE d.benutzer_id = ?";
  if (ab) {
    sql += " AND d.datum_von >= ?";
    werte.emplace_back(*ab);
  }
  if (vor) {
    sql += " AND d.datum_von < ?";
    werte.emplace_back(*vor);
  }
  return !_database.open().select(sql + " LIMIT 1", werte).empty();
}

std::string ExportRepository::formularAnweisung(std::size_t gemeinden, bool mitBeginn,
                                                bool mitEnde) {
  std::vector<db::Value> grenzen;
  return "SELECT d.gemeinde_id, d.entgelt_id, d.datum_von, d.datum_bis"
         "\n            FROM Dienste d"
         "\n            WHERE d.benutzer_id = ?"
         "\n              AND d.gemeinde_id IN (" +
         platzhalter(gemeinden) + ")" +
         zeitraum(mitBeginn ? std::optional<std::int64_t>(0) : std::nullopt,
                  mitEnde ? std::optional<std::int64_t>(0) : std::nullopt, grenzen) +
         "\n            ORDER BY d.gemeinde_id, d.datum_von";
}

ExportRepository::FormularZaehlungen ExportRepository::formularZaehlungen(
    std::int64_t benutzerId, const std::vector<std::int64_t>& gemeinden,
    std::optional<std::int64_t> von, std::optional<std::int64_t> bis) const {
  FormularZaehlungen ergebnis;
  auto verbindung = _database.open();
  struct Posten {
    std::optional<std::string> gruppe, dienstart;
    std::optional<double> faktor;
  };
  std::vector<Posten> posten;
  std::unordered_map<std::int64_t, std::size_t> postenStelle;
  for (const db::Row& row : verbindung.select(
           "SELECT entgelt_id, gruppe, artDesDienstes, stundenFaktor FROM EntgeltTabelle")) {
    Posten p{row.optText("gruppe"), row.optText("artDesDienstes"), row.optReal("stundenFaktor")};
    // The smallest factor of the group-D items, as MIN() takes it: items without one do not
    // count.
    if (p.gruppe == "D" && p.faktor && (!ergebnis.minimum || *p.faktor < *ergebnis.minimum)) {
      ergebnis.minimum = p.faktor;
    }
    postenStelle.emplace(row.integer("entgelt_id"), posten.size());
    posten.push_back(std::move(p));
  }
  // Only services of a user and of employers that are stored count.
  if (gemeinden.empty() ||
      verbindung.select("SELECT 1 AS da FROM Benutzer WHERE benutzer_id = ?", {benutzerId})
          .empty()) {
    return ergebnis;
  }
  std::vector<db::Value> werte{benutzerId};
  for (const db::Row& row :
       verbindung.select("SELECT gemeinde_id FROM Gemeinde WHERE gemeinde_id IN (" +
                             platzhalter(gemeinden.size()) + ")",
                         std::vector<db::Value>(gemeinden.begin(), gemeinden.end()))) {
    werte.emplace_back(row.integer("gemeinde_id"));
  }
  const std::size_t gespeichert = werte.size() - 1;
  if (gespeichert == 0) return ergebnis;
  zeitraum(von, bis, werte);

  // Whether an item's services are listed: group D and longer than the shortest group-D item.
  std::vector<bool> kasualie(posten.size(), false);
  for (std::size_t i = 0; i < posten.size(); ++i) {
    const Posten& art = posten[i];
    kasualie[i] =
        ergebnis.minimum && art.gruppe == "D" && art.faktor && *art.faktor > *ergebnis.minimum;
  }
  // Item numbers are small: a table by number finds a row's item without hashing each one.
  constexpr std::int64_t kTafelGrenze = 1 << 16;
  bool tafel = true;
  std::int64_t groessteNr = -1;
  for (const auto& [nr, stelle] : postenStelle) {
    tafel = tafel && nr >= 0 && nr < kTafelGrenze;
    groessteNr = std::max(groessteNr, nr);
  }
  std::vector<std::int32_t> stelleJeNr;
  if (tafel) {
    stelleJeNr.assign(static_cast<std::size_t>(groessteNr + 1), -1);
    for (const auto& [nr, stelle] : postenStelle) {
      stelleJeNr[static_cast<std::size_t>(nr)] = static_cast<std::int32_t>(stelle);
    }
  }
  const auto stelleVon = [&](std::int64_t nr) -> std::int64_t {
    if (tafel) {
      return nr >= 0 && nr < static_cast<std::int64_t>(stelleJeNr.size())
                 ? stelleJeNr[static_cast<std::size_t>(nr)]
                 : -1;
    }
    const auto p = postenStelle.find(nr);
    return p == postenStelle.end() ? -1 : static_cast<std::int64_t>(p->second);
  };

  // One pass over the user's services at these employers, from the index alone: the counts per
  // employer and item, and the longer group-D services, one per employer and begin (the last of
  // several that begin together, as the grouping of the database gives it). The rows come
  // employer by employer, so the counts of one employer are added up in one place.
  std::map<std::int64_t, std::vector<std::int64_t>> jePosten;
  std::vector<std::int64_t>* zaehler = nullptr;
  std::optional<std::int64_t> aktuelleGemeinde;
  std::vector<KasualienDienst>* liste = nullptr;
  verbindung.prepare(formularAnweisung(gespeichert, von.has_value(), bis.has_value()))
      .each(werte, [&](const db::Cursor& zeile) {
        if (zeile.isNull(1)) return;
        const std::int64_t stelle = stelleVon(zeile.integer(1));
        if (stelle < 0) return;
        const std::int64_t gemeinde = zeile.integer(0);
        if (gemeinde != aktuelleGemeinde) {
          aktuelleGemeinde = gemeinde;
          zaehler = &jePosten[gemeinde];
          zaehler->resize(posten.size(), 0);
          liste = nullptr;
        }
        ++(*zaehler)[static_cast<std::size_t>(stelle)];
        if (!kasualie[static_cast<std::size_t>(stelle)]) return;
        const Posten& art = posten[static_cast<std::size_t>(stelle)];
        KasualienDienst k{
            art.dienstart, art.gruppe, art.faktor, zeile.integer(2),
            zeile.isNull(3) ? std::nullopt : std::optional<std::int64_t>(zeile.integer(3))};
        if (liste == nullptr) liste = &ergebnis.kasualien[gemeinde];
        if (!liste->empty() && liste->back().datumVon == k.datumVon) {
          liste->back() = std::move(k);
        } else {
          liste->push_back(std::move(k));
        }
      });
  for (const auto& [gemeinde, anzahlen] : jePosten) {
    std::map<std::optional<std::string>, std::int64_t> jeGruppe;
    for (std::size_t i = 0; i < anzahlen.size(); ++i) {
      if (anzahlen[i] > 0) jeGruppe[posten[i].gruppe] += anzahlen[i];
    }
    auto& gruppen = ergebnis.anzahlen[gemeinde];
    for (const auto& [gruppe, anzahl] : jeGruppe) gruppen.push_back({gruppe, anzahl});
  }
  return ergebnis;
}

}  // namespace orvel::daten
