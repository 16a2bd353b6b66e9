#pragma once

#include <memory>
#include <vector>

#include "screen.h"
#include "screens/dienst_edit_seite_state.h"
#include "ui_host.h"
#include "widgets/auswahl_liste.h"
#include "widgets/datum_zeit_feld.h"
#include "widgets/text_feld.h"

namespace orvel {

// Changes one stored entry: employer, pay-rate item, begin, end, kilometres and remark.
class DienstEditSeite : public Screen {
 public:
  DienstEditSeite(UiHost& host, const std::string& title);
  void onShown() override;

 private:
  void _redraw();
  bool _onKey(GdkEventKey* event);

  UiHost& _host;
  DienstEditSeiteState _state;
  bool _zeichnet = false;
  // What the selection lists were last filled with: a redraw per keystroke need not refill them.
  std::vector<AuswahlEintrag> _gemeindenGezeigt;
  std::vector<AuswahlEintrag> _entgelteGezeigt;

  // The scrolling content above the bar with the screen's main buttons, which stays in view.
  Gtk::Box _aktionen{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::ScrolledWindow _scroller;
  Gtk::Box _spalte{Gtk::ORIENTATION_VERTICAL, 14};
  Gtk::Label _kopf;
  AuswahlListe _gemeinde{DienstEditSeiteState::kGemeindeLabel};
  AuswahlListe _entgelt{DienstEditSeiteState::kEntgeltLabel};
  DatumZeitFeld _beginn{DienstEditSeiteState::kDienstbeginnLabel, "media-playback-start-symbolic"};
  Gtk::Label _kirchenjahr;
  DatumZeitFeld _ende{DienstEditSeiteState::kDienstendeLabel, "go-last-symbolic"};
  std::unique_ptr<TextFeld> _km;
  std::unique_ptr<TextFeld> _bemerkung;
  Gtk::Box _knoepfe{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Button _zuruecksetzen{DienstEditSeiteState::kZuruecksetzen};
  Gtk::Button _speichern{DienstEditSeiteState::kSpeichern};
  Gtk::Button _uebernehmen{DienstEditSeiteState::kUebernehmen};
};

}  // namespace orvel
