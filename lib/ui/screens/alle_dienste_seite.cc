#include "screens/alle_dienste_seite.h"

#include <gdkmm/general.h>

#include "assets.h"
#include "screens/app_texte.h"
#include "screens/dienst_felder.h"
#include "util/gruppen_farben.h"
#include "widgets/aktions_leiste.h"
#include "widgets/sichtbarkeit.h"
#include "widgets/tastenkuerzel.h"

namespace orvel {

namespace {

Gtk::Button& iconKnopf(Gtk::Button& knopf, const char* icon, const char* name) {
  knopf.set_image_from_icon_name(icon, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  knopf.set_relief(Gtk::RELIEF_NONE);
  knopf.set_tooltip_text(name);
  knopf.get_accessible()->set_name(name);
  return knopf;
}

}  // namespace

AlleDiensteSeite::AlleDiensteSeite(UiHost& host, const std::string&)
    : _host(host), _state(host, host.app(), AlleDiensteSeiteState::SpaeterZaehlen{}) {
  setTitle(AlleDiensteSeiteState::kTitel);
  _baueAppBar();
  _baueFormular();
  _baueDrawer();
  pack_start(_appBar, Gtk::PACK_SHRINK);
  pack_start(*_drawer, Gtk::PACK_EXPAND_WIDGET);
  signal_key_press_event().connect(sigc::mem_fun(*this, &AlleDiensteSeite::_onKey), false);
  _host.setRedrawHandler([this] { _redraw(); });
  _redraw();
  // Counting the user's services reads the index of all of them: the first frame does not wait.
  _erstesBild = signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) {
        _erstesBild.disconnect();
        // Through the page itself, so that a page closed meanwhile is not called.
        Glib::signal_idle().connect_once(sigc::mem_fun(*this, &AlleDiensteSeite::_nachErstemBild));
        return false;
      },
      true);
}

void AlleDiensteSeite::_nachErstemBild() {
  _state.ersteZaehlung();
  _state.erinnerungZeigen();
}

void AlleDiensteSeite::_baueAppBar() {
  _appBar.get_style_context()->add_class("orvel-hauptleiste");
  try {
    _bild = Gdk::Pixbuf::create_from_file(assetPfad("assets/icon/kirchen_hollweide.png").string());
  } catch (const Glib::Error&) {
    // Without the picture the bar keeps the theme's colour.
  }
  _appBarBild.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    const int w = _appBarBild.get_allocated_width();
    const int h = _appBarBild.get_allocated_height();
    if (!_bild) return false;
    // Scale to cover the whole bar, cutting what sticks out, as a background picture does.
    const double s = std::max(static_cast<double>(w) / _bild->get_width(),
                              static_cast<double>(h) / _bild->get_height());
    cr->save();
    cr->translate((w - _bild->get_width() * s) / 2, (h - _bild->get_height() * s) / 2);
    cr->scale(s, s);
    Gdk::Cairo::set_source_pixbuf(cr, _bild, 0, 0);
    cr->paint();
    cr->restore();
    return false;
  });
  _appBarBild.set_size_request(-1, 72);
  _appBar.add(_appBarBild);
  iconKnopf(_menu, "open-menu-symbolic", "Navigationsmenü öffnen");
  iconKnopf(_mehr, "view-more-symbolic", "Export-Menü öffnen");
  _menu.signal_clicked().connect([this] { _state.oeffneLinkenDrawer(); });
  _mehr.signal_clicked().connect([this] { _state.oeffneRechtenDrawer(); });
  _titel.set_text(AlleDiensteSeiteState::kTitel);
  _titel.get_style_context()->add_class("orvel-hauptleiste-titel");
  _titel.set_xalign(0);
  _appBarZeile.set_border_width(8);
  _appBarZeile.pack_start(_menu, Gtk::PACK_SHRINK);
  _appBarZeile.pack_start(_titel, Gtk::PACK_EXPAND_WIDGET);
  _appBarZeile.pack_end(_mehr, Gtk::PACK_SHRINK);
  _appBar.add_overlay(_appBarZeile);
}

