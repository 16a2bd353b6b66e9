#include "reports/pdf_dokument.h"

#include <hpdf_objects.h>
#include <hpdf_streams.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <utility>

#include "util/atomare_datei.h"
#include "util/datei_fehler.h"

namespace orvel {

namespace {

constexpr char32_t kErsatz = 0xFFFD;

std::string fehlerText(HPDF_STATUS fehler) {
  switch (fehler) {
    case HPDF_FAILD_TO_ALLOC_MEM:
      return "nicht genug Arbeitsspeicher";
    case HPDF_FILE_IO_ERROR:
      return "Lese- oder Schreibfehler";
    case HPDF_FILE_OPEN_ERROR:
      return "Datei lässt sich nicht öffnen";
    case HPDF_INVALID_DATE_TIME:
      return "ungültiges Datum";
    case HPDF_TTF_CANNOT_EMBEDDING_FONT:
      return "Schrift darf nicht eingebettet werden";
    case HPDF_TTF_INVALID_CMAP:
    case HPDF_TTF_INVALID_FOMAT:
    case HPDF_TTF_MISSING_TABLE:
    case HPDF_INVALID_FONTDEF_DATA:
      return "Schriftdatei ist beschädigt oder wird nicht unterstützt";
    case HPDF_PAGE_OUT_OF_RANGE:
    case HPDF_REAL_OUT_OF_RANGE:
    case HPDF_PAGE_INVALID_FONT_SIZE:
      return "Wert außerhalb des erlaubten Bereichs";
    case HPDF_PAGE_INVALID_GMODE:
      return "Zeichenbefehl an dieser Stelle nicht erlaubt";
    case HPDF_ZLIB_ERROR:
      return "Fehler beim Komprimieren";
    default:
      return "interner Fehler der PDF-Bibliothek";
  }
}

// The ToUnicode map of a face that libharu's UTF-8 encoder fills: its codes are the UTF-16 code
// units of BMP characters, so each code stands for itself. Ranges may not cross a change of the
// first byte, and a block holds at most 100 of them; surrogates name no character.
std::string identitaetsToUnicode() {
  std::vector<unsigned> erste;
  for (unsigned b = 0; b <= 0xFF; ++b) {
    if (b < 0xD8 || b > 0xDF) erste.push_back(b);
  }
  std::string karte =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  for (std::size_t i = 0; i < erste.size(); i += 100) {
    const std::size_t ende = std::min(erste.size(), i + 100);
    karte += std::to_string(ende - i) + " beginbfrange\n";
    for (std::size_t j = i; j < ende; ++j) {
      char zeile[32];
      std::snprintf(zeile, sizeof zeile, "<%02X00> <%02XFF> <%02X00>\n", erste[j], erste[j],
                    erste[j]);
      karte += zeile;
    }
    karte += "endbfrange\n";
  }
  karte += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return karte;
}

// libharu 2.3.0 writes the encoder's own CID map ("begincidrange", code to CID) as the face's
// ToUnicode map, which is no ToUnicode map: poppler warns "Invalid 'begincidrange' operator in
// ToUnicode CMap" and reads the text through the font's cmap instead, other readers take the
// CID ranges for Unicode by luck. The stream libharu made stays where the font refers to it;
// only its text and the CMap entries of its dictionary are replaced.
void toUnicodeRichtigstellen(HPDF_Font font) {
  auto* karte = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
  if (karte == nullptr || karte->stream == nullptr) return;
  static const std::string kText = identitaetsToUnicode();
  HPDF_MemStream_FreeData(karte->stream);
  HPDF_Stream_WriteStr(karte->stream, kText.c_str());
  // Absent keys give an error code back without marking the document as failed.
  for (const char* schluessel : {"Type", "CMapName", "CIDSystemInfo", "WMode"}) {
    HPDF_Dict_RemoveElement(karte, schluessel);
  }
}

std::string hex(HPDF_STATUS wert) {
  char puffer[16];
  std::snprintf(puffer, sizeof puffer, "0x%04X", static_cast<unsigned>(wert));
  return puffer;
}

// Decodes UTF-8; every malformed sequence yields one U+FFFD, so no byte goes unseen.
std::u32string dekodiere(std::string_view text) {
  std::u32string ergebnis;
  std::size_t i = 0;
  while (i < text.size()) {
    auto b0 = static_cast<unsigned char>(text[i]);
    int laenge = b0 < 0x80           ? 1
                 : (b0 >> 5) == 0x6  ? 2
                 : (b0 >> 4) == 0xE  ? 3
                 : (b0 >> 3) == 0x1E ? 4
                                     : 0;
    if (laenge == 0 || i + laenge > text.size()) {
      ergebnis.push_back(kErsatz);
      ++i;
      continue;
    }
    char32_t zeichen = laenge == 1 ? b0 : b0 & (0x7F >> laenge);
    bool gut = true;
    for (int k = 1; k < laenge; ++k) {
      auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) {
        gut = false;
        break;
      }
      zeichen = (zeichen << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!gut || zeichen < kMinimum[laenge] || zeichen > 0x10FFFF ||
        (zeichen >= 0xD800 && zeichen <= 0xDFFF)) {
      ergebnis.push_back(kErsatz);
      ++i;
      continue;
    }
    ergebnis.push_back(zeichen);
    i += laenge;
  }
  return ergebnis;
}

void kodiere(char32_t zeichen, std::string& ziel) {
  if (zeichen < 0x80) {
    ziel.push_back(static_cast<char>(zeichen));
  } else if (zeichen < 0x800) {
    ziel.push_back(static_cast<char>(0xC0 | (zeichen >> 6)));
    ziel.push_back(static_cast<char>(0x80 | (zeichen & 0x3F)));
  } else if (zeichen < 0x10000) {
    ziel.push_back(static_cast<char>(0xE0 | (zeichen >> 12)));
    ziel.push_back(static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F)));
    ziel.push_back(static_cast<char>(0x80 | (zeichen & 0x3F)));
  } else {
    ziel.push_back(static_cast<char>(0xF0 | (zeichen >> 18)));
    ziel.push_back(static_cast<char>(0x80 | ((zeichen >> 12) & 0x3F)));
    ziel.push_back(static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F)));
    ziel.push_back(static_cast<char>(0x80 | (zeichen & 0x3F)));
  }
}

