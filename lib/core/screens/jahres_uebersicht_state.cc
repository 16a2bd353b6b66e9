#include "screens/jahres_uebersicht_state.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "assets.h"
#include "daten/abrechnung_repository.h"
#include "daten/benutzer_repository.h"
#include "daten/freibetrag_repository.h"
#include "daten/gemeinde_repository.h"
#include "db/db_error.h"
#include "reports/export_modul.h"
#include "reports/steuerjahr_mappe.h"
#include "reports/verguetung.h"
#include "screens/fehler_grund.h"
#include "util/deutsche_datumsformate.h"
#include "util/deutsche_sortierung.h"
#include "util/deutsche_zahlen.h"
#include "util/dezimal.h"
#include "util/farb_kontrast.h"
#include "util/gruppen_farben.h"
#include "util/zeit.h"

namespace orvel {

JahresUebersichtState::JahresUebersichtState(ScreenHost& host, AppZustand& app)
    : _host(host), _app(app) {
  _starteLaden(_app.uhr().jahr(), false);
  _aenderungen = app.database().changes().subscribe(
      [this](const daten::Change& aenderung) { _datenGeaendert(aenderung); });
}

JahresUebersichtState::~JahresUebersichtState() {
  for (const auto& p : _laeufe) p->cancel();
}

void JahresUebersichtState::_datenGeaendert(const daten::Change& aenderung) {
  using daten::Table;
  if (aenderung.touches(Table::Benutzer) || aenderung.touches(Table::Gemeinde) ||
      aenderung.touches(Table::EntgeltTabelle) || aenderung.touches(Table::Dienste) ||
      aenderung.touches(Table::StundenSaetze)) {
    // The years may have changed with the services; the chosen one stays chosen while it has
    // services (the whole period stays the whole period).
    const bool gesamt =
        _zeitraumIndex < _zeitraeume.size() && !_zeitraeume[_zeitraumIndex].jahr.has_value();
    std::optional<int> jahr;
    if (_zeitraumIndex < _zeitraeume.size()) jahr = _zeitraeume[_zeitraumIndex].jahr;
    _starteLaden(jahr, gesamt);
  } else if (aenderung.touches(Table::Abrechnungen)) {
    _ladeAbrechnungsStand();
    _host.redraw();
  } else if ((aenderung.touches(Table::FreibetragAufteilung) ||
              aenderung.touches(Table::FreibetragHinweise)) &&
             _freibetrag) {
    _ladeFreibetrag(_freibetrag->jahr());
    _host.redraw();
  }
}

namespace {

void lieferFehler(std::optional<std::string>& ziel, const char* was, const std::exception& e) {
  ziel = std::string(was) + fehlerGrund(e);
}

constexpr const char* kNichtGeladen = "Die Jahresübersicht konnte nicht geladen werden. ";
constexpr const char* kNichtBerechnet =
    "Der Übungsleiterfreibetrag konnte nicht berechnet werden. ";

}  // namespace

void JahresUebersichtState::_liesZahlen(daten::Database& database, std::int64_t benutzerNr,
                                        std::optional<int> jahr, Gelesen& g) {
  JahresUebersichtAbfrage abfrage(database);
  if (jahr) {
    try {
      g.jahresDienste = abfrage.dienste(benutzerNr, *jahr);
      g.aufteilung = daten::FreibetragRepository(database).aufteilung(benutzerNr, *jahr);
    } catch (const std::exception& fehler) {
      lieferFehler(g.freibetragFehler, kNichtBerechnet, fehler);
    }
  }
  try {
    g.posten = abfrage.posten(benutzerNr, jahr);
  } catch (const std::exception& fehler) {
    lieferFehler(g.zahlenFehler, kNichtGeladen, fehler);
  }
  try {
    g.fahrten = abfrage.fahrten(benutzerNr, jahr);
    for (const daten::Gemeinde& gemeinde : daten::GemeindeRepository(database).alle()) {
      g.erstattungen[gemeinde.gemeindeId] = KilometerErstattung::von(gemeinde);
    }
  } catch (const std::exception& fehler) {
    lieferFehler(g.fahrtenFehler, "Die Fahrten konnten nicht geladen werden. ", fehler);
  }
  try {
    g.abrechnungen = daten::AbrechnungRepository(database).alle(benutzerNr);
  } catch (const std::exception&) {
    // The figures stand without what was billed.
  }
}

JahresUebersichtState::Gelesen JahresUebersichtState::_lies(daten::Database& database,
                                                            std::optional<std::int64_t> benutzerNr,
                                                            std::optional<int> gewaehlt,
                                                            bool gesamt) {
  Gelesen g;
  g.zeitraeumeNeu = true;
  if (!benutzerNr) return g;
  try {
    JahresUebersichtAbfrage abfrage(database);
    g.benutzer = abfrage.benutzer(*benutzerNr);
    if (!g.benutzer) return g;
    g.jahre = abfrage.jahreMitDiensten(g.benutzer->nr);
  } catch (const std::exception& fehler) {
    lieferFehler(g.zeitraeumeFehler, kNichtGeladen, fehler);
    g.benutzer.reset();
    g.jahre.clear();
    return g;
  }
  // The years, then the whole period.
  for (std::size_t i = 0; i < g.jahre.size(); ++i) {
    if (g.jahre[i] == gewaehlt) g.index = i;
  }
  if (gesamt) g.index = g.jahre.size();
  const std::optional<int> jahr =
      g.index < g.jahre.size() ? std::optional<int>(g.jahre[g.index]) : std::nullopt;
  _liesZahlen(database, g.benutzer->nr, jahr, g);
  return g;
}

void JahresUebersichtState::_starteLaden(std::optional<int> gewaehlt, bool gesamt) {
  _starte([benutzerNr = _app.aktuelleBenutzerNr(), gewaehlt, gesamt](daten::Database& database) {
    return _lies(database, benutzerNr, gewaehlt, gesamt);
  });
}

void JahresUebersichtState::_starteZahlen() {
  if (!_benutzer || _zeitraumIndex >= _zeitraeume.size()) {
    _uebernehmen(Gelesen{});
    return;
  }
  _starte([nr = _benutzer->nr, jahr = _zeitraeume[_zeitraumIndex].jahr](daten::Database& database) {
    Gelesen g;
    _liesZahlen(database, nr, jahr, g);
    return g;
  });
}

void JahresUebersichtState::_starte(std::function<Gelesen(daten::Database&)> lesen) {
  auto gelesen = std::make_shared<Gelesen>();
  auto progress = std::make_shared<Progress>();
  _laeufe.push_back(progress);
  _host.runOnWorker({kLaedt,
                     [lesen = std::move(lesen), gelesen, database = _app.database().forWorker()](
                         Progress&) { *gelesen = lesen(*database); },
                     _alive.wrap([this, gelesen, progress](std::exception_ptr fehler) {
                       std::erase(_laeufe, progress);
                       if (Progress::isCancellation(fehler)) return;
                       if (fehler) {
                         try {
                           std::rethrow_exception(fehler);
                         } catch (const std::exception& e) {
                           lieferFehler(gelesen->zahlenFehler, kNichtGeladen, e);
                         }
                       }
                       _uebernehmen(*gelesen);
                       _host.redraw();
                     }),
                     progress});
}

void JahresUebersichtState::_uebernehmen(const Gelesen& g) {
  if (g.zeitraeumeNeu) {
    _geladen = true;
    _benutzer = g.benutzer;
    _zeitraeume.clear();
    _zeitraumIndex = 0;
    _hatDienste = !g.jahre.empty();
    if (_benutzer) {
      for (int jahr : g.jahre) _zeitraeume.push_back({std::to_string(jahr), jahr});
      _zeitraeume.push_back({kGesamterZeitraum, std::nullopt});
      _zeitraumIndex = g.index;
    }
    if (g.zeitraeumeFehler) _host.showSnackBar(*g.zeitraeumeFehler);
  }
  _zahlenAus(g);
}

void JahresUebersichtState::waehleZeitraum(std::size_t index) {
  if (index >= _zeitraeume.size() || index == _zeitraumIndex) return;
  _zeitraumIndex = index;
  _starteZahlen();
  _host.redraw();
}

std::string JahresUebersichtState::zeitraumText() const {
  if (_zeitraumIndex >= _zeitraeume.size()) return "";
  const Zeitraum& z = _zeitraeume[_zeitraumIndex];
  return z.jahr ? "Jahr " + z.text : z.text;
}

void JahresUebersichtState::_ladeAbrechnungsStand() {
  _abrechnungsStand.clear();
  if (!_benutzer || _zeitraumIndex >= _zeitraeume.size()) return;
  try {
    _abrechnungsStand = AbrechnungenSeiteState::standImJahr(
        daten::AbrechnungRepository(_app.database()).alle(_benutzer->nr),
        _zeitraeume[_zeitraumIndex].jahr);
  } catch (const std::exception&) {
    // The figures above stand without it.
  }
}

void JahresUebersichtState::_zahlenAus(const Gelesen& gelesen) {
  ++_stand;
  _abrechnungsStand.clear();
  _zeilen.clear();
  _summe = Zeile{};
  _summe.name = kSumme;
  _abschnitte.clear();
  _gruppen.clear();
  _gewaehlt.reset();
  _freibetrag.reset();
  if (!_benutzer || _zeitraumIndex >= _zeitraeume.size()) return;
  const std::optional<int> jahr = _zeitraeume[_zeitraumIndex].jahr;
  _abrechnungsStand = AbrechnungenSeiteState::standImJahr(gelesen.abrechnungen, jahr);
  if (jahr) {
    _freibetragAus(*jahr, gelesen.jahresDienste, gelesen.aufteilung, gelesen.freibetragFehler);
  }
  if (gelesen.zahlenFehler) {
    _host.showSnackBar(*gelesen.zahlenFehler);
    return;
  }
  const std::vector<UebersichtPosten>& posten = gelesen.posten;

  std::map<std::int64_t, Zeile> jeGemeinde;
  std::map<std::string, Gruppe> jeGruppe;
  std::map<int, std::map<std::int64_t, std::int64_t>> jeAbschnitt;
  std::map<int, double> stundenJeAbschnitt;
  // A rate that changes within the period pays each service by its own day.
  std::map<std::int64_t, Verguetung::JeDienstgeber> verguetung;
  for (const UebersichtPosten& p : posten) {
    verguetung[p.gemeindeNr].dazu(p.stunden, p.satz);
    Zeile& zeile = jeGemeinde[p.gemeindeNr];
    zeile.gemeindeNr = p.gemeindeNr;
    zeile.name = p.gemeindeName;
    zeile.anzahl += p.anzahl;
    zeile.stunden += p.stunden;
    if (p.km) {
      if (const std::optional<double>& km = p.km->wert()) {
        zeile.km += *km * static_cast<double>(p.anzahl);
      } else if (std::find(zeile.ungueltigeKm.begin(), zeile.ungueltigeKm.end(), p.km->text()) ==
                 zeile.ungueltigeKm.end()) {
        zeile.ungueltigeKm.push_back(p.km->text());
      }
    }
    Gruppe& gruppe = jeGruppe[p.gruppe];
    gruppe.gruppe = p.gruppe;
    gruppe.anzahl += p.anzahl;
    gruppe.stunden += p.stunden;
    jeAbschnitt[p.abschnitt][p.gemeindeNr] += p.anzahl;
    stundenJeAbschnitt[p.abschnitt] += p.stunden;
  }

  _fahrtenAus(gelesen, jeGemeinde);

  std::vector<Geld> betraege;
  for (auto& [nr, zeile] : jeGemeinde) {
    zeile.betrag = verguetung[nr].betrag();
    _zeilen.push_back(std::move(zeile));
  }
  deutschSortieren(_zeilen, [](const Zeile& z) -> const std::string& { return z.name; });
  for (const Zeile& zeile : _zeilen) {
    _summe.anzahl += zeile.anzahl;
    _summe.stunden += zeile.stunden;
    _summe.km += zeile.km;
    _summe.fahrt += zeile.fahrt;
    if (zeile.betrag) betraege.push_back(*zeile.betrag);
  }
  if (!betraege.empty()) _summe.betrag = Verguetung::summe(betraege);
  for (auto& [name, gruppe] : jeGruppe) _gruppen.push_back(std::move(gruppe));

  const auto abschnitt = [&](int schluessel, std::string kurz, std::string lang) {
    Abschnitt a{std::move(kurz), std::move(lang), {}, 0, stundenJeAbschnitt[schluessel]};
    const auto& anzahlen = jeAbschnitt[schluessel];
    for (const Zeile& zeile : _zeilen) {
      auto it = anzahlen.find(zeile.gemeindeNr);
      const std::int64_t n = it == anzahlen.end() ? 0 : it->second;
      a.anzahlJeGemeinde.push_back(n);
      a.anzahl += n;
    }
    _abschnitte.push_back(std::move(a));
  };
  if (jahr) {
    for (int monat = 1; monat <= 12; ++monat) {
      abschnitt(monat, monatsNameKurz(monat), monatUndJahr(*jahr, monat));
    }
  } else {
    std::vector<int> jahre;
    for (const auto& [j, anzahlen] : jeAbschnitt) jahre.push_back(j);
    for (int j : jahre) abschnitt(j, std::to_string(j), std::to_string(j));
  }
}

void JahresUebersichtState::_fahrtenAus(const Gelesen& gelesen,
                                        std::map<std::int64_t, Zeile>& jeGemeinde) {
  if (gelesen.fahrtenFehler) {
    _host.showSnackBar(*gelesen.fahrtenFehler);
    return;
  }
  _erstattungen = gelesen.erstattungen;
  std::map<std::int64_t, std::vector<FahrtDienst>> jeGemeindeFahrten;
  for (const JahresUebersichtAbfrage::Fahrt& fahrt : gelesen.fahrten) {
    jeGemeindeFahrten[fahrt.gemeindeNr].push_back({fahrt.beginn, fahrt.km});
  }
  for (auto& [nr, zeile] : jeGemeinde) {
    const auto erstattung = _erstattungen.find(nr);
    zeile.fahrt = fahrtkostenBerechnen(
        erstattung == _erstattungen.end() ? KilometerErstattung{} : erstattung->second,
        jeGemeindeFahrten[nr]);
  }
}

void JahresUebersichtState::_ladeFreibetrag(int jahr) {
  if (!_benutzer) return;
  Gelesen g;
  try {
    g.jahresDienste = JahresUebersichtAbfrage(_app.database()).dienste(_benutzer->nr, jahr);
    g.aufteilung = daten::FreibetragRepository(_app.database()).aufteilung(_benutzer->nr, jahr);
  } catch (const std::exception& fehler) {
    lieferFehler(g.freibetragFehler, kNichtBerechnet, fehler);
  }
  _freibetrag.reset();
  _freibetragAus(jahr, g.jahresDienste, g.aufteilung, g.freibetragFehler);
}

void JahresUebersichtState::_freibetragAus(int jahr, const std::vector<UebersichtDienst>& dienste,
                                           const std::map<std::int64_t, Geld>& aufteilung,
                                           const std::optional<std::string>& fehler) {
  if (fehler) {
    _host.showSnackBar(*fehler);
    return;
  }
  try {
    _jahresDienste = dienste;
    const std::optional<Geld> freibetrag = freibetragFuer(jahr, _app.einstellungen().werte());
    if (!freibetrag) return;
    _freibetrag.emplace(jahr, *freibetrag, _jahresDienste, _app.uhr().jetztMs(), aufteilung);
  } catch (const std::exception& e) {
    _host.showSnackBar(kNichtBerechnet + fehlerGrund(e));
  }
}

std::string JahresUebersichtState::einnahmenText() const {
  if (!_freibetrag) return "";
  return "Einnahmen " + std::to_string(_freibetrag->jahr()) + ": " +
         euro(_freibetrag->einnahmen()) + " – davon gespielt " + euro(_freibetrag->gespielt()) +
         ", geplant " + euro(_freibetrag->geplant());
}

std::string JahresUebersichtState::genutztText() const {
  if (!_freibetrag) return "";
  return "Freibetrag " + euro(_freibetrag->freibetrag()) + ": genutzt " +
         euro(_freibetrag->genutzt()) + " (" + std::to_string(_freibetrag->prozent()) +
         " %), frei " + euro(_freibetrag->rest());
}

std::string JahresUebersichtState::ausgeschoepftText() const {
  if (!_freibetrag) return "";
  if (const auto monat = _freibetrag->ausgeschoepftImMonat()) {
    return "Mit den erfassten Diensten ist der Freibetrag im " +
           monatUndJahr(_freibetrag->jahr(), *monat) + " ausgeschöpft.";
  }
  return "Die erfassten Dienste bleiben unter dem Freibetrag.";
}

double JahresUebersichtState::balkenGespielt() const {
  if (!_freibetrag || _freibetrag->freibetrag() <= Geld()) return 0;
  return std::min(1.0, static_cast<double>(_freibetrag->gespielt().cent()) /
                           static_cast<double>(_freibetrag->freibetrag().cent()));
}

double JahresUebersichtState::balkenGeplant() const {
  if (!_freibetrag || _freibetrag->freibetrag() <= Geld()) return 0;
  return std::min(1.0 - balkenGespielt(),
                  static_cast<double>(_freibetrag->geplant().cent()) /
                      static_cast<double>(_freibetrag->freibetrag().cent()));
}

std::string JahresUebersichtState::aufteilungText(std::int64_t gemeindeNr) const {
  if (!_freibetrag) return "";
  for (const FreibetragJahr::Dienstgeber& d : _freibetrag->dienstgeber()) {
    if (d.nr == gemeindeNr && d.anteilAufgeteilt) return d.anteilAufgeteilt->zahlText();
  }
  return "";
}

void JahresUebersichtState::aufteilungUebernehmen(
    const std::map<std::int64_t, std::string>& texte) {
  if (!_freibetrag || !_benutzer) return;
  std::map<std::int64_t, Geld> anteile;
  for (const auto& [nr, text] : texte) {
    if (text.find_first_not_of(' ') == std::string::npos) continue;
    const std::optional<Geld> anteil = Geld::ausEingabe(text);
    if (!anteil) {
      _host.showSnackBar("„" + text + "“ ist kein Betrag. Die Aufteilung wurde nicht übernommen.");
      return;
    }
    anteile[nr] = *anteil;
  }
  if (auto fehler = FreibetragJahr::aufteilungFehler(_freibetrag->jahr(), _freibetrag->freibetrag(),
                                                     anteile)) {
    _host.showSnackBar(*fehler);
    return;
  }
  std::map<std::int64_t, std::int64_t> cent;
  for (const auto& [nr, anteil] : anteile) cent[nr] = anteil.cent();
  try {
    daten::FreibetragRepository(_app.database())
        .setzeAufteilung(_benutzer->nr, _freibetrag->jahr(), cent);
  } catch (const std::exception& fehler) {
    _host.showSnackBar("Die Aufteilung wurde nicht gespeichert. " + fehlerGrund(fehler));
    return;
  }
  // The allowance loads again from the write's announcement.
}

void JahresUebersichtState::aufteilungZuruecksetzen() {
  if (!_freibetrag) return;
  aufteilungUebernehmen({});
}

std::optional<ErklaerungDaten> JahresUebersichtState::erklaerungDaten(
    std::int64_t gemeindeNr) const {
  if (!_freibetrag || !_benutzer) return std::nullopt;
  for (const FreibetragJahr::Dienstgeber& d : _freibetrag->dienstgeber()) {
    if (d.nr != gemeindeNr) continue;
    ErklaerungDaten daten;
    daten.datenVerzeichnis = datenVerzeichnis();
    daten.name = _benutzer->name;
    if (const auto b = daten::BenutzerRepository(_app.database()).mitNr(_benutzer->nr)) {
      const std::string voll = b->vorname.value_or("") + (b->vorname && b->nachname ? " " : "") +
                               b->nachname.value_or("");
      if (!voll.empty()) daten.name = voll;
      daten.strasse = b->strasse.value_or("");
      daten.ort = b->ort.value_or("");
    }
    daten.dienstgeber = d.name;
    daten.jahr = _freibetrag->jahr();
    daten.freibetrag = euro(_freibetrag->freibetrag());
    daten.andere = euro(_freibetrag->anteilAndere(d));
    daten.hier = euro(_freibetrag->anteil(d));
    daten.erstellt = _app.uhr().zeitpunkt();
    return daten;
  }
  return std::nullopt;
}

std::string JahresUebersichtState::erklaerungDateiName(std::int64_t gemeindeNr) const {
  std::string name;
  if (_freibetrag) {
    for (const FreibetragJahr::Dienstgeber& d : _freibetrag->dienstgeber()) {
      if (d.nr == gemeindeNr) name = d.name;
    }
  }
  std::string teil;
  for (char c : name) {
    const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (ascii) {
      teil += c;
    } else if (!teil.empty() && teil.back() != '_' && (c == ' ' || c == '.' || c == '-')) {
      teil += '_';
    }
  }
  while (!teil.empty() && teil.back() == '_') teil.pop_back();
  const std::string jahr = _freibetrag ? std::to_string(_freibetrag->jahr()) : "";
  return "freibetrag_" + jahr + (teil.empty() ? "" : "_" + teil) + ".pdf";
}

void JahresUebersichtState::erklaerungSpeichern(std::int64_t gemeindeNr) {
  erklaerungSpeichern(
      gemeindeNr, [](const ErklaerungDaten& daten) { return ExportModul::erklaerungBytes(daten); });
}

void JahresUebersichtState::erklaerungSpeichern(
    std::int64_t gemeindeNr,
    const std::function<std::vector<unsigned char>(const ErklaerungDaten&)>& erstellen) {
  const std::optional<ErklaerungDaten> daten = erklaerungDaten(gemeindeNr);
  if (!daten) return;
  _datei.speichern(
      DateiExport::pdf(erklaerungDateiName(gemeindeNr)),
      [erstellen, daten = *daten](Progress&) { return DateiExport::ausBytes(erstellen(daten)); },
      [this](const std::string&) { _host.redraw(); });
}

std::optional<Arbeitsmappe> JahresUebersichtState::jahresMappe() const {
  if (!_freibetrag || !_benutzer) return std::nullopt;
  return SteuerjahrMappe::erstellen(_benutzer->name, *_freibetrag, _jahresDienste, _erstattungen);
}

void JahresUebersichtState::jahresMappeSpeichern() {
  if (!_freibetrag || !_benutzer) return;
  DateiExport::Art art{
      "steuerjahr_" + std::to_string(_freibetrag->jahr()) + ".xlsx", "Abbruch",
      [](const std::string& pfad) { return "Excel-Datei nach " + pfad + " gespeichert."; },
      [](const std::exception& fehler) {
        return "Die Excel-Datei wurde nicht erstellt: " + fehlerGrund(fehler);
      },
      [](const std::exception& fehler) {
        return "Die Excel-Datei konnte nicht gespeichert werden: " + fehlerGrund(fehler);
      }};
  // The worker builds the workbook from copies of the year's figures and services.
  _datei.speichern(art, [name = _benutzer->name, jahr = *_freibetrag, dienste = _jahresDienste,
                         erstattungen = _erstattungen](Progress& progress) {
    ExportModul::laden();
    progress.check();
    auto mappe = std::make_shared<const Arbeitsmappe>(
        SteuerjahrMappe::erstellen(name, jahr, dienste, erstattungen));
    progress.check();
    return DateiExport::Inhalt([mappe](AtomareDatei& datei, Progress&) {
      ExportModul::mappeSchreiben(*mappe, datei.temporaererPfad());
    });
  });
}

std::optional<double> JahresUebersichtState::stundenSatz() const {
  if (!_benutzer) return std::nullopt;
  const std::optional<Verguetung> verguetung = Verguetung::mitSatz(_benutzer->stundenSatz);
  if (!verguetung) return std::nullopt;
  return verguetung->stundenSatz();
}

std::optional<std::string> JahresUebersichtState::leerText() const {
  if (!_geladen) return std::string(kLaedt);
  if (!_benutzer) return std::string(kKeinBenutzer);
  if (!_hatDienste) return std::string(kKeineDiensteUeberhaupt);
  if (_zeilen.empty()) {
    const Zeitraum& z = _zeitraeume[_zeitraumIndex];
    return z.jahr ? "Im Jahr " + z.text + " sind keine Dienste erfasst."
                  : std::string(kKeineDiensteUeberhaupt);
  }
  return std::nullopt;
}

std::optional<std::string> JahresUebersichtState::satzHinweis() const {
  if (leerText() || stundenSatz() || _summe.betrag) return std::nullopt;
  return "Für " + _benutzer->name +
         " ist kein Stundensatz hinterlegt, daher wird keine Vergütung berechnet. Den Satz "
         "tragen Sie unter „Persönliche Daten“ ein.";
}

std::string JahresUebersichtState::kmHinweis(const Zeile& zeile) {
  std::string text;
  for (const FahrtDienst& dienst : zeile.fahrt.keineZahl) {
    if (!text.empty()) text += " ";
    text += kilometerKeineZahlText(dienst.km ? dienst.km->text() : "", dienst.beginn, zeile.name);
  }
  return text;
}

std::string JahresUebersichtState::fahrtText(const Zeile& zeile) {
  const Fahrtkosten& f = zeile.fahrt;
  return anzahlText(f.dienste) + " mit km, " + kilometer(f.kilometer) + " km gefahren, " +
         (f.betrag ? "Kilometergeld " + euro(*f.betrag) : std::string("kein Kilometergeld"));
}

std::string JahresUebersichtState::abschnitteTitel() const {
  const bool jahr = _zeitraumIndex < _zeitraeume.size() && _zeitraeume[_zeitraumIndex].jahr;
  return jahr ? kMonateTitel : kJahreTitel;
}

void JahresUebersichtState::naechsterAbschnitt() {
  if (_abschnitte.empty()) return;
  _gewaehlt = _gewaehlt ? std::min(*_gewaehlt + 1, _abschnitte.size() - 1) : 0;
  _host.redraw();
}

void JahresUebersichtState::vorigerAbschnitt() {
  if (_abschnitte.empty()) return;
  _gewaehlt = _gewaehlt ? (*_gewaehlt == 0 ? 0 : *_gewaehlt - 1) : _abschnitte.size() - 1;
  _host.redraw();
}

void JahresUebersichtState::waehleAbschnitt(std::size_t index) {
  if (index >= _abschnitte.size()) return;
  _gewaehlt = index;
  _host.redraw();
}

std::string JahresUebersichtState::anzahlText(std::int64_t anzahl) {
  return std::to_string(anzahl) + (anzahl == 1 ? " Dienst" : " Dienste");
}

std::string JahresUebersichtState::abschnittText(std::size_t index) const {
  if (index >= _abschnitte.size()) return "";
  const Abschnitt& a = _abschnitte[index];
  if (a.anzahl == 0) return a.lang + ": keine Dienste";
  std::string text = a.lang + ": " + anzahlText(a.anzahl) + ", " + stunden(a.stunden) + " Stunden";
  std::string teile;
  for (std::size_t i = 0; i < _zeilen.size() && i < a.anzahlJeGemeinde.size(); ++i) {
    if (a.anzahlJeGemeinde[i] == 0) continue;
    if (!teile.empty()) teile += ", ";
    teile += _zeilen[i].name + " " + std::to_string(a.anzahlJeGemeinde[i]);
  }
  return text + " – " + teile;
}

std::string JahresUebersichtState::gewaehlterAbschnittText() const {
  return _gewaehlt ? abschnittText(*_gewaehlt) : kTastenHinweis;
}

std::string JahresUebersichtState::abschnitteBeschreibung() const {
  if (_abschnitte.empty()) return leerText().value_or("");
  std::string text = abschnitteTitel() + ", " + zeitraumText() + ". ";
  for (std::size_t i = 0; i < _abschnitte.size(); ++i) text += abschnittText(i) + ". ";
  return text + kTastenHinweis;
}

std::string JahresUebersichtState::gruppenBeschreibung() const {
  if (_gruppen.empty()) return leerText().value_or("");
  std::string text = std::string(kGruppenTitel) + ", " + zeitraumText() + ": ";
  for (std::size_t i = 0; i < _gruppen.size(); ++i) {
    if (i > 0) text += "; ";
    text += "Gruppe " + _gruppen[i].gruppe + " " + anzahlText(_gruppen[i].anzahl) + ", " +
            stunden(_gruppen[i].stunden) + " Stunden";
  }
  return text + ".";
}

std::string JahresUebersichtState::euro(Geld betrag) { return betrag.text(); }

std::string JahresUebersichtState::stunden(double wert) { return deutscheZahl(wert, 2); }

std::string JahresUebersichtState::kilometer(double wert) {
  return deutscheZahlOhneNullen(wert, 2);
}

std::string JahresUebersichtState::gemeindeFarbe(std::size_t position) {
  // Ordered so that each colour lies as far as possible from all before it, in normal sight
  // and in the protan and deutan views alike; neighbours in the table and in a bar's stack
  // are never alike.
  static constexpr const char* kFarben[kEigeneFarben] = {
      "#0072B2", "#E69F00", "#44BB99", "#66CCEE", "#117733", "#DDCC77", "#AA3377",
      "#EE6677", "#D55E00", "#FFAABB", "#EE8866", "#999933", "#CC79A7", "#56B4E9"};
  const std::string farbe = kFarben[position % kEigeneFarben];
  if (position < kEigeneFarben) return farbe;
  // Further rows take the same order again, darker each round.
  const double anteil = std::pow(0.6, static_cast<double>(position / kEigeneFarben));
  const Farbe f = *farbeAusHex(farbe);
  return alsHex({f.rot * anteil, f.gruen * anteil, f.blau * anteil});
}

std::string JahresUebersichtState::pdfDateiName() const {
  if (_zeitraumIndex < _zeitraeume.size() && _zeitraeume[_zeitraumIndex].jahr) {
    return "jahresuebersicht_" + _zeitraeume[_zeitraumIndex].text + ".pdf";
  }
  return "jahresuebersicht_gesamt.pdf";
}

UebersichtPdfDaten JahresUebersichtState::pdfDaten(const std::string& heute) const {
  UebersichtPdfDaten daten;
  daten.datenVerzeichnis = datenVerzeichnis();
  daten.dokumentTitel = std::string(kTitel) + " " + zeitraumText();
  daten.autor = benutzerName();
  daten.erstellt = _app.uhr().zeitpunkt();
  daten.titel = std::string(kTitel) + " – " + zeitraumText();
  daten.unterzeile = benutzerName() + " · Stand " + heute;
  daten.spalten = {kSpalteDienstgeber, kSpalteDienste, kSpalteStunden, kSpalteVerguetung,
                   kSpalteKm};
  const auto zeile = [](const Zeile& z) {
    std::string km = kilometer(z.km);
    if (!z.ungueltigeKm.empty()) km += " *";
    return UebersichtPdfZeile{z.name, std::to_string(z.anzahl), stunden(z.stunden),
                              z.betrag ? euro(*z.betrag) : kOhneBetrag, km};
  };
  for (const Zeile& z : _zeilen) {
    daten.zeilen.push_back(zeile(z));
    daten.farben.push_back(gemeindeFarbe(daten.farben.size()));
    const std::string hinweis = kmHinweis(z);
    if (!hinweis.empty()) daten.hinweise.push_back("* " + hinweis);
  }
  daten.summe = zeile(_summe);
  std::string fahrten;
  for (const Zeile& z : _zeilen) fahrten += z.name + " " + fahrtText(z) + "; ";
  daten.fahrten = std::string(kFahrtenTitel) + ": " + fahrten + "zusammen " + fahrtText(_summe);
  daten.satzHinweis = satzHinweis();
  daten.abschnitteTitel = abschnitteTitel();
  for (const Abschnitt& a : _abschnitte) {
    daten.abschnitte.push_back({a.kurz, a.anzahlJeGemeinde, a.anzahl});
  }
  daten.gruppenTitel = kGruppenTitel;
  for (const Gruppe& g : _gruppen) {
    daten.gruppen.push_back({g.gruppe, g.anzahl, setEntgeltgruppeStyle(g.gruppe)});
  }
  return daten;
}

void JahresUebersichtState::alsPdfSpeichern() {
  const LocalDateTime jetzt = _app.uhr().jetzt();
  char heute[16];
  std::snprintf(heute, sizeof heute, "%02d.%02d.%04d", jetzt.day, jetzt.month, jetzt.year);
  if (leerText()) return;
  // The page's data is taken now; the worker only lays it out.
  alsPdfSpeichern([daten = pdfDaten(heute)] { return ExportModul::uebersichtBytes(daten); });
}

void JahresUebersichtState::alsPdfSpeichern(
    const std::function<std::vector<unsigned char>()>& erstellen) {
  if (leerText()) return;
  DateiExport::Art art = DateiExport::pdf(pdfDateiName());
  // The reason alone, without "Unerwarteter Fehler", as the overview always said it.
  art.nichtErstellt = [](const std::exception& fehler) {
    const auto* db = dynamic_cast<const db::DbError*>(&fehler);
    return "Das PDF wurde nicht erstellt: " +
           (db ? db->germanReason() : std::string(fehler.what()));
  };
  _datei.speichern(
      art, [erstellen](Progress&) { return DateiExport::ausBytes(erstellen()); },
      [this](const std::string&) { _host.redraw(); });
}

}  // namespace orvel
