#include "screens/entgelttabelle/entgelt_tabelle_add_seite.h"

#include "pattern_input_formatter/pattern_input_formatter.h"
#include "widgets/grossbuchstaben_regel.h"

namespace orvel {

namespace {

EntgeltFeld alsFeld(std::size_t index) { return static_cast<EntgeltFeld>(index); }

std::vector<StammdatenFormSeite::FeldArt> feldArten() {
  using Art = StammdatenFormSeite::FeldArt;
  // In the order of EntgeltFeld.
  return {
      Art("font-x-generic-symbolic", Gtk::INPUT_PURPOSE_FREE_FORM, Gtk::INPUT_HINT_UPPERCASE_CHARS)
          .beimBearbeiten("x-office-address-book-symbolic")
          .mitFormatierer(std::make_shared<GrossbuchstabenRegel>()),
      Art("applications-engineering-symbolic").beimBearbeiten("emblem-music-symbolic"),
      Art("preferences-system-time-symbolic", Gtk::INPUT_PURPOSE_NUMBER)
          .mitFormatierer(std::make_shared<PatternInputFormatter>(
              std::vector<std::string>{EntgeltTabelleAddSeiteState::kFaktorMuster})),
  };
}

}  // namespace

EntgeltTabelleAddSeite::EntgeltTabelleAddSeite(UiHost& host, const std::string& titel)
    : StammdatenFormSeite(host, titel),
      _state(host, host.app().database(), host.routeArgument()) {
  _baueFelder(_state, EntgeltTabelleAddSeiteState::kFelder, feldArten());
  _packeFelder(0, static_cast<std::size_t>(EntgeltFeld::anzahl));
  _packeKnoepfe(false);
  _starte();
}

std::string EntgeltTabelleAddSeite::_feldText(std::size_t index) const {
  return _state.text(alsFeld(index));
}

void EntgeltTabelleAddSeite::_setFeldText(std::size_t index, std::string text) {
  _state.setText(alsFeld(index), std::move(text));
}

std::optional<std::string> EntgeltTabelleAddSeite::_feldFehler(std::size_t index) const {
  return _state.fehler(alsFeld(index));
}

}  // namespace orvel
