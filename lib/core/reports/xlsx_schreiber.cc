#include "reports/xlsx_schreiber.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "reports/export_fehler.h"
#include "util/atomare_datei.h"
#include "util/datei_fehler.h"
#include "util/geld.h"

namespace fs = std::filesystem;

namespace orvel {

namespace {

constexpr const char* kEuroFormat = "#,##0.00 [$€-407];[RED]-#,##0.00 [$€-407]";
constexpr uint32_t kGrau = 0xC0C0C0;
constexpr double kStandardBreite = 8.43;
// "#.##0,00 €": what a euro formula without a stored result is assumed to show.
constexpr std::size_t kUnbekannteFormelBreite = 10;

enum class Zahlenformat { Allgemein, Ganzzahl, ZweiNachkommastellen, Datum, Euro };

Zahlenformat zahlenformat(const Zelle& zelle) {
  if (zelle.stil == ZellStil::Euro) return Zahlenformat::Euro;
  if (zelle.stil == ZellStil::ZweiNachkommastellen) return Zahlenformat::ZweiNachkommastellen;
  if (std::holds_alternative<std::int64_t>(zelle.wert)) return Zahlenformat::Ganzzahl;
  if (std::holds_alternative<double>(zelle.wert)) return Zahlenformat::ZweiNachkommastellen;
  if (std::holds_alternative<Datum>(zelle.wert)) return Zahlenformat::Datum;
  return Zahlenformat::Allgemein;
}

std::string zellName(std::size_t zeile, std::size_t spalte) {
  char name[LXW_MAX_CELL_NAME_LENGTH];
  lxw_rowcol_to_cell(name, static_cast<lxw_row_t>(zeile), static_cast<lxw_col_t>(spalte));
  return name;
}

std::string inAnfuehrung(const std::string& text) { return "„" + text + "“"; }

[[noreturn]] void scheitern(const std::string& grund) {
  throw ExportFehler("Die Excel-Datei konnte nicht erstellt werden: " + grund);
}

std::string lxwFehlerText(lxw_error fehler) {
  switch (fehler) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return "Nicht genug Arbeitsspeicher";
    case LXW_ERROR_CREATING_XLSX_FILE:
      return "Die Datei ließ sich nicht anlegen";
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
      return "Eine temporäre Datei ließ sich nicht schreiben oder lesen";
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      return "Die Datei ließ sich nicht packen";
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return "Ein Text ist länger als 32.767 Zeichen";
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
      return "Außerhalb der möglichen Zeilen und Spalten";
    default:
      return lxw_strerror(fehler);
  }
}

// The one place where libxlsxwriter's error codes become exceptions.
void pruefen(lxw_error fehler, const std::string& wobei) {
  if (fehler != LXW_NO_ERROR) scheitern(lxwFehlerText(fehler) + " (" + wobei + ").");
}

std::size_t zeichenZahl(std::string_view text) {
  std::size_t laengste = 0;
  std::size_t aktuell = 0;
  for (unsigned char c : text) {
    if (c == '\n') {
      laengste = std::max(laengste, aktuell);
      aktuell = 0;
    } else if ((c & 0xC0) != 0x80) {
      ++aktuell;
    }
  }
  return std::max(laengste, aktuell);
}

// The characters of Geld::text() for an amount, counted without writing it: a sign, the
// whole euros with a dot between each three digits, the comma and two digits, the blank and "€".
std::size_t euroZeichen(std::int64_t cent) {
  std::uint64_t euro = cent < 0 ? 0 - static_cast<std::uint64_t>(cent) : cent;
  euro /= 100;
  std::size_t ziffern = 1;
  while (euro >= 10) {
    euro /= 10;
    ++ziffern;
  }
  return (cent < 0 ? 1 : 0) + ziffern + (ziffern - 1) / 3 + 3 + 2;
}

std::size_t formatierteLaenge(double wert, Zahlenformat format) {
  char puffer[400];
  switch (format) {
    case Zahlenformat::Ganzzahl:
      return static_cast<std::size_t>(std::snprintf(puffer, sizeof puffer, "%.0f", wert));
    case Zahlenformat::ZweiNachkommastellen:
      return static_cast<std::size_t>(std::snprintf(puffer, sizeof puffer, "%.2f", wert));
    case Zahlenformat::Euro:
      // The euro format of the German spreadsheet shows what the program shows: "1.234,56 €".
      return euroZeichen(Geld::ausEuro(wert).cent());
    case Zahlenformat::Datum:
      return 10;
    case Zahlenformat::Allgemein:
      break;
  }
  return static_cast<std::size_t>(std::snprintf(puffer, sizeof puffer, "%.10g", wert));
}

std::size_t angezeigteZeichen(const Zelle& zelle) {
  const Zahlenformat format = zahlenformat(zelle);
  return std::visit(
      [&](const auto& wert) -> std::size_t {
        using T = std::decay_t<decltype(wert)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return 0;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return zeichenZahl(wert);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return formatierteLaenge(static_cast<double>(wert), format);
        } else if constexpr (std::is_same_v<T, double>) {
          return formatierteLaenge(wert, format);
        } else if constexpr (std::is_same_v<T, Datum>) {
          return 10;
        } else {
          return wert.ergebnis ? formatierteLaenge(*wert.ergebnis, format)
                               : kUnbekannteFormelBreite;
        }
      },
      zelle.wert);
}