std::uint32_t lese(const std::vector<unsigned char>& daten, std::size_t stelle, int bytes) {
  if (stelle + bytes > daten.size()) throw ExportFehler("Schriftdatei ist unvollständig");
  std::uint32_t wert = 0;
  for (int k = 0; k < bytes; ++k) wert = (wert << 8) | daten[stelle + k];
  return wert;
}

// Which BMP code points the font maps to a real glyph. libharu draws through the
// Windows Unicode (3,1) format-4 subtable, so that is the one that decides; the
// Unicode-platform format-4 table serves when a font has no Windows one.
std::vector<bool> glyphenAbdeckung(const std::vector<unsigned char>& ttf) {
  std::size_t tabellen = lese(ttf, 4, 2);
  std::size_t cmap = 0;
  for (std::size_t t = 0; t < tabellen; ++t) {
    std::size_t eintrag = 12 + 16 * t;
    if (lese(ttf, eintrag, 4) == 0x636D6170) cmap = lese(ttf, eintrag + 8, 4);  // 'cmap'
  }
  if (cmap == 0) throw ExportFehler("Schriftdatei hat keine Zeichentabelle (cmap)");
  std::size_t format4 = 0;
  int rang = 0;
  std::size_t unter = lese(ttf, cmap + 2, 2);
  for (std::size_t u = 0; u < unter; ++u) {
    std::size_t eintrag = cmap + 4 + 8 * u;
    auto plattform = lese(ttf, eintrag, 2);
    auto kodierung = lese(ttf, eintrag + 2, 2);
    std::size_t stelle = cmap + lese(ttf, eintrag + 4, 4);
    if (lese(ttf, stelle, 2) != 4) continue;
    int dieser = plattform == 3 && kodierung == 1 ? 2 : plattform == 0 ? 1 : 0;
    if (dieser > rang) {
      rang = dieser;
      format4 = stelle;
    }
  }
  if (rang == 0) throw ExportFehler("Schriftdatei hat keine Unicode-Zeichentabelle");

  std::vector<bool> abdeckung(0x10000, false);
  std::size_t segmente = lese(ttf, format4 + 6, 2) / 2;
  std::size_t enden = format4 + 14;
  std::size_t anfaenge = enden + 2 * segmente + 2;
  std::size_t deltas = anfaenge + 2 * segmente;
  std::size_t versaetze = deltas + 2 * segmente;
  for (std::size_t s = 0; s < segmente; ++s) {
    std::uint32_t ende = lese(ttf, enden + 2 * s, 2);
    std::uint32_t anfang = lese(ttf, anfaenge + 2 * s, 2);
    std::uint32_t delta = lese(ttf, deltas + 2 * s, 2);
    std::size_t versatzStelle = versaetze + 2 * s;
    std::uint32_t versatz = lese(ttf, versatzStelle, 2);
    for (std::uint32_t c = anfang; c <= ende && c < 0x10000; ++c) {
      std::uint32_t glyph;
      if (versatz == 0) {
        glyph = (c + delta) & 0xFFFF;
      } else {
        glyph = lese(ttf, versatzStelle + versatz + 2 * (c - anfang), 2);
        if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
      }
      if (glyph != 0) abdeckung[c] = true;
    }
  }
  return abdeckung;
}

