#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "daten/abrechnung_repository.h"
#include "daten/benutzer.h"
#include "daten/export_repository.h"
#include "reports/abrechnung.h"
#include "screens/screen_host.h"
#include "util/geld.h"

namespace orvel {

// What the exports keep of what they wrote: before a statement, whether some of its services
// went out already; after the file is in place, one record per employer.
class AbrechnungsBuch {
 public:
  static constexpr const char* kFrageTitel = "Bereits abgerechnet";
  static constexpr const char* kNurNeue = "Nur neue Diensteinsätze";
  static constexpr const char* kAlleErneut = "Alle erneut";
  static constexpr const char* kAbbrechen = "Abbrechen";
  static constexpr const char* kNichtsNeues =
      "Alle Diensteinsätze sind bereits abgerechnet; es wurde nichts exportiert.";
  static constexpr const char* kAbgebrochen = "Export abgebrochen.";
  static constexpr const char* kVermerkFehlt = " Der Eintrag unter „Abrechnungen“ fehlt jedoch: ";

  // "3 der Diensteinsätze sind bereits in der Abrechnung vom 5. Jan. 2027 an St. Jakob/Süd
  // enthalten."; with several records "… in 2 Abrechnungen enthalten."
  static std::string doppeltText(const std::vector<daten::AbgerechneterDienst>& treffer);

  // What one employer's part of an export holds.
  struct Teil {
    daten::ExportGemeinde gemeinde;
    std::vector<daten::AbrechnungsDienst> eintraege;
  };

  // The ticked employers' services of the period, as the statement reads them.
  static std::vector<Teil> teileLaden(const daten::ExportRepository& daten, std::int64_t benutzerId,
                                      const std::vector<daten::ExportGemeinde>& gemeinden,
                                      const std::vector<bool>& angehakt,
                                      std::optional<std::int64_t> von,
                                      std::optional<std::int64_t> bis);

  // Before a statement of these parts: when some of their services are in a statement that is
  // not cancelled, asks whether to leave them out, export them all again or stop. weiter gets
  // the services to leave out; it is not called when the user stops, nor when nothing would be
  // left (which is said).
  static void vorDerAbrechnung(ScreenHost& host, daten::Database& database,
                               const std::vector<Teil>& teile,
                               std::function<void(std::set<std::int64_t>)> weiter);
  // The same for the ids of the services alone, which a statement of any size can afford.
  static void vorDerAbrechnung(ScreenHost& host, daten::Database& database,
                               const std::vector<std::int64_t>& ids,
                               std::function<void(std::set<std::int64_t>)> weiter);

  // After the file is in place: a record per part, in one transaction. Empty text when they
  // are written, else the sentence for the message that the record is missing.
  static std::string verbuchen(AppZustand& app, daten::AbrechnungsArt art,
                               const daten::Benutzer& benutzer, const std::vector<Teil>& teile,
                               const AbrechnungsRahmen& rahmen, const std::string& pfad);
  // The same with each employer's services read one by one when its record is made (as the
  // statement reads them), so that a record of any size keeps only their ids.
  static std::string verbuchen(AppZustand& app, daten::AbrechnungsArt art,
                               const daten::Benutzer& benutzer,
                               const std::vector<daten::ExportGemeinde>& gemeinden,
                               const AbrechnungsEintraegeLesen& lesen,
                               const AbrechnungsRahmen& rahmen, const std::string& pfad);
};

}  // namespace orvel
