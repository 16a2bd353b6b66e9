#include "daten/stundensatz_verlauf.h"

#include <string>

#include "daten/entity_reader.h"

namespace orvel::daten {

std::vector<SatzAb> StundenSatzVerlauf::verlauf(std::int64_t benutzerNr) const {
  std::vector<SatzAb> eintraege;
  for (const db::Row& zeile : _database.open().select(
           "SELECT gueltig_ab, satz FROM StundenSaetze WHERE benutzer_id = ? ORDER BY gueltig_ab",
           {benutzerNr})) {
    eintraege.push_back({zeile.integer("gueltig_ab"), zeile.optReal("satz")});
  }
  return eintraege;
}

void StundenSatzVerlauf::setze(WriteTransaction& t, std::int64_t benutzerNr, std::int64_t tag,
                               std::optional<double> satz) {
  t.connection().execute(
      "INSERT OR REPLACE INTO StundenSaetze (benutzer_id, gueltig_ab, satz) VALUES (?, ?, ?)",
      {benutzerNr, tag, bindOptional(satz)});
}

void StundenSatzVerlauf::beginne(WriteTransaction& t, std::int64_t benutzerNr,
                                 std::optional<double> satz) {
  t.connection().execute("DELETE FROM StundenSaetze WHERE benutzer_id = ?", {benutzerNr});
  if (satz) setze(t, benutzerNr, 0, satz);
}

bool StundenSatzVerlauf::hatSatz(WriteTransaction& t, std::int64_t benutzerNr) {
  return !t.connection()
              .select("SELECT 1 FROM StundenSaetze WHERE benutzer_id = ? AND satz IS NOT NULL",
                      {benutzerNr})
              .empty();
}

std::string StundenSatzVerlauf::satzAmDienstTag(const char* dienst, const char* benutzer) {
  const std::string d(dienst);
  return "(CASE WHEN EXISTS (SELECT 1 FROM StundenSaetze s WHERE s.benutzer_id = " + d +
         ".benutzer_id) THEN (SELECT s.satz FROM StundenSaetze s WHERE s.benutzer_id = " + d +
         ".benutzer_id AND s.gueltig_ab <= CAST(strftime('%Y%m%d', " + d +
         ".datum_von / 1000, 'unixepoch', 'localtime') AS INTEGER)"
         " ORDER BY s.gueltig_ab DESC LIMIT 1) ELSE " +
         benutzer + ".stundenSatz END)";
}

std::vector<SatzAb> satzAbschnitte(const std::vector<SatzAb>& verlauf,
                                   std::optional<double> ohneVerlauf) {
  if (verlauf.empty()) return {SatzAb{0, ohneVerlauf}};
  std::vector<SatzAb> abschnitte;
  if (verlauf.front().gueltigAb > 0) abschnitte.push_back({0, std::nullopt});
  for (const SatzAb& eintrag : verlauf) {
    if (!abschnitte.empty() && abschnitte.back().satz == eintrag.satz) continue;
    abschnitte.push_back(eintrag);
  }
  return abschnitte;
}

std::optional<double> satzAm(const std::vector<SatzAb>& verlauf, std::int64_t tag,
                             std::optional<double> ohneVerlauf) {
  if (verlauf.empty()) return ohneVerlauf;
  std::optional<double> satz;
  for (const SatzAb& eintrag : verlauf) {
    if (eintrag.gueltigAb > tag) break;
    satz = eintrag.satz;
  }
  return satz;
}

}  // namespace orvel::daten