bool verdeckt(const Arbeitsblatt& blatt, std::size_t zeile, std::size_t spalte) {
  return std::any_of(
      blatt.verbundeneBereiche().begin(), blatt.verbundeneBereiche().end(), [&](const Bereich& b) {
        return b.enthaelt(zeile, spalte) && (zeile != b.ersteZeile || spalte != b.ersteSpalte);
      });
}

bool verbunden(const Arbeitsblatt& blatt, std::size_t zeile, std::size_t spalte) {
  return std::any_of(blatt.verbundeneBereiche().begin(), blatt.verbundeneBereiche().end(),
                     [&](const Bereich& b) { return b.enthaelt(zeile, spalte); });
}

// The width for the most characters a column displays.
double breiteFuer(std::size_t zeichen) {
  if (zeichen == 0) return kStandardBreite;
  return std::min(255.0, std::max(kStandardBreite, static_cast<double>(zeichen) + 1));
}

double automatischeBreite(const Arbeitsblatt& blatt, std::size_t spalte) {
  std::size_t zeichen = 0;
  const auto& zeilen = blatt.zeilen();
  for (std::size_t zeile = 0; zeile < zeilen.size(); ++zeile) {
    if (spalte >= zeilen[zeile].size() || verbunden(blatt, zeile, spalte)) continue;
    zeichen = std::max(zeichen, angezeigteZeichen(zeilen[zeile][spalte]));
  }
  return breiteFuer(zeichen);
}

// One write: the libxlsxwriter workbook and the formats made for it so far.
class Schreibvorgang {
 public:
  // Streaming: libxlsxwriter's constant_memory mode, which keeps only the current row of each
  // sheet and writes texts into their cells instead of a table of shared strings.
  explicit Schreibvorgang(const fs::path& datei, bool stroemen = false)
      : _mappe(nullptr, &lxw_workbook_free), _stroemen(stroemen) {
    lxw_workbook_options optionen{};
    optionen.constant_memory = stroemen ? LXW_TRUE : LXW_FALSE;
    optionen.tmpdir = nullptr;
    optionen.use_zip64 = LXW_FALSE;
    _mappe.reset(workbook_new_opt(datei.c_str(), &optionen));
    if (!_mappe) scheitern("Die Arbeitsmappe ließ sich nicht anlegen.");
  }

  lxw_worksheet* blattAnlegen(const std::string& name) {
    Arbeitsmappe::blattNamePruefen(name);
    pruefen(workbook_validate_sheet_name(_mappe.get(), name.c_str()),
            "Tabellenblatt " + inAnfuehrung(name));
    lxw_worksheet* ws = workbook_add_worksheet(_mappe.get(), name.c_str());
    if (ws == nullptr) {
      scheitern("Das Tabellenblatt " + inAnfuehrung(name) + " ließ sich nicht anlegen.");
    }
    return ws;
  }

