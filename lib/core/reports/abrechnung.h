#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "daten/benutzer.h"
#include "daten/export_repository.h"
#include "reports/arbeitsmappe.h"

namespace orvel {

// Returns the entries of one employer, already in the order of the statement.
using AbrechnungsEintraegeLaden =
    std::function<std::vector<daten::AbrechnungsDienst>(const daten::ExportGemeinde&)>;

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
// the text.
Arbeitsmappe abrechnungErstellen(const daten::Benutzer& benutzer,
                                 const std::vector<daten::ExportGemeinde>& gemeinden,
                                 const AbrechnungsEintraegeLaden& eintraegeLaden,
                                 int aktuellesJahr);

// The sheet name for an employer: every character other than the ASCII letters
// and digits, the space, ".", ",", "!", "ß", "ö", "ä" and "ü" becomes a space
// (one per character; bytes that are not UTF-8 count as one character each).
// The result is cut to 31 characters, the limit of the spreadsheet programs.
// A result of blanks only, and "History" (reserved by Excel), are no valid
// sheet names and become "Dienstgeber"; the kept characters include no
// apostrophe, so none can begin or end the name.
std::string abrechnungsBlattName(std::string_view gemeindeName);

}  // namespace orvel
