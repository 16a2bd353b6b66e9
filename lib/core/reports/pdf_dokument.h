#pragma once

#include <hpdf.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "reports/export_fehler.h"

namespace orvel {

enum class PdfSchrift { normal, fett, kursiv, fettKursiv, courierFett };

struct PdfDokumentInfo {
  std::string titel;
  std::string autor;
  std::string ersteller;
  std::string produzent;
  std::chrono::system_clock::time_point erstellt;
};

// One libharu document with the embedded Source Sans Pro faces and the standard font
// Courier-Bold. Every libharu failure surfaces as ExportFehler; the object is then unusable.
// Drawing goes to the page added last; coordinates are PDF points, origin lower left.
class PdfDokument {
 public:
  static constexpr double kSeitenBreite = 595.28;  // A4 portrait
  static constexpr double kSeitenHoehe = 841.89;
  static constexpr double kRandLinks = 63;
  static constexpr double kRandRechts = 63;
  static constexpr double kRandOben = 30;
  static constexpr double kRandUnten = 30;

  // Reads and checks SourceSansPro-{Regular,Bold,Italic,BoldItalic}.ttf from schriftVerzeichnis;
  // a face is handed to libharu (and embedded) only when the document first uses it.
  // Without compression the content streams stay readable, which tests use.
  explicit PdfDokument(const std::filesystem::path& schriftVerzeichnis, bool komprimieren = true);
  ~PdfDokument();
  PdfDokument(const PdfDokument&) = delete;
  PdfDokument& operator=(const PdfDokument&) = delete;

  void setzeInfo(const PdfDokumentInfo& info);
  void neueSeite();
  int seitenAnzahl() const { return _seitenAnzahl; }

  // The text as this font can show it: characters the font lacks become U+FFFD where the
  // font has that glyph, otherwise "?"; nothing is dropped. Drawing and measuring apply
  // this themselves.
  std::string darstellbar(PdfSchrift schrift, std::string_view utf8) const;
  double textBreite(PdfSchrift schrift, double groesse, std::string_view utf8) const;
  // Font ascent and (negative) descent in points for a size of 1 point.
  double oberlaenge(PdfSchrift schrift) const;
  double unterlaenge(PdfSchrift schrift) const;

  void schreibe(PdfSchrift schrift, double groesse, double x, double grundlinie,
                std::string_view utf8);
  void sichern();
  void wiederherstellen();
  void setzeGrau(double fuellung, double strich);
  // Fill and stroke in one colour; each part from 0 to 1.
  void setzeFarbe(double rot, double gruen, double blau);
  void setzeLinienBreite(double breite);
  void bewegeZu(double x, double y);
  void linieZu(double x, double y);
  void rechteck(double x, double y, double breite, double hoehe);
  void fuellen();
  void umranden();

  std::vector<unsigned char> alsBytes();
  // Writes to a temporary file beside ziel and renames it into place: a failure leaves
  // neither a partial file nor a changed ziel behind.
  void speichern(const std::filesystem::path& ziel);

 private:
  struct Schriftsatz {
    std::filesystem::path datei;  // empty for the standard font
    HPDF_Font font = nullptr;     // loaded on first use
    std::vector<bool> glyphen;    // per BMP code point; empty for the standard font
    bool hatErsatzzeichen = false;
    // Advance widths in 1/1000 of the size, filled as characters are first measured;
    // libharu looks each one up through a linear search of the font's tables.
    std::vector<std::int32_t> breiten;
    // Asked for every line that is set; libharu answers through its font objects.
    std::optional<double> oberlaenge;
    std::optional<double> unterlaenge;
  };

  static void _fehlerBehandlung(HPDF_STATUS fehler, HPDF_STATUS detail, void* nutzer);
  void _pruefen(std::string_view vorgang) const;
  void _pruefeTrueType(PdfSchrift schrift, const std::filesystem::path& datei);
  Schriftsatz& _satz(PdfSchrift schrift) const;
  bool _ganzDarstellbar(PdfSchrift schrift, std::string_view utf8) const;
  std::int32_t _zeichenBreite(Schriftsatz& satz, char32_t zeichen) const;
  HPDF_Page _seite(std::string_view vorgang);

  struct Freigabe {
    void operator()(HPDF_Doc pdf) const { HPDF_Free(pdf); }
  };
  // Owned through a member so that a constructor that throws still frees the document.
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, Freigabe> _dokument;
  HPDF_Page _aktuelleSeite = nullptr;
  // The font and size the page's graphics state holds, so that a run of texts in one style
  // sets them once; forgotten with a new page and when a saved state is restored.
  HPDF_Font _gesetzteSchrift = nullptr;
  double _gesetzteGroesse = 0;
  int _seitenAnzahl = 0;
  // Set by the error handler, which libharu also calls from measuring functions.
  mutable HPDF_STATUS _fehler = HPDF_OK;
  mutable HPDF_STATUS _fehlerDetail = 0;
  // Loaded lazily from const measuring functions.
  mutable std::array<Schriftsatz, 5> _schriften;
};

}  // namespace orvel