  void blattSchreiben(const Arbeitsblatt& blatt) {
    lxw_worksheet* ws = blattAnlegen(blatt.name());

    for (const Bereich& b : blatt.verbundeneBereiche()) {
      const Zelle* erste = blatt.zelle(b.ersteZeile, b.ersteSpalte);
      // The first cell's value follows with the other cells; the range only
      // needs the first cell's look for its blanks.
      pruefen(worksheet_merge_range(
                  ws, static_cast<lxw_row_t>(b.ersteZeile), static_cast<lxw_col_t>(b.ersteSpalte),
                  static_cast<lxw_row_t>(b.letzteZeile), static_cast<lxw_col_t>(b.letzteSpalte), "",
                  erste ? format(*erste) : nullptr),
              "verbundener Bereich " + zellName(b.ersteZeile, b.ersteSpalte) + ":" +
                  zellName(b.letzteZeile, b.letzteSpalte));
    }

    const auto& zeilen = blatt.zeilen();
    for (std::size_t zeile = 0; zeile < zeilen.size(); ++zeile) {
      for (std::size_t spalte = 0; spalte < zeilen[zeile].size(); ++spalte) {
        const Zelle& zelle = zeilen[zeile][spalte];
        if (!zelle.belegt() || verdeckt(blatt, zeile, spalte)) continue;
        zelleSchreiben(ws, zeile, spalte, zelle);
      }
    }

    for (const auto& [spalte, breite] : blatt.spaltenBreiten()) {
      breiteSetzen(ws, spalte, breite ? *breite : automatischeBreite(blatt, spalte));
    }
    if (const auto& druck = blatt.druck()) druckEinrichten(ws, *druck);
  }

  static void breiteSetzen(lxw_worksheet* ws, std::size_t spalte, double breite) {
    pruefen(worksheet_set_column(ws, static_cast<lxw_col_t>(spalte), static_cast<lxw_col_t>(spalte),
                                 breite, nullptr),
            "Spaltenbreite");
  }

  static void druckEinrichten(lxw_worksheet* ws, const Arbeitsblatt::Druck& druck) {
    constexpr std::uint8_t kA4 = 9;
    worksheet_set_paper(ws, kA4);
    worksheet_set_portrait(ws);
    // One page wide, as many tall as the rows need.
    worksheet_fit_to_pages(ws, 1, 0);
    if (druck.wiederholteZeile) {
      const auto zeile = static_cast<lxw_row_t>(*druck.wiederholteZeile);
      pruefen(worksheet_repeat_rows(ws, zeile, zeile), "wiederholte Kopfzeile");
    }
    if (!druck.seitenUmbrueche.empty()) {
      // libxlsxwriter takes the rows above which a page ends, ended by a 0.
      std::vector<lxw_row_t> umbrueche;
      for (std::size_t zeile : druck.seitenUmbrueche) {
        if (zeile > 0) umbrueche.push_back(static_cast<lxw_row_t>(zeile));
      }
      umbrueche.push_back(0);
      pruefen(worksheet_set_h_pagebreaks(ws, umbrueche.data()), "Seitenumbrüche");
    }
  }

  // libxlsxwriter frees the workbook in workbook_close() whatever the outcome.
  void abschliessen() {
    _leereTexteEinsetzen();
    errno = 0;
    const lxw_error fehler = workbook_close(_mappe.release());
    const int nummer = errno;
    // When writing the package fails, libxlsxwriter leaves the system's reason in errno (its
    // own console message is worded from it). A full disk must say so to the person, not
    // "could not be packed"; other errno values may be left over from calls that did not fail.
    const bool dateiFehler =
        fehler == LXW_ERROR_ZIP_FILE_OPERATION || fehler == LXW_ERROR_ZIP_CLOSE ||
        fehler == LXW_ERROR_CREATING_TMPFILE || fehler == LXW_ERROR_CREATING_XLSX_FILE;
    if (dateiFehler && (nummer == ENOSPC || nummer == EDQUOT || nummer == EIO)) {
      throw DateiFehler(nummer);
    }
    pruefen(fehler, "beim Speichern");
  }