const char* dateiName(PdfSchrift schrift) {
  switch (schrift) {
    case PdfSchrift::normal:
      return "SourceSansPro-Regular.ttf";
    case PdfSchrift::fett:
      return "SourceSansPro-Bold.ttf";
    case PdfSchrift::kursiv:
      return "SourceSansPro-Italic.ttf";
    case PdfSchrift::fettKursiv:
      return "SourceSansPro-BoldItalic.ttf";
    case PdfSchrift::courierFett:
      break;
  }
  return "";
}

// The standard font is used with WinAnsiEncoding (Windows-1252): printable Latin-1 maps
// to itself, a few typographic characters live in 0x80-0x9F. 0 means "not available".
unsigned char winAnsi(char32_t zeichen) {
  if ((zeichen >= 0x20 && zeichen < 0x7F) || (zeichen >= 0xA0 && zeichen <= 0xFF)) {
    return static_cast<unsigned char>(zeichen);
  }
  static constexpr std::pair<char32_t, unsigned char> kZusatz[] = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
      {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
      {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
      {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
      {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
      {0x017E, 0x9E}, {0x0178, 0x9F}};
  for (auto [unicode, kode] : kZusatz) {
    if (unicode == zeichen) return kode;
  }
  return 0;
}

std::string alsWinAnsi(std::string_view utf8) {
  std::string ergebnis;
  for (char32_t zeichen : dekodiere(utf8)) {
    unsigned char kode = winAnsi(zeichen);
    ergebnis.push_back(kode != 0 ? static_cast<char>(kode) : '?');
  }
  return ergebnis;
}

}  // namespace

PdfDokument::PdfDokument(const std::filesystem::path& schriftVerzeichnis, bool komprimieren) {
  _dokument.reset(HPDF_New(&PdfDokument::_fehlerBehandlung, this));
  if (!_dokument) throw ExportFehler("PDF-Dokument konnte nicht angelegt werden");
  HPDF_SetCompressionMode(_dokument.get(), komprimieren ? HPDF_COMP_ALL : HPDF_COMP_NONE);
  _pruefen("Einstellen der Komprimierung");
  HPDF_UseUTFEncodings(_dokument.get());
  _pruefen("Einrichten der UTF-8-Kodierung");
  HPDF_SetCurrentEncoder(_dokument.get(), "UTF-8");
  _pruefen("Einrichten der UTF-8-Kodierung");
  for (auto schrift :
       {PdfSchrift::normal, PdfSchrift::fett, PdfSchrift::kursiv, PdfSchrift::fettKursiv}) {
    _pruefeTrueType(schrift, schriftVerzeichnis / dateiName(schrift));
  }
  auto& courier = _schriften[static_cast<std::size_t>(PdfSchrift::courierFett)];
  courier.font = HPDF_GetFont(_dokument.get(), "Courier-Bold", "WinAnsiEncoding");
  _pruefen("Laden der Schrift Courier-Bold");
}

PdfDokument::~PdfDokument() = default;

void PdfDokument::_fehlerBehandlung(HPDF_STATUS fehler, HPDF_STATUS detail, void* nutzer) {
  // Called from inside libharu (C code): only record here, the caller throws afterwards.
  auto* dokument = static_cast<PdfDokument*>(nutzer);
  if (dokument->_fehler == HPDF_OK) {
    dokument->_fehler = fehler;
    dokument->_fehlerDetail = detail;
  }
}

void PdfDokument::_pruefen(std::string_view vorgang) const {
  if (_fehler == HPDF_OK) return;
  std::string meldung = "PDF-Fehler beim " + std::string(vorgang) + ": " + fehlerText(_fehler) +
                        " (libharu " + hex(_fehler) + "/" + std::to_string(_fehlerDetail) + ")";
  _fehler = HPDF_OK;
  HPDF_ResetError(_dokument.get());
  throw ExportFehler(meldung);
}

// A broken face is reported when the document is made, not halfway through a drawing; handing
// it to libharu (which builds a table of every BMP character for it) waits until it is used.
void PdfDokument::_pruefeTrueType(PdfSchrift schrift, const std::filesystem::path& datei) {
  std::ifstream ein(datei, std::ios::binary | std::ios::ate);
  if (!ein) throw ExportFehler("Schriftdatei „" + datei.string() + "“ fehlt oder ist nicht lesbar");
  std::vector<unsigned char> inhalt(static_cast<std::size_t>(ein.tellg()));
  ein.seekg(0);
  if (!ein.read(reinterpret_cast<char*>(inhalt.data()),
                static_cast<std::streamsize>(inhalt.size()))) {
    throw ExportFehler("Schriftdatei „" + datei.string() + "“ fehlt oder ist nicht lesbar");
  }
  auto& satz = _schriften[static_cast<std::size_t>(schrift)];
  try {
    satz.glyphen = glyphenAbdeckung(inhalt);
  } catch (const ExportFehler& fehler) {
    throw ExportFehler(std::string(fehler.what()) + ": „" + datei.string() + "“");
  }
  satz.hatErsatzzeichen = satz.glyphen[kErsatz];
  satz.datei = datei;
}

PdfDokument::Schriftsatz& PdfDokument::_satz(PdfSchrift schrift) const {
  auto& satz = _schriften[static_cast<std::size_t>(schrift)];
  if (satz.font == nullptr) {
    std::string vorgang = "Laden der Schrift „" + satz.datei.string() + "“";
    const char* name = HPDF_LoadTTFontFromFile(_dokument.get(), satz.datei.c_str(), HPDF_TRUE);
    _pruefen(vorgang);
    satz.font = HPDF_GetFont(_dokument.get(), name, "UTF-8");
    _pruefen(vorgang);
    toUnicodeRichtigstellen(satz.font);
    _pruefen(vorgang);
  }
  return satz;
}

// Printable ASCII the font has throughout: shown as it is. Most texts of a form are such, and
// decoding each of them only to encode it again is a good part of setting a long table.
bool PdfDokument::_ganzDarstellbar(PdfSchrift schrift, std::string_view utf8) const {
  const auto& satz = _schriften[static_cast<std::size_t>(schrift)];
  const bool courier = schrift == PdfSchrift::courierFett;
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F) return false;
    if (!courier && !satz.glyphen[b]) return false;
  }
  return true;
}

