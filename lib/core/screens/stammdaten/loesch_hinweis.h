#pragma once

#include <cstdint>
#include <string>

namespace orvel {

// What differs between the three lists in the note of their delete dialog.
struct LoeschHinweisTexte {
  std::string nachKeinen;                   // appended to the note for no entries
  std::string welche = "welche ebenfalls";  // wording for several entries
  std::string nachVielen;                   // appended to the note for several entries
};

// The note for n entries that go with the row: none, one, or several.
std::string loeschHinweis(std::int64_t anzahl, const LoeschHinweisTexte& texte);

// The extra line naming how many users lose entries, empty when it would say nothing new.
std::string zusatzZeile(std::int64_t anzahl, std::int64_t benutzerAnzahl, const std::string& ort);

}  // namespace orvel