  // libxlsxwriter writes "" as no cell at all. Empty texts are therefore
  // written as a placeholder that no real text equals, and its shared-string
  // entry is turned into an empty text just before the file is assembled.
  void platzhalterWaehlen(const Arbeitsmappe& mappe) {
    _platzhalter = "\x1b[orvel:leerer-text]";
    bool belegt = true;
    while (belegt) {
      belegt = false;
      for (std::size_t i = 0; i < mappe.blattAnzahl() && !belegt; ++i) {
        for (const auto& zeile : mappe.blatt(i).zeilen()) {
          for (const Zelle& zelle : zeile) {
            const auto* text = std::get_if<std::string>(&zelle.wert);
            if (text != nullptr && *text == _platzhalter) belegt = true;
          }
        }
      }
      if (belegt) _platzhalter += "~";
    }
  }

  void zelleSchreiben(lxw_worksheet* ws, std::size_t zeile, std::size_t spalte,
                      const Zelle& zelle) {
    const auto r = static_cast<lxw_row_t>(zeile);
    const auto c = static_cast<lxw_col_t>(spalte);
    lxw_format* format = this->format(zelle);
    // Named only when something fails: a statement writes millions of cells.
    const auto wo = [&] { return "Zelle " + zellName(zeile, spalte); };
    const auto pruefen = [&](lxw_error fehler) {
      if (fehler != LXW_NO_ERROR) orvel::pruefen(fehler, wo());
    };
    const auto zahlPruefen = [&](double wert) {
      if (!std::isfinite(wert)) scheitern(wo() + " enthält keine endliche Zahl.");
    };
    std::visit(
        [&](const auto& wert) {
          using T = std::decay_t<decltype(wert)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            pruefen(worksheet_write_blank(ws, r, c, format));
          } else if constexpr (std::is_same_v<T, std::string>) {
            if (wert.empty() && _stroemen) {
              pruefen(worksheet_write_string(ws, r, c, " ", format));
              leerenTextEinsetzen(ws, c);
              return;
            }
            if (wert.empty()) _leereTexteGibtEs = true;
            const std::string& text = wert.empty() ? _platzhalter : wert;
            pruefen(worksheet_write_string(ws, r, c, text.c_str(), format));
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            pruefen(worksheet_write_number(ws, r, c, static_cast<double>(wert), format));
          } else if constexpr (std::is_same_v<T, double>) {
            zahlPruefen(wert);
            pruefen(worksheet_write_number(ws, r, c, wert, format));
          } else if constexpr (std::is_same_v<T, Datum>) {
            using namespace std::chrono;
            year_month_day tag{year{wert.jahr}, month{static_cast<unsigned>(wert.monat)},
                               day{static_cast<unsigned>(wert.tag)}};
            if (!tag.ok() || wert.jahr < 1900 || wert.jahr > 9999) {
              scheitern(wo() + " enthält ein ungültiges Datum.");
            }
            lxw_datetime datum{wert.jahr, wert.monat, wert.tag, 0, 0, 0.0};
            pruefen(worksheet_write_datetime(ws, r, c, &datum, format));
          } else {
            if (wert.ergebnis && std::isfinite(*wert.ergebnis)) {
              pruefen(
                  worksheet_write_formula_num(ws, r, c, wert.text.c_str(), format, *wert.ergebnis));
            } else {
              pruefen(worksheet_write_formula(ws, r, c, wert.text.c_str(), format));
            }
          }
        },
        zelle.wert);
  }

  lxw_format* format(const Zelle& zelle) {
    const Zahlenformat zahl = zahlenformat(zelle);
    const auto schluessel = std::make_pair(zelle.stil, zahl);
    auto gefunden = _formate.find(schluessel);
    if (gefunden != _formate.end()) return gefunden->second;

    lxw_format* format = nullptr;
    if (zelle.stil != ZellStil::Standard || zahl != Zahlenformat::Allgemein) {
      format = workbook_add_format(_mappe.get());
      if (format == nullptr) scheitern("Kein Speicher für ein Zellformat.");
      switch (zahl) {
        case Zahlenformat::Allgemein:
          break;
        case Zahlenformat::Ganzzahl:
          format_set_num_format_index(format, 1);
          break;
        case Zahlenformat::ZweiNachkommastellen:
          format_set_num_format_index(format, 2);
          break;
        case Zahlenformat::Datum:
          format_set_num_format_index(format, 14);
          break;
        case Zahlenformat::Euro:
          format_set_num_format(format, kEuroFormat);
          break;
      }
      if (zelle.stil == ZellStil::Grau || zelle.stil == ZellStil::GrauZentriert) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, kGrau);
      }
      if (zelle.stil == ZellStil::GrauZentriert) format_set_align(format, LXW_ALIGN_CENTER);
      if (zelle.stil == ZellStil::UmbruchOben) {
        format_set_text_wrap(format);
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
      }
    }
    _formate.emplace(schluessel, format);
    return format;
  }

 private:
  // Streaming writes the row's texts into their cells when the next row begins; an empty text
  // is written as a blank and made empty in the row still held, as a text of its own markup.
  static void leerenTextEinsetzen(lxw_worksheet* ws, lxw_col_t spalte) {
    // In this mode the current row's cells stand in an array by column.
    lxw_cell* zelle = ws->array != nullptr ? ws->array[spalte] : nullptr;
    if (zelle == nullptr || zelle->type != INLINE_STRING_CELL) {
      scheitern("Ein leerer Text ließ sich nicht schreiben.");
    }
    char* markup = strdup("<t></t>");
    if (markup == nullptr) scheitern(lxwFehlerText(LXW_ERROR_MEMORY_MALLOC_FAILED) + ".");
    free(zelle->u.string);
    zelle->u.string = markup;
    zelle->type = INLINE_RICH_STRING_CELL;
  }

  void _leereTexteEinsetzen() {
    if (!_leereTexteGibtEs) return;
    static constexpr char kLeererText[] = "<t></t>";
    static_assert(sizeof kLeererText <= sizeof "\x1b[orvel:leerer-text]");
    struct sst_element* eintrag = nullptr;
    STAILQ_FOREACH(eintrag, _mappe->sst->order_list, sst_order_pointers) {
      if (_platzhalter == eintrag->string) {
        // Rich entries are written as they are; the buffer is long enough.
        std::memcpy(eintrag->string, kLeererText, sizeof kLeererText);
        eintrag->is_rich_string = LXW_TRUE;
        return;
      }
    }
  }

  std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)> _mappe;
  std::map<std::pair<ZellStil, Zahlenformat>, lxw_format*> _formate;
  bool _stroemen = false;
  std::string _platzhalter;
  bool _leereTexteGibtEs = false;
};

