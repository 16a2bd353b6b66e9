#pragma once

#include <cstddef>
#include <cstdint>

#include "screens/stammdaten/stammdaten_liste_state.h"

namespace orvel {

// The employer list ("Dienstgeber verwalten"): adds, edits, deletes and marks the default
// employer. A delete leaves the employer's identifier in editGemeindeNr.
class DienstgeberSeiteState : public StammdatenListeState {
 public:
  static const StammdatenListe kListe;

  // The pop-up of the information icon in the app bar.
  static constexpr const char* kInfoText =
      "\nSobald\n - 1 Benutzer,\n - 1 Dienstgeber und\n - 1 Eintrag in der Entgelttabelle"
      "\nvorhanden sind, können an dieser Stelle Diensteinsätze erfasst und gespeichert werden.";

  explicit DienstgeberSeiteState(ScreenHost& host) : StammdatenListeState(host, kListe) {}

  bool istDefaultGemeinde(std::size_t index) const { return istDefault(index); }
  void changeDefaultGemeinde(std::size_t index, std::int64_t gemeindeId, bool flag) {
    changeDefault(index, gemeindeId, flag);
  }
};

}  // namespace orvel
