#include "daten/gemeinde_repository.h"

#include "daten/entity_reader.h"
#include "daten/stammdaten_schreiben.h"
#include "kirchenjahr/tradition.h"

namespace orvel::daten {

namespace {

constexpr const char* kAlle = "SELECT * from Gemeinde; ";
constexpr const char* kEinfuegen =
    "INSERT INTO Gemeinde (name, strasse, ort, km, telefon, mobilfunk, email, taetigseit, "
    "taetigals, vereinbarung, bemerkung, sonstiges, kirchenjahr, nicht_mehr_taetig, km_satz_cent, "
    "hin_und_zurueck) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )";
constexpr const char* kAendern =
    "UPDATE Gemeinde SET name = ?, strasse = ?, ort = ?, km = ?, telefon = ?, mobilfunk = "
    "?, email = ?, taetigseit = ?, taetigals = ?, vereinbarung = ?, bemerkung = ?, "
    "sonstiges = ?, kirchenjahr = ?, nicht_mehr_taetig = ?, km_satz_cent = ?, hin_und_zurueck = ? "
    "WHERE gemeinde_id = ?";
constexpr const char* kNichtMehrTaetig =
    "UPDATE Gemeinde SET nicht_mehr_taetig = ? WHERE gemeinde_id = ?";
constexpr const char* kDefaultAlleLoeschen = "UPDATE Gemeinde SET gemeindedefault = ? ";
constexpr const char* kDefaultSetzen =
    "UPDATE Gemeinde SET gemeindedefault = ? WHERE gemeinde_id = ?;";
constexpr const char* kZeileLoeschen = "DELETE FROM Gemeinde WHERE gemeinde_id = ?";
constexpr const char* kZeileLesen = "SELECT * FROM Gemeinde WHERE gemeinde_id = ?";
constexpr const char* kZurueckschreiben =
    "INSERT INTO Gemeinde (gemeinde_id, name, strasse, ort, km, telefon, mobilfunk, email, "
    "taetigseit, taetigals, vereinbarung, bemerkung, sonstiges, gemeindedefault, kirchenjahr, "
    "nicht_mehr_taetig, km_satz_cent, hin_und_zurueck, uuid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, coalesce(?, 1), ?)";

constexpr const char* kZaehlen =
    "SELECT COUNT(gemeinde_id) AS gemeinde_id, COUNT(DISTINCT benutzer_id) AS benutzer_id"
    " FROM Dienste WHERE gemeinde_id = ?";
constexpr const char* kMitNr = "SELECT * FROM Gemeinde WHERE gemeinde_id = ?";

std::vector<db::Value> spalten(const Gemeinde& g) {
  return {bindOptional(g.name),
          bindOptional(g.strasse),
          bindOptional(g.ort),
          bindOptional(g.km),
          bindOptional(g.telefon),
          bindOptional(g.mobilfunk),
          bindOptional(g.email),
          bindOptional(g.taetigseit),
          bindOptional(g.taetigals),
          bindOptional(g.vereinbarung),
          bindOptional(g.bemerkung),
          bindOptional(g.sonstiges),
          std::string(kirchenjahr::traditionWort(g.tradition)),
          std::int64_t{g.aktiv() ? 0 : 1},
          g.kmSatz ? db::Value{g.kmSatz->cent()} : db::Value{},
          std::int64_t{g.hinUndZurueck ? 1 : 0}};
}

}  // namespace

std::vector<Gemeinde> GemeindeRepository::alle() const {
  const db::Rows rows = _database.open().select(kAlle);
  std::vector<Gemeinde> ergebnis;
  ergebnis.reserve(rows.size());
  for (const db::Row& row : rows) ergebnis.push_back(readGemeinde(row));
  return ergebnis;
}

std::optional<Gemeinde> GemeindeRepository::mitNr(std::int64_t nr) const {
  const db::Rows rows = _database.open().select(kMitNr, {nr});
  if (rows.empty()) return std::nullopt;
  return readGemeinde(rows.front());
}

std::int64_t GemeindeRepository::einfuegen(const Gemeinde& gemeinde) {
  WriteTransaction t(_database);
  t.connection().prepare(kEinfuegen).execute(spalten(gemeinde));
  const std::int64_t id = t.connection().lastInsertRowId();
  t.commit();
  return id;
}

int GemeindeRepository::aendern(const Gemeinde& gemeinde) {
  WriteTransaction t(_database);
  std::vector<db::Value> werte = spalten(gemeinde);
  werte.emplace_back(gemeinde.gemeindeId);
  t.connection().execute(kAendern, werte);
  const int geaendert = t.connection().changes();
  t.commit();
  return geaendert;
}

int GemeindeRepository::setzeNichtMehrTaetig(std::int64_t nr, bool nichtMehr) {
  WriteTransaction t(_database);
  t.connection().execute(kNichtMehrTaetig, {std::int64_t{nichtMehr ? 1 : 0}, nr});
  const int geaendert = t.connection().changes();
  t.commit();
  return geaendert;
}

void GemeindeRepository::setzeDefault(std::int64_t nr, bool flag) {
  setzeDefaultZeile(_database, kDefaultAlleLoeschen, kDefaultSetzen, nr, flag);
}

DienstZaehlung GemeindeRepository::anzahlDienste(std::int64_t nr) const {
  const db::Rows rows = _database.open().select(kZaehlen, {nr});
  const db::Row& zahlen = rows.at(0);
  return {zahlen.integer("gemeinde_id"), zahlen.integer("benutzer_id")};
}

DeletedRows GemeindeRepository::loeschenMitDiensten(std::int64_t nr) {
  return loescheZeileMitDiensten(_database, Table::Gemeinde, {kZeileLesen, kZeileLoeschen}, nr);
}

void GemeindeRepository::zurueckschreiben(WriteTransaction& t, const db::Rows& zeilen) {
  schreibeZeilenZurueck(t, Table::Gemeinde, kZurueckschreiben, zeilen);
  // Not one of the columns a backup must have (files before it lack it): set on its own.
  for (const db::Row& zeile : zeilen) {
    if (zeile.has("nicht_mehr_taetig") && zeile.optInteger("nicht_mehr_taetig") == 1) {
      t.connection().execute(kNichtMehrTaetig, {std::int64_t{1}, zeile.integer("gemeinde_id")});
    }
  }
}

}  // namespace orvel::daten