// A workbook handed over row by row, written as it comes (constant_memory).
class XlsxStrom : public MappenStrom {
 public:
  explicit XlsxStrom(Schreibvorgang& vorgang) : _vorgang(vorgang) {}

  std::size_t blattAnlegen(const std::string& name) override {
    Blatt blatt;
    blatt.name = name;
    blatt.ws = _vorgang.blattAnlegen(name);
    _blaetter.push_back(std::move(blatt));
    return _blaetter.size() - 1;
  }

  void verbinden(std::size_t blatt, const Bereich& b) override {
    Blatt& ziel = _blaetter.at(blatt);
    if (b.ersteZeile > b.letzteZeile || b.ersteSpalte > b.letzteSpalte ||
        (b.ersteZeile == b.letzteZeile && b.ersteSpalte == b.letzteSpalte)) {
      throw ExportFehler("Ein verbundener Bereich muss mindestens zwei Zellen umfassen.");
    }
    if (ziel.begonnen && b.ersteZeile <= ziel.letzteZeile) {
      scheitern("Ein verbundener Bereich kam nach seiner ersten Zeile.");
    }
    // Only the range: its cells follow with their rows, the blanks with the first cell's look.
    pruefen(worksheet_merge_range(ziel.ws, static_cast<lxw_row_t>(b.ersteZeile),
                                  static_cast<lxw_col_t>(b.ersteSpalte),
                                  static_cast<lxw_row_t>(b.letzteZeile),
                                  static_cast<lxw_col_t>(b.letzteSpalte), "", nullptr),
            "verbundener Bereich " + zellName(b.ersteZeile, b.ersteSpalte) + ":" +
                zellName(b.letzteZeile, b.letzteSpalte));
    ziel.bereiche.push_back({b, nullptr});
  }

