#include "daten/stammdaten_schreiben.h"

#include "db/connection.h"

namespace orvel::daten {

void setzeDefaultZeile(Database& database, Table table, const char* alleLoeschen,
                       const char* setzen, std::int64_t nr, bool flag) {
  auto verbindung = database.open();
  db::Transaction transaktion(verbindung);
  verbindung.execute(alleLoeschen, {std::int64_t{0}});
  verbindung.execute(setzen, {std::int64_t{flag ? 1 : 0}, nr});
  transaktion.commit();
  database.changes().notify({table, {}});
}

DeletedRows loescheZeileMitDiensten(Database& database, Table table,
                                    const LoeschAnweisungen& anweisungen, std::int64_t nr) {
  auto verbindung = database.open();
  db::Transaction transaktion(verbindung);
  DeletedRows geloescht;
  keepRows(verbindung, geloescht, table, anweisungen.zeileLesen, nr);
  keepRows(verbindung, geloescht, Table::Dienste, anweisungen.diensteLesen, nr);
  verbindung.execute(anweisungen.diensteLoeschen, {nr});
  verbindung.execute(anweisungen.zeileLoeschen, {nr});
  transaktion.commit();
  database.changes().notify({Table::Dienste, {}});
  database.changes().notify({table, {nr}});
  return geloescht;
}

}  // namespace orvel::daten
