#include "daten/entgelt_repository.h"

#include "daten/entity_reader.h"
#include "daten/stammdaten_schreiben.h"

namespace orvel::daten {

namespace {

constexpr const char* kAlle = "SELECT * from EntgeltTabelle; ";
constexpr const char* kEinfuegen =
    "INSERT INTO EntgeltTabelle (entgeltDefault, gruppe, artDesDienstes, stundenFaktor ) "
    "VALUES (?, ?, ?, ?) ";
constexpr const char* kAendern =
    "UPDATE EntgeltTabelle SET gruppe = ?, artDesDienstes = ?, stundenFaktor = ? WHERE "
    "entgelt_id = ?";
constexpr const char* kDefaultAlleLoeschen = "UPDATE EntgeltTabelle SET entgeltDefault = ? ";
constexpr const char* kDefaultSetzen =
    "UPDATE EntgeltTabelle SET entgeltDefault = ? WHERE entgelt_id = ?;";
constexpr const char* kZeileLoeschen = "DELETE FROM EntgeltTabelle WHERE entgelt_id = ?";
constexpr const char* kZeileLesen = "SELECT * FROM EntgeltTabelle WHERE entgelt_id = ?";
constexpr const char* kZurueckschreiben =
    "INSERT INTO EntgeltTabelle (entgelt_id, gruppe, artDesDienstes, stundenFaktor, "
    "backgroundcolor, textcolor, entgeltDefault, uuid) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

constexpr const char* kZaehlen =
    "SELECT COUNT(entgelt_id) AS entgelt_id, COUNT(DISTINCT benutzer_id) AS benutzer_id"
    " FROM Dienste WHERE entgelt_id = ?";
constexpr const char* kMitNr = "SELECT * FROM EntgeltTabelle WHERE entgelt_id = ?";

}  // namespace

std::vector<Entgelt> EntgeltRepository::alle() const {
  const db::Rows rows = _database.open().select(kAlle);
  std::vector<Entgelt> ergebnis;
  ergebnis.reserve(rows.size());
  for (const db::Row& row : rows) ergebnis.push_back(readEntgelt(row));
  return ergebnis;
}

std::optional<Entgelt> EntgeltRepository::mitNr(std::int64_t nr) const {
  const db::Rows rows = _database.open().select(kMitNr, {nr});
  if (rows.empty()) return std::nullopt;
  return readEntgelt(rows.front());
}

std::int64_t EntgeltRepository::einfuegen(const Entgelt& entgelt) {
  WriteTransaction t(_database);
  t.connection()
      .prepare(kEinfuegen)
      .execute({bindOptional(entgelt.entgeltDefault), bindOptional(entgelt.gruppe),
                bindOptional(entgelt.artDesDienstes), bindOptional(entgelt.stundenFaktor)});
  const std::int64_t id = t.connection().lastInsertRowId();
  t.commit();
  return id;
}

int EntgeltRepository::aendern(const Entgelt& entgelt) {
  WriteTransaction t(_database);
  t.connection().execute(kAendern,
                         {bindOptional(entgelt.gruppe), bindOptional(entgelt.artDesDienstes),
                          bindOptional(entgelt.stundenFaktor), entgelt.entgeltId});
  const int geaendert = t.connection().changes();
  t.commit();
  return geaendert;
}

void EntgeltRepository::importieren(const std::vector<Entgelt>& entgelte) {
  WriteTransaction t(_database);
  db::Statement anweisung = t.connection().prepare(kImportAnweisung);
  for (const Entgelt& e : entgelte) {
    anweisung.execute({bindOptional(e.gruppe), bindOptional(e.artDesDienstes),
                       bindOptional(e.stundenFaktor), bindOptional(e.backgroundcolor),
                       bindOptional(e.textcolor), bindOptional(e.entgeltDefault)});
  }
  t.commit();
}

void EntgeltRepository::setzeDefault(std::int64_t nr, bool flag) {
  setzeDefaultZeile(_database, kDefaultAlleLoeschen, kDefaultSetzen, nr, flag);
}

DienstZaehlung EntgeltRepository::anzahlDienste(std::int64_t nr) const {
  const db::Rows rows = _database.open().select(kZaehlen, {nr});
  const db::Row& zahlen = rows.at(0);
  return {zahlen.integer("entgelt_id"), zahlen.integer("benutzer_id")};
}

DeletedRows EntgeltRepository::loeschenMitDiensten(std::int64_t nr) {
  return loescheZeileMitDiensten(_database, Table::EntgeltTabelle, {kZeileLesen, kZeileLoeschen},
                                 nr);
}

void EntgeltRepository::zurueckschreiben(WriteTransaction& t, const db::Rows& zeilen) {
  schreibeZeilenZurueck(t, Table::EntgeltTabelle, kZurueckschreiben, zeilen);
}

}  // namespace orvel::daten