  void spaltenBreite(std::size_t blatt, std::size_t spalte, std::optional<double> breite) override {
    Blatt& ziel = _blaetter.at(blatt);
    if (spalte >= Arbeitsblatt::kMaxSpalten) {
      scheitern(lxwFehlerText(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE) + " (Spaltenbreite).");
    }
    if (breite && (!std::isfinite(*breite) || *breite < 0 || *breite > 255)) {
      throw ExportFehler("Eine Spaltenbreite muss zwischen 0 und 255 liegen.");
    }
    if (ziel.begonnen) scheitern("Eine Spaltenbreite kam nach der ersten Zeile.");
    ziel.breiten[spalte] = breite;
    if (!breite) ziel.zeichen.emplace(spalte, 0);
  }

  void zeile(std::size_t blatt, std::size_t zeile, const std::vector<Zelle>& zellen) override {
    Blatt& ziel = _blaetter.at(blatt);
    if (ziel.begonnen && zeile <= ziel.letzteZeile) {
      scheitern("Die Zeile " + std::to_string(zeile + 1) + " kam nach einer späteren.");
    }
    ziel.begonnen = true;
    ziel.letzteZeile = zeile;
    for (Bereich_& m : ziel.bereiche) {
      if (m.bereich.ersteZeile != zeile) continue;
      const std::size_t erste = m.bereich.ersteSpalte;
      if (erste < zellen.size() && zellen[erste].belegt())
        m.format = _vorgang.format(zellen[erste]);
    }
    for (std::size_t spalte = 0; spalte < zellen.size(); ++spalte) {
      const Zelle& zelle = zellen[spalte];
      if (!zelle.belegt()) continue;
      const Bereich_* in = ziel.bereichAn(zeile, spalte);
      if (in != nullptr && (zeile != in->bereich.ersteZeile || spalte != in->bereich.ersteSpalte)) {
        continue;
      }
      _vorgang.zelleSchreiben(ziel.ws, zeile, spalte, zelle);
      // Merged cells do not count for a column's width, as in the spreadsheet programs.
      if (in == nullptr) {
        const auto automatisch = ziel.zeichen.find(spalte);
        if (automatisch != ziel.zeichen.end()) {
          automatisch->second = std::max(automatisch->second, _zeichen(zelle));
        }
      }
    }
    // A merged range's other cells show its first cell's look.
    for (const Bereich_& m : ziel.bereiche) {
      if (m.format == nullptr || zeile < m.bereich.ersteZeile || zeile > m.bereich.letzteZeile) {
        continue;
      }
      for (std::size_t spalte = m.bereich.ersteSpalte; spalte <= m.bereich.letzteSpalte; ++spalte) {
        if (zeile == m.bereich.ersteZeile && spalte == m.bereich.ersteSpalte) continue;
        pruefen(worksheet_write_blank(ziel.ws, static_cast<lxw_row_t>(zeile),
                                      static_cast<lxw_col_t>(spalte), m.format),
                "Zelle " + zellName(zeile, spalte));
      }
    }
  }

  void druckEinrichten(std::size_t blatt, const Arbeitsblatt::Druck& druck) override {
    _blaetter.at(blatt).druck = druck;
  }

