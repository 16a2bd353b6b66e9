#include "daten/freibetrag_repository.h"

namespace orvel::daten {

std::map<std::int64_t, Geld> FreibetragRepository::aufteilung(std::int64_t benutzerNr,
                                                              int jahr) const {
  std::map<std::int64_t, Geld> anteile;
  for (const db::Row& zeile :
       _database.open().select("SELECT gemeinde_id, cent FROM FreibetragAufteilung"
                               " WHERE benutzer_id = ? AND jahr = ?",
                               {benutzerNr, std::int64_t{jahr}})) {
    anteile[zeile.integer("gemeinde_id")] = Geld::ausCent(zeile.integer("cent"));
  }
  return anteile;
}

void FreibetragRepository::setzeAufteilung(std::int64_t benutzerNr, int jahr,
                                           const std::map<std::int64_t, std::int64_t>& aufteilung) {
  WriteTransaction t(_database);
  auto& c = t.connection();
  c.execute("DELETE FROM FreibetragAufteilung WHERE benutzer_id = ? AND jahr = ?",
            {benutzerNr, std::int64_t{jahr}});
  auto einfuegen = c.prepare(
      "INSERT INTO FreibetragAufteilung (benutzer_id, jahr, gemeinde_id, cent) VALUES (?, ?, ?, "
      "?)");
  for (const auto& [nr, cent] : aufteilung) {
    einfuegen.execute({benutzerNr, std::int64_t{jahr}, nr, cent});
  }
  t.commit();
}

std::set<int> FreibetragRepository::gemeldeteSchwellen(std::int64_t benutzerNr, int jahr) const {
  std::set<int> schwellen;
  for (const db::Row& zeile : _database.open().select(
           "SELECT schwelle FROM FreibetragHinweise WHERE benutzer_id = ? AND jahr = ?",
           {benutzerNr, std::int64_t{jahr}})) {
    schwellen.insert(static_cast<int>(zeile.integer("schwelle")));
  }
  return schwellen;
}

void FreibetragRepository::schwellenGemeldet(std::int64_t benutzerNr,
                                             const std::map<int, std::set<int>>& jeJahr) {
  WriteTransaction t(_database);
  auto merken = t.connection().prepare(
      "INSERT OR IGNORE INTO FreibetragHinweise (benutzer_id, jahr, schwelle) VALUES (?, ?, ?)");
  for (const auto& [jahr, schwellen] : jeJahr) {
    for (int schwelle : schwellen) {
      merken.execute({benutzerNr, std::int64_t{jahr}, std::int64_t{schwelle}});
    }
  }
  t.commit();
}

void FreibetragRepository::neuerBenutzer(WriteTransaction& t, std::int64_t benutzerNr) {
  t.connection().execute("DELETE FROM FreibetragAufteilung WHERE benutzer_id = ?", {benutzerNr});
  t.connection().execute("DELETE FROM FreibetragHinweise WHERE benutzer_id = ?", {benutzerNr});
}

}  // namespace orvel::daten
