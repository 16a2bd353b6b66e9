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
  PdfBenutzer benutzer;
  if (!entries.empty()) {
    const daten::ExportDienst& eintrag = entries.front();
    benutzer.vorname = eintrag.vorname;
    benutzer.nachname = eintrag.nachname;
    benutzer.nutzerName = eintrag.nutzerName;
    benutzer.nutzerStrasse = eintrag.nutzerStrasse;
    benutzer.nutzerOrt = eintrag.nutzerOrt;
    benutzer.pruefungsjahr = eintrag.pruefungsjahr;
  }
  const daten::Benutzer& nutzer = users.front();
  benutzer.organist = nutzer.organist;
  benutzer.chorleiter = nutzer.chorleiter;
  benutzer.berufstart = nutzer.berufstart;
  benutzer.pruefung = nutzer.pruefung;
  benutzer.name = nutzer.name;
  return benutzer;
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
    const daten::ExportGemeinde& zeile = employers[i];
    PdfGemeinde gemeinde{zeile.gemeindeId, zeile.name, zeile.taetigseit, zeile.km,
                         zeile.vereinbarung};
    const auto zaehlZeilen = daten.gruppenZaehlung(benutzerNr, gemeinde.gemeindeId, von, bis);
    const auto minimum = PdfAuswertung::minimum(daten.minimumZeilen());
    const auto kasualienZeilen =
        daten.kasualien(benutzerNr, gemeinde.gemeindeId, minimum, von, bis);
    ergebnis.push_back(
        {std::move(gemeinde), PdfAuswertung::zaehlung(zaehlZeilen, minimum, kasualienZeilen)});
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
