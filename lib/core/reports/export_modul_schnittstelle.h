#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reports/arbeitsmappe.h"
#include "reports/freibetrag_erklaerung_pdf.h"
#include "reports/jahres_uebersicht_pdf_daten.h"
#include "reports/mappen_strom.h"
#include "reports/pdf_formular_daten.h"

namespace orvel {

// What the PDF form needs; the module turns it into the document's bytes.
struct PdfFormularAuftrag {
  std::filesystem::path datenVerzeichnis;  // holds assets/fonts/
  PdfBenutzer benutzer;
  std::vector<PdfExemplar> exemplare;
  // The period as printed on the form; an unset bound prints as blanks.
  std::optional<std::int64_t> datumVon;
  std::optional<std::int64_t> datumBis;
  std::chrono::system_clock::time_point erstellt;
};

// How a call into the module ended. Nothing is thrown across the module's edge: a failure
// comes back as its text and the app throws it again on its side.
enum class ExportErgebnis { ok, exportFehler, andererFehler };

// The export module (liborvel_export.so) holds the writers that need libxlsxwriter (with
// libcrypto and minizip) and libharu, so that the program loads them with the first export
// instead of at every start. It hands the app this table. Both are built from one tree; the
// version refuses a module left over from another build.
struct ExportModulFunktionen {
  static constexpr int kVersion = 4;
  int version;
  ExportErgebnis (*mappeSchreiben)(const Arbeitsmappe& mappe, const std::filesystem::path& ziel,
                                   std::string& fehler);
  // A workbook handed over row by row (XlsxSchreiber::stroemen). `erzeugen` runs the app's
  // side; it catches what it throws itself, keeps it and answers false, so that the module
  // stops without a file.
  ExportErgebnis (*mappeStroemen)(const std::function<bool(MappenStrom&)>& erzeugen,
                                  const std::filesystem::path& ziel, std::string& fehler);
  ExportErgebnis (*formularBytes)(const PdfFormularAuftrag& auftrag,
                                  std::vector<unsigned char>& bytes, std::string& fehler);
  ExportErgebnis (*uebersichtBytes)(const UebersichtPdfDaten& daten,
                                    std::vector<unsigned char>& bytes, std::string& fehler);
  ExportErgebnis (*erklaerungBytes)(const ErklaerungDaten& daten, std::vector<unsigned char>& bytes,
                                    std::string& fehler);
};

}  // namespace orvel

// The one symbol the module exports: extern "C" const orvel::ExportModulFunktionen* <name>(void).
#define ORVEL_EXPORT_MODUL_SYMBOL "orvel_export_modul"