  // The widths and print setup, which the file holds apart from the rows.
  void abschliessen() {
    for (const Blatt& b : _blaetter) {
      for (const auto& [spalte, breite] : b.breiten) {
        Schreibvorgang::breiteSetzen(b.ws, spalte, breite ? *breite : b.automatischeBreite(spalte));
      }
      if (b.druck) Schreibvorgang::druckEinrichten(b.ws, *b.druck);
    }
  }

 private:
  // angezeigteZeichen, remembered for the numbers seen: the rows repeat a few amounts many
  // times, and each costs a rounding to cents.
  std::size_t _zeichen(const Zelle& zelle) {
    const double* zahl = std::get_if<double>(&zelle.wert);
    if (const auto* formel = std::get_if<Formel>(&zelle.wert); formel && formel->ergebnis) {
      zahl = &*formel->ergebnis;
    }
    if (zahl == nullptr) return angezeigteZeichen(zelle);
    const auto schluessel = std::make_pair(zahlenformat(zelle), *zahl);
    if (const auto gefunden = _zahlZeichen.find(schluessel); gefunden != _zahlZeichen.end()) {
      return gefunden->second;
    }
    const std::size_t zeichen = angezeigteZeichen(zelle);
    constexpr std::size_t kHoechstens = 4096;
    if (_zahlZeichen.size() < kHoechstens) _zahlZeichen.emplace(schluessel, zeichen);
    return zeichen;
  }

  struct Bereich_ {
    Bereich bereich;
    lxw_format* format;
  };
  struct Blatt {
    std::string name;
    lxw_worksheet* ws = nullptr;
    std::vector<Bereich_> bereiche;
    std::map<std::size_t, std::optional<double>> breiten;
    // The most characters displayed outside merged ranges so far, of each automatic column.
    std::map<std::size_t, std::size_t> zeichen;
    std::optional<Arbeitsblatt::Druck> druck;
    bool begonnen = false;
    std::size_t letzteZeile = 0;

    const Bereich_* bereichAn(std::size_t zeile, std::size_t spalte) const {
      for (const Bereich_& m : bereiche) {
        if (m.bereich.enthaelt(zeile, spalte)) return &m;
      }
      return nullptr;
    }
    double automatischeBreite(std::size_t spalte) const {
      const auto gefunden = zeichen.find(spalte);
      return breiteFuer(gefunden == zeichen.end() ? 0 : gefunden->second);
    }
  };

  Schreibvorgang& _vorgang;
  std::vector<Blatt> _blaetter;
  std::map<std::pair<Zahlenformat, double>, std::size_t> _zahlZeichen;
};

}  // namespace

void XlsxSchreiber::stroemen(const std::function<void(MappenStrom&)>& erzeugen,
                             const fs::path& ziel) {
  if (ziel.filename().empty()) scheitern("Es wurde kein Dateiname angegeben.");
  try {
    AtomareDatei datei(ziel);
    Schreibvorgang vorgang(datei.temporaererPfad(), true);
    XlsxStrom strom(vorgang);
    erzeugen(strom);
    strom.abschliessen();
    vorgang.abschliessen();
    datei.uebernehmen();
  } catch (const DateiFehler& fehler) {
    scheitern(fehler.what());
  }
}

void XlsxSchreiber::schreiben(const Arbeitsmappe& mappe, const fs::path& ziel) {
  if (ziel.filename().empty()) scheitern("Es wurde kein Dateiname angegeben.");
  if (mappe.blattAnzahl() == 0) scheitern("Die Arbeitsmappe enthält kein Tabellenblatt.");

  try {
    AtomareDatei datei(ziel);
    Schreibvorgang vorgang(datei.temporaererPfad());
    vorgang.platzhalterWaehlen(mappe);
    for (std::size_t i = 0; i < mappe.blattAnzahl(); ++i) vorgang.blattSchreiben(mappe.blatt(i));
    vorgang.abschliessen();
    datei.uebernehmen();
  } catch (const DateiFehler& fehler) {
    scheitern(fehler.what());
  }
}

}  // namespace orvel
