#include "screens/stammdaten/loesch_hinweis.h"

namespace orvel {

std::string loeschHinweis(std::int64_t anzahl, const LoeschHinweisTexte& texte) {
  if (anzahl == 0) return "sind keine Diensteinsätze zugeordnet.😎" + texte.nachKeinen;
  if (anzahl == 1) {
    return "ist " + std::to_string(anzahl) +
           " Diensteinsatz zugeordnet, welcher ebenfalls entfernt wird !!🧐";
  }
  return "sind " + std::to_string(anzahl) + " Diensteinsätze zugeordnet, " + texte.welche +
         " entfernt werden !!⚠️⚠️" + texte.nachVielen;
}

std::string zusatzZeile(std::int64_t anzahl, std::int64_t benutzerAnzahl, const std::string& ort) {
  if (anzahl == benutzerAnzahl || benutzerAnzahl <= 1) return "";
  return "\nEs werden die Diensteinsätze aller Benutzer (" + std::to_string(benutzerAnzahl) +
         ") in " + ort + " gelöscht.";
}

}  // namespace orvel
