#include "screens/export/pdf_service.h"

#include <chrono>
#include <utility>

#include "assets.h"
#include "reports/export_fehler.h"
#include "reports/export_modul.h"
#include "reports/pdf_auswertung.h"

namespace orvel {

namespace {

PdfBenutzer benutzerAus(const std::vector<daten::ExportDienst>& entries,
                        const std::vector<daten::Benutzer>& users) {
  if (users.empty()) throw ExportFehler("Die Angaben zum Benutzer fehlen.");
  return {users.front(), entries.empty() ? daten::ExportDienst{} : entries.front()};
}

std::vector<PdfExemplar> exemplare(const std::vector<daten::Benutzer>& users,
                                   const std::vector<daten::ExportGemeinde>& employers,
                                   const std::vector<bool>& flags, std::optional<std::int64_t> von,
                                   std::optional<std::int64_t> bis,
                                   const daten::ExportRepository& daten) {
  const std::int64_t benutzerNr = users.front().benutzerId;
  std::vector<PdfExemplar> ergebnis;
  for (std::size_t i = 0; i < employers.size() && i < flags.size(); ++i) {
    if (!flags[i]) continue;
    const daten::ExportGemeinde& gemeinde = employers[i];
    const auto anzahlen = daten.gruppenZaehlung(benutzerNr, gemeinde.gemeindeId, von, bis);
    const auto minimum = daten.kleinsterKasualienFaktor();
    auto kasualien = daten.kasualien(benutzerNr, gemeinde.gemeindeId, minimum, von, bis);
    ergebnis.push_back(
        {gemeinde, PdfAuswertung::zaehlung(anzahlen, minimum, std::move(kasualien))});
  }
  return ergebnis;
}

}  // namespace

std::vector<unsigned char> PdfService::createContent(
    const std::vector<daten::ExportDienst>& entries, const std::vector<daten::Benutzer>& users,
    const std::vector<daten::ExportGemeinde>& employers, const std::vector<bool>& flags,
    std::optional<std::int64_t> datumVon, std::optional<std::int64_t> datumBis,
    const daten::ExportRepository& daten) {
  const PdfBenutzer benutzer = benutzerAus(entries, users);
  return ExportModul::formularBytes({datenVerzeichnis(), benutzer,
                                     exemplare(users, employers, flags, datumVon, datumBis, daten),
                                     datumVon, datumBis, std::chrono::system_clock::now()});
}

}  // namespace orvel
