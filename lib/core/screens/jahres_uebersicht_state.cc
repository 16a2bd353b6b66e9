#include "screens/jahres_uebersicht_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "db/db_error.h"
#include "reports/abrechnung.h"
#include "screens/fehler_grund.h"
#include "util/atomare_datei.h"
#include "util/zeit.h"

namespace orvel {

namespace {

constexpr std::array<const char*, 12> kMonateKurz = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                                     "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
constexpr std::array<const char*, 12> kMonateLang = {
    "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// Digits with a dot between thousands and a comma before the decimals.
std::string deutsch(bool negativ, std::int64_t ganz, const std::string& nachkomma) {
  std::string ziffern = std::to_string(ganz);
  std::string text;
  for (std::size_t i = 0; i < ziffern.size(); ++i) {
    if (i > 0 && (ziffern.size() - i) % 3 == 0) text += '.';
    text += ziffern[i];
  }
  if (!nachkomma.empty()) text += "," + nachkomma;
  return (negativ ? "-" : "") + text;
}

std::string mitZweiStellen(double wert, bool nullenWeg) {
  const std::int64_t c = JahresUebersichtState::cent(wert);
  const std::int64_t betrag = std::llabs(c);
  char rest[4];
  std::snprintf(rest, sizeof rest, "%02d", static_cast<int>(betrag % 100));
  std::string nachkomma = rest;
  if (nullenWeg) {
    while (!nachkomma.empty() && nachkomma.back() == '0') nachkomma.pop_back();
  }
  return deutsch(c < 0, betrag / 100, nachkomma);
}

}  // namespace

JahresUebersichtState::JahresUebersichtState(ScreenHost& host, AppZustand& app,
                                             std::optional<int> heute)
    : _host(host), _app(app) {
  _ladeZeitraeume(heute);
  _ladeZahlen();
}

void JahresUebersichtState::_ladeZeitraeume(std::optional<int> heute) {
  if (!_app.aktuelleBenutzerNr()) return;
  try {
    JahresUebersichtAbfrage abfrage(_app.database());
    _benutzer = abfrage.benutzer(*_app.aktuelleBenutzerNr());
    if (!_benutzer) return;
    const std::vector<int> jahre = abfrage.jahreMitDiensten(_benutzer->nr);
    _hatDienste = !jahre.empty();
    const int diesesJahr = heute ? *heute : currentYear();
    for (int jahr : jahre) {
      if (jahr == diesesJahr) _zeitraumIndex = _zeitraeume.size();
      _zeitraeume.push_back({std::to_string(jahr), jahr});
    }
    _zeitraeume.push_back({kGesamterZeitraum, std::nullopt});
  } catch (const std::exception& fehler) {
    _host.showSnackBar("Die Jahresübersicht konnte nicht geladen werden. " + fehlerGrund(fehler));
  }
}

void JahresUebersichtState::waehleZeitraum(std::size_t index) {
  if (index >= _zeitraeume.size() || index == _zeitraumIndex) return;
  _zeitraumIndex = index;
  _ladeZahlen();
  _host.redraw();
}

std::string JahresUebersichtState::zeitraumText() const {
  if (_zeitraumIndex >= _zeitraeume.size()) return "";
  const Zeitraum& z = _zeitraeume[_zeitraumIndex];
  return z.jahr ? "Jahr " + z.text : z.text;
}

void JahresUebersichtState::_ladeZahlen() {
  _zeilen.clear();
  _summe = Zeile{};
  _summe.name = kSumme;
  _abschnitte.clear();
  _gruppen.clear();
  _gewaehlt.reset();
  if (!_benutzer || _zeitraumIndex >= _zeitraeume.size()) return;
  const std::optional<int> jahr = _zeitraeume[_zeitraumIndex].jahr;

  std::vector<UebersichtPosten> posten;
  try {
    posten = JahresUebersichtAbfrage(_app.database()).posten(_benutzer->nr, jahr);
  } catch (const std::exception& fehler) {
    _host.showSnackBar("Die Jahresübersicht konnte nicht geladen werden. " + fehlerGrund(fehler));
    return;
  }

  std::map<std::int64_t, Zeile> jeGemeinde;
  std::map<std::string, Gruppe> jeGruppe;
  std::map<int, std::map<std::int64_t, std::int64_t>> jeAbschnitt;
  std::map<int, double> stundenJeAbschnitt;
  for (const UebersichtPosten& p : posten) {
    Zeile& zeile = jeGemeinde[p.gemeindeNr];
    zeile.gemeindeNr = p.gemeindeNr;
    zeile.name = p.gemeindeName;
    zeile.anzahl += p.anzahl;
    zeile.stunden += p.stunden;
    if (p.km) {
      if (const std::optional<double> km = abrechnungsKilometer(*p.km)) {
        zeile.km += *km * static_cast<double>(p.anzahl);
      } else if (std::find(zeile.ungueltigeKm.begin(), zeile.ungueltigeKm.end(), *p.km) ==
                 zeile.ungueltigeKm.end()) {
        zeile.ungueltigeKm.push_back(*p.km);
      }
    }
    Gruppe& gruppe = jeGruppe[p.gruppe];
    gruppe.gruppe = p.gruppe;
    gruppe.anzahl += p.anzahl;
    gruppe.stunden += p.stunden;
    jeAbschnitt[p.abschnitt][p.gemeindeNr] += p.anzahl;
    stundenJeAbschnitt[p.abschnitt] += p.stunden;
  }

  const std::optional<double> satz = stundenSatz();
  for (auto& [nr, zeile] : jeGemeinde) {
    if (satz) zeile.betrag = zeile.stunden * *satz;
    _zeilen.push_back(std::move(zeile));
  }
  std::stable_sort(_zeilen.begin(), _zeilen.end(),
                   [](const Zeile& a, const Zeile& b) { return a.name < b.name; });
  for (const Zeile& zeile : _zeilen) {
    _summe.anzahl += zeile.anzahl;
    _summe.stunden += zeile.stunden;
    _summe.km += zeile.km;
    if (zeile.betrag) _summe.betrag = _summe.betrag.value_or(0) + *zeile.betrag;
  }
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
      abschnitt(monat, kMonateKurz[monat - 1],
                std::string(kMonateLang[monat - 1]) + " " + std::to_string(*jahr));
    }
  } else {
    std::vector<int> jahre;
    for (const auto& [j, anzahlen] : jeAbschnitt) jahre.push_back(j);
    for (int j : jahre) abschnitt(j, std::to_string(j), std::to_string(j));
  }
}

