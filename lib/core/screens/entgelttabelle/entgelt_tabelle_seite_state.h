#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "daten/entgelt.h"
#include "daten/entgelt_repository.h"
#include "screens/stammdaten/stammdaten_liste_state.h"

namespace orvel {

// The pay-rate list ("Entgelt/Vergütung verwalten"): adds, edits, deletes and marks the
// default pay-rate item.
class EntgeltTabelleSeiteState : public StammdatenListeState {
 public:
  static const Texte kTexte;

  EntgeltTabelleSeiteState(ScreenHost& host, daten::Database& database)
      : StammdatenListeState(host, database, kTexte), _repository(database) {}

  bool istDefaultEntgeltTabelle(std::size_t index) const { return istDefault(index); }
  void changeDefaultEntgeltTabelle(std::size_t index, std::int64_t entgeltId, bool flag) {
    changeDefault(index, entgeltId, flag);
  }

 private:
  std::vector<Karte> _laden() override;
  std::string _defaultMeldung(std::size_t index) const override;
  std::string _loeschTitel(std::size_t index) const override;
  std::string _loeschInhalt(std::size_t index, const daten::DienstZaehlung& zahl) const override;
  void _setzeDefault(std::int64_t id, bool flag) override { _repository.setzeDefault(id, flag); }
  daten::DienstZaehlung _zaehleDienste(std::int64_t id) const override {
    return _repository.anzahlDienste(id);
  }
  std::string _bezeichnung(std::size_t index) const override;
  daten::DeletedRows _loescheMitDiensten(std::int64_t id) override {
    return _repository.loeschenMitDiensten(id);
  }

  daten::EntgeltRepository _repository;
  std::vector<daten::Entgelt> _zeilen;
};

}  // namespace orvel
