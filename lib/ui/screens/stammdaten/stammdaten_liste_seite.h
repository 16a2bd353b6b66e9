#pragma once

#include <memory>
#include <string>
#include <vector>

#include "navigator.h"
#include "screen.h"
#include "screens/stammdaten/stammdaten_liste_state.h"
#include "ui_host.h"
#include "widgets/hilfe_blase.h"

namespace orvel {

// The one view of the three master-data lists (users, employers, pay-rate items): a column
// of cards, each with its default box, pen and bin, and the round plus button in the corner.
// Everything that differs between the lists comes from the state it shows.
class StammdatenListeSeite : public Screen {
 public:
  // infoText: the pop-up of an information icon in the app bar; null for none.
  StammdatenListeSeite(UiHost& host, std::unique_ptr<StammdatenListeState> state,
                       const char* infoText = nullptr);

  // The route table's builder for the list of one kind.
  template <typename State>
  static ScreenFactory fabrik(const char* infoText = nullptr) {
    return [infoText](UiHost& host, const std::string&) -> std::unique_ptr<Screen> {
      return std::make_unique<StammdatenListeSeite>(
          host, std::make_unique<State>(host, host.app().database()), infoText);
    };
  }

  Gtk::Widget* appBarActions() override;
  void onShown() override;

 private:
  struct Karte {
    Gtk::Box rahmen{Gtk::ORIENTATION_HORIZONTAL, 8};
    Gtk::Box texte{Gtk::ORIENTATION_VERTICAL, 2};
    Gtk::Label titel;
    Gtk::Label untertitel;
    Gtk::CheckButton kasten;
    Gtk::Button bearbeiten;
    Gtk::Button loeschen;
  };

  void _redraw();
  void _passeKartenAnzahlAn();
  std::unique_ptr<Karte> _neueKarte(std::size_t index);
  void _kastenGeklickt(std::size_t index);

  UiHost& _host;
  std::unique_ptr<StammdatenListeState> _state;
  const char* _infoText;
  bool _zeichnet = false;

  Gtk::Overlay _ueberlagerung;
  Gtk::ScrolledWindow _scroller;
  Gtk::Box _spalte{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Label _leer;
  std::vector<std::unique_ptr<Karte>> _karten;
  Gtk::Button _hinzufuegen;
};

}  // namespace orvel