std::optional<double> JahresUebersichtState::stundenSatz() const {
  // The statement writes a missing rate as 0; either way nothing is paid.
  if (!_benutzer || !_benutzer->stundenSatz || *_benutzer->stundenSatz == 0) return std::nullopt;
  return _benutzer->stundenSatz;
}

std::optional<std::string> JahresUebersichtState::leerText() const {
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
  if (leerText() || stundenSatz()) return std::nullopt;
  return "Für " + _benutzer->name +
         " ist kein Stundensatz hinterlegt, daher wird keine Vergütung berechnet. Den Satz "
         "tragen Sie unter „Persönliche Daten“ ein.";
}

std::string JahresUebersichtState::kmHinweis(const Zeile& zeile) {
  if (zeile.ungueltigeKm.empty()) return "";
  std::string texte;
  for (std::size_t i = 0; i < zeile.ungueltigeKm.size(); ++i) {
    if (i > 0) texte += i + 1 == zeile.ungueltigeKm.size() ? " und " : ", ";
    texte += "„" + zeile.ungueltigeKm[i] + "“";
  }
  return zeile.ungueltigeKm.size() == 1
             ? "Die Kilometerangabe " + texte + " ist keine Zahl und zählt 0."
             : "Die Kilometerangaben " + texte + " sind keine Zahlen und zählen 0.";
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

std::int64_t JahresUebersichtState::cent(double betrag) {
  if (!std::isfinite(betrag) || betrag == 0) return 0;
  // 15 significant digits: the precision that a spreadsheet shows and rounds from.
  char text[40];
  std::snprintf(text, sizeof text, "%.14e", std::fabs(betrag));
  std::int64_t ziffern = 0;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') ziffern = ziffern * 10 + (*p - '0');
  }
  const int exponent = std::atoi(p + 1);
  // betrag = ziffern * 10^(exponent - 14), so cents = ziffern * 10^(exponent - 12).
  const int stellen = exponent - 12;
  std::int64_t ergebnis = 0;
  if (stellen >= 0) {
    if (stellen > 3) return std::llround(betrag * 100);
    ergebnis = ziffern;
    for (int i = 0; i < stellen; ++i) ergebnis *= 10;
  } else if (-stellen <= 18) {
    std::int64_t teiler = 1;
    for (int i = 0; i < -stellen; ++i) teiler *= 10;
    ergebnis = (ziffern + teiler / 2) / teiler;
  }
  return betrag < 0 ? -ergebnis : ergebnis;
}

