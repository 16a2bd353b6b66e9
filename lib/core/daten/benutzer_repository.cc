#include "daten/benutzer_repository.h"

#include "daten/entity_reader.h"
#include "daten/stammdaten_schreiben.h"
#include "daten/stundensatz_verlauf.h"

namespace orvel::daten {

namespace {

constexpr const char* kAlle = "SELECT * from Benutzer; ";
constexpr const char* kEinfuegen =
    "INSERT INTO Benutzer (name, vorname, nachname, strasse, ort ,chorleiter, organist, "
    "pruefung, stufe, stundensatz, pruefungsjahr, berufstart, telefon, email, bemerkung, "
    "sonstiges) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )";
constexpr const char* kAendern =
    "UPDATE Benutzer SET name = ?, vorname = ?, nachname = ?, strasse = ?, ort = ?, "
    "chorleiter =?, organist =?, pruefung = ?, stufe = ?, stundensatz = ?, pruefungsjahr "
    "= ?, berufstart = ?, telefon = ?, email = ?, bemerkung = ?, sonstiges = ? WHERE "
    "benutzer_id = ?";
constexpr const char* kDefaultAlleLoeschen = "UPDATE Benutzer SET benutzer_default = ? ";
constexpr const char* kDefaultSetzen =
    "UPDATE Benutzer SET benutzer_default = ? WHERE benutzer_id = ?;";
constexpr const char* kDiensteLoeschen = "DELETE FROM Dienste WHERE benutzer_id = ?";
constexpr const char* kZeileLoeschen = "DELETE FROM Benutzer WHERE benutzer_id = ?";
constexpr const char* kZeileLesen = "SELECT * FROM Benutzer WHERE benutzer_id = ?";
constexpr const char* kDiensteLesen = "SELECT * FROM Dienste WHERE benutzer_id = ?";

constexpr const char* kZaehlen =
    "SELECT COUNT(benutzer_id) AS anzahl FROM Dienste WHERE benutzer_id = ?";
constexpr const char* kMitNr = "SELECT * FROM Benutzer WHERE benutzer_id = ?";

std::vector<db::Value> spalten(const Benutzer& b) {
  return {bindOptional(b.name),        bindOptional(b.vorname),       bindOptional(b.nachname),
          bindOptional(b.strasse),     bindOptional(b.ort),           bindOptional(b.chorleiter),
          bindOptional(b.organist),    bindOptional(b.pruefung),      bindOptional(b.stufe),
          bindOptional(b.stundenSatz), bindOptional(b.pruefungsjahr), bindOptional(b.berufstart),
          bindOptional(b.telefon),     bindOptional(b.email),         bindOptional(b.bemerkung),
          bindOptional(b.sonstiges)};
}

std::vector<Benutzer> alleAus(const db::Rows& rows) {
  std::vector<Benutzer> ergebnis;
  ergebnis.reserve(rows.size());
  for (const db::Row& row : rows) ergebnis.push_back(readBenutzer(row));
  return ergebnis;
}

}  // namespace

std::vector<Benutzer> BenutzerRepository::alle() const {
  return alleAus(_database.open().select(kAlle));
}

std::optional<Benutzer> BenutzerRepository::mitNr(std::int64_t nr) const {
  const db::Rows rows = _database.open().select(kMitNr, {nr});
  if (rows.empty()) return std::nullopt;
  return readBenutzer(rows.front());
}

std::vector<Benutzer> BenutzerRepository::fuerExport(std::int64_t nr) const {
  return alleAus(_database.open().select(kMitNr, {nr}));
}

std::int64_t BenutzerRepository::einfuegen(const Benutzer& benutzer) {
  auto verbindung = _database.open();
  db::Transaction transaktion(verbindung);
  verbindung.prepare(kEinfuegen).execute(spalten(benutzer));
  const std::int64_t id = verbindung.lastInsertRowId();
  StundenSatzVerlauf::neuerBenutzer(verbindung, id, benutzer.stundenSatz);
  transaktion.commit();
  _database.changes().notify({Table::Benutzer, {id}});
  return id;
}

int BenutzerRepository::aendern(const Benutzer& benutzer, std::optional<std::int64_t> satzAb) {
  auto verbindung = _database.open();
  db::Transaction transaktion(verbindung);
  std::vector<db::Value> werte = spalten(benutzer);
  werte.emplace_back(benutzer.benutzerId);
  verbindung.execute(kAendern, werte);
  const int geaendert = verbindung.changes();
  if (geaendert > 0 && satzAb) {
    StundenSatzVerlauf::setze(verbindung, benutzer.benutzerId, *satzAb, benutzer.stundenSatz);
  } else if (geaendert > 0 && benutzer.stundenSatz &&
             verbindung
                 .select("SELECT 1 FROM StundenSaetze WHERE benutzer_id = ? AND satz IS NOT NULL",
                         {benutzer.benutzerId})
                 .empty()) {
    // A first rate pays every service, as the single rate always did.
    StundenSatzVerlauf::beginne(verbindung, benutzer.benutzerId, benutzer.stundenSatz);
  }
  transaktion.commit();
  if (geaendert > 0) _database.changes().notify({Table::Benutzer, {benutzer.benutzerId}});
  return geaendert;
}

void BenutzerRepository::setzeDefault(std::int64_t nr, bool flag) {
  setzeDefaultZeile(_database, Table::Benutzer, kDefaultAlleLoeschen, kDefaultSetzen, nr, flag);
}

std::int64_t BenutzerRepository::anzahlDienste(std::int64_t nr) const {
  return _database.open().select(kZaehlen, {nr}).at(0).integer("anzahl");
}

DeletedRows BenutzerRepository::loeschenMitDiensten(std::int64_t nr) {
  return loescheZeileMitDiensten(_database, Table::Benutzer,
                                 {kZeileLesen, kDiensteLesen, kDiensteLoeschen, kZeileLoeschen},
                                 nr);
}

}  // namespace orvel::daten
