#pragma once

#include <memory>

#include "drawer.h"
#include "screen.h"
#include "screens/alle_dienste_seite_state.h"
#include "ui_host.h"
#include "widgets/auswahl_liste.h"
#include "widgets/datum_zeit_feld.h"
#include "widgets/hilfe_blase.h"
#include "widgets/text_feld.h"

namespace orvel {

// The home screen: capture of services, with its app bar and the two navigation drawers.
class AlleDiensteSeite : public Screen {
 public:
  AlleDiensteSeite(UiHost& host, const std::string& title);
  // Tells the navigator not to add its own bar above the one built here.
  bool hasOwnAppBar() const override { return true; }
  void onShown() override;
  bool onEscape() override;

 private:
  void _baueAppBar();
  void _baueFormular();
  void _baueDrawer();
  void _redraw();
  bool _onKey(GdkEventKey* event);
  // "Speichern", by click, Alt+S or Ctrl+S: what was typed into a date field counts.
  void _speichernMitEingaben();
  // On the next idle, once the field is in the window: the next service starts there.
  void _fokusAufBeginnGleich();
  void _fokusAufBeginn();

  UiHost& _host;
  AlleDiensteSeiteState _state;
  sigc::connection _erstesBild;
  void _nachErstemBild();
  bool _zeichnet = false;
  // What the last redraw saw: the capture fields shown, the state's count of resets.
  bool _erfassungGezeigt = false;
  int _zurueckgesetzt = 0;

  // app bar
  Gtk::Overlay _appBar;
  Gtk::DrawingArea _appBarBild;
  // Null if the picture could not be loaded.
  Glib::RefPtr<Gdk::Pixbuf> _bild;
  Gtk::Box _appBarZeile{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button _menu;
  Gtk::Label _titel;
  Gtk::Button _mehr;

  // body
  // The scrolling content above the bar with the screen's main buttons, which stays in view.
  Gtk::Box _inhalt{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box _aktionen{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::ScrolledWindow _scroller;
  Gtk::Box _spalte{Gtk::ORIENTATION_VERTICAL, 14};
  // Declared after _inhalt, which it is built around, so it is destroyed before it.
  std::unique_ptr<Drawer> _drawer;

  AuswahlListe _benutzer{AlleDiensteSeiteState::kBenutzerLabel};
  Gtk::Button _benutzerHinzu{AlleDiensteSeiteState::kBenutzerHinzufuegen};
  AuswahlListe _gemeinde{AlleDiensteSeiteState::kGemeindeLabel};
  Gtk::Button _gemeindeHinzu{AlleDiensteSeiteState::kGemeindeHinzufuegen};
  AuswahlListe _entgelt{AlleDiensteSeiteState::kEntgeltLabel};
  Gtk::Box _importZeile{Gtk::ORIENTATION_HORIZONTAL, 10};
  Gtk::Button _zufuegen{AlleDiensteSeiteState::kEntgeltZufuegen};
  Gtk::Label _oder{AlleDiensteSeiteState::kOder};
  Gtk::Button _import{AlleDiensteSeiteState::kImport};
  std::unique_ptr<HilfeBlase> _importHilfe;
  Gtk::Label _hilfeText{AlleDiensteSeiteState::kHilfeText};
  DatumZeitFeld _beginn{AlleDiensteSeiteState::kDienstbeginnLabel, "media-playback-start-symbolic"};
  Gtk::Label _kirchenjahr;
  DatumZeitFeld _ende{AlleDiensteSeiteState::kDienstendeLabel, "go-last-symbolic"};
  Gtk::Box _wiederholungZeile{Gtk::ORIENTATION_HORIZONTAL, 12};
  AuswahlListe _wiederholung{AlleDiensteSeiteState::kWiederholungLabel};
  DatumZeitFeld _wiederholenBis{AlleDiensteSeiteState::kWiederholenBisLabel,
                                "x-office-calendar-symbolic"};
  // Empty until _baueFormular has run; _redraw dereferences both text fields without a check.
  std::unique_ptr<TextFeld> _km;
  std::unique_ptr<TextFeld> _bemerkung;
  Gtk::Box _knoepfe{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Button _letztenUebernehmen{AlleDiensteSeiteState::kLetztenUebernehmen};
  Gtk::Button _zuruecksetzen{AlleDiensteSeiteState::kZuruecksetzen};
  Gtk::Button _speichern{AlleDiensteSeiteState::kSpeichern};
  // Has no caption here because the text comes from the state and is set in each _redraw.
  Gtk::Button _dienste;
};

}  // namespace orvel
