#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace orvel {

// What the declaration for one employer prints; amounts as they are shown ("1.000,00 €").
struct ErklaerungDaten {
  std::filesystem::path datenVerzeichnis;  // holds assets/fonts/
  std::string name;                        // "Clara Muster"
  std::string strasse, ort;
  std::string dienstgeber;
  int jahr = 0;
  std::string freibetrag, andere, hier;
  std::chrono::system_clock::time_point erstellt;
};

// The one-page paper a parish office files: who, for which employer and year, the allowance,
// what is used at other employers and what is claimed at this one, and a line for place, date
// and signature. Throws ExportFehler (for example when a font is missing).
class FreibetragErklaerungPdf {
 public:
  static constexpr const char* kTitel = "Erklärung zum Übungsleiterfreibetrag";
  static std::vector<unsigned char> erstelleBytes(const ErklaerungDaten& daten,
                                                  bool komprimieren = true);
};

}  // namespace orvel
