/*
 * Turns open sync conflicts into rows for the settings page and carries out the choices made
 * there. _lade reads the conflicts and renders both versions of a row as German texts; it runs at
 * construction, on each announced database change, and after a folder is chosen or a version kept.
 * Both folder actions go through setzeAbgleichOrdner, where an empty path ends the exchange. A
 * list index leads to its conflict only through the nr in _konflikte, so it must come from the
 * list as last loaded.
 */
#include "screens/abgleich_abschnitt_state.h"

#include <map>
#include <set>

#include "daten/abgleich_repository.h"
#include "daten/write_transaction.h"
#include "db/db_error.h"
#include "util/deutsche_datumsformate.h"

namespace orvel {

namespace {

// A table without an entry still gets a title, "Eintrag"; feldText instead falls back to the raw
// column name.
const char* tabellenText(const std::string& tabelle) {
  static const std::map<std::string, const char*> texte = {{"Benutzer", "Benutzer"},
                                                           {"Gemeinde", "Dienstgeber"},
                                                           {"EntgeltTabelle", "Vergütungssatz"},
                                                           {"Dienste", "Dienst"},
                                                           {"StundenSaetze", "Stundensatz"},
                                                           {"KalenderRegel", "Gelernte Zuordnung"}};
  const auto it = texte.find(tabelle);
  return it == texte.end() ? "Eintrag" : it->second;
}

// A column as the forms call it.
std::string feldText(const std::string& spalte) {
  static const std::map<std::string, const char*> texte = {
      {"datum_von", "Beginn"},     {"datum_bis", "Ende"},
      {"stundenGenau", "Dauer"},   {"km", "Kilometer"},
      {"bemerkung", "Bemerkung"},  {"name", "Name"},
      {"benutzer_id", "Benutzer"}, {"gemeinde_id", "Dienstgeber"},
      {"entgelt_id", "Vergütung"}, {"artDesDienstes", "Art des Dienstes"},
      {"strasse", "Straße"},       {"ort", "Ort"}};
  const auto it = texte.find(spalte);
  return it == texte.end() ? spalte : it->second;
}

// A stored value as the person reads it: text as typed, points in time as German dates, a
// duration in minutes.
std::string lesbar(const std::string& spalte, const std::string& token) {
  // The first character of a token tells its kind and the rest is the value. An empty token and
  // "n" hold no value and read as a dash.
  if (token.empty() || token == "n") return "–";
  const std::string rest = token.substr(1);
  if (token[0] == '@') return "(ein anderer Eintrag)";
  try {
    if (token[0] == 'i' && (spalte == "datum_von" || spalte == "datum_bis")) {
      return langesDatumMitZeit(std::stoll(rest));
    }
    if (token[0] == 'i' && spalte == "stundenGenau") {
      // The stored duration is in milliseconds: "i5400000" gives 5400000 / 60000 = "90 Min.". The
      // division drops a part minute.
      return std::to_string(std::stoll(rest) / 60'000) + " Min.";
    }
  } catch (const std::exception&) {
  }
  // Also reached when stoll throws on a value that is no number or too large: the text is then
  // shown as stored, without its kind character.
  return rest.empty() ? "–" : rest;
}

}  // namespace

AbgleichAbschnittState::AbgleichAbschnittState(ScreenHost& host, AppZustand& app)
    : _host(host), _app(app) {
  _aenderungen = _app.database().changes().subscribe([this](const daten::Change&) {
    _lade();
    _host.redraw();
  });
  // The hints are not copied here: hinweise() asks the exchange each time, so a redraw is enough.
  _hinweise = _app.abgleich().beobachteHinweise([this] { _host.redraw(); });
  _lade();
}

std::string AbgleichAbschnittState::ordnerText() const {
  return hatOrdner() ? _app.einstellungen().werte().abgleichOrdner : kKeinOrdner;
}

void AbgleichAbschnittState::ordnerWaehlen() {
  const std::string start =
      hatOrdner() ? _app.einstellungen().werte().abgleichOrdner : _app.dokumentenOrdner().string();
  _host.chooseFolder(kOrdnerTitel, start, [this](std::optional<std::string> gewaehlt) {
    // No folder, or the one already set, leaves everything as it is and shows no message.
    if (!gewaehlt || *gewaehlt == _app.einstellungen().werte().abgleichOrdner) return;
    if (auto fehler = _app.setzeAbgleichOrdner(*gewaehlt)) {
      _host.showSnackBar(*fehler);
    } else {
      _host.showSnackBar(kGesetzt);
    }
    _lade();
    _host.redraw();
  });
}

void AbgleichAbschnittState::beenden() {
  if (auto fehler = _app.setzeAbgleichOrdner("")) {
    _host.showSnackBar(*fehler);
  } else {
    _host.showSnackBar(kBeendet);
  }
  _host.redraw();
}

void AbgleichAbschnittState::behalten(std::size_t index, bool hier) {
  if (index >= _konflikte.size()) return;
  try {
    daten::WriteTransaction t(_app.database());
    // The conflict is addressed by its nr, not by its place in the list, which changes with each
    // reload.
    daten::AbgleichRepository(t.connection()).fassungBehalten(_konflikte[index].nr, hier);
    t.commit();
  } catch (const db::DbError& e) {
    _host.showSnackBar(kBehaltenFehler + e.germanReason());
  } catch (const std::exception& e) {
    _host.showSnackBar(kBehaltenFehler + std::string(e.what()));
  }
  // A settled conflict changes no row of the program when the version is the one it has.
  _lade();
  _host.redraw();
}

void AbgleichAbschnittState::_lade() {
  // Cleared before reading, so that a failed read leaves no conflicts that may be settled already.
  _konflikte.clear();
  try {
    auto c = _app.database().open();
    for (const auto& k : daten::AbgleichRepository(c).offeneKonflikte()) {
      KonfliktZeile z{k.nr, tabellenText(k.tabelle), {}};
      // The union of both sides' columns, so that a field only one version has is listed too. The
      // set keeps each column once, ordered by column name and not by label.
      std::set<std::string> spalten;
      for (const auto& [s, w] : k.hier) spalten.insert(s);
      for (const auto& [s, w] : k.dort) spalten.insert(s);
      for (const std::string& s : spalten) {
        const auto h = k.hier.find(s);
        const auto d = k.dort.find(s);
        // A side without any columns is a deleted row, and each field then says so; a single
        // missing column is only a dash.
        const std::string hier = k.hier.empty()      ? kGeloescht
                                 : h == k.hier.end() ? "–"
                                                     : lesbar(s, h->second);
        const std::string dort = k.dort.empty()      ? kGeloescht
                                 : d == k.dort.end() ? "–"
                                                     : lesbar(s, d->second);
        // The shown texts are compared, not the tokens: "n" on one side and a missing column on
        // the other both read as a dash and give no line.
        if (hier != dort) z.felder.push_back({feldText(s), hier, dort});
      }
      if (k.tabelle == "Dienste") {
        // The date comes from this computer's version, or from the other one when the row was
        // deleted here.
        const auto& quelle = k.hier.empty() ? k.dort : k.hier;
        if (const auto v = quelle.find("datum_von"); v != quelle.end()) {
          z.titel += " vom " + lesbar("datum_von", v->second);
        }
      }
      _konflikte.push_back(std::move(z));
    }
  } catch (const db::DbError&) {
    // The list stays empty; the next change loads it again.
  }
}

}  // namespace orvel
