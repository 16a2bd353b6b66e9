#pragma once

#include <cstddef>
#include <cstdint>

#include "screens/stammdaten/stammdaten_liste_state.h"

namespace orvel {

// The user list ("Benutzer verwalten"): adds, edits, deletes and marks the default user.
class BenutzerSeiteState : public StammdatenListeState {
 public:
  static const StammdatenListe kListe;

  explicit BenutzerSeiteState(ScreenHost& host) : StammdatenListeState(host, kListe) {}

  bool istDefaultBenutzer(std::size_t index) const { return istDefault(index); }
  void changeDefaultBenutzer(std::size_t index, std::int64_t benutzerId, bool flag) {
    changeDefault(index, benutzerId, flag);
  }
};

}  // namespace orvel