void AlleDiensteSeite::_baueFormular() {
  _spalte.set_halign(Gtk::ALIGN_CENTER);
  _spalte.set_size_request(680, -1);
  _spalte.set_margin_top(20);
  _spalte.set_margin_bottom(24);

  _benutzer.signalGewaehlt().connect([this](std::int64_t nr) { _state.waehleBenutzer(nr); });
  _gemeinde.signalGewaehlt().connect([this](std::int64_t nr) { _state.waehleGemeinde(nr); });
  _entgelt.signalGewaehlt().connect([this](std::int64_t nr) { _state.waehleEntgelt(nr); });
  _benutzerHinzu.signal_clicked().connect([this] { _state.benutzerHinzufuegen(); });
  _gemeindeHinzu.signal_clicked().connect([this] { _state.gemeindeHinzufuegen(); });
  _zufuegen.signal_clicked().connect([this] { _state.entgeltZufuegen(); });
  _import.signal_clicked().connect([this] { _state.importieren(); });
  for (Gtk::Button* b : {&_benutzerHinzu, &_gemeindeHinzu}) b->set_halign(Gtk::ALIGN_START);
  setzeBeschriftung(_benutzerHinzu, AlleDiensteSeiteState::kBenutzerHinzufuegen, 'B');
  setzeBeschriftung(_gemeindeHinzu, AlleDiensteSeiteState::kGemeindeHinzufuegen, 'D');
  setzeBeschriftung(_zufuegen, AlleDiensteSeiteState::kEntgeltZufuegen, 'f');
  setzeBeschriftung(_import, AlleDiensteSeiteState::kImport, 'I');

  _importHilfe = std::make_unique<HilfeBlase>(
      "Hilfe zu Pauschalvergütungen",
      std::vector<HilfeAbsatz>{
          {AlleDiensteSeiteState::kBlaseUeberschrift, AbsatzStil::ueberschrift},
          {AlleDiensteSeiteState::kBlaseText, AbsatzStil::text},
          {AlleDiensteSeiteState::kBlaseBeispiel, AbsatzStil::monospace},
          {AlleDiensteSeiteState::kBlaseSchluss, AbsatzStil::text}},
      Gtk::POS_LEFT);
  _importZeile.pack_start(_zufuegen, Gtk::PACK_SHRINK);
  _importZeile.pack_start(_oder, Gtk::PACK_SHRINK);
  _importZeile.pack_start(_import, Gtk::PACK_SHRINK);
  _importZeile.pack_start(*_importHilfe, Gtk::PACK_SHRINK);

  _hilfeText.set_xalign(0);
  _hilfeText.set_line_wrap(true);

  // The repetition: ids are the Wiederholung values. Its end day is asked beside it once a
  // repetition is chosen; Tab reaches both between the end and the kilometres.
  _wiederholung.setEintraege({{static_cast<std::int64_t>(Wiederholung::einmalig),
                               AlleDiensteSeiteState::kEinmalig, std::nullopt, false},
                              {static_cast<std::int64_t>(Wiederholung::woechentlich),
                               AlleDiensteSeiteState::kWoechentlich, std::nullopt, false},
                              {static_cast<std::int64_t>(Wiederholung::zweiwoechentlich),
                               AlleDiensteSeiteState::kZweiwoechentlich, std::nullopt, false}});
  _wiederholung.setKuerzel('W');
  _wiederholung.signalGewaehlt().connect([this](std::int64_t id) {
    if (!_zeichnet) _state.setWiederholung(static_cast<Wiederholung>(id));
  });
  _wiederholenBis.setNurDatum(true);
  _wiederholenBis.setJetztVorbelegen(false);
  _wiederholenBis.set_valign(Gtk::ALIGN_END);
  _wiederholenBis.signalChanged().connect([this] {
    if (!_zeichnet) _state.setWiederholenBis(_wiederholenBis.wert());
  });
  _wiederholungZeile.set_homogeneous(true);
  _wiederholungZeile.pack_start(_wiederholung, Gtk::PACK_EXPAND_WIDGET);
  _wiederholungZeile.pack_start(_wiederholenBis, Gtk::PACK_EXPAND_WIDGET);

  _km = kmFeld(AlleDiensteSeiteState::kKmLabel);
  _bemerkung = bemerkungFeld(AlleDiensteSeiteState::kBemerkungLabel);
  verbindeDienstFelder(_state, _zeichnet, _host.app().uhr(), _beginn, _ende, *_km, *_bemerkung);
  kirchenjahrZeile(_kirchenjahr);
  _wiederholenBis.setHeute([this] { return _host.app().uhr().jetzt(); });

  setzeBeschriftung(_zuruecksetzen, AlleDiensteSeiteState::kZuruecksetzen, 'Z');
  setzeBeschriftung(_speichern, AlleDiensteSeiteState::kSpeichern, 'S');
  _speichern.get_style_context()->add_class("orvel-gruen");
  setzeBeschriftung(_letztenUebernehmen, AlleDiensteSeiteState::kLetztenUebernehmen, 'L');
  _letztenUebernehmen.get_accessible()->set_name(AlleDiensteSeiteState::kLetztenUebernehmen);
  _letztenUebernehmen.set_tooltip_text(
      "Dienstgeber, Vergütung, Kilometer, Bemerkung und "
      "Uhrzeiten des zuletzt gespeicherten Dienstes, für heute");
  _letztenUebernehmen.signal_clicked().connect([this] { _state.letztenDienstUebernehmen(); });
  _zuruecksetzen.signal_clicked().connect([this] {
    // A text that was no date goes with the rest.
    for (DatumZeitFeld* feld : {&_beginn, &_ende, &_wiederholenBis}) feld->eingabeVerwerfen();
    _state.resetAll();
  });
  _speichern.signal_clicked().connect([this] { _speichernMitEingaben(); });
  _knoepfe.set_hexpand(true);
  _knoepfe.set_halign(Gtk::ALIGN_CENTER);
  _knoepfe.pack_start(_letztenUebernehmen, Gtk::PACK_SHRINK);
  _knoepfe.pack_start(_zuruecksetzen, Gtk::PACK_SHRINK);
  _knoepfe.pack_start(_speichern, Gtk::PACK_SHRINK);
  _dienste.set_halign(Gtk::ALIGN_CENTER);
  _dienste.signal_clicked().connect([this] { _state.diensteVerwalten(); });

  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{
           &_benutzer, &_benutzerHinzu, &_gemeinde, &_gemeindeHinzu, &_entgelt, &_importZeile,
           &_hilfeText, &_beginn, &_kirchenjahr, &_ende, &_wiederholungZeile, _km.get(),
           _bemerkung.get(), &_dienste}) {
    _spalte.pack_start(*w, Gtk::PACK_SHRINK);
  }
  _scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _scroller.add(_spalte);
  _scroller.set_vexpand(true);
  aktionsLeiste(_aktionen);
  _aktionen.pack_start(_knoepfe, Gtk::PACK_EXPAND_WIDGET);
  _inhalt.pack_start(_scroller, Gtk::PACK_EXPAND_WIDGET);
  _inhalt.pack_start(_aktionen, Gtk::PACK_SHRINK);
}

