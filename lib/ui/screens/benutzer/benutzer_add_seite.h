#pragma once

#include <memory>
#include <string>

#include "screens/benutzer/benutzer_add_seite_state.h"
#include "screens/stammdaten/stammdaten_form_seite.h"
#include "widgets/auswahl_liste.h"
#include "widgets/hilfe_blase.h"
#include "widgets/link_text.h"

namespace orvel {

// The user form: the shared fields, plus the two role boxes after the address and the exam
// selection with its help, which links to further reading.
class BenutzerAddSeite : public StammdatenFormSeite {
 public:
  BenutzerAddSeite(UiHost& host, const std::string& titel);

 private:
  std::string _feldText(std::size_t index) const override;
  void _setFeldText(std::size_t index, std::string text) override;
  std::optional<std::string> _feldFehler(std::size_t index) const override;
  void _redrawZusatz() override;
  void _baueRollen();
  void _bauePruefung();
  void _baueSatzAb();
  void _zeigeSatzAb();

  BenutzerAddSeiteState _state;

  Gtk::Box _rollen{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Image _arbeitIcon;
  Gtk::CheckButton _organist{BenutzerAddSeiteState::kOrganistText};
  Gtk::CheckButton _chorleiter{BenutzerAddSeiteState::kChorleiterText};

  AuswahlListe _pruefung{BenutzerAddSeiteState::kPruefungLabel};
  LinkText _pruefungHilfeText;
  std::unique_ptr<HilfeBlase> _pruefungHilfe;
  std::unique_ptr<HilfeBlase> _stufeHilfe;

  // Shown while the typed rate differs from the stored one.
  Gtk::Box _satzAb{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label _satzAbLabel{BenutzerAddSeiteState::kSatzAbLabel};
  Gtk::Entry _satzAbEintrag;
  Gtk::Label _satzAbHinweis;
};

}  // namespace orvel
