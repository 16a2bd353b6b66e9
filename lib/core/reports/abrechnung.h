#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "daten/benutzer.h"
#include "daten/export_repository.h"
#include "daten/stundensatz_verlauf.h"
#include "reports/arbeitsmappe.h"
#include "util/geld.h"

namespace orvel {

// Returns the entries of one employer, already in the order of the statement.
using AbrechnungsEintraegeLaden =
    std::function<std::vector<daten::AbrechnungsDienst>(const daten::ExportGemeinde&)>;

// What a statement needs besides the user and the entries.
struct AbrechnungsRahmen {
  // The year of the export: "Jahr:" when there are neither services nor a period's end.
  int aktuellesJahr = 0;
  // The user's rate history, oldest first; empty: every service at the user's rate.
  std::vector<daten::SatzAb> saetze;
  // The chosen period in milliseconds since the epoch, as the export screen holds it.
  std::optional<std::int64_t> von, bis;
};

// A statement holds at most this many rates: G5 and the four free cells below it.
inline constexpr std::size_t kMaxSaetzeJeAbrechnung = 5;

// Builds the statement workbook ("Organistenabrechnung"): one statement per
// employer, in the given order, each on the sheet named by
// abrechnungsBlattName(); employers whose names give the same sheet name share
// that sheet, one statement below the other. The default sheet "Tabelle1" is
// left out unless it is the only sheet (no employer given). An entry's "Anmerkung" holds the
// name of its Sunday or feast in the employer's church year and its remark, "1. Advent – mit
// Chor".
//
// Throws ExportFehler, before anything is written, when the user lacks name,
// street or town, when an entry has no kilometre text, or when a kilometre
// text is not a number (util/kilometer.h); the message names the employer and
// the text. Also when an employer's services of the period were earned at more
// than kMaxSaetzeJeAbrechnung rates.
//
// Every service is priced at the rate valid on the day it begins: G5 holds the
// rate of the earliest service, each further rate stands in F7:G7 to F10:G10
// ("ab 15.03.2026:"), and each value formula refers to its own rate's cell of
// its own statement. The sum row adds the values rounded to cents, which is
// what the pay rule (Verguetung::JeDienstgeber) gives for that employer.
Arbeitsmappe abrechnungErstellen(const daten::Benutzer& benutzer,
                                 const std::vector<daten::ExportGemeinde>& gemeinden,
                                 const AbrechnungsEintraegeLaden& eintraegeLaden,
                                 const AbrechnungsRahmen& rahmen);
// Without a rate history or period.
inline Arbeitsmappe abrechnungErstellen(const daten::Benutzer& benutzer,
                                        const std::vector<daten::ExportGemeinde>& gemeinden,
                                        const AbrechnungsEintraegeLaden& eintraegeLaden,
                                        int aktuellesJahr) {
  return abrechnungErstellen(benutzer, gemeinden, eintraegeLaden,
                             AbrechnungsRahmen{aktuellesJahr, {}, std::nullopt, std::nullopt});
}

// What one employer's statement sums up (its sum row): each service priced at the rate of its
// day from the user's history, paid by the pay rule. None when no service had a rate.
std::optional<Geld> abrechnungsBetrag(const daten::Benutzer& benutzer,
                                      const std::vector<daten::AbrechnungsDienst>& eintraege,
                                      const AbrechnungsRahmen& rahmen);

// The sheet name for an employer: every character other than the ASCII letters
// and digits, the space, ".", ",", "!", "ß", "ö", "ä" and "ü" becomes a space
// (one per character; bytes that are not UTF-8 count as one character each).
// The result is cut to 31 characters, the limit of the spreadsheet programs.
// A result of blanks only, and "History" (reserved by Excel), are no valid
// sheet names and become "Dienstgeber"; the kept characters include no
// apostrophe, so none can begin or end the name.
std::string abrechnungsBlattName(std::string_view gemeindeName);

}  // namespace orvel
