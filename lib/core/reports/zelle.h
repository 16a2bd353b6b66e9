#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace orvel {

// The looks a statement cell can have. Standard leaves the writer's default,
// which depends on the kind of value (see XlsxSchreiber).
// UmbruchOben: the text breaks at its line breaks and stands at the top of the cell.
enum class ZellStil { Standard, Grau, GrauZentriert, ZweiNachkommastellen, Euro, UmbruchOben };

struct Datum {
  int jahr = 1900;
  int monat = 1;
  int tag = 1;
  bool operator==(const Datum&) const = default;
};

struct Formel {
  // With the leading "=", exactly as the spreadsheet shows it.
  std::string text;
  // Stored as the cell's last result so that viewers which do not recalculate
  // still show a number; the spreadsheet program recalculates on opening.
  std::optional<double> ergebnis;
  bool operator==(const Formel&) const = default;
};

// std::monostate is "no value": in a row written at once it leaves that cell
// alone, in a single cell it removes the value. An empty std::string is a real
// cell holding empty text.
using ZellWert = std::variant<std::monostate, std::string, std::int64_t, double, Datum, Formel>;

struct Zelle {
  ZellWert wert;
  ZellStil stil = ZellStil::Standard;

  bool belegt() const {
    return !std::holds_alternative<std::monostate>(wert) || stil != ZellStil::Standard;
  }
};

// Zero-based and inclusive on both ends.
struct Bereich {
  std::size_t ersteZeile = 0;
  std::size_t ersteSpalte = 0;
  std::size_t letzteZeile = 0;
  std::size_t letzteSpalte = 0;

  bool operator==(const Bereich&) const = default;
  bool enthaelt(std::size_t zeile, std::size_t spalte) const {
    return zeile >= ersteZeile && zeile <= letzteZeile && spalte >= ersteSpalte &&
           spalte <= letzteSpalte;
  }
  bool ueberschneidet(const Bereich& b) const {
    return ersteZeile <= b.letzteZeile && b.ersteZeile <= letzteZeile &&
           ersteSpalte <= b.letzteSpalte && b.ersteSpalte <= letzteSpalte;
  }
};

}  // namespace orvel
