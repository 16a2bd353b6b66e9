#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "daten/benutzer.h"
#include "daten/benutzer_repository.h"
#include "screens/stammdaten/stammdaten_liste_state.h"

namespace orvel {

// The user list ("Benutzer verwalten"): adds, edits, deletes and marks the default user.
class BenutzerSeiteState : public StammdatenListeState {
 public:
  static const Texte kTexte;

  BenutzerSeiteState(ScreenHost& host, daten::Database& database)
      : StammdatenListeState(host, database, kTexte), _repository(database) {}

  bool istDefaultBenutzer(std::size_t index) const { return istDefault(index); }
  void changeDefaultBenutzer(std::size_t index, std::int64_t benutzerId, bool flag) {
    changeDefault(index, benutzerId, flag);
  }

 private:
  std::vector<Karte> _laden() override;
  std::string _defaultMeldung(std::size_t index) const override;
  std::string _loeschTitel(std::size_t index) const override;
  std::string _loeschInhalt(std::size_t index, const daten::DienstZaehlung& zahl) const override;
  void _setzeDefault(std::int64_t id, bool flag) override { _repository.setzeDefault(id, flag); }
  daten::DienstZaehlung _zaehleDienste(std::int64_t id) const override {
    return {_repository.anzahlDienste(id), 0};
  }
  std::string _bezeichnung(std::size_t index) const override;
  daten::DeletedRows _loescheMitDiensten(std::int64_t id) override {
    return _repository.loeschenMitDiensten(id);
  }

  daten::BenutzerRepository _repository;
  std::vector<daten::Benutzer> _zeilen;
};

}  // namespace orvel
