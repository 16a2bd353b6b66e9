#pragma once

#include <cstddef>
#include <cstdint>

#include "screens/stammdaten/stammdaten_liste_state.h"

namespace orvel {

// The pay-rate list ("Entgelt/Vergütung verwalten"): adds, edits, deletes and marks the
// default pay-rate item.
class EntgeltTabelleSeiteState : public StammdatenListeState {
 public:
  static const StammdatenListe kListe;

  explicit EntgeltTabelleSeiteState(ScreenHost& host) : StammdatenListeState(host, kListe) {}

  bool istDefaultEntgeltTabelle(std::size_t index) const { return istDefault(index); }
  void changeDefaultEntgeltTabelle(std::size_t index, std::int64_t entgeltId, bool flag) {
    changeDefault(index, entgeltId, flag);
  }
};

}  // namespace orvel
