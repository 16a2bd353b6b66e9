#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace orvel {

// An amount of money in whole cents. Amounts add as cents, so a total always equals the sum
// of the amounts shown above it. A euro figure computed in double (hours times a rate) becomes
// an amount only through ausEuro, the one rounding the statement's spreadsheet applies.
class Geld {
 public:
  constexpr Geld() = default;
  static constexpr Geld ausCent(std::int64_t cent) { return Geld(cent); }
  // Rounded to cents as the spreadsheet rounds its value column (gerundet in deutsche_zahlen):
  // to its 15 significant digits first, then half away from zero, so 35,175 €, which a double
  // holds a little below, is 35,18 €. Not finite: nothing.
  static Geld ausEuro(double euro);
  // An amount as a person types it ("1.234,50", "1234,5 €", "0"), rounded as above; none for
  // an empty text, a negative amount or no number.
  static std::optional<Geld> ausEingabe(const std::string& text);

  constexpr std::int64_t cent() const { return _cent; }
  // The amount for a spreadsheet cell, which holds euros.
  double euro() const { return static_cast<double>(_cent) / 100; }
  // "1.234,50 €" (deutsche_zahlen's euroText).
  std::string text() const;
  // "1.234,50", for a field that reads it back through ausEingabe.
  std::string zahlText() const;

  constexpr Geld& operator+=(Geld g) {
    _cent += g._cent;
    return *this;
  }
  friend constexpr Geld operator+(Geld a, Geld b) { return a += b; }
  friend constexpr Geld operator-(Geld a, Geld b) { return Geld(a._cent - b._cent); }
  friend constexpr auto operator<=>(const Geld&, const Geld&) = default;

 private:
  explicit constexpr Geld(std::int64_t cent) : _cent(cent) {}

  std::int64_t _cent = 0;
};

}  // namespace orvel
