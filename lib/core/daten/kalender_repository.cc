#include "daten/kalender_repository.h"

#include <cstdint>
#include <stdexcept>

#include "daten/entity_reader.h"

namespace orvel::daten {

namespace {

constexpr const char* kHerkunftFuerBenutzer =
    "SELECT h.dienste_id, h.uid, h.recurrence_id, h.beginn FROM KalenderHerkunft h "
    "JOIN Dienste d ON d.dienste_id = h.dienste_id WHERE d.benutzer_id = ?";
constexpr const char* kHerkunftMitNr =
    "SELECT dienste_id, uid, recurrence_id, beginn FROM KalenderHerkunft WHERE dienste_id = ?";
constexpr const char* kHerkunftSchreiben =
    "INSERT OR REPLACE INTO KalenderHerkunft (dienste_id, uid, recurrence_id, beginn) "
    "VALUES (?, ?, ?, ?)";
constexpr const char* kHerkunftLoeschen = "DELETE FROM KalenderHerkunft WHERE dienste_id = ?";
constexpr const char* kDienstEinfuegen =
    "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis, "
    "stundenGenau, km, bemerkung) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kDienstMitNr =
    "SELECT dienste_id, benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis, "
    "stundenGenau, km, bemerkung FROM Dienste WHERE dienste_id = ?";
constexpr const char* kZeitenSetzen =
    "UPDATE Dienste SET datum_von = ?, datum_bis = ?, stundenGenau = ? WHERE dienste_id = ?";
constexpr const char* kDienstLoeschen = "DELETE FROM Dienste WHERE dienste_id = ?";
constexpr const char* kRegeln = "SELECT art, wort, ziel_id FROM KalenderRegel ORDER BY regel_id";
constexpr const char* kRegelMerken =
    "INSERT INTO KalenderRegel (art, wort, ziel_id) VALUES (?, ?, ?) "
    "ON CONFLICT (art, wort) DO UPDATE SET ziel_id = excluded.ziel_id";

constexpr const char* kExportDienste =
    "SELECT d.dienste_id, d.datum_von, d.datum_bis, d.km, d.bemerkung, e.artDesDienstes, "
    "g.name, g.strasse, g.ort FROM Dienste d JOIN Gemeinde g ON g.gemeinde_id = d.gemeinde_id "
    "JOIN EntgeltTabelle e ON e.entgelt_id = d.entgelt_id WHERE d.benutzer_id = ? AND "
    "d.gemeinde_id = ? AND d.datum_von >= ? AND d.datum_von <= ? ORDER BY d.datum_von, "
    "d.dienste_id";

KalenderHerkunft herkunftAus(const db::Row& row) {
  return {row.integer("dienste_id"), row.text("uid"), row.text("recurrence_id"),
          row.integer("beginn")};
}

void herkunftSchreiben(db::Connection& c, const KalenderHerkunft& h) {
  c.execute(kHerkunftSchreiben, {h.diensteId, h.uid, h.recurrenceId, h.beginn});
}

}  // namespace

std::vector<KalenderHerkunft> KalenderRepository::herkunftFuerBenutzer(
    std::int64_t benutzerId) const {
  std::vector<KalenderHerkunft> ergebnis;
  for (const db::Row& row : _database.open().select(kHerkunftFuerBenutzer, {benutzerId})) {
    ergebnis.push_back(herkunftAus(row));
  }
  return ergebnis;
}

KalenderImportProtokoll KalenderRepository::uebernehmen(
    const std::vector<Dienst>& neu, const std::vector<KalenderHerkunft>& herkunft,
    const std::vector<KalenderVerschiebung>& verschoben) {
  if (neu.size() != herkunft.size()) throw std::invalid_argument("Herkunft je Dienst fehlt");
  KalenderImportProtokoll protokoll;
  std::vector<std::int64_t> geaendert;
  {
    auto c = _database.open();
    db::Transaction transaktion(c);
    db::Statement einfuegen = c.prepare(kDienstEinfuegen);
    for (std::size_t i = 0; i < neu.size(); ++i) {
      const Dienst& d = neu[i];
      einfuegen.execute({bindOptional(d.benutzerId), bindOptional(d.gemeindeId),
                         bindOptional(d.entgeltId), bindOptional(d.datumVon),
                         bindOptional(d.datumBis), bindOptional(d.stundenGenau), bindOptional(d.km),
                         bindOptional(d.bemerkung)});
      KalenderHerkunft h = herkunft[i];
      h.diensteId = c.lastInsertRowId();
      herkunftSchreiben(c, h);
      protokoll.neu.push_back(h.diensteId);
    }
    for (const KalenderVerschiebung& v : verschoben) {
      const db::Rows alt = c.select(kDienstMitNr, {v.diensteId});
      if (alt.empty()) continue;
      const db::Row& row = alt.front();
      protokoll.vorher.push_back(
          {row.integer("dienste_id"), row.optInteger("benutzer_id"), row.optInteger("gemeinde_id"),
           row.optInteger("entgelt_id"), row.optInteger("datum_von"), row.optInteger("datum_bis"),
           row.optInteger("stundenGenau"), row.optText("km"), row.optText("bemerkung")});
      const db::Rows altHerkunft = c.select(kHerkunftMitNr, {v.diensteId});
      protokoll.herkunftVorher.push_back(
          altHerkunft.empty() ? std::nullopt
                              : std::optional<KalenderHerkunft>(herkunftAus(altHerkunft.front())));
      c.execute(kZeitenSetzen, {v.datumVon, v.datumBis, v.datumBis - v.datumVon, v.diensteId});
      herkunftSchreiben(c, {v.diensteId, v.uid, v.recurrenceId, v.datumVon});
      geaendert.push_back(v.diensteId);
    }
    transaktion.commit();
  }
  geaendert.insert(geaendert.end(), protokoll.neu.begin(), protokoll.neu.end());
  if (!geaendert.empty()) _database.changes().notify({Table::Dienste, geaendert});
  return protokoll;
}

void KalenderRepository::rueckgaengig(const KalenderImportProtokoll& protokoll) {
  std::vector<std::int64_t> geaendert;
  {
    auto c = _database.open();
    db::Transaction transaktion(c);
    for (const std::int64_t id : protokoll.neu) {
      c.execute(kDienstLoeschen, {id});
      c.execute(kHerkunftLoeschen, {id});
      geaendert.push_back(id);
    }
    for (std::size_t i = 0; i < protokoll.vorher.size(); ++i) {
      const Dienst& d = protokoll.vorher[i];
      c.execute(kZeitenSetzen, {bindOptional(d.datumVon), bindOptional(d.datumBis),
                                bindOptional(d.stundenGenau), d.diensteId});
      if (protokoll.herkunftVorher[i]) {
        herkunftSchreiben(c, *protokoll.herkunftVorher[i]);
      } else {
        c.execute(kHerkunftLoeschen, {d.diensteId});
      }
      geaendert.push_back(d.diensteId);
    }
    transaktion.commit();
  }
  if (!geaendert.empty()) _database.changes().notify({Table::Dienste, geaendert});
}

std::vector<KalenderExportDienst> KalenderRepository::exportDienste(
    std::int64_t benutzerId, std::int64_t gemeindeId, std::optional<std::int64_t> von,
    std::optional<std::int64_t> bis) const {
  std::vector<KalenderExportDienst> ergebnis;
  const db::Rows rows = _database.open().select(
      kExportDienste, {benutzerId, gemeindeId, von.value_or(INT64_MIN), bis.value_or(INT64_MAX)});
  ergebnis.reserve(rows.size());
  for (const db::Row& row : rows) {
    ergebnis.push_back({row.integer("dienste_id"), row.integer("datum_von"),
                        row.optInteger("datum_bis").value_or(row.integer("datum_von")),
                        row.optText("artDesDienstes").value_or(""),
                        row.optText("name").value_or(""), row.optText("strasse").value_or(""),
                        row.optText("ort").value_or(""), row.optText("km").value_or(""),
                        row.optText("bemerkung").value_or("")});
  }
  return ergebnis;
}

std::vector<KalenderRegel> KalenderRepository::regeln() const {
  std::vector<KalenderRegel> ergebnis;
  for (const db::Row& row : _database.open().select(kRegeln)) {
    ergebnis.push_back({row.text("art"), row.text("wort"), row.integer("ziel_id")});
  }
  return ergebnis;
}

void KalenderRepository::regelMerken(const KalenderRegel& regel) {
  _database.open().execute(kRegelMerken, {regel.art, regel.wort, regel.zielId});
}

}  // namespace orvel::daten