std::string PdfDokument::darstellbar(PdfSchrift schrift, std::string_view utf8) const {
  if (_ganzDarstellbar(schrift, utf8)) return std::string(utf8);
  const auto& satz = _schriften[static_cast<std::size_t>(schrift)];
  std::string ergebnis;
  ergebnis.reserve(utf8.size());
  for (char32_t zeichen : dekodiere(utf8)) {
    if (zeichen == U'\t') zeichen = U' ';
    bool vorhanden = schrift == PdfSchrift::courierFett
                         ? winAnsi(zeichen) != 0
                         : zeichen >= 0x20 && zeichen < 0x10000 && satz.glyphen[zeichen];
    if (vorhanden) {
      kodiere(zeichen, ergebnis);
    } else if (satz.hatErsatzzeichen) {
      kodiere(kErsatz, ergebnis);
    } else {
      ergebnis.push_back('?');
    }
  }
  return ergebnis;
}

std::int32_t PdfDokument::_zeichenBreite(Schriftsatz& satz, char32_t zeichen) const {
  if (satz.breiten.empty()) satz.breiten.assign(0x10000, -1);
  std::int32_t& breite = satz.breiten[zeichen];
  if (breite < 0) {
    std::string kode;
    if (satz.datei.empty()) {
      kode.push_back(static_cast<char>(winAnsi(zeichen)));
    } else {
      kodiere(zeichen, kode);
    }
    HPDF_TextWidth gemessen =
        HPDF_Font_TextWidth(satz.font, reinterpret_cast<const HPDF_BYTE*>(kode.data()),
                            static_cast<HPDF_UINT>(kode.size()));
    _pruefen("Messen eines Textes");
    breite = static_cast<std::int32_t>(gemessen.width);
  }
  return breite;
}

