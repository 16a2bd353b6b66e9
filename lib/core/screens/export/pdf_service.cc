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
  std::vector<std::int64_t> gewaehlt;
  for (std::size_t i = 0; i < employers.size() && i < flags.size(); ++i) {
    if (flags[i]) gewaehlt.push_back(employers[i].gemeindeId);
  }
  auto zaehlungen = daten.formularZaehlungen(users.front().benutzerId, gewaehlt, von, bis);
  std::vector<PdfExemplar> ergebnis;
  for (std::size_t i = 0; i < employers.size() && i < flags.size(); ++i) {
    if (!flags[i]) continue;
    const daten::ExportGemeinde& gemeinde = employers[i];
    ergebnis.push_back({gemeinde, PdfAuswertung::zaehlung(
                                      zaehlungen.anzahlen[gemeinde.gemeindeId], zaehlungen.minimum,
                                      std::move(zaehlungen.kasualien[gemeinde.gemeindeId]))});
  }
  return ergebnis;
}

}  // namespace

std::vector<unsigned char> PdfService::createContent(
    const std::vector<daten::ExportDienst>& entries, const std::vector<daten::Benutzer>& users,
    const std::vector<daten::ExportGemeinde>& employers, const std::vector<bool>& flags,
    std::optional<std::int64_t> datumVon, std::optional<std::int64_t> datumBis,
    const daten::ExportRepository& daten, std::chrono::system_clock::time_point erstellt) {
  const PdfBenutzer benutzer = benutzerAus(entries, users);
  return ExportModul::formularBytes({datenVerzeichnis(), benutzer,
                                     exemplare(users, employers, flags, datumVon, datumBis, daten),
                                     datumVon, datumBis, erstellt});
}

}  // namespace orvel
