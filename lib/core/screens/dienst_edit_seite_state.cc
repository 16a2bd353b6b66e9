#include "screens/dienst_edit_seite_state.h"

#include <utility>

#include "db/connection.h"
#include "screens/app_texte.h"
#include "screens/fehler_grund.h"
#include "util/deutsche_datumsformate.h"
#include "vars_und_consts.h"

namespace orvel {

namespace {

std::string eintragAnweisung(std::int64_t dienstNr) {
  return "            SELECT b.benutzer_id, d.dienste_id, d.datum_von AS datum_von, d.datum_bis "
         "AS datum_bis, d.km, d.bemerkung,\n            b.name AS NutzerName, d.benutzer_id, "
         "g.name AS GemeindeName, g.gemeinde_id as gemeinde_id,\n            e.entgelt_id, "
         "e.artDesDienstes AS Dienstart, e.gruppe\n            FROM Dienste d, Benutzer b, "
         "Gemeinde g, EntgeltTabelle e\n            WHERE d.dienste_id = " +
         std::to_string(dienstNr) +
         "\n              AND d.benutzer_id = b.benutzer_id\n              AND d.entgelt_id  = "
         "e.entgelt_id\n              AND d.gemeinde_id = g.gemeinde_id\n          ";
}

constexpr const char* kUpdateDienst =
    "UPDATE Dienste SET gemeinde_id = ?, entgelt_id = ?, datum_von = ?, datum_bis = ?, "
    "stundenGenau = ?, km = ?, bemerkung = ?  WHERE dienste_id = ?; ";

constexpr const char* kNichtMehrVorhanden =
    "Der Diensteinsatz ist nicht mehr vorhanden und wurde nicht geändert.";

// Runs the update; gives the number of rows it changed, 0 when the entry is gone.
int dienstAendern(const std::vector<db::Value>& werte) {
  auto verbindung = db::Connection::openDefault();
  verbindung.execute(kUpdateDienst, werte);
  return verbindung.changes();
}

}  // namespace

DienstEditSeiteState::DienstEditSeiteState(ScreenHost& host) : _host(host) {
  // The lists do not redraw by themselves; they appear with the entry.
  _initDatabase();
  diensteListe();
}

std::string DienstEditSeiteState::gruppenFarbe(const std::string& gruppe) {
  if (gruppe == "A") return "#9C27B0";
  if (gruppe == "B") return "#FF9800";
  if (gruppe == "C") return "#4CAF50";
  return "#795548";
}

// ---------------------------------------------------------------- loading

void DienstEditSeiteState::_initDatabase() {
  _updateGemeindeList();
  _updateEntgelttabelleList();
}

void DienstEditSeiteState::_updateGemeindeList() {
  std::vector<DropDownGemeinde> liste;
  try {
    const db::Rows rows = db::Connection::openDefault().select("SELECT * from Gemeinde; ");
    liste.reserve(rows.size());
    for (const db::Row& row : rows) {
      liste.push_back(
          {row.integer("gemeinde_id"), row.text("name"), row.integer("gemeindedefault")});
    }
  } catch (const std::exception& e) {
    _host.showSnackBar("Die Dienstgeber wurden nicht geladen. " + fehlerGrund(e));
    return;
  }
  _gemeindeListe = std::move(liste);
}

void DienstEditSeiteState::_updateEntgelttabelleList() {
  std::vector<DropDownEntgelte> liste;
  try {
    const db::Rows rows = db::Connection::openDefault().select("SELECT * from EntgeltTabelle; ");
    liste.reserve(rows.size());
    for (const db::Row& row : rows) {
      liste.push_back({row.integer("entgelt_id"), row.text("gruppe"), row.text("artDesDienstes")});
    }
  } catch (const std::exception& e) {
    _host.showSnackBar("Die Vergütungstabelle wurde nicht geladen. " + fehlerGrund(e));
    return;
  }
  _entgelteListe = std::move(liste);
}

void DienstEditSeiteState::diensteListe() {
  std::optional<Geladen> eintrag;
  try {
    const db::Rows rows = db::Connection::openDefault().select(eintragAnweisung(editDiensteNr));
    if (!rows.empty()) {
      const db::Row& row = rows.front();
      eintrag =
          Geladen{row.integer("dienste_id"), row.integer("gemeinde_id"), row.integer("entgelt_id"),
                  row.integer("datum_von"),  row.integer("datum_bis"),   row.text("km"),
                  row.text("bemerkung"),     row.text("NutzerName"),     row.text("GemeindeName"),
                  row.text("Dienstart")};
    }
  } catch (const std::exception& e) {
    _host.showSnackBar("Der Diensteinsatz wurde nicht geladen. " + fehlerGrund(e));
    return;
  }
  _eintrag = std::move(eintrag);
  _geladen = true;
  _uebernimmGeladenes();
  updateDienstInfo();
  _host.redraw();
}

void DienstEditSeiteState::_uebernimmGeladenes() {
  // An entry deleted meanwhile leaves the fields empty, and saving then stops at the
  // validators of begin and end.
  if (!_eintrag) return;
  _gemeindeNr = _eintrag->gemeindeNr;
  _entgeltNr = _eintrag->entgeltNr;
  _kmText = _eintrag->km;
  _bemerkungText = _eintrag->bemerkung;
  _dienstBeginn = _eintrag->datumVon;
  _dienstEnde = _eintrag->datumBis;
}

void DienstEditSeiteState::updateDienstInfo() {
  if (!_eintrag) {
    _infoText.clear();
    return;
  }
  _infoText = "Diensteinsatz von " + _eintrag->nutzerName + "\nbei " + _eintrag->gemeindeName +
              "\nvon " + convertIntToWoDateTime(_eintrag->datumVon) + "\nbis " +
              convertIntToWoDateTime(_eintrag->datumBis) + "\n" + _eintrag->dienstart;
}

// ---------------------------------------------------------------- what the screen shows

std::string DienstEditSeiteState::kopfText() const { return _geladen ? _infoText : kPlatzhalter; }

std::string DienstEditSeiteState::entgeltText(std::size_t index) const {
  const DropDownEntgelte& e = _entgelteListe.at(index);
  return e.gruppe + " | " + e.artDesDienstes;
}

std::string DienstEditSeiteState::dienstBeginnText() const {
  return _dienstBeginn ? langesDatumMitZeit(*_dienstBeginn) : std::string();
}

std::string DienstEditSeiteState::dienstEndeText() const {
  return _dienstEnde ? langesDatumMitZeit(*_dienstEnde) : std::string();
}

// ---------------------------------------------------------------- actions

void DienstEditSeiteState::waehleGemeinde(std::int64_t nr) {
  _gemeindeNr = nr;
  _host.redraw();
}

void DienstEditSeiteState::waehleEntgelt(std::int64_t nr) {
  _entgeltNr = nr;
  _host.redraw();
}

void DienstEditSeiteState::setDienstBeginn(std::optional<std::int64_t> millis) {
  _dienstBeginn = millis;
  _host.redraw();
}

void DienstEditSeiteState::setDienstEnde(std::optional<std::int64_t> millis) {
  _dienstEnde = millis;
  _host.redraw();
}

void DienstEditSeiteState::setKmText(std::string text) {
  _kmText = std::move(text);
  _host.redraw();
}

void DienstEditSeiteState::setBemerkungText(std::string text) {
  _bemerkungText = std::move(text);
  _host.redraw();
}

void DienstEditSeiteState::zuruecksetzen() {
  _uebernimmGeladenes();
  _beginnValidator.reset();
  _endeValidator.reset();
  _host.redraw();
}

void DienstEditSeiteState::speichern() {
  _beginnValidator = _dienstBeginn ? std::nullopt : std::optional<std::string>(kDienstbeginnFehlt);
  _endeValidator = _dienstEnde ? std::nullopt : std::optional<std::string>(kDienstendeFehlt);
  _host.redraw();
  if (_beginnValidator || _endeValidator) return;
  if (!_eintrag) {
    // Without a successful load nothing is known about the entry, not even that it is gone.
    _host.showSnackBar(_geladen ? kNichtMehrVorhanden
                                : "Der Diensteinsatz konnte nicht geladen werden und wurde "
                                  "nicht geändert.");
    return;
  }
  const std::int64_t von = *_dienstBeginn;
  const std::int64_t bis = *_dienstEnde;
  int geaendert = 0;
  try {
    geaendert = dienstAendern({_gemeindeNr, _entgeltNr, von, bis, bis - von, _kmText,
                               _bemerkungText, _eintrag->dienstId});
  } catch (const std::exception& e) {
    // The screen stays open with what was typed.
    _host.showSnackBar("Der Diensteinsatz wurde nicht geändert. " + fehlerGrund(e));
    return;
  }
  if (geaendert == 0) {
    // Another running instance deleted the entry after this screen loaded it; closing now
    // would drop the edit without a word.
    _host.showSnackBar(kNichtMehrVorhanden);
    return;
  }
  _host.showSnackBar(kGeaendert);
  if (_host.isMounted()) _host.pop();
}

}  // namespace orvel