// Character by character, as darstellbar would show the text; libharu adds the advance widths
// of a string the same way (no kerning), so the sum equals what it would measure.
double PdfDokument::textBreite(PdfSchrift schrift, double groesse, std::string_view utf8) const {
  if (utf8.empty()) return 0;
  auto& satz = _satz(schrift);
  const bool courier = schrift == PdfSchrift::courierFett;
  std::int64_t summe = 0;
  if (_ganzDarstellbar(schrift, utf8)) {
    for (char c : utf8) summe += _zeichenBreite(satz, static_cast<unsigned char>(c));
    return static_cast<double>(summe) * groesse / 1000.0;
  }
  for (char32_t zeichen : dekodiere(utf8)) {
    if (zeichen == U'\t') zeichen = U' ';
    bool vorhanden = courier ? winAnsi(zeichen) != 0
                             : zeichen >= 0x20 && zeichen < 0x10000 && satz.glyphen[zeichen];
    if (!vorhanden) zeichen = satz.hatErsatzzeichen ? kErsatz : U'?';
    summe += _zeichenBreite(satz, zeichen);
  }
  return static_cast<double>(summe) * groesse / 1000.0;
}

double PdfDokument::oberlaenge(PdfSchrift schrift) const {
  auto& satz = _satz(schrift);
  if (!satz.oberlaenge) satz.oberlaenge = HPDF_Font_GetAscent(satz.font) / 1000.0;
  return *satz.oberlaenge;
}

double PdfDokument::unterlaenge(PdfSchrift schrift) const {
  auto& satz = _satz(schrift);
  if (!satz.unterlaenge) satz.unterlaenge = HPDF_Font_GetDescent(satz.font) / 1000.0;
  return *satz.unterlaenge;
}

void PdfDokument::setzeInfo(const PdfDokumentInfo& info) {
  HPDF_SetInfoAttr(_dokument.get(), HPDF_INFO_TITLE, info.titel.c_str());
  HPDF_SetInfoAttr(_dokument.get(), HPDF_INFO_AUTHOR, info.autor.c_str());
  HPDF_SetInfoAttr(_dokument.get(), HPDF_INFO_CREATOR, info.ersteller.c_str());
  HPDF_SetInfoAttr(_dokument.get(), HPDF_INFO_PRODUCER, info.produzent.c_str());
  _pruefen("Setzen der Dokumentinformationen");

  std::time_t sekunden = std::chrono::system_clock::to_time_t(info.erstellt);
  std::tm lokal{};
  localtime_r(&sekunden, &lokal);
  long versatz = lokal.tm_gmtoff / 60;  // minutes east of UTC
  HPDF_Date datum{};
  datum.year = lokal.tm_year + 1900;
  datum.month = lokal.tm_mon + 1;
  datum.day = lokal.tm_mday;
  datum.hour = lokal.tm_hour;
  datum.minutes = lokal.tm_min;
  datum.seconds = lokal.tm_sec > 59 ? 59 : lokal.tm_sec;  // libharu rejects leap seconds
  datum.ind = versatz == 0 ? 'Z' : versatz > 0 ? '+' : '-';
  datum.off_hour = static_cast<HPDF_INT>((versatz < 0 ? -versatz : versatz) / 60);
  datum.off_minutes = static_cast<HPDF_INT>((versatz < 0 ? -versatz : versatz) % 60);
  HPDF_SetInfoDateAttr(_dokument.get(), HPDF_INFO_CREATION_DATE, datum);
  _pruefen("Setzen des Erstellungsdatums");
}

void PdfDokument::neueSeite() {
  HPDF_Page seite = HPDF_AddPage(_dokument.get());
  _pruefen("Anlegen einer Seite");
  HPDF_Page_SetWidth(seite, static_cast<HPDF_REAL>(kSeitenBreite));
  HPDF_Page_SetHeight(seite, static_cast<HPDF_REAL>(kSeitenHoehe));
  _pruefen("Anlegen einer Seite");
  _aktuelleSeite = seite;
  _gesetzteSchrift = nullptr;
  ++_seitenAnzahl;
}

HPDF_Page PdfDokument::_seite(std::string_view vorgang) {
  if (_aktuelleSeite == nullptr) {
    throw ExportFehler("PDF-Fehler beim " + std::string(vorgang) + ": es gibt noch keine Seite");
  }
  return _aktuelleSeite;
}

