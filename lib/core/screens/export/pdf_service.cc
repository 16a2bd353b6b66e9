#include "screens/export/pdf_service.h"

#include <chrono>
#include <memory>
#include <utility>

#include "assets.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "reports/export_fehler.h"
#include "reports/pdf_auswertung.h"
#include "reports/pdf_formular.h"
#include "util/atomare_datei.h"

namespace orvel {

namespace {

std::vector<PdfAuswertung::Zeile> alsZeilen(const db::Rows& rows) {
  std::vector<PdfAuswertung::Zeile> zeilen;
  zeilen.reserve(rows.size());
  for (const db::Row& row : rows) {
    PdfAuswertung::Zeile zeile;
    // The first column of a name wins, as when reading a row by name.
    for (std::size_t i = 0; i < row.size(); ++i) zeile.emplace(row.columnNames()[i], row.at(i));
    zeilen.push_back(std::move(zeile));
  }
  return zeilen;
}

PdfBenutzer benutzerAus(const db::Rows& entries, const db::Rows& users) {
  if (users.empty()) throw ExportFehler("Die Angaben zum Benutzer fehlen.");
  PdfBenutzer benutzer;
  if (!entries.empty()) {
    const db::Row& eintrag = entries.front();
    benutzer.vorname = eintrag.optText("vorname");
    benutzer.nachname = eintrag.optText("nachname");
    benutzer.nutzerName = eintrag.optText("NutzerName");
    benutzer.nutzerStrasse = eintrag.optText("NutzerStrasse");
    benutzer.nutzerOrt = eintrag.optText("NutzerOrt");
    benutzer.pruefungsjahr = eintrag.optInteger("pruefungsjahr");
  }
  const db::Row& nutzer = users.front();
  benutzer.organist = nutzer.optInteger("organist");
  benutzer.chorleiter = nutzer.optInteger("chorleiter");
  benutzer.berufstart = nutzer.optInteger("berufstart");
  benutzer.pruefung = nutzer.optText("pruefung");
  benutzer.name = nutzer.optText("name");
  return benutzer;
}

PdfGemeinde gemeindeAus(const db::Row& zeile) {
  return {zeile.integer("gemeinde_id"), zeile.optText("name"), zeile.optInteger("taetigseit"),
          zeile.optText("km"), zeile.optText("vereinbarung")};
}

std::vector<PdfExemplar> exemplare(const db::Rows& users, const db::Rows& employers,
                                   const std::vector<bool>& flags, std::optional<std::int64_t> von,
                                   std::optional<std::int64_t> bis) {
  const std::int64_t benutzerNr = users.front().integer("benutzer_id");
  std::vector<PdfExemplar> ergebnis;
  db::Connection verbindung = db::Connection::openDefault();
  for (std::size_t i = 0; i < employers.size() && i < flags.size(); ++i) {
    if (!flags[i]) continue;
    PdfGemeinde gemeinde = gemeindeAus(employers[i]);
    const auto zaehlZeilen = alsZeilen(verbindung.select(
        PdfAuswertung::zaehlAnweisung(benutzerNr, gemeinde.gemeindeId, von, bis)));
    const auto minimum =
        PdfAuswertung::minimum(alsZeilen(verbindung.select(PdfAuswertung::minimumAnweisung())));
    const auto kasualienAnweisung =
        PdfAuswertung::kasualienAnweisung(benutzerNr, gemeinde.gemeindeId, minimum, von, bis);
    const auto kasualienZeilen = kasualienAnweisung
                                     ? alsZeilen(verbindung.select(*kasualienAnweisung))
                                     : std::vector<PdfAuswertung::Zeile>{};
    ergebnis.push_back(
        {std::move(gemeinde), PdfAuswertung::zaehlung(zaehlZeilen, minimum, kasualienZeilen)});
  }
  return ergebnis;
}

std::string grund(const std::exception& fehler) {
  if (const auto* db = dynamic_cast<const db::DbError*>(&fehler)) return db->germanReason();
  return fehler.what();
}

}  // namespace

void PdfService::createContent(const db::Rows& entries, const db::Rows& users,
                               const db::Rows& employers, const std::vector<bool>& flags,
                               const std::string& sqlVon, const std::string& sqlBis,
                               std::optional<std::int64_t> datumVon,
                               std::optional<std::int64_t> datumBis, ScreenHost& host,
                               Fertig fertig, Gespeichert gespeichert) {
  std::shared_ptr<const std::vector<unsigned char>> bytes;
  try {
    const PdfBenutzer benutzer = benutzerAus(entries, users);
    const auto von = sqlVon.empty() ? std::nullopt : datumVon;
    const auto bis = sqlBis.empty() ? std::nullopt : datumBis;
    bytes = std::make_shared<const std::vector<unsigned char>>(PdfFormular::erstelleBytes(
        datenVerzeichnis(), benutzer, exemplare(users, employers, flags, von, bis),
        PdfFormular::zeitraumText(datumVon), PdfFormular::zeitraumText(datumBis),
        std::chrono::system_clock::now()));
  } catch (const std::exception& fehler) {
    fertig("Das PDF wurde nicht erstellt: " + grund(fehler));
    return;
  }

  host.chooseSavePath(
      kDialogTitel, kDateiName,
      [bytes, fertig = std::move(fertig),
       gespeichert = std::move(gespeichert)](std::optional<std::string> pfad) {
        if (!pfad) {
          fertig(kAbbruch);
          return;
        }
        try {
          AtomareDatei::schreiben(*pfad, *bytes);
        } catch (const std::exception& fehler) {
          fertig(std::string("Die PDF-Datei wurde nicht gespeichert: ") + fehler.what());
          return;
        }
        if (gespeichert) gespeichert(*pfad);
        fertig("PDF-Datei in " + *pfad + " gespeichert.");
      });
}

}  // namespace orvel
