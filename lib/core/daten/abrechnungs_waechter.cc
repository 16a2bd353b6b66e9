#include "daten/abrechnungs_waechter.h"

#include <optional>
#include <vector>

#include "daten/abrechnung_repository.h"
#include "daten/write_transaction.h"

namespace orvel::daten {

void AbrechnungsWaechter::imSchreiben(WriteTransaction& transaktion, const Change& change) {
  if (change.everything()) {
    AbrechnungRepository::aenderungenMarkieren(transaktion, std::nullopt);
    return;
  }
  if (!change.touches(Table::Dienste)) return;
  // Taken before the marks are written: each of them is reported into the same change.
  std::vector<std::int64_t> ids = change.ids(Table::Dienste, ChangeKind::update);
  for (std::int64_t id : change.ids(Table::Dienste, ChangeKind::remove)) ids.push_back(id);
  if (ids.empty()) return;
  AbrechnungRepository::aenderungenMarkieren(transaktion, ids);
}

}  // namespace orvel::daten
