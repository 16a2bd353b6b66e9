#include "screens/dienstgeber/dienstgeber_add_seite.h"

#include "kirchenjahr/tradition.h"
#include "widgets/datum_eingabe_formatierer.h"

namespace orvel {

namespace {

DienstgeberFeld alsFeld(std::size_t index) { return static_cast<DienstgeberFeld>(index); }

std::vector<StammdatenFormSeite::FeldArt> feldArten() {
  using Art = StammdatenFormSeite::FeldArt;
  // In the order of DienstgeberFeld.
  return {
      Art("document-new-symbolic", Gtk::INPUT_PURPOSE_FREE_FORM, Gtk::INPUT_HINT_UPPERCASE_WORDS)
          .beimBearbeiten("x-office-address-book-symbolic"),
      Art("mark-location-symbolic", Gtk::INPUT_PURPOSE_FREE_FORM, Gtk::INPUT_HINT_UPPERCASE_WORDS)
          .beimBearbeiten("find-location-symbolic"),
      Art("go-home-symbolic", Gtk::INPUT_PURPOSE_NAME),
      Art("go-jump-symbolic", Gtk::INPUT_PURPOSE_NUMBER),
      Art("accessories-calculator-symbolic", Gtk::INPUT_PURPOSE_NUMBER),
      Art("call-start-symbolic", Gtk::INPUT_PURPOSE_PHONE),
      Art("phone-symbolic", Gtk::INPUT_PURPOSE_PHONE),
      Art("mail-unread-symbolic", Gtk::INPUT_PURPOSE_EMAIL),
      Art("x-office-calendar-symbolic", Gtk::INPUT_PURPOSE_DIGITS)
          .mitFormatierer(std::make_shared<MuskeyFormatter>(MuskeyFormatter::datumMaske())),
      Art("emblem-music-symbolic", Gtk::INPUT_PURPOSE_NAME),
      Art("document-edit-symbolic"),
      Art("chat-message-new-symbolic"),
      Art("input-tablet-symbolic"),
  };
}

}  // namespace

DienstgeberAddSeite::DienstgeberAddSeite(UiHost& host, const std::string& titel)
    : StammdatenFormSeite(host, titel),
      _state(host, host.app().database(), host.routeArgument(),
             host.app().einstellungen().werte().kirchenjahrVorgabe) {
  _baueFelder(_state, DienstgeberAddSeiteState::kFelder, feldArten());
  std::vector<AuswahlEintrag> traditionen;
  for (std::size_t i = 0; i < kirchenjahr::kJedeTradition.size(); ++i) {
    traditionen.push_back({static_cast<std::int64_t>(i),
                           std::string(kirchenjahr::traditionText(kirchenjahr::kJedeTradition[i])),
                           std::nullopt, false});
  }
  _kirchenjahr.setEintraege(traditionen);
  _kirchenjahr.setIcon("x-office-calendar-symbolic");
  _kirchenjahr.signalGewaehlt().connect([this](std::int64_t id) {
    if (_zeichnet || id < 0 || static_cast<std::size_t>(id) >= kirchenjahr::kJedeTradition.size())
      return;
    _state.waehleTradition(kirchenjahr::kJedeTradition[static_cast<std::size_t>(id)]);
  });
  const auto nachTaetigAls = static_cast<std::size_t>(DienstgeberFeld::taetigals) + 1;
  const auto nachKmSatz = static_cast<std::size_t>(DienstgeberFeld::kmSatz) + 1;
  _packeFelder(0, nachKmSatz);
  _hinUndZurueck.signal_toggled().connect([this] {
    if (!_zeichnet) _state.setHinUndZurueck(_hinUndZurueck.get_active());
  });
  _packe(_hinUndZurueck, [this] { _hinUndZurueck.grab_focus(); });
  _packeFelder(nachKmSatz, nachTaetigAls);
  _packe(_kirchenjahr, [this] { _kirchenjahr.fokussieren(); });
  _packeFelder(nachTaetigAls, static_cast<std::size_t>(DienstgeberFeld::anzahl));
  _nichtMehrTaetig.signal_toggled().connect([this] {
    if (!_zeichnet) _state.setNichtMehrTaetig(_nichtMehrTaetig.get_active());
  });
  _packe(_nichtMehrTaetig, [this] { _nichtMehrTaetig.grab_focus(); });
  _packeKnoepfe(true);
  _starte();
}

std::string DienstgeberAddSeite::_feldText(std::size_t index) const {
  return _state.text(alsFeld(index));
}

void DienstgeberAddSeite::_setFeldText(std::size_t index, std::string text) {
  _state.setText(alsFeld(index), std::move(text));
}

std::optional<std::string> DienstgeberAddSeite::_feldFehler(std::size_t index) const {
  return _state.fehler(alsFeld(index));
}

void DienstgeberAddSeite::_redrawZusatz() {
  for (std::size_t i = 0; i < kirchenjahr::kJedeTradition.size(); ++i) {
    if (kirchenjahr::kJedeTradition[i] == _state.tradition()) {
      _kirchenjahr.setAuswahl(static_cast<std::int64_t>(i));
    }
  }
  _nichtMehrTaetig.set_active(_state.nichtMehrTaetig());
  _hinUndZurueck.set_active(_state.hinUndZurueck());
}

}  // namespace orvel
