#include "screens/alle_dienste_seite_state.h"

#include <utility>

#include "db/connection.h"
#include "screens/app_texte.h"
#include "screens/entgelttabelle/add_entgellt_list.h"
#include "screens/fehler_grund.h"
#include "util/deutsche_datumsformate.h"
#include "vars_und_consts.h"

namespace orvel {

namespace {

constexpr const char* kSelectBenutzer = "SELECT * from Benutzer; ";
constexpr const char* kSelectGemeinde = "SELECT * from Gemeinde; ";
constexpr const char* kSelectEntgelte = "SELECT * from EntgeltTabelle; ";
constexpr const char* kInsertDienst =
    "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis "
    ",stundenGenau, km, bemerkung ) VALUES (?, ?, ?, ?, ?, ?, ?, ? )";

std::string zaehlAnweisung(std::int64_t benutzerNr) {
  return "            SELECT count(benutzer_id) as anzahl FROM Dienste\n            WHERE "
         "benutzer_id = " +
         std::to_string(benutzerNr) + "\n          ";
}

template <typename T>
std::optional<std::int64_t> ersteNr(const std::vector<T>& liste) {
  if (liste.empty()) return std::nullopt;
  return liste.front().nr;
}

}  // namespace

AlleDiensteSeiteState::AlleDiensteSeiteState(ScreenHost& host) : _host(host) { _initDatabase(); }

std::optional<std::string> AlleDiensteSeiteState::setEntgeltgruppeStyle(const std::string& gruppe) {
  if (gruppe == "A") return "#9C27B0";
  if (gruppe == "B") return "#FF9800";
  if (gruppe == "C") return "#4CAF50";
  if (gruppe == "D") return "#795548";
  if (gruppe == "I") return "#FFC107";
  if (gruppe == "M") return "#F44336";
  if (gruppe == "U") return "#7C4DFF";
  if (gruppe == "V") return "#00BCD4";
  return std::nullopt;
}

// ---------------------------------------------------------------- loading

void AlleDiensteSeiteState::_initDatabase() {
  // The reset that follows the three loads in the original order runs before any of them has
  // delivered, so it works on the previous lists; each load then sets its own selection, and
  // the employer load fills the km and remark fields again. Running it first gives that end.
  resetAll();
  _updateBenutzerList();
  _updateGemeindeList();
  _updateEntgelteList();
}

void AlleDiensteSeiteState::_updateBenutzerList() {
  std::vector<DropDownBenutzer> liste;
  std::optional<std::int64_t> defaultNr;
  try {
    const db::Rows rows = db::Connection::openDefault().select(kSelectBenutzer);
    liste.reserve(rows.size());
    for (const db::Row& row : rows) {
      DropDownBenutzer eintrag{row.integer("benutzer_id"), row.text("name"),
                               row.integer("benutzer_default")};
      // Only text is accepted in the name columns; a row without them is a broken row.
      row.text("vorname");
      row.text("nachname");
      if (eintrag.istDefault == 1) defaultNr = eintrag.nr;
      liste.push_back(std::move(eintrag));
    }
  } catch (const std::exception& e) {
    _meldeFehler("Die Benutzer wurden nicht geladen.", e);
    return;
  }
  _benutzerListe = std::move(liste);
  _defaultBenutzerNr = defaultNr;
  aktuelleBenutzerNr = _defaultBenutzerNr ? _defaultBenutzerNr : ersteNr(_benutzerListe);
  _host.redraw();
  _updateDiensteList();
}

void AlleDiensteSeiteState::_updateGemeindeList() {
  std::vector<DropDownGemeinde> liste;
  std::optional<std::int64_t> defaultNr;
  std::optional<std::string> defaultKm;
  std::optional<std::string> defaultBemerkung;
  std::string ersterKm;
  std::string ersteBemerkung;
  try {
    const db::Rows rows = db::Connection::openDefault().select(kSelectGemeinde);
    liste.reserve(rows.size());
    for (const db::Row& row : rows) {
      DropDownGemeinde eintrag{row.integer("gemeinde_id"), row.text("name"),
                               row.integer("gemeindedefault")};
      row.text("ort");
      const std::string& km = row.text("km");
      if (eintrag.istDefault == 1) {
        defaultNr = eintrag.nr;
        defaultKm = km;
        defaultBemerkung = row.text("bemerkung");
      }
      if (liste.empty()) {
        ersterKm = km;
        ersteBemerkung = row.text("bemerkung");
      }
      liste.push_back(std::move(eintrag));
    }
  } catch (const std::exception& e) {
    _meldeFehler("Die Dienstgeber wurden nicht geladen.", e);
    return;
  }
  _gemeindeListe = std::move(liste);
  _defaultGemeindeNr = defaultNr;
  if (_defaultGemeindeNr) {
    _gemeindeNr = _defaultGemeindeNr;
    _kmText = *defaultKm;
    _bemerkungText = *defaultBemerkung;
  } else if (!_gemeindeListe.empty()) {
    _gemeindeNr = _gemeindeListe.front().nr;
    _kmText = ersterKm;
    _bemerkungText = ersteBemerkung;
  } else {
    // Without employers the two fields keep what they hold.
    _gemeindeNr.reset();
  }
  _kmVorgabe = _kmText;
  _host.redraw();
}

void AlleDiensteSeiteState::_updateEntgelteList() {
  std::vector<DropDownEntgelte> liste;
  std::optional<std::int64_t> defaultNr;
  try {
    const db::Rows rows = db::Connection::openDefault().select(kSelectEntgelte);
    liste.reserve(rows.size());
    for (const db::Row& row : rows) {
      DropDownEntgelte eintrag{row.integer("entgelt_id"), row.text("gruppe"),
                               row.text("artDesDienstes")};
      if (row.integer("entgeltDefault") == 1) defaultNr = eintrag.nr;
      liste.push_back(std::move(eintrag));
    }
  } catch (const std::exception& e) {
    _meldeFehler("Die Vergütungstabelle wurde nicht geladen.", e);
    return;
  }
  _entgelteListe = std::move(liste);
  _defaultEntgeltNr = defaultNr;
  _entgeltNr = _defaultEntgeltNr ? _defaultEntgeltNr : ersteNr(_entgelteListe);
  _host.redraw();
}

void AlleDiensteSeiteState::_updateDiensteList() {
  std::int64_t anzahl = 0;
  // Without a current user nothing can match, so there is nothing to ask the database.
  if (aktuelleBenutzerNr) {
    try {
      anzahl = db::Connection::openDefault()
                   .select(zaehlAnweisung(*aktuelleBenutzerNr))
                   .at(0)
                   .integer("anzahl");
    } catch (const std::exception& e) {
      _meldeFehler("Die Diensteinsätze wurden nicht gezählt.", e);
      return;
    }
  }
  _anzahlDienste = anzahl;
  _host.redraw();
}

void AlleDiensteSeiteState::_meldeFehler(const std::string& was, const std::exception& e) {
  _host.showSnackBar(was + " " + fehlerGrund(e));
}

// ---------------------------------------------------------------- what the screen shows

std::optional<std::int64_t> AlleDiensteSeiteState::benutzerNr() const { return aktuelleBenutzerNr; }

std::string AlleDiensteSeiteState::benutzerZaehler() const {
  return "∑ " + std::to_string(_benutzerListe.size()) + " Benutzer";
}

std::string AlleDiensteSeiteState::gemeindeZaehler() const {
  return "∑ " + std::to_string(_gemeindeListe.size()) + " Dienstgeber";
}

std::string AlleDiensteSeiteState::entgelteZaehler() const {
  return "∑ " + std::to_string(_entgelteListe.size()) + " Pauschalvergütung";
}

bool AlleDiensteSeiteState::benutzerIstGruen(std::size_t index) const {
  return index < _benutzerListe.size() && _benutzerListe[index].istDefault == 1;
}

bool AlleDiensteSeiteState::gemeindeIstBlau(std::size_t index) const {
  return index < _gemeindeListe.size() && _gemeindeListe[index].istDefault == 1;
}

std::string AlleDiensteSeiteState::entgeltText(std::size_t index) const {
  const DropDownEntgelte& e = _entgelteListe.at(index);
  return e.gruppe + " | " + e.artDesDienstes;
}

std::optional<std::string> AlleDiensteSeiteState::benutzerValidator() const {
  if (aktuelleBenutzerNr) return std::nullopt;
  return _benutzerListe.empty() ? kKeinBenutzerAngelegt : kBenutzerAuswaehlen;
}

std::optional<std::string> AlleDiensteSeiteState::gemeindeValidator() const {
  if (_gemeindeNr) return std::nullopt;
  return _gemeindeListe.empty() ? kKeineGemeindeAngelegt : kGemeindeAuswaehlen;
}

std::optional<std::string> AlleDiensteSeiteState::entgeltValidator() const {
  if (_entgeltNr) return std::nullopt;
  return _entgelteListe.empty() ? kKeineVerguetungDefiniert : kKeineVerguetungAusgewaehlt;
}

bool AlleDiensteSeiteState::zeigeBenutzerHinzufuegen() const { return !aktuelleBenutzerNr; }

bool AlleDiensteSeiteState::zeigeGemeindeHinzufuegen() const { return !_gemeindeNr; }

bool AlleDiensteSeiteState::zeigeEntgeltZufuegen() const { return !_entgeltNr; }

bool AlleDiensteSeiteState::zeigeHilfeText() const { return !zeigeErfassung(); }

bool AlleDiensteSeiteState::zeigeErfassung() const {
  return aktuelleBenutzerNr && _gemeindeNr && _entgeltNr;
}

std::string AlleDiensteSeiteState::dienstBeginnText() const {
  return _dienstBeginn ? langesDatumMitZeit(*_dienstBeginn) : std::string();
}

std::string AlleDiensteSeiteState::dienstEndeText() const {
  return _dienstEnde ? langesDatumMitZeit(*_dienstEnde) : std::string();
}

std::string AlleDiensteSeiteState::diensteButtonText() const {
  return std::to_string(_anzahlDienste) +
         (_anzahlDienste == 1 ? " Diensteinsatz verwalten." : " Diensteinsätze verwalten.");
}

// ---------------------------------------------------------------- form actions

void AlleDiensteSeiteState::waehleBenutzer(std::int64_t nr) {
  aktuelleBenutzerNr = nr;
  _host.redraw();
  _updateDiensteList();
}

void AlleDiensteSeiteState::waehleGemeinde(std::int64_t nr) {
  _gemeindeNr = nr;
  _host.redraw();
}

void AlleDiensteSeiteState::waehleEntgelt(std::int64_t nr) {
  _entgeltNr = nr;
  _host.redraw();
}

void AlleDiensteSeiteState::setDienstBeginn(std::optional<std::int64_t> millis) {
  _dienstBeginn = millis;
  _host.redraw();
}

void AlleDiensteSeiteState::setDienstEnde(std::optional<std::int64_t> millis) {
  _dienstEnde = millis;
  _host.redraw();
}

void AlleDiensteSeiteState::setKmText(std::string text) {
  _kmText = std::move(text);
  _host.redraw();
}

void AlleDiensteSeiteState::setBemerkungText(std::string text) {
  _bemerkungText = std::move(text);
  _host.redraw();
}

void AlleDiensteSeiteState::speichern() {
  // The date-time fields exist only while user, employer and item are chosen; otherwise the
  // selection lists' own messages already stand under them.
  if (!zeigeErfassung()) {
    _host.redraw();
    return;
  }
  _beginnValidator = _dienstBeginn ? std::nullopt : std::optional<std::string>(kDienstbeginnFehlt);
  _endeValidator = _dienstEnde ? std::nullopt : std::optional<std::string>(kDienstendeFehlt);
  _host.redraw();
  if (_beginnValidator || _endeValidator) return;

  // A failed insert keeps the form as typed, so that nothing is lost.
  if (!_addRecord()) return;
  _updateDiensteList();
  resetAll();
}

bool AlleDiensteSeiteState::_addRecord() {
  const std::int64_t benutzer = *aktuelleBenutzerNr;
  const std::int64_t gemeinde = *_gemeindeNr;
  const std::int64_t entgelt = *_entgeltNr;
  const std::int64_t von = *_dienstBeginn;
  const std::int64_t bis = *_dienstEnde;
  try {
    db::Connection connection = db::Connection::openDefault();
    db::Statement insert = connection.prepare(kInsertDienst);
    insert.execute({benutzer, gemeinde, entgelt, von, bis, bis - von, _kmText, _bemerkungText});
  } catch (const std::exception& e) {
    _meldeFehler("Der Diensteinsatz wurde nicht gespeichert.", e);
    return false;
  }
  _host.showSnackBar(kGespeichert);
  return true;
}

void AlleDiensteSeiteState::resetAll() {
  if (_benutzerListe.empty() || _gemeindeListe.empty() || _entgelteListe.empty()) return;
  aktuelleBenutzerNr = _defaultBenutzerNr ? _defaultBenutzerNr : ersteNr(_benutzerListe);
  _gemeindeNr = _defaultGemeindeNr ? _defaultGemeindeNr : ersteNr(_gemeindeListe);
  _entgeltNr = _defaultEntgeltNr ? _defaultEntgeltNr : ersteNr(_entgelteListe);
  _dienstBeginn.reset();
  _dienstEnde.reset();
  _kmText = _kmVorgabe;
  _bemerkungText.clear();
  _beginnValidator.reset();
  _endeValidator.reset();
  _host.redraw();
  _updateDiensteList();
}

void AlleDiensteSeiteState::benutzerHinzufuegen() {
  editBenutzerNr = -1;
  editPruefung = abcdItems.front();
  _host.push(kRouteAddBenutzer, [this] { _initDatabase(); });
}

void AlleDiensteSeiteState::gemeindeHinzufuegen() {
  editGemeindeNr = -1;
  _host.push(kRouteAddGemeinde, [this] { _host.popAndPush(kRouteHome); });
}

void AlleDiensteSeiteState::entgeltZufuegen() {
  editEntgeltNr = -1;
  _host.push(kRouteAddEntgelt, [this] { _host.popAndPush(kRouteHome); });
}

void AlleDiensteSeiteState::importieren() {
  try {
    db::Connection connection = db::Connection::openDefault();
    addEntgelltList(connection);
  } catch (const std::exception& e) {
    // What was written before the failure stays, and the reload below shows it.
    _meldeFehler("Die Vergütungstabelle wurde nicht vollständig importiert.", e);
  }
  _initDatabase();
}

void AlleDiensteSeiteState::diensteVerwalten() {
  _host.push(kRouteDiensteListe, [this] { _host.redraw(); });
}

// ---------------------------------------------------------------- drawers

void AlleDiensteSeiteState::oeffneLinkenDrawer() {
  _linkerDrawerOffen = true;
  _rechterDrawerOffen = false;
  _host.redraw();
}

void AlleDiensteSeiteState::oeffneRechtenDrawer() {
  _rechterDrawerOffen = true;
  _linkerDrawerOffen = false;
  _host.redraw();
}

void AlleDiensteSeiteState::schliesseDrawer() {
  _linkerDrawerOffen = false;
  _rechterDrawerOffen = false;
  _host.redraw();
}

void AlleDiensteSeiteState::waehleLinkenEintrag(int index) {
  if (index < 0 || index >= static_cast<int>(kLinkeEintraege.size())) return;
  const DrawerEintrag& eintrag = kLinkeEintraege[static_cast<std::size_t>(index)];
  if (!eintrag.aktiv) return;
  _menuIndexLinks = index;
  _host.redraw();
  switch (index) {
    case 0:
      _linkerDrawerOffen = false;
      _host.redraw();
      _host.push(eintrag.route, [this] {
        _updateBenutzerList();
        _host.redraw();
      });
      break;
    case 1:
      _linkerDrawerOffen = false;
      _host.redraw();
      _host.push(eintrag.route, [this] {
        _updateGemeindeList();
        _host.redraw();
      });
      break;
    case 2:
      _linkerDrawerOffen = false;
      _host.redraw();
      _host.push(eintrag.route, [this] { _initDatabase(); });
      break;
    default:
      // "Info" leaves the drawer open, and its return changes nothing.
      _host.push(eintrag.route, {});
      break;
  }
}

void AlleDiensteSeiteState::waehleRechtenEintrag(int index) {
  if (index < 0 || index >= static_cast<int>(kRechteEintraege.size())) return;
  const DrawerEintrag& eintrag = kRechteEintraege[static_cast<std::size_t>(index)];
  if (!eintrag.aktiv) return;
  _menuIndexRechts = index;
  _host.redraw();
  _rechterDrawerOffen = false;
  _host.redraw();
  if (index == kHilfeEintrag) {
    _host.showHelp();
    return;
  }
  if (!aktuelleBenutzerNr) {
    _host.showSnackBar(kKeineExportDaten);
    return;
  }
  _host.push(eintrag.route, [this] { _host.redraw(); });
}

}  // namespace orvel
