#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "reports/arbeitsmappe.h"
#include "reports/export_modul_schnittstelle.h"

namespace orvel {

// The app's side of the export module: opens it on first use and forwards to it.
class ExportModul {
 public:
  static constexpr const char* kDateiName = "liborvel_export.so";

  // Where the module is looked for. Unset: beside the library (or program) that holds this
  // code, which is liborvel_app.so in the installed program.
  static void setPfad(const std::filesystem::path& pfad);
  static std::filesystem::path pfad();

  // Loads the module once. A module that is missing, broken or of another build ends in
  // ExportFehler with a German message; the program itself runs on without exports.
  static const ExportModulFunktionen& laden();

  // Write through the module. Its failures arrive as they were thrown there: ExportFehler
  // with its German message, anything else as std::runtime_error.
  static void mappeSchreiben(const Arbeitsmappe& mappe, const std::filesystem::path& ziel);
  // What `erzeugen` throws (the app's reading, a cancel) comes back as it was thrown.
  static void mappeStroemen(const std::function<void(MappenStrom&)>& erzeugen,
                            const std::filesystem::path& ziel);
  static std::vector<unsigned char> formularBytes(const PdfFormularAuftrag& auftrag);
  static std::vector<unsigned char> uebersichtBytes(const UebersichtPdfDaten& daten);
  static std::vector<unsigned char> erklaerungBytes(const ErklaerungDaten& daten);
};

}  // namespace orvel
