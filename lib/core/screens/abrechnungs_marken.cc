/*
 * Keeps one text per billed service of the current user, ready for the entry list to look up.
 * laden sets the user and fills the map; later changes to the statement tables load it again for
 * that user and then call the owner's callback. aenderungsHinweis uses none of this and queries
 * the database itself.
 */
#include "screens/abrechnungs_marken.h"

#include <utility>
#include <vector>

#include "daten/abrechnung_repository.h"
#include "util/deutsche_datumsformate.h"

namespace orvel {

AbrechnungsMarken::AbrechnungsMarken(daten::Database& database, std::function<void()> geaendert)
    : _database(database), _geaendert(std::move(geaendert)) {
  _aenderungen = database.changes().subscribe([this](const daten::Change& c) {
    // Until laden was given a user there are no marks to refresh.
    if (!_benutzerId) return;
    if (c.touches(daten::Table::Abrechnungen) || c.touches(daten::Table::AbrechnungsDienste)) {
      laden(_benutzerId);
      if (_geaendert) _geaendert();
    }
  });
}

void AbrechnungsMarken::laden(std::optional<std::int64_t> benutzerId) {
  _benutzerId = benutzerId;
  // Emptied first, so that a change of user or a failed read leaves no marks of the previous one.
  _marken.clear();
  if (!benutzerId) return;
  try {
    // Oldest first: the latest statement of a service is the one that stays.
    for (const daten::AbgerechneterDienst& a :
         daten::AbrechnungRepository(_database).abgerechneteDienste(*benutzerId)) {
      _marken[a.diensteId] = "abgerechnet am " + mittleresDatum(a.erstelltAm);
    }
  } catch (const std::exception&) {
    // Without its marks the list is still the list.
  }
}

std::string AbrechnungsMarken::marke(std::int64_t diensteId) const {
  const auto it = _marken.find(diensteId);
  return it == _marken.end() ? std::string() : it->second;
}

std::string AbrechnungsMarken::aenderungsHinweis(daten::Database& database,
                                                 std::int64_t diensteId) {
  std::vector<daten::AbgerechneterDienst> treffer;
  try {
    treffer = daten::AbrechnungRepository(database).bereitsAbgerechnet({diensteId});
  } catch (const std::exception&) {
    return {};
  }
  if (treffer.empty()) return {};
  // Takes the last hit as the latest statement, which relies on the oldest coming first, as in
  // laden.
  const daten::AbgerechneterDienst& a = treffer.back();
  return " Die Abrechnung vom " + mittleresDatum(a.erstelltAm) + " an " + a.gemeindeName +
         " ändert sich damit.";
}

}  // namespace orvel
