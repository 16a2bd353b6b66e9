#pragma once

#include <initializer_list>
#include <memory>

#include <gtkmm.h>

#include "util/uhr.h"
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
// (zeichnet) do not flow back. "Today" of a typed date is the context's clock's.
template <class State>
void verbindeDienstFelder(State& state, const bool& zeichnet, const Uhr& uhr, DatumZeitFeld& beginn,
                          DatumZeitFeld& ende, TextFeld& km, TextFeld& bemerkung) {
  for (DatumZeitFeld* feld : {&beginn, &ende}) feld->setHeute([&uhr] { return uhr.jetzt(); });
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

// A save from the keyboard comes while the focus still sits in a date field: what was typed
// there is read first. A text that is no date empties its field's value and says so there.
inline void eingabenUebernehmen(std::initializer_list<DatumZeitFeld*> felder) {
  for (DatumZeitFeld* feld : felder) feld->eingabeUebernehmen();
}

}  // namespace orvel
