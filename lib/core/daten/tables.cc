#include "daten/tables.h"

namespace orvel::daten {

const std::array<TableInfo, kTableCount>& allTables() {
  static const std::array<TableInfo, kTableCount> tables = {{
      {Table::Benutzer,
       "Benutzer",
       "benutzer_id",
       "benutzer_default",
       {"benutzer_id", "name", "vorname", "nachname", "strasse", "ort", "chorleiter", "organist",
        "pruefung", "stufe", "stundenSatz", "pruefungsjahr", "berufstart", "telefon", "email",
        "bemerkung", "sonstiges", "benutzer_default"}},
      {Table::Gemeinde,
       "Gemeinde",
       "gemeinde_id",
       "gemeindedefault",
       {"gemeinde_id", "name", "strasse", "ort", "km", "telefon", "mobilfunk", "email",
        "taetigseit", "taetigals", "vereinbarung", "bemerkung", "sonstiges", "gemeindedefault"}},
      {Table::EntgeltTabelle,
       "EntgeltTabelle",
       "entgelt_id",
       "entgeltDefault",
       {"entgelt_id", "gruppe", "artDesDienstes", "stundenFaktor", "backgroundcolor", "textcolor",
        "entgeltDefault"}},
      {Table::Dienste,
       "Dienste",
       "dienste_id",
       nullptr,
       {"dienste_id", "benutzer_id", "gemeinde_id", "entgelt_id", "datum_von", "datum_bis",
        "stundenGenau", "km", "bemerkung"}},
  }};
  return tables;
}

const TableInfo& tableInfo(Table table) {
  for (const TableInfo& info : allTables()) {
    if (info.table == table) return info;
  }
  // Every enumerator has its entry; a new one without it fails the tables test first.
  return allTables().back();
}

}  // namespace orvel::daten
