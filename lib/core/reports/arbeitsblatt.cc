/*
 * Stores one sheet as rows of cells that grow on demand, with merged ranges and column widths kept
 * beside them. Every write goes through one accessor that checks the format's limits and enlarges
 * the storage, while reads never enlarge it. Appending takes its position from the last row in
 * use, so cells and merges written earlier decide where the next row goes.
 */
#include "reports/arbeitsblatt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "reports/export_fehler.h"

namespace orvel {

Arbeitsblatt::Arbeitsblatt(std::string name) : _name(std::move(name)) {}

// Skips unoccupied rows at the end of the storage, then extends the count over merged ranges,
// which may reach past the stored rows. With cells up to index 4 and a merge down to index 6 the
// result is 7.
std::size_t Arbeitsblatt::benutzteZeilen() const {
  std::size_t anzahl = _zeilen.size();
  while (anzahl > 0 && std::none_of(_zeilen[anzahl - 1].begin(), _zeilen[anzahl - 1].end(),
                                    [](const Zelle& z) { return z.belegt(); })) {
    --anzahl;
  }
  for (const Bereich& b : _bereiche) anzahl = std::max(anzahl, b.letzteZeile + 1);
  return anzahl;
}

void Arbeitsblatt::zeileSchreiben(std::size_t zeile, const std::vector<ZellWert>& werte) {
  for (std::size_t spalte = 0; spalte < werte.size(); ++spalte) {
    // Skipping before the cell is fetched also means that no storage is created for it.
    if (std::holds_alternative<std::monostate>(werte[spalte])) continue;
    _zelleHolen(zeile, spalte).wert = werte[spalte];
  }
}

std::size_t Arbeitsblatt::zeileAnhaengen(const std::vector<ZellWert>& werte) {
  // The index is fixed before writing. A row without any value to write stores nothing, and the
  // next append gets the same index.
  std::size_t zeile = benutzteZeilen();
  zeileSchreiben(zeile, werte);
  return zeile;
}

void Arbeitsblatt::zelleSchreiben(std::size_t zeile, std::size_t spalte, ZellWert wert) {
  _zelleHolen(zeile, spalte).wert = std::move(wert);
}

void Arbeitsblatt::stilSetzen(std::size_t zeile, std::size_t spalte, ZellStil stil) {
  _zelleHolen(zeile, spalte).stil = stil;
}

void Arbeitsblatt::verbinden(const Bereich& bereich, std::optional<std::string> text) {
  if (bereich.ersteZeile > bereich.letzteZeile || bereich.ersteSpalte > bereich.letzteSpalte ||
      (bereich.ersteZeile == bereich.letzteZeile && bereich.ersteSpalte == bereich.letzteSpalte)) {
    throw ExportFehler("Ein verbundener Bereich muss mindestens zwei Zellen umfassen.");
  }
  // The last corner is enough, since the first one was just shown not to lie beyond it. All checks
  // come before the first change, so a refused range leaves the sheet as it was.
  _pruefeGrenzen(bereich.letzteZeile, bereich.letzteSpalte);
  std::erase_if(_bereiche, [&](const Bereich& b) { return b.ueberschneidet(bereich); });
  _bereiche.push_back(bereich);

  // Visits only cells that exist, so merging a large range allocates nothing for its empty part.
  for (std::size_t zeile = bereich.ersteZeile;
       zeile <= bereich.letzteZeile && zeile < _zeilen.size(); ++zeile) {
    std::vector<Zelle>& zellen = _zeilen[zeile];
    for (std::size_t spalte = bereich.ersteSpalte;
         spalte <= bereich.letzteSpalte && spalte < zellen.size(); ++spalte) {
      // A fresh Zelle drops the style along with the value.
      if (zeile != bereich.ersteZeile || spalte != bereich.ersteSpalte) zellen[spalte] = Zelle{};
    }
  }
  if (text) _zelleHolen(bereich.ersteZeile, bereich.ersteSpalte).wert = std::move(*text);
}

void Arbeitsblatt::spaltenBreiteSetzen(std::size_t spalte, double breite) {
  _pruefeGrenzen(0, spalte);
  // NaN would slip through both comparisons, hence the separate finiteness test.
  if (!std::isfinite(breite) || breite < 0 || breite > 255) {
    throw ExportFehler("Eine Spaltenbreite muss zwischen 0 und 255 liegen.");
  }
  _breiten[spalte] = breite;
}

void Arbeitsblatt::automatischeBreiteSetzen(std::size_t spalte) {
  _pruefeGrenzen(0, spalte);
  // Stores an entry without a width, which differs from having no entry for the column.
  _breiten[spalte] = std::nullopt;
}

const Zelle* Arbeitsblatt::zelle(std::size_t zeile, std::size_t spalte) const {
  if (zeile >= _zeilen.size() || spalte >= _zeilen[zeile].size()) return nullptr;
  const Zelle& z = _zeilen[zeile][spalte];
  return z.belegt() ? &z : nullptr;
}

// The returned reference holds only until the storage grows again, so callers use it at once. Rows
// are lengthened one by one and may differ in length.
Zelle& Arbeitsblatt::_zelleHolen(std::size_t zeile, std::size_t spalte) {
  _pruefeGrenzen(zeile, spalte);
  if (zeile >= _zeilen.size()) _zeilen.resize(zeile + 1);
  std::vector<Zelle>& zellen = _zeilen[zeile];
  if (spalte >= zellen.size()) zellen.resize(spalte + 1);
  return zellen[spalte];
}

void Arbeitsblatt::_pruefeGrenzen(std::size_t zeile, std::size_t spalte) {
  // Indices start at 0, so the limit itself is already outside.
  if (zeile >= kMaxZeilen || spalte >= kMaxSpalten) {
    throw ExportFehler("Die Tabelle ist zu groß: höchstens " + std::to_string(kMaxZeilen) +
                       " Zeilen und " + std::to_string(kMaxSpalten) + " Spalten sind möglich.");
  }
}

}  // namespace orvel
