#include "daten/kalender_repository.h"

#include <cstdint>
#include <stdexcept>

#include "daten/dienst_repository.h"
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
constexpr const char* kHerkunftDesBenutzers =
    "SELECT h.dienste_id FROM KalenderHerkunft h JOIN Dienste d ON d.dienste_id = h.dienste_id "
    "WHERE d.benutzer_id IS ? AND h.uid = ? AND h.recurrence_id = ?";
constexpr const char* kHerkunftLoeschen = "DELETE FROM KalenderHerkunft WHERE dienste_id = ?";
constexpr const char* kHerkunftZurueck =
    "INSERT INTO KalenderHerkunft (dienste_id, uid, recurrence_id, beginn) VALUES (?, ?, ?, ?)";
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

void herkunftSchreiben(WriteTransaction& t, const KalenderHerkunft& h) {
  t.connection().execute(kHerkunftSchreiben, {h.diensteId, h.uid, h.recurrenceId, h.beginn});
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

void KalenderRepository::herkunftLoeschen(WriteTransaction& t,
                                          const std::vector<std::int64_t>& diensteIds,
                                          DeletedRows& geloescht) {
  db::Statement lesen = t.connection().prepare(kHerkunftMitNr);
  db::Statement loeschen = t.connection().prepare(kHerkunftLoeschen);
  db::Rows zeilen;
  for (std::int64_t id : diensteIds) {
    db::Rows gefunden = lesen.query({id});
    if (gefunden.empty()) continue;
    for (db::Row& zeile : gefunden) zeilen.push_back(std::move(zeile));
    loeschen.execute({id});
  }
  if (!zeilen.empty()) geloescht.parts.push_back({Table::KalenderHerkunft, std::move(zeilen)});
}

void KalenderRepository::herkunftZurueckschreiben(WriteTransaction& t, const db::Rows& zeilen) {
  db::Statement schreiben = t.connection().prepare(kHerkunftZurueck);
  for (const db::Row& zeile : zeilen) {
    schreiben.execute(
        {zeile.at("dienste_id"), zeile.at("uid"), zeile.at("recurrence_id"), zeile.at("beginn")});
  }
}

KalenderImportProtokoll KalenderRepository::uebernehmen(
    const std::vector<Dienst>& neu, const std::vector<KalenderHerkunft>& herkunft,
    const std::vector<KalenderVerschiebung>& verschoben, const std::vector<KalenderRegel>& regeln) {
  if (neu.size() != herkunft.size()) throw std::invalid_argument("Herkunft je Dienst fehlt");
  KalenderImportProtokoll protokoll;
  WriteTransaction t(_database);
  auto& c = t.connection();
  // The file may have been loaded before another window's import committed; only what is
  // stored now, under the write lock, tells what is new.
  db::Statement schonDa = c.prepare(kHerkunftDesBenutzers);
  for (std::size_t i = 0; i < neu.size(); ++i) {
    KalenderHerkunft h = herkunft[i];
    const db::Value benutzer = neu[i].benutzerId ? db::Value(*neu[i].benutzerId) : db::Value();
    if (!schonDa.query({benutzer, h.uid, h.recurrenceId}).empty()) {
      ++protokoll.schonUebernommen;
      continue;
    }
    h.diensteId = DienstRepository::einfuegen(t, neu[i]);
    herkunftSchreiben(t, h);
    protokoll.neu.push_back(h.diensteId);
  }
  for (const KalenderVerschiebung& v : verschoben) {
    const std::optional<Dienst> alt = DienstRepository::lies(c, v.diensteId);
    if (!alt) continue;
    const db::Rows altHerkunft = c.select(kHerkunftMitNr, {v.diensteId});
    if (!altHerkunft.empty() && herkunftAus(altHerkunft.front()).beginn == v.datumVon &&
        alt->datumVon == v.datumVon) {
      ++protokoll.schonUebernommen;
      continue;
    }
    protokoll.vorher.push_back(*alt);
    protokoll.herkunftVorher.push_back(
        altHerkunft.empty() ? std::nullopt
                            : std::optional<KalenderHerkunft>(herkunftAus(altHerkunft.front())));
    DienstRepository::zeitenSetzen(t, v.diensteId, v.datumVon, v.datumBis, v.datumBis - v.datumVon);
    herkunftSchreiben(t, {v.diensteId, v.uid, v.recurrenceId, v.datumVon});
  }
  for (const KalenderRegel& r : regeln) regelMerken(t, r);
  t.commit();
  return protokoll;
}

void KalenderRepository::rueckgaengig(const KalenderImportProtokoll& protokoll) {
  WriteTransaction t(_database);
  DeletedRows weg;
  DienstRepository::loeschen(t, protokoll.neu, weg);
  for (std::size_t i = 0; i < protokoll.vorher.size(); ++i) {
    const Dienst& d = protokoll.vorher[i];
    DienstRepository::zeitenSetzen(t, d.diensteId, d.datumVon, d.datumBis, d.stundenGenau);
    if (protokoll.herkunftVorher[i]) {
      herkunftSchreiben(t, *protokoll.herkunftVorher[i]);
    } else {
      t.connection().execute(kHerkunftLoeschen, {d.diensteId});
    }
  }
  t.commit();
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

void KalenderRepository::regelMerken(WriteTransaction& t, const KalenderRegel& regel) {
  t.connection().execute(kRegelMerken, {regel.art, regel.wort, regel.zielId});
}

void KalenderRepository::regelMerken(const KalenderRegel& regel) {
  WriteTransaction t(_database);
  regelMerken(t, regel);
  t.commit();
}

}  // namespace orvel::daten
