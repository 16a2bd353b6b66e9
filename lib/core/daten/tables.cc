#include "daten/tables.h"

#include <cctype>
#include <iterator>

namespace orvel::daten {

const std::array<TableInfo, kTableCount>& allTables() {
  static const std::array<TableInfo, kTableCount> tables = {{
      {Table::Benutzer,
       "Benutzer",
       "benutzer_id",
       "benutzer_default",
       {"benutzer_id", "name", "vorname", "nachname", "strasse", "ort", "chorleiter", "organist",
        "pruefung", "stufe", "stundenSatz", "pruefungsjahr", "berufstart", "telefon", "email",
        "bemerkung", "sonstiges", "benutzer_default", "uuid"},
       {"uuid"}},
      {Table::Gemeinde,
       "Gemeinde",
       "gemeinde_id",
       "gemeindedefault",
       {"gemeinde_id", "name", "strasse", "ort", "km", "telefon", "mobilfunk", "email",
        "taetigseit", "taetigals", "vereinbarung", "bemerkung", "sonstiges", "gemeindedefault",
        "kirchenjahr", "nicht_mehr_taetig", "km_satz_cent", "hin_und_zurueck", "uuid"},
       {"kirchenjahr", "nicht_mehr_taetig", "km_satz_cent", "hin_und_zurueck", "uuid"}},
      {Table::EntgeltTabelle,
       "EntgeltTabelle",
       "entgelt_id",
       "entgeltDefault",
       {"entgelt_id", "gruppe", "artDesDienstes", "stundenFaktor", "backgroundcolor", "textcolor",
        "entgeltDefault", "uuid"},
       {"uuid"}},
      {Table::Dienste,
       "Dienste",
       "dienste_id",
       nullptr,
       {"dienste_id", "benutzer_id", "gemeinde_id", "entgelt_id", "datum_von", "datum_bis",
        "stundenGenau", "km", "bemerkung", "uuid"},
       {"uuid"}},
  }};
  return tables;
}

const char* tableName(Table table) {
  // In the order of the enumerators.
  static constexpr const char* kNamen[] = {"Benutzer",           "Gemeinde",
                                           "EntgeltTabelle",     "Dienste",
                                           "StundenSaetze",      "FreibetragAufteilung",
                                           "FreibetragHinweise", "KalenderHerkunft",
                                           "KalenderRegel",      "Abrechnungen",
                                           "AbrechnungsDienste"};
  static_assert(std::size(kNamen) == kJedeTabelle.size());
  return kNamen[static_cast<std::size_t>(table)];
}

std::optional<Table> tableNamed(std::string_view name) {
  for (Table t : kJedeTabelle) {
    // SQLite compares table names without regard to case, and so do the hooks that report them.
    const std::string_view eigener = tableName(t);
    if (name.size() != eigener.size()) continue;
    bool gleich = true;
    for (std::size_t i = 0; gleich && i < name.size(); ++i) {
      gleich = std::tolower(static_cast<unsigned char>(name[i])) ==
               std::tolower(static_cast<unsigned char>(eigener[i]));
    }
    if (gleich) return t;
  }
  return std::nullopt;
}

const TableInfo& tableInfo(Table table) {
  for (const TableInfo& info : allTables()) {
    if (info.table == table) return info;
  }
  // Every enumerator has its entry; a new one without it fails the tables test first.
  return allTables().back();
}

}  // namespace orvel::daten
