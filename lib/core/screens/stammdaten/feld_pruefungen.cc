#include "screens/stammdaten/feld_pruefungen.h"

#include "util/datum_text.h"
#include "util/email_pruefung.h"

namespace orvel {

std::optional<std::string> pruefeDatumsfeld(const std::string& text, const std::string& meldung) {
  if (istGueltigesDatumsfeld(text)) return std::nullopt;
  return meldung;
}

std::optional<std::string> pruefeEmailfeld(const std::string& text) {
  if (text.empty() || istGueltigeEmail(text)) return std::nullopt;
  return std::string(kUngueltigeEmail);
}

}  // namespace orvel
