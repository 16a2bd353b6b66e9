#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvel {

// A service's kilometres: the text as it was typed and stored ("12", "12,5"), read once where
// its row is read, as the statement's km column reads it. The stored column keeps the text.
class Kilometer {
 public:
  explicit Kilometer(std::string text) : _text(std::move(text)), _wert(lesen(_text)) {}
  // A row's column, which may be NULL.
  static std::optional<Kilometer> aus(std::optional<std::string> text) {
    if (!text) return std::nullopt;
    return Kilometer(std::move(*text));
  }

  // What a field that takes kilometres says to a text that is no number; every place that
  // takes them refuses such a text by this rule (Kilometer(text).wert()).
  static constexpr const char* kKeineZahl =
      "Bitte die Kilometer als Zahl eingeben, z. B. 12 oder 7,5.";

  const std::string& text() const { return _text; }
  // The number; none when the text is no number. Empty or blank: 0.
  const std::optional<double>& wert() const { return _wert; }

 private:
  // "," counts as the decimal point; a text that is empty or only blanks gives 0. Accepts an
  // optional sign, digits with an optional fraction and exponent, and surrounding blanks. None
  // for anything else, including values too large to be finite.
  static std::optional<double> lesen(std::string_view text);

  std::string _text;
  std::optional<double> _wert;
};

}  // namespace orvel
