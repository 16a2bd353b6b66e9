#include "daten/benutzer_repository.h"

#include "daten/dienst_repository.h"
#include "daten/entity_reader.h"
#include "daten/freibetrag_repository.h"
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
constexpr const char* kZeileLoeschen = "DELETE FROM Benutzer WHERE benutzer_id = ?";
constexpr const char* kZeileLesen = "SELECT * FROM Benutzer WHERE benutzer_id = ?";
constexpr const char* kZurueckschreiben =
    "INSERT INTO Benutzer (benutzer_id, name, vorname, nachname, strasse, ort, chorleiter, "
    "organist, pruefung, stufe, stundenSatz, pruefungsjahr, berufstart, telefon, email, "
    "bemerkung, sonstiges, benutzer_default, uuid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?)";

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
  WriteTransaction t(_database);
  t.connection().prepare(kEinfuegen).execute(spalten(benutzer));
  const std::int64_t id = t.connection().lastInsertRowId();
  StundenSatzVerlauf::beginne(t, id, benutzer.stundenSatz);
  FreibetragRepository::neuerBenutzer(t, id);
  t.commit();
  return id;
}

int BenutzerRepository::aendern(const Benutzer& benutzer, std::optional<std::int64_t> satzAb) {
  WriteTransaction t(_database);
  std::vector<db::Value> werte = spalten(benutzer);
  werte.emplace_back(benutzer.benutzerId);
  t.connection().execute(kAendern, werte);
  const int geaendert = t.connection().changes();
  if (geaendert > 0 && satzAb) {
    StundenSatzVerlauf::setze(t, benutzer.benutzerId, *satzAb, benutzer.stundenSatz);
  } else if (geaendert > 0 && benutzer.stundenSatz &&
             !StundenSatzVerlauf::hatSatz(t, benutzer.benutzerId)) {
    // A first rate pays every service, as the single rate always did.
    StundenSatzVerlauf::beginne(t, benutzer.benutzerId, benutzer.stundenSatz);
  }
  t.commit();
  return geaendert;
}

void BenutzerRepository::setzeDefault(std::int64_t nr, bool flag) {
  setzeDefaultZeile(_database, kDefaultAlleLoeschen, kDefaultSetzen, nr, flag);
}

std::int64_t BenutzerRepository::anzahlDienste(std::int64_t nr) const {
  return DienstRepository(_database).anzahlFuerBenutzer(nr);
}

DeletedRows BenutzerRepository::loeschenMitDiensten(std::int64_t nr) {
  return loescheZeileMitDiensten(_database, Table::Benutzer, {kZeileLesen, kZeileLoeschen}, nr);
}

void BenutzerRepository::zurueckschreiben(WriteTransaction& t, const db::Rows& zeilen) {
  schreibeZeilenZurueck(t, Table::Benutzer, kZurueckschreiben, zeilen);
}

}  // namespace orvel::daten