void AlleDiensteSeite::_baueDrawer() {
  _drawer = std::make_unique<Drawer>(_inhalt);
  _drawer->onClosedByUser = [this] { _state.schliesseDrawer(); };
  const auto eintraege = [](const auto& tabelle) {
    std::vector<Drawer::Item> items;
    for (const AlleDiensteSeiteState::DrawerEintrag& e : tabelle) {
      const std::string icon = e.icon;
      const bool bild = icon.size() > 4 && icon.substr(icon.size() - 4) == ".png";
      items.push_back({e.label, bild ? assetPfad(icon).string() : icon, e.iconHervorgehoben,
                       e.aktiv, e.trennerDavor});
    }
    return items;
  };
  _drawer->setPanel(Drawer::Side::Left,
                    {assetPfad("bilder/farnel.png").string(), 70, kEntwicklerName, kSupportMail},
                    eintraege(AlleDiensteSeiteState::kLinkeEintraege),
                    AlleDiensteSeiteState::kLinkerFuss,
                    [this](int index) { _state.waehleLinkenEintrag(index); });
  _drawer->setPanel(
      Drawer::Side::Right,
      {assetPfad("bilder/avatar.jpg").string(), 100, kEntwicklerName, kEntwicklerPrivatMail},
      eintraege(AlleDiensteSeiteState::kRechteEintraege), "",
      [this](int index) { _state.waehleRechtenEintrag(index); });
}