std::string JahresUebersichtState::euro(double betrag) {
  return mitZweiStellen(betrag, false) + "\u00a0€";
}

std::string JahresUebersichtState::stunden(double wert) { return mitZweiStellen(wert, false); }

std::string JahresUebersichtState::kilometer(double wert) { return mitZweiStellen(wert, true); }

std::string JahresUebersichtState::gemeindeFarbe(std::int64_t gemeindeNr) {
  // Golden-ratio steps around the colour wheel keep neighbouring numbers far apart.
  const double h = std::fmod(static_cast<double>(gemeindeNr) * 0.6180339887498949, 1.0) * 6;
  // Alternating lightness parts hues that the steps bring close together.
  const double s = 0.62, l = gemeindeNr % 2 == 0 ? 0.58 : 0.46;
  const double c = (1 - std::fabs(2 * l - 1)) * s;
  const double x = c * (1 - std::fabs(std::fmod(h, 2) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  const double m = l - c / 2;
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround((r + m) * 255)),
                static_cast<int>(std::lround((g + m) * 255)),
                static_cast<int>(std::lround((b + m) * 255)));
  return text;
}

std::string JahresUebersichtState::pdfDateiName() const {
  if (_zeitraumIndex < _zeitraeume.size() && _zeitraeume[_zeitraumIndex].jahr) {
    return "jahresuebersicht_" + _zeitraeume[_zeitraumIndex].text + ".pdf";
  }
  return "jahresuebersicht_gesamt.pdf";
}

void JahresUebersichtState::alsPdfSpeichern(
    const std::function<std::vector<unsigned char>()>& erstellen) {
  if (leerText()) return;
  std::shared_ptr<const std::vector<unsigned char>> bytes;
  try {
    bytes = std::make_shared<const std::vector<unsigned char>>(erstellen());
  } catch (const std::exception& fehler) {
    // As the report form says it: the reason alone, without "Unerwarteter Fehler".
    const auto* db = dynamic_cast<const db::DbError*>(&fehler);
    _host.showSnackBar("Das PDF wurde nicht erstellt: " +
                       (db ? db->germanReason() : std::string(fehler.what())));
    return;
  }
  const AliveGuard::Watch lebt = _alive.watch();
  ScreenHost* host = &_host;
  _host.chooseSavePath(
      kDialogTitel, pdfDateiName(), [bytes, lebt, host](std::optional<std::string> pfad) {
        std::string meldung = kAbbruch;
        if (pfad) {
          try {
            AtomareDatei::schreiben(*pfad, *bytes);
            meldung = "PDF-Datei in " + *pfad + " gespeichert.";
          } catch (const std::exception& fehler) {
            meldung = std::string("Die PDF-Datei wurde nicht gespeichert: ") + fehler.what();
          }
        }
        if (lebt.alive()) host->showSnackBar(meldung);
      });
}

}  // namespace orvel
