#include "screens/benutzer/benutzer_add_seite.h"

#include <algorithm>
#include <iterator>

#include "widgets/datum_eingabe_formatierer.h"

namespace orvel {

namespace {

constexpr double kPruefungSchrift = 14;

BenutzerFeld alsFeld(std::size_t index) { return static_cast<BenutzerFeld>(index); }

std::vector<StammdatenFormSeite::FeldArt> feldArten() {
  using Art = StammdatenFormSeite::FeldArt;
  const auto datum = [] {
    return Art("x-office-calendar-symbolic", Gtk::INPUT_PURPOSE_DIGITS)
        .mitFormatierer(std::make_shared<MuskeyFormatter>(MuskeyFormatter::datumMaske()));
  };
  const auto name =
      Art("contact-new-symbolic", Gtk::INPUT_PURPOSE_NAME, Gtk::INPUT_HINT_UPPERCASE_WORDS)
          .beimBearbeiten("avatar-default-symbolic");
  // In the order of BenutzerFeld.
  return {
      name,
      name,
      name,
      Art("mark-location-symbolic", Gtk::INPUT_PURPOSE_NAME,
          Gtk::INPUT_HINT_UPPERCASE_WORDS | Gtk::INPUT_HINT_NO_SPELLCHECK),
      Art("go-home-symbolic", Gtk::INPUT_PURPOSE_NAME),
      datum(),
      datum(),
      Art("call-start-symbolic", Gtk::INPUT_PURPOSE_PHONE),
      Art("mail-unread-symbolic", Gtk::INPUT_PURPOSE_EMAIL),
      Art("accessories-calculator-symbolic", Gtk::INPUT_PURPOSE_NUMBER),
      Art("view-list-ordered-symbolic", Gtk::INPUT_PURPOSE_DIGITS).nurZiffernErlaubt(),
      Art("chat-message-new-symbolic"),
  };
}

}  // namespace

BenutzerAddSeite::BenutzerAddSeite(UiHost& host, const std::string& titel)
    : StammdatenFormSeite(host, titel),
      _state(host, host.app().database(), host.app().uhr(), host.routeArgument()) {
  _baueFelder(_state, BenutzerAddSeiteState::kFelder, feldArten());
  _baueRollen();
  _bauePruefung();

  _packeFelder(0, static_cast<std::size_t>(BenutzerFeld::pruefungsjahr));
  _packe(_rollen, [this] { _organist.grab_focus(); });
  _packe(_pruefung, [this] { _pruefung.fokussieren(); });
  _packeFelder(static_cast<std::size_t>(BenutzerFeld::pruefungsjahr),
               static_cast<std::size_t>(BenutzerFeld::stufe));
  _baueSatzAb();
  _packe(_satzAb, [this] { _satzAbEintrag.grab_focus(); });
  _packeFelder(static_cast<std::size_t>(BenutzerFeld::stufe),
               static_cast<std::size_t>(BenutzerFeld::anzahl));
  _packeKnoepfe(true);
  _starte();
}

void BenutzerAddSeite::_baueRollen() {
  _arbeitIcon.set_from_icon_name("system-run-symbolic", Gtk::ICON_SIZE_BUTTON);
  _rollen.pack_start(_arbeitIcon, Gtk::PACK_SHRINK);
  _rollen.pack_start(_organist, Gtk::PACK_SHRINK);
  _rollen.pack_start(_chorleiter, Gtk::PACK_SHRINK);
  _rollen.set_margin_top(4);
  _rollen.set_margin_bottom(4);
  _organist.signal_toggled().connect([this] {
    if (!_zeichnet) _state.setOrganist(_organist.get_active());
  });
  _chorleiter.signal_toggled().connect([this] {
    if (!_zeichnet) _state.setChorleiter(_chorleiter.get_active());
  });
}

void BenutzerAddSeite::_bauePruefung() {
  std::vector<AuswahlEintrag> eintraege;
  const auto& items = _state.pruefungItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    eintraege.push_back({static_cast<std::int64_t>(i), items[i], std::nullopt, false});
  }
  _pruefung.setEintraege(eintraege);
  _pruefung.setHinweis(BenutzerAddSeiteState::kPruefungHinweis);
  _pruefung.setSchriftgroesse(kPruefungSchrift);
  _pruefung.setIcon("accessories-dictionary-symbolic");
  _pruefung.signalGewaehlt().connect([this](std::int64_t id) {
    if (_zeichnet) return;
    const auto& texte = _state.pruefungItems();
    if (id >= 0 && static_cast<std::size_t>(id) < texte.size()) {
      _state.waehlePruefung(texte[static_cast<std::size_t>(id)]);
    }
  });

