/*
 * Keeps the sheets of a workbook in order and their names unique. Lookup, creation and renaming
 * compare names in case-folded form, and a new name passes the validity check before it is stored.
 * Sheets are held through unique_ptr, so their addresses survive growth of the list and callers
 * may keep pointers until the sheet is deleted.
 */
#include "reports/arbeitsmappe.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "reports/export_fehler.h"

namespace orvel {

namespace {

// Folding is for comparison only; the stored name keeps its spelling. Full Unicode folding also
// makes "Straße" and "STRASSE" equal.
std::string gefaltet(std::string_view name) {
  std::string ergebnis;
  icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())))
      .foldCase()
      .toUTF8String(ergebnis);
  return ergebnis;
}

std::string inAnfuehrung(std::string_view name) { return "„" + std::string(name) + "“"; }

}  // namespace

Arbeitsmappe::Arbeitsmappe(std::string standardBlatt) {
  blattNamePruefen(standardBlatt);
  _blaetter.push_back(std::make_unique<Arbeitsblatt>(std::move(standardBlatt)));
}

// Folds each stored name anew on every search, which is a linear pass over the sheets.
std::size_t Arbeitsmappe::_index(std::string_view name) const {
  const std::string gesucht = gefaltet(name);
  std::size_t i = 0;
  while (i < _blaetter.size() && gefaltet(_blaetter[i]->name()) != gesucht) ++i;
  return i;
}

Arbeitsblatt* Arbeitsmappe::blattSuchen(std::string_view name) {
  std::size_t i = _index(name);
  return i < _blaetter.size() ? _blaetter[i].get() : nullptr;
}

const Arbeitsblatt* Arbeitsmappe::blattSuchen(std::string_view name) const {
  std::size_t i = _index(name);
  return i < _blaetter.size() ? _blaetter[i].get() : nullptr;
}

Arbeitsblatt& Arbeitsmappe::blattHolenOderAnlegen(std::string_view name) {
  if (Arbeitsblatt* vorhanden = blattSuchen(name)) return *vorhanden;
  // Reached only for a name not yet present, so the new sheet cannot collide with another.
  blattNamePruefen(name);
  _blaetter.push_back(std::make_unique<Arbeitsblatt>(std::string(name)));
  return *_blaetter.back();
}

void Arbeitsmappe::umbenennen(Arbeitsblatt& blatt, std::string neuerName) {
  blattNamePruefen(neuerName);
  Arbeitsblatt* gleichnamig = blattSuchen(neuerName);
  // Finding the sheet itself is no conflict, which allows a change of case alone, such as
  // "Tabelle1" to "TABELLE1".
  if (gleichnamig != nullptr && gleichnamig != &blatt) {
    throw ExportFehler("Ein Tabellenblatt namens " + inAnfuehrung(neuerName) + " gibt es schon.");
  }
  blatt._name = std::move(neuerName);
}

void Arbeitsmappe::loeschen(const Arbeitsblatt& blatt) {
  // Matches by address, not by name; a sheet of another workbook removes nothing. Pointers to the
  // deleted sheet dangle afterwards.
  std::erase_if(_blaetter, [&](const auto& b) { return b.get() == &blatt; });
}

void Arbeitsmappe::blattNamePruefen(std::string_view name) {
  // Throws on every call, so the checks below need no return after it.
  const auto ungueltig = [&](const std::string& grund) {
    throw ExportFehler("Der Name " + inAnfuehrung(name) +
                       " taugt nicht als Name eines Tabellenblatts: " + grund);
  };
  // Spreadsheet programs count UTF-16 units.
  int32_t laenge = 0;
  bool nurLeerzeichen = true;
  for (int32_t i = 0; i < static_cast<int32_t>(name.size());) {
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(name.data()), i, static_cast<int32_t>(name.size()), c);
    if (c < 0) ungueltig("Er enthält ungültige Zeichen.");
    // Adds 2 for characters beyond the basic plane: 16 emoji count as 32 and are too long.
    laenge += U16_LENGTH(c);
    if (c != ' ') nurLeerzeichen = false;
    if (c == ':' || c == '\\' || c == '/' || c == '?' || c == '*' || c == '[' || c == ']') {
      ungueltig("Die Zeichen : \\ / ? * [ ] sind nicht erlaubt.");
    }
  }
  // Has to come before the apostrophe test, because front() and back() need a non-empty name.
  if (name.empty() || nurLeerzeichen) ungueltig("Er ist leer.");
  if (laenge > 31) ungueltig("Er ist länger als 31 Zeichen.");
  if (name.front() == '\'' || name.back() == '\'') {
    ungueltig("Er darf nicht mit einem Apostroph beginnen oder enden.");
  }
  if (gefaltet(name) == "history") ungueltig("Das Wort ist dem Tabellenprogramm vorbehalten.");
}

}  // namespace orvel
