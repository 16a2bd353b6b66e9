#pragma once

#include <memory>

#include <gtkmm.h>

#include "widgets/datum_zeit_feld.h"
#include "widgets/text_feld.h"

namespace orvel {

// The fields a service is captured with, alike on the main screen and the edit screen.

// Under the begin: the name of its Sunday or feast, in the small dim text of a field's hint.
inline void kirchenjahrZeile(Gtk::Label& zeile) {
  zeile.set_xalign(0);
  zeile.set_margin_start(41);
  zeile.get_style_context()->add_class("dim-label");
  zeile.get_accessible()->set_description("Sonn- oder Feiertag im Kirchenjahr");
}

inline std::unique_ptr<TextFeld> kmFeld(const char* label) {
  TextFeldOptionen km;
  km.label = label;
  km.icon = "mark-location-symbolic";
  km.zweck = Gtk::INPUT_PURPOSE_NUMBER;
  return std::make_unique<TextFeld>(km);
}

inline std::unique_ptr<TextFeld> bemerkungFeld(const char* label) {
  TextFeldOptionen bemerkung;
  bemerkung.label = label;
  bemerkung.icon = "user-available-symbolic";
  bemerkung.zeilen = 2;
  return std::make_unique<TextFeld>(bemerkung);
}

// Hands what the person changes to the screen's state; changes the view makes while it draws
// (zeichnet) do not flow back.
template <class State>
void verbindeDienstFelder(State& state, const bool& zeichnet, DatumZeitFeld& beginn,
                          DatumZeitFeld& ende, TextFeld& km, TextFeld& bemerkung) {
  beginn.signalChanged().connect([&] {
    if (!zeichnet) state.setDienstBeginn(beginn.wert());
  });
  ende.signalChanged().connect([&] {
    if (!zeichnet) state.setDienstEnde(ende.wert());
  });
  km.signalChanged().connect([&] {
    if (!zeichnet) state.setKmText(km.text());
  });
  bemerkung.signalChanged().connect([&] {
    if (!zeichnet) state.setBemerkungText(bemerkung.text());
  });
}

}  // namespace orvel