void PdfDokument::schreibe(PdfSchrift schrift, double groesse, double x, double grundlinie,
                           std::string_view utf8) {
  HPDF_Page seite = _seite("Schreiben eines Textes");
  std::string text = darstellbar(schrift, utf8);
  if (schrift == PdfSchrift::courierFett) text = alsWinAnsi(text);
  if (text.empty()) return;
  HPDF_Font font = _satz(schrift).font;
  if (font != _gesetzteSchrift || groesse != _gesetzteGroesse) {
    HPDF_Page_SetFontAndSize(seite, font, static_cast<HPDF_REAL>(groesse));
    _pruefen("Schreiben eines Textes");
    _gesetzteSchrift = font;
    _gesetzteGroesse = groesse;
  }
  HPDF_Page_BeginText(seite);
  HPDF_Page_TextOut(seite, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(grundlinie),
                    text.c_str());
  HPDF_Page_EndText(seite);
  _pruefen("Schreiben eines Textes");
}

void PdfDokument::sichern() {
  HPDF_Page_GSave(_seite("Zeichnen"));
  _pruefen("Zeichnen");
}

void PdfDokument::wiederherstellen() {
  HPDF_Page_GRestore(_seite("Zeichnen"));
  _pruefen("Zeichnen");
  _gesetzteSchrift = nullptr;
}

void PdfDokument::setzeGrau(double fuellung, double strich) {
  HPDF_Page seite = _seite("Zeichnen");
  HPDF_Page_SetGrayFill(seite, static_cast<HPDF_REAL>(fuellung));
  HPDF_Page_SetGrayStroke(seite, static_cast<HPDF_REAL>(strich));
  _pruefen("Zeichnen");
}

void PdfDokument::setzeFarbe(double rot, double gruen, double blau) {
  HPDF_Page seite = _seite("Zeichnen");
  const auto r = static_cast<HPDF_REAL>(rot), g = static_cast<HPDF_REAL>(gruen),
             b = static_cast<HPDF_REAL>(blau);
  HPDF_Page_SetRGBFill(seite, r, g, b);
  HPDF_Page_SetRGBStroke(seite, r, g, b);
  _pruefen("Zeichnen");
}

void PdfDokument::setzeLinienBreite(double breite) {
  HPDF_Page_SetLineWidth(_seite("Zeichnen"), static_cast<HPDF_REAL>(breite));
  _pruefen("Zeichnen");
}

void PdfDokument::bewegeZu(double x, double y) {
  HPDF_Page_MoveTo(_seite("Zeichnen"), static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y));
  _pruefen("Zeichnen");
}

void PdfDokument::linieZu(double x, double y) {
  HPDF_Page_LineTo(_seite("Zeichnen"), static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y));
  _pruefen("Zeichnen");
}

void PdfDokument::rechteck(double x, double y, double breite, double hoehe) {
  HPDF_Page_Rectangle(_seite("Zeichnen"), static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                      static_cast<HPDF_REAL>(breite), static_cast<HPDF_REAL>(hoehe));
  _pruefen("Zeichnen");
}

void PdfDokument::fuellen() {
  HPDF_Page_Fill(_seite("Zeichnen"));
  _pruefen("Zeichnen");
}

void PdfDokument::umranden() {
  HPDF_Page_Stroke(_seite("Zeichnen"));
  _pruefen("Zeichnen");
}

std::vector<unsigned char> PdfDokument::alsBytes() {
  HPDF_SaveToStream(_dokument.get());
  _pruefen("Erzeugen der PDF-Daten");
  std::vector<unsigned char> bytes(HPDF_GetStreamSize(_dokument.get()));
  std::size_t gelesen = 0;
  while (gelesen < bytes.size()) {
    auto menge = static_cast<HPDF_UINT32>(bytes.size() - gelesen);
    HPDF_STATUS status = HPDF_ReadFromStream(_dokument.get(), bytes.data() + gelesen, &menge);
    gelesen += menge;
    if (_fehler == HPDF_STREAM_EOF || status == HPDF_STREAM_EOF) {
      // The end of the stream is reported as an error by libharu; it is none here.
      _fehler = HPDF_OK;
      HPDF_ResetError(_dokument.get());
      break;
    }
    _pruefen("Lesen der PDF-Daten");
    if (menge == 0) break;
  }
  if (gelesen != bytes.size()) throw ExportFehler("PDF-Daten sind unvollständig");
  HPDF_ResetStream(_dokument.get());
  _pruefen("Lesen der PDF-Daten");
  return bytes;
}

void PdfDokument::speichern(const std::filesystem::path& ziel) {
  std::vector<unsigned char> bytes = alsBytes();
  try {
    AtomareDatei::schreiben(ziel, bytes);
  } catch (const DateiFehler& fehler) {
    throw ExportFehler("Die PDF-Datei „" + ziel.string() +
                       "“ konnte nicht geschrieben werden: " + fehler.what());
  }
}

}  // namespace orvel
