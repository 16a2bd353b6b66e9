#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "daten/gemeinde.h"
#include "daten/gemeinde_repository.h"
#include "screens/stammdaten/stammdaten_liste_state.h"

namespace orvel {

// The employer list ("Dienstgeber verwalten"): adds, edits, deletes and marks the default
// employer.
class DienstgeberSeiteState : public StammdatenListeState {
 public:
  static const Texte kTexte;

  static constexpr const char* kBehalten = "Als „nicht mehr tätig“ behalten";
  static constexpr const char* kTrotzdemLoeschen = "Trotzdem löschen";
  // The same word as the delete confirmation's.
  static constexpr const char* kAbbrechen = "Abbruch";
  // The card's last line for an employer no longer played for.
  static constexpr const char* kNichtMehrTaetig = "nicht mehr tätig";

  // The pop-up of the information icon in the app bar.
  static constexpr const char* kInfoText =
      "\nSobald\n - 1 Benutzer,\n - 1 Dienstgeber und\n - 1 Eintrag in der Entgelttabelle"
      "\nvorhanden sind, können an dieser Stelle Diensteinsätze erfasst und gespeichert werden.";

  DienstgeberSeiteState(ScreenHost& host, daten::Database& database)
      : StammdatenListeState(host, database, kTexte), _datenbank(database), _repository(database) {}

  bool istDefaultGemeinde(std::size_t index) const { return istDefault(index); }
  // index and gemeindeId must belong to the same card: _defaultMeldung finds the name by index,
  // _setzeDefault changes the record by id.
  void changeDefaultGemeinde(std::size_t index, std::int64_t gemeindeId, bool flag) {
    changeDefault(index, gemeindeId, flag);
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
  // With services, the dialog offers to keep the employer as "nicht mehr tätig".
  void _loeschDialog(std::int64_t id, const daten::DienstZaehlung& zahl, const std::string& titel,
                     const std::string& inhalt, const std::string& bezeichnung) override;
  daten::DeletedRows _loescheMitDiensten(std::int64_t id) override {
    return _repository.loeschenMitDiensten(id);
  }

  daten::Database& _datenbank;
  daten::GemeindeRepository _repository;
  // Empty until the first _laden and replaced as a whole by each later one, so an index is good
  // only for the current load.
  std::vector<daten::Gemeinde> _zeilen;
};

}  // namespace orvel
