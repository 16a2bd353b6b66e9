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
#include "reports/mappen_strom.h"
#include "reports/verguetung.h"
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

// Hands the entries of one employer to `eintrag` one after the other, in the order of the
// statement, as a cursor reads them: none of them needs to be kept.
using AbrechnungsEintraegeLesen =
    std::function<void(const daten::ExportGemeinde&,
                       const std::function<void(const daten::AbrechnungsDienst&)>& eintrag)>;

// What a first pass over the entries learns before anything is written: that they can be
// written (the errors of abrechnungErstellen), the sheets, and the heading's figures that
// depend on every entry (the year, the rates).
struct AbrechnungsPlan {
  struct Abrechnung {
    daten::ExportGemeinde gemeinde;
    std::size_t blatt = 0;
    // The indexes into `saetze` of the rates its services were earned at, oldest first.
    std::vector<std::size_t> saetze;
    ZellWert jahr;
    std::size_t dienste = 0;
  };
  daten::Benutzer benutzer;
  AbrechnungsRahmen rahmen;
  std::vector<daten::SatzAb> saetze;
  std::vector<std::string> blaetter;
  std::vector<Abrechnung> abrechnungen;
  // Of all statements: what a progress report counts up to.
  std::size_t dienste = 0;
};

// The first pass; throws ExportFehler as abrechnungErstellen does. It needs of each entry
// only its group, begin and kilometres, in any order: of several faulty entries it names the
// first in the statement's order.
AbrechnungsPlan abrechnungPlanen(const daten::Benutzer& benutzer,
                                 const std::vector<daten::ExportGemeinde>& gemeinden,
                                 const AbrechnungsEintraegeLesen& pruefen,
                                 const AbrechnungsRahmen& rahmen);

// The name the workbook's one sheet keeps when no employer is in it.
inline constexpr const char* kAbrechnungLeeresBlatt = "Tabelle1";

// Called after each entry row is handed on, with the number of entries handed on so far (of
// AbrechnungsPlan::dienste). The place to report progress, and to cancel: whatever it throws
// ends the writing and leaves the caller's exception as it is.
using AbrechnungsFortschritt = std::function<void(std::size_t geschrieben)>;

// The second pass: reads the entries again and hands the workbook of abrechnungErstellen to
// `ziel` row by row, so that only the row at hand is kept. Entries that changed since the plan
// was made in a way it did not foresee end in ExportFehler.
void abrechnungSchreiben(const AbrechnungsPlan& plan, const AbrechnungsEintraegeLesen& lesen,
                         MappenStrom& ziel, const AbrechnungsFortschritt& fortschritt = {});

// Builds the statement workbook ("Organistenabrechnung") as a model, by abrechnungPlanen and
// abrechnungSchreiben, asking for each employer's entries once: one statement per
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
//
// An employer that pays kilometre money has its rate in G6 ("Kilometersatz:"); each entry's
// last column is its kilometres times that cell (times 2 with the way back) and the sum row
// adds them rounded to cents, what fahrtkostenBerechnen (kilometergeld.h) gives. Without a
// rate G6 and the column stay empty.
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
// The same, one service at a time, for services read one after the other and not kept.
class AbrechnungsBetragSammler {
 public:
  AbrechnungsBetragSammler(const daten::Benutzer& benutzer, const AbrechnungsRahmen& rahmen);
  void dazu(const daten::AbrechnungsDienst& eintrag);
  std::optional<Geld> betrag() const;

 private:
  std::vector<daten::SatzAb> _saetze;
  Verguetung::JeDienstgeber _verguetung;
};

// The sheet name for an employer: every character other than the ASCII letters
// and digits, the space, ".", ",", "!", "ß", "ö", "ä" and "ü" becomes a space
// (one per character; bytes that are not UTF-8 count as one character each).
// The result is cut to 31 characters, the limit of the spreadsheet programs.
// A result of blanks only, and "History" (reserved by Excel), are no valid
// sheet names and become "Dienstgeber"; the kept characters include no
// apostrophe, so none can begin or end the name.
std::string abrechnungsBlattName(std::string_view gemeindeName);

}  // namespace orvel