void AlleDiensteSeite::_redraw() {
  _zeichnet = true;
  std::vector<AuswahlEintrag> benutzer, gemeinden, entgelte;
  for (std::size_t i = 0; i < _state.benutzerListe().size(); ++i) {
    const auto& b = _state.benutzerListe()[i];
    benutzer.push_back(
        {b.benutzerId, b.name.value_or(""),
         _state.benutzerIstGruen(i) ? std::optional<std::string>("#2E7D32") : std::nullopt, false});
  }
  for (std::size_t i = 0; i < _state.gemeindeListe().size(); ++i) {
    const auto& g = _state.gemeindeListe()[i];
    gemeinden.push_back(
        {g.gemeindeId, g.name.value_or(""),
         _state.gemeindeIstBlau(i) ? std::optional<std::string>("#1565C0") : std::nullopt, false});
  }
  for (std::size_t i = 0; i < _state.entgelteListe().size(); ++i) {
    const auto& e = _state.entgelteListe()[i];
    entgelte.push_back(
        {e.entgeltId, _state.entgeltText(i), setEntgeltgruppeStyle(e.gruppe.value_or("")), false});
  }
  _benutzer.setEintraege(benutzer);
  _benutzer.setAuswahl(_state.benutzerNr());
  _benutzer.setZaehler(_state.benutzerZaehler());
  _benutzer.setValidator(_state.benutzerValidator());
  _gemeinde.setEintraege(gemeinden);
  _gemeinde.setAuswahl(_state.gemeindeNr());
  _gemeinde.setZaehler(_state.gemeindeZaehler());
  _gemeinde.setValidator(_state.gemeindeValidator());
  _entgelt.setEintraege(entgelte);
  _entgelt.setAuswahl(_state.entgeltNr());
  _entgelt.setZaehler(_state.entgelteZaehler());
  _entgelt.setValidator(_state.entgeltValidator());

  zeigeWenn(_benutzerHinzu, _state.zeigeBenutzerHinzufuegen());
  zeigeWenn(_gemeindeHinzu, _state.zeigeGemeindeHinzufuegen());
  zeigeWenn(_importZeile, _state.zeigeEntgeltZufuegen());
  zeigeWenn(_hilfeText, _state.zeigeHilfeText());
  const bool erfassung = _state.zeigeErfassung();
  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&_beginn, &_ende, &_wiederholungZeile,
                                                            _km.get(), _bemerkung.get()}) {
    zeigeWenn(*w, erfassung);
  }
  // The capture fields just appeared (after an import, the first item) or the form was reset
  // (after a save): the keyboard goes on at the begin.
  if (erfassung && (!_erfassungGezeigt || _state.zurueckgesetzt() != _zurueckgesetzt)) {
    _fokusAufBeginnGleich();
  }
  _erfassungGezeigt = erfassung;
  _zurueckgesetzt = _state.zurueckgesetzt();
  _wiederholung.setAuswahl(static_cast<std::int64_t>(_state.wiederholung()));
  zeigeWenn(_wiederholenBis, _state.zeigeWiederholenBis());
  _wiederholenBis.setWert(_state.wiederholenBis());
  _wiederholenBis.setValidator(_state.wiederholungValidator());
  zeigeWenn(_letztenUebernehmen, _state.zeigeLetztenDienstUebernehmen());
  _beginn.setWert(_state.dienstBeginn());
  _ende.setBezugsBeginn(_state.dienstBeginn());
  _ende.setWert(_state.dienstEnde());
  _beginn.setValidator(_state.dienstBeginnValidator());
  const std::string tagName = _state.kirchenjahrText();
  _kirchenjahr.set_text(tagName);
  zeigeWenn(_kirchenjahr, erfassung && !tagName.empty());
  _ende.setValidator(_state.dienstEndeValidator());
  if (_km->text() != _state.kmText()) _km->setText(_state.kmText());
  _km->setValidator(_state.kmValidator());
  if (_bemerkung->text() != _state.bemerkungText()) _bemerkung->setText(_state.bemerkungText());
  setzeBeschriftung(_dienste, _state.diensteButtonText(), 'v');

  if (_state.linkerDrawerOffen() != _drawer->isOpen(Drawer::Side::Left)) {
    if (_state.linkerDrawerOffen()) {
      _drawer->open(Drawer::Side::Left);
    } else {
      _drawer->close(Drawer::Side::Left);
    }
  }
  if (_state.rechterDrawerOffen() != _drawer->isOpen(Drawer::Side::Right)) {
    if (_state.rechterDrawerOffen()) {
      _drawer->open(Drawer::Side::Right);
    } else {
      _drawer->close(Drawer::Side::Right);
    }
  }
  _drawer->highlight(Drawer::Side::Left, _state.menuIndexLinks());
  _drawer->highlight(Drawer::Side::Right, _state.menuIndexRechts());
  _zeichnet = false;
}

