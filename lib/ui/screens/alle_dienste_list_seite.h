#pragma once

#include <cstddef>
#include <memory>

#include "screen.h"
#include "screens/alle_dienste_list_state.h"
#include "ui_host.h"
#include "widgets/karten_liste.h"
#include "widgets/text_feld.h"

namespace orvel {

// All entries of the current user as cards, narrowed by the search field. The cards are a
// KartenListe: only those in view exist as widgets, so tens of thousands of entries open and
// filter without a pause. One menu serves every card.
class AlleDiensteListSeite : public Screen {
 public:
  AlleDiensteListSeite(UiHost& host, const std::string& title);
  void onShown() override;

 private:
  void _redraw();
  void _nachErstemBild();
  // The next step of reading, once the main loop has drawn what came so far.
  void _planeLaden();
  void _ladenSchritt();
  void _oeffneMenue(std::size_t index, Gtk::Widget& knopf);
  std::string _menueName(std::size_t index) const;
  bool _onSucheKey(GdkEventKey* event);

  UiHost& _host;
  AlleDiensteListState _state;
  bool _zeichnet = false;
  sigc::connection _erstesBild;
  bool _ladenGeplant = false;

  Gtk::Box _kopf{Gtk::ORIENTATION_VERTICAL, 0};
  std::unique_ptr<TextFeld> _suche;
  Gtk::Stack _inhalt;
  Gtk::Label _leer{AlleDiensteListState::kLeerText};
  KartenListe _liste;

  // Declared after the list: it points at a card's button and has to go first.
  Gtk::Popover _menue;
  Gtk::Box _menueSpalte{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button _bearbeiten;
  Gtk::Button _uebernehmen;
  Gtk::Button _loeschen;
  std::size_t _menueIndex = 0;
};

}  // namespace orvel