  _pruefungHilfeText.setText(BenutzerAddSeiteState::pruefungHilfe());
  _pruefungHilfeText.setLinkHandler(
      [this](const std::string& adresse) { _state.hilfeAdresseOeffnen(adresse); });
  _pruefungHilfe =
      std::make_unique<HilfeBlase>("Hilfe zur Prüfung", _pruefungHilfeText, Gtk::POS_LEFT);
  _pruefung.setEndWidget(*_pruefungHilfe);

  _stufeHilfe = std::make_unique<HilfeBlase>(
      "Hilfe zur Entwicklungsstufe",
      std::vector<HilfeAbsatz>{{BenutzerAddSeiteState::kStufeHilfe, AbsatzStil::text}},
      Gtk::POS_LEFT);
  _feld(static_cast<std::size_t>(BenutzerFeld::stufe)).setEndWidget(*_stufeHilfe);
}

void BenutzerAddSeite::_baueSatzAb() {
  _satzAbLabel.set_halign(Gtk::ALIGN_START);
  _satzAbLabel.set_mnemonic_widget(_satzAbEintrag);
  _satzAbEintrag.set_placeholder_text("tt.mm.jjjj");
  _satzAbEintrag.set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
  _satzAbEintrag.set_text(_state.satzAbText());
  _satzAbEintrag.signal_changed().connect([this] {
    if (!_zeichnet) _state.setSatzAbText(_satzAbEintrag.get_text());
  });
  _satzAbHinweis.set_halign(Gtk::ALIGN_START);
  _satzAbHinweis.set_line_wrap(true);
  _satzAbHinweis.get_style_context()->add_class("dim-label");
  _satzAb.pack_start(_satzAbLabel, Gtk::PACK_SHRINK);
  _satzAb.pack_start(_satzAbEintrag, Gtk::PACK_SHRINK);
  _satzAb.pack_start(_satzAbHinweis, Gtk::PACK_SHRINK);
  _satzAb.set_no_show_all(true);
  _satzAbLabel.show();
  _satzAbEintrag.show();
  _satzAbHinweis.show();
  _satzAb.set_margin_bottom(4);
}

void BenutzerAddSeite::_zeigeSatzAb() {
  _satzAb.set_visible(_state.satzGeaendert());
  _satzAbHinweis.set_text(_state.satzAbFehler().value_or(BenutzerAddSeiteState::kSatzAbHinweis));
}

std::string BenutzerAddSeite::_feldText(std::size_t index) const {
  return _state.text(alsFeld(index));
}

void BenutzerAddSeite::_setFeldText(std::size_t index, std::string text) {
  _state.setText(alsFeld(index), std::move(text));
  if (alsFeld(index) == BenutzerFeld::stundenSatz) _zeigeSatzAb();
}

std::optional<std::string> BenutzerAddSeite::_feldFehler(std::size_t index) const {
  return _state.fehler(alsFeld(index));
}

void BenutzerAddSeite::_redrawZusatz() {
  _organist.set_active(_state.organist());
  _chorleiter.set_active(_state.chorleiter());
  const auto& items = _state.pruefungItems();
  std::optional<std::int64_t> auswahl;
  if (const auto& gewaehlt = _state.pruefungAuswahl()) {
    const auto it = std::find(items.begin(), items.end(), *gewaehlt);
    if (it != items.end()) auswahl = std::distance(items.begin(), it);
  }
  _pruefung.setAuswahl(auswahl);
  _pruefung.setValidator(_state.pruefungFehler());
  if (_satzAbEintrag.get_text() != _state.satzAbText())
    _satzAbEintrag.set_text(_state.satzAbText());
  _zeigeSatzAb();
}

}  // namespace orvel
