#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "reports/pdf_formular_daten.h"
#include "reports/pdf_layout.h"

namespace orvel {

// The report form "Mitteilung über geleistete kirchenmusikalische Einsätze": one copy
// per employer, all copies in one document.
class PdfFormular {
 public:
  // Texts that repeat from row to row of the occasional services (their days, kinds and extra
  // durations), one part each, shared by all copies of a document: a part is set once however
  // many rows show it.
  using GleicheTexte = std::map<std::tuple<std::string, PdfSchrift, double>, PdfLayout::Teil>;

  // The items of one copy, top to bottom.
  static std::vector<PdfLayout::Teil> inhalt(const PdfBenutzer& benutzer,
                                             const daten::ExportGemeinde& gemeinde,
                                             const PdfZaehlung& zaehlung,
                                             const std::string& datumVonText,
                                             const std::string& datumBisText,
                                             GleicheTexte& gleicheTexte);

  // The period bound as the form prints it: German short date, or 12 spaces when unset.
  static std::string zeitraumText(std::optional<std::int64_t> millisekunden);

  // Hour factor minus the smallest group-D factor, to two decimals (as the pay-rate form takes
  // them) with a decimal comma and at least one digit after it: "0,2", "0,75", "1,0".
  static std::string mehrdauerText(double stundenFaktor, double minimum);

  // The whole document, each copy starting on a new page. datenVerzeichnis holds
  // assets/fonts/. Throws ExportFehler (for example when a font is missing).
  static std::vector<unsigned char> erstelleBytes(const std::filesystem::path& datenVerzeichnis,
                                                  const PdfBenutzer& benutzer,
                                                  const std::vector<PdfExemplar>& exemplare,
                                                  const std::string& datumVonText,
                                                  const std::string& datumBisText,
                                                  std::chrono::system_clock::time_point erstellt,
                                                  bool komprimieren = true);

  // The same written to ziel; on failure no file is made and an existing one stays as it was.
  static void erstelleDatei(const std::filesystem::path& ziel,
                            const std::filesystem::path& datenVerzeichnis,
                            const PdfBenutzer& benutzer, const std::vector<PdfExemplar>& exemplare,
                            const std::string& datumVonText, const std::string& datumBisText,
                            std::chrono::system_clock::time_point erstellt);
};

}  // namespace orvel
