#include "daten/dienst_repository.h"

#include <unordered_map>

#include "daten/entity_reader.h"

namespace orvel::daten {

namespace {

constexpr const char* kEinfuegen =
    "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis "
    ",stundenGenau, km, bemerkung ) VALUES (?, ?, ?, ?, ?, ?, ?, ? )";
constexpr const char* kAendern =
    "UPDATE Dienste SET gemeinde_id = ?, entgelt_id = ?, datum_von = ?, datum_bis = ?, "
    "stundenGenau = ?, km = ?, bemerkung = ?  WHERE dienste_id = ?; ";
constexpr const char* kLoeschen = "DELETE FROM Dienste WHERE dienste_id = ?";
constexpr const char* kDienstMitNr = "SELECT * FROM Dienste WHERE dienste_id = ?";
constexpr const char* kLetzter = "SELECT max(dienste_id) AS nr FROM Dienste WHERE benutzer_id = ?";

std::vector<db::Value> einfuegeWerte(const Dienst& d) {
  return {bindOptional(d.benutzerId), bindOptional(d.gemeindeId), bindOptional(d.entgeltId),
          bindOptional(d.datumVon),   bindOptional(d.datumBis),   bindOptional(d.stundenGenau),
          bindOptional(d.km),         bindOptional(d.bemerkung)};
}

constexpr const char* kZaehlen = "SELECT count(*) AS anzahl FROM Dienste WHERE benutzer_id = ?";

// The user's services from the index alone, in its order; the names they point to are read
// once each, not joined to every row.
constexpr const char* kListe =
    "SELECT d.dienste_id, d.datum_von, d.datum_bis, d.gemeinde_id, d.entgelt_id"
    "\n  FROM Dienste d WHERE d.benutzer_id = ?"
    "\n  ORDER BY d.gemeinde_id, d.datum_von, d.entgelt_id, d.datum_bis, d.dienste_id";
constexpr const char* kListeNutzer =
    "SELECT name AS NutzerName FROM Benutzer WHERE benutzer_id = ?";
constexpr const char* kListeGemeinden = "SELECT gemeinde_id, name AS GemeindeName FROM Gemeinde";
constexpr const char* kListeArten =
    "SELECT entgelt_id, artDesDienstes AS Dienstart, gruppe FROM EntgeltTabelle";

constexpr const char* kEintrag =
    "            SELECT b.benutzer_id, d.dienste_id, d.datum_von AS datum_von, d.datum_bis "
    "AS datum_bis, d.km, d.bemerkung,\n            b.name AS NutzerName, d.benutzer_id, "
    "g.name AS GemeindeName, g.gemeinde_id as gemeinde_id,\n            e.entgelt_id, "
    "e.artDesDienstes AS Dienstart, e.gruppe\n            FROM Dienste d, Benutzer b, "
    "Gemeinde g, EntgeltTabelle e\n            WHERE d.dienste_id = ?"
    "\n              AND d.benutzer_id = b.benutzer_id\n              AND d.entgelt_id  = "
    "e.entgelt_id\n              AND d.gemeinde_id = g.gemeinde_id";

}  // namespace

std::int64_t DienstRepository::einfuegen(const Dienst& d) {
  auto verbindung = _database.open();
  verbindung.prepare(kEinfuegen).execute(einfuegeWerte(d));
  const std::int64_t id = verbindung.lastInsertRowId();
  _database.changes().notify({Table::Dienste, {id}});
  return id;
}

std::vector<std::int64_t> DienstRepository::alleEinfuegen(const std::vector<Dienst>& dienste) {
  std::vector<std::int64_t> ids;
  ids.reserve(dienste.size());
  {
    auto verbindung = _database.open();
    db::Transaction transaktion(verbindung);
    db::Statement einfuegen = verbindung.prepare(kEinfuegen);
    for (const Dienst& d : dienste) {
      einfuegen.execute(einfuegeWerte(d));
      ids.push_back(verbindung.lastInsertRowId());
    }
    transaktion.commit();
  }
  _database.changes().notify({Table::Dienste, ids});
  return ids;
}

int DienstRepository::aendern(const Dienst& d) {
  auto verbindung = _database.open();
  verbindung.execute(
      kAendern, {bindOptional(d.gemeindeId), bindOptional(d.entgeltId), bindOptional(d.datumVon),
                 bindOptional(d.datumBis), bindOptional(d.stundenGenau), bindOptional(d.km),
                 bindOptional(d.bemerkung), d.diensteId});
  const int geaendert = verbindung.changes();
  if (geaendert > 0) _database.changes().notify({Table::Dienste, {d.diensteId}});
  return geaendert;
}

DeletedRows DienstRepository::loeschen(std::int64_t diensteId) {
  auto verbindung = _database.open();
  db::Transaction transaktion(verbindung);
  DeletedRows geloescht;
  keepRows(verbindung, geloescht, Table::Dienste, kDienstMitNr, diensteId);
  verbindung.execute(kLoeschen, {diensteId});
  transaktion.commit();
  _database.changes().notify({Table::Dienste, {diensteId}});
  return geloescht;
}

std::int64_t DienstRepository::anzahlFuerBenutzer(std::int64_t benutzerId) const {
  return _database.open().select(kZaehlen, {benutzerId}).at(0).integer("anzahl");
}

DienstListe DienstRepository::listeFuerBenutzer(std::int64_t benutzerId) const {
  DienstListe liste;
  auto verbindung = _database.open();
  const db::Rows nutzer = verbindung.select(kListeNutzer, {benutzerId});
  if (nutzer.empty()) return liste;
  std::unordered_map<std::int64_t, db::Row> gemeindeZeilen;
  for (db::Row& row : verbindung.select(kListeGemeinden)) {
    const std::int64_t id = row.integer("gemeinde_id");
    gemeindeZeilen.emplace(id, std::move(row));
  }
  std::unordered_map<std::int64_t, db::Row> artZeilen;
  for (db::Row& row : verbindung.select(kListeArten)) {
    const std::int64_t id = row.integer("entgelt_id");
    artZeilen.emplace(id, std::move(row));
  }
  // Positions in the name tables, made when a row first names an employer or item; a service
  // whose employer or item is gone is not listed.
  std::unordered_map<std::int64_t, std::uint32_t> gemeinden;
  std::unordered_map<std::int64_t, std::uint32_t> arten;
  verbindung.prepare(kListe).each({benutzerId}, [&](const db::Cursor& zeile) {
    if (zeile.isNull(3) || zeile.isNull(4)) return;
    const auto gemeindeZeile = gemeindeZeilen.find(zeile.integer(3));
    const auto artZeile = artZeilen.find(zeile.integer(4));
    if (gemeindeZeile == gemeindeZeilen.end() || artZeile == artZeilen.end()) return;
    DienstListe::Zeile z{zeile.integer(0), zeile.integer(1), zeile.integer(2)};
    auto [gemeinde, neueGemeinde] =
        gemeinden.try_emplace(gemeindeZeile->first, static_cast<std::uint32_t>(gemeinden.size()));
    if (neueGemeinde) liste.gemeindeNamen.push_back(gemeindeZeile->second.text("GemeindeName"));
    auto [art, neueArt] =
        arten.try_emplace(artZeile->first, static_cast<std::uint32_t>(arten.size()));
    if (neueArt) {
      liste.arten.push_back({artZeile->second.text("gruppe"), artZeile->second.text("Dienstart")});
    }
    z.gemeinde = gemeinde->second;
    z.art = art->second;
    if (liste.zeilen.empty()) liste.nutzerName = nutzer.front().text("NutzerName");
    liste.zeilen.push_back(z);
  });
  return liste;
}

std::optional<DienstEintrag> DienstRepository::eintragMitNr(std::int64_t diensteId) const {
  const db::Rows rows = _database.open().select(kEintrag, {diensteId});
  if (rows.empty()) return std::nullopt;
  const db::Row& row = rows.front();
  return DienstEintrag{row.integer("dienste_id"), row.integer("gemeinde_id"),
                       row.integer("entgelt_id"), row.integer("datum_von"),
                       row.integer("datum_bis"),  row.text("km"),
                       row.text("bemerkung"),     row.text("NutzerName"),
                       row.text("GemeindeName"),  row.text("Dienstart")};
}

std::optional<Dienst> DienstRepository::dienstMitNr(std::int64_t diensteId) const {
  const db::Rows rows = _database.open().prepare(kDienstMitNr).query({diensteId});
  if (rows.empty()) return std::nullopt;
  const db::Row& row = rows.front();
  Dienst d;
  d.diensteId = row.integer("dienste_id");
  d.benutzerId = row.optInteger("benutzer_id");
  d.gemeindeId = row.optInteger("gemeinde_id");
  d.entgeltId = row.optInteger("entgelt_id");
  d.datumVon = row.optInteger("datum_von");
  d.datumBis = row.optInteger("datum_bis");
  d.stundenGenau = row.optInteger("stundenGenau");
  d.km = row.optText("km");
  d.bemerkung = row.optText("bemerkung");
  return d;
}

std::optional<std::int64_t> DienstRepository::letzterFuerBenutzer(std::int64_t benutzerId) const {
  const db::Rows rows = _database.open().prepare(kLetzter).query({benutzerId});
  return rows.at(0).optInteger("nr");
}

}  // namespace orvel::daten