void AlleDiensteSeite::_fokusAufBeginnGleich() {
  // Tracked: the idle is dropped with the screen.
  Glib::signal_idle().connect_once(sigc::mem_fun(*this, &AlleDiensteSeite::_fokusAufBeginn));
}

void AlleDiensteSeite::_fokusAufBeginn() {
  // Only while this screen is the one shown: a hidden page must not take the focus.
  if (_beginn.eingabe().get_mapped()) _beginn.fokussieren();
}

void AlleDiensteSeite::onShown() {
  if (_state.zeigeErfassung()) {
    // Opened, or back from another screen: the next service starts at its begin.
    _fokusAufBeginn();
  } else if (_benutzer.anzahl() > 0) {
    _benutzer.fokussieren();
  } else if (_benutzerHinzu.get_visible()) {
    // Without a user the next step is to add one; and the window's keys (F9) need a focus.
    _benutzerHinzu.grab_focus();
  } else {
    _menu.grab_focus();
  }
}

void AlleDiensteSeite::_speichernMitEingaben() {
  eingabenUebernehmen({&_beginn, &_ende, &_wiederholenBis});
  _state.speichern();
}

bool AlleDiensteSeite::onEscape() {
  if (_state.linkerDrawerOffen() || _state.rechterDrawerOffen()) {
    _state.schliesseDrawer();
    return true;
  }
  return false;
}

bool AlleDiensteSeite::_onKey(GdkEventKey* event) {
  const auto mods = event->state & gtk_accelerator_get_default_mod_mask();
  if (event->keyval == GDK_KEY_F9 && mods == 0) {
    _state.oeffneLinkenDrawer();
    return true;
  }
  if (event->keyval == GDK_KEY_F9 && mods == GDK_SHIFT_MASK) {
    _state.oeffneRechtenDrawer();
    return true;
  }
  if ((event->keyval == GDK_KEY_s || event->keyval == GDK_KEY_S) && mods == GDK_CONTROL_MASK) {
    _speichernMitEingaben();
    return true;
  }
  if ((event->keyval == GDK_KEY_j || event->keyval == GDK_KEY_J) && mods == GDK_CONTROL_MASK) {
    _state.oeffneJahresUebersicht();
    return true;
  }
  return false;
}

}  // namespace orvel
