#include "reports/mappen_strom.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace orvel {

MappenModellStrom::MappenModellStrom(Arbeitsmappe& mappe, std::string leeresBlatt) : _mappe(mappe) {
  while (_mappe.blattAnzahl() > 1) _mappe.loeschen(_mappe.blatt(_mappe.blattAnzahl() - 1));
  _mappe.umbenennen(_mappe.blatt(0), std::move(leeresBlatt));
}

std::size_t MappenModellStrom::blattAnlegen(const std::string& name) {
  if (_angelegt == 0) {
    _mappe.umbenennen(_mappe.blatt(0), name);
  } else {
    _mappe.blattHolenOderAnlegen(name);
  }
  return _angelegt++;
}

void MappenModellStrom::verbinden(std::size_t blatt, const Bereich& bereich) {
  _mappe.blatt(blatt).verbinden(bereich);
}

void MappenModellStrom::spaltenBreite(std::size_t blatt, std::size_t spalte,
                                      std::optional<double> breite) {
  if (breite) {
    _mappe.blatt(blatt).spaltenBreiteSetzen(spalte, *breite);
  } else {
    _mappe.blatt(blatt).automatischeBreiteSetzen(spalte);
  }
}

void MappenModellStrom::zeile(std::size_t blatt, std::size_t zeile,
                              const std::vector<Zelle>& zellen) {
  Arbeitsblatt& ziel = _mappe.blatt(blatt);
  const auto& bereiche = ziel.verbundeneBereiche();
  for (std::size_t spalte = 0; spalte < zellen.size(); ++spalte) {
    const Zelle& zelle = zellen[spalte];
    if (!zelle.belegt()) continue;
    // A merged range shows its first cell only, as Arbeitsblatt::verbinden leaves it.
    const bool verdeckt = std::any_of(bereiche.begin(), bereiche.end(), [&](const Bereich& b) {
      return b.enthaelt(zeile, spalte) && (zeile != b.ersteZeile || spalte != b.ersteSpalte);
    });
    if (verdeckt) continue;
    if (!std::holds_alternative<std::monostate>(zelle.wert)) {
      ziel.zelleSchreiben(zeile, spalte, zelle.wert);
    }
    if (zelle.stil != ZellStil::Standard) ziel.stilSetzen(zeile, spalte, zelle.stil);
  }
}

void MappenModellStrom::druckEinrichten(std::size_t blatt, const Arbeitsblatt::Druck& druck) {
  _mappe.blatt(blatt).druckEinrichten(druck);
}

}  // namespace orvel
