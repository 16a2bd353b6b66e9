#pragma once

#include <optional>
#include <string>

namespace orvel {

// The checks that the user and employer forms share; each gives the message to show under
// the field, or none when the text passes.

inline constexpr const char* kUngueltigeEmail = "Ungültige E-Mailadresse";

// A date field "tt.mm.jjjj": empty passes, otherwise it must name a real day.
std::optional<std::string> pruefeDatumsfeld(const std::string& text, const std::string& meldung);

// A mail field: empty passes, otherwise the address check must accept it.
std::optional<std::string> pruefeEmailfeld(const std::string& text);

}  // namespace orvel
