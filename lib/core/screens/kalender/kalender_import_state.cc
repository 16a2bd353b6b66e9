#include "screens/kalender/kalender_import_state.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "daten/dienst_repository.h"
#include "daten/entgelt_repository.h"
#include "daten/gemeinde_repository.h"
#include "kalender/kalender_abruf.h"
#include "kalender/kalender_export.h"
#include "kalender/kalender_leser.h"
#include "kalender/kalender_zuordnung.h"
#include "screens/dienst_formular.h"
#include "screens/fehler_grund.h"
#include "screens/loeschen_rueckgaengig.h"
#include "util/deutsche_datumsformate.h"
#include "util/deutsche_sortierung.h"
#include "util/kilometer.h"
#include "util/zeit.h"

namespace orvel {

namespace {

std::string uhrzeit(std::int64_t ms) {
  const auto t = fromEpochMillis(ms);
  if (!t) return {};
  char puffer[8];
  std::snprintf(puffer, sizeof puffer, "%02d:%02d", t->hour, t->minute);
  return puffer;
}

std::string anzahlDienste(std::size_t n) {
  return n == 1 ? std::string("1 Dienst") : std::to_string(n) + " Dienste";
}

std::string kmAus(const kalender::KalenderTermin& t) {
  std::string bemerkung, km;
  kalender::KalenderExport::ausBeschreibung(t.beschreibung, bemerkung, km);
  return km;
}

std::string kmHinweis(const std::string& km, const kalender::KalenderTermin& t) {
  return "„" + km + "“ ist keine Kilometerzahl: „" + t.titel + "“ am " + kurzesDatum(t.beginnMs) +
         " lässt sich so nicht übernehmen; bitte im Kalender berichtigen oder abwählen.";
}

}  // namespace

KalenderImportState::KalenderImportState(ScreenHost& host, AppZustand& app, Abruf abruf)
    : _host(host), _app(app), _abruf(std::move(abruf)) {
  if (!_abruf) {
    _abruf = [](const std::string& adresse, kalender::KalenderAbruf::Antwort antwort) {
      kalender::KalenderAbruf::holen(adresse, std::move(antwort));
    };
  }
  const int jahr = _app.uhr().jahr();
  _von = toEpochMillis({jahr, 1, 1, 0, 0, 0, 0});
  _bis = toEpochMillis({jahr + 1, 1, 1, 0, 0, 0, 0});
  _stammdatenLaden();
  // What is already stored decides what the preview offers: after an import, its undo, or a
  // change of the employers and items the rows are matched again.
  _aenderungen = app.database().changes().subscribe([this](const daten::Change& aenderung) {
    using daten::Table;
    const bool stammdaten =
        aenderung.touches(Table::Gemeinde) || aenderung.touches(Table::EntgeltTabelle);
    if (stammdaten) {
      try {
        _stammdatenLaden();
      } catch (const std::exception& e) {
        _host.showSnackBar(fehlerGrund(e));
      }
    }
    if (stammdaten || aenderung.touches(Table::Dienste) ||
        aenderung.touches(Table::KalenderHerkunft) || aenderung.touches(Table::KalenderRegel)) {
      if (!_letzterText.empty()) textLaden(_letzterText);
    }
  });
}

void KalenderImportState::_stammdatenLaden() {
  _gemeinden = daten::GemeindeRepository(_app.database()).alle();
  // New services go to employers still played for; a rule that names another matches none.
  std::erase_if(_gemeinden, [](const daten::Gemeinde& g) { return !g.aktiv(); });
  _entgelte = daten::EntgeltRepository(_app.database()).alle();
}

void KalenderImportState::setZeitraum(std::int64_t von, std::int64_t bis) {
  // Whole days from their midnights, whatever time of day the fields hold.
  _von = tagesAnfang(von);
  _bis = tagesAnfang(bis);
  if (!_letzterText.empty()) textLaden(_letzterText);
  _host.redraw();
}

void KalenderImportState::dateiWaehlen() {
  _host.chooseOpenPath(kDialogTitel, kFilterName, "*.ics",
                       _alive.wrap([this](std::optional<std::string> pfad) {
                         if (pfad) dateiLaden(*pfad);
                       }));
}

void KalenderImportState::dateiLaden(const std::string& pfad) {
  // The file is read on the worker with the rest of the preview.
  _vorschauStarten([pfad](std::string& text) {
    std::ifstream in(pfad, std::ios::binary);
    std::stringstream inhalt;
    if (!in || !(inhalt << in.rdbuf())) return false;
    text = inhalt.str();
    return true;
  });
}

void KalenderImportState::abonnementLaden(const std::string& adresse) {
  _abruf(adresse, _alive.wrap([this](std::optional<std::string> text, std::string fehler) {
    if (text) {
      textLaden(*text);
      return;
    }
    _zeilen.clear();
    _fehler = fehler;
    _host.showSnackBar(fehler);
    _host.redraw();
  }));
}

void KalenderImportState::textLaden(const std::string& text) {
  _vorschauStarten([text](std::string& ziel) {
    ziel = text;
    return true;
  });
}

std::optional<double> KalenderImportState::_stunden(const std::vector<daten::Entgelt>& entgelte,
                                                    const Zeile& zeile) {
  if (!zeile.entgeltId) return std::nullopt;
  for (const daten::Entgelt& e : entgelte) {
    if (e.entgeltId == *zeile.entgeltId && e.stundenFaktor && *e.stundenFaktor > 0) {
      return e.stundenFaktor;
    }
  }
  return std::nullopt;
}

void KalenderImportState::_endeNachEntgelt(const std::vector<daten::Entgelt>& entgelte,
                                           Zeile& zeile) {
  if (!zeile.termin.ohneEnde) return;
  constexpr double kStunde = 3600 * 1000;
  const double stunden = _stunden(entgelte, zeile).value_or(1.0);
  zeile.termin.endeMs = zeile.termin.beginnMs + static_cast<std::int64_t>(stunden * kStunde + 0.5);
}

void KalenderImportState::_vorschauStarten(std::function<bool(std::string& text)> lesen) {
  const auto benutzer = _app.aktuelleBenutzerNr();
  if (!benutzer) {
    _zeilen.clear();
    _hinweise.clear();
    _bereitsUebernommen = 0;
    _fehler = kKeinBenutzer;
    _host.showSnackBar(*_fehler);
    _host.redraw();
    return;
  }
  auto vorschau = std::make_shared<Vorschau>();
  _laeuft = std::make_shared<Progress>();
  _host.runOnWorker({kWirdGelesen,
                     [lesen = std::move(lesen), vorschau, benutzer = *benutzer, von = _von,
                      bis = _bis, database = _app.database().forWorker()](Progress& progress) {
                       std::string text;
                       if (!lesen(text)) {
                         vorschau->fehler = kNichtGelesen;
                         return;
                       }
                       *vorschau = vorschauBauen(*database, text, benutzer, von, bis, progress);
                     },
                     _alive.wrap([this, vorschau, laeuft = _laeuft](std::exception_ptr fehler) {
                       if (_laeuft == laeuft) _laeuft.reset();
                       if (Progress::isCancellation(fehler)) return;
                       if (fehler) {
                         try {
                           std::rethrow_exception(fehler);
                         } catch (const std::exception& e) {
                           vorschau->fehler = fehlerGrund(e);
                         }
                         vorschau->zeilen.clear();
                       }
                       _vorschauZeigen(std::move(*vorschau));
                     }),
                     _laeuft});
}

void KalenderImportState::_vorschauZeigen(Vorschau vorschau) {
  _zeilen = std::move(vorschau.zeilen);
  _hinweise = std::move(vorschau.hinweise);
  _bereitsUebernommen = vorschau.bereitsUebernommen;
  _fehler = std::move(vorschau.fehler);
  if (vorschau.gelesen) {
    _letzterText = std::move(vorschau.text);
    _gemeinden = std::move(vorschau.gemeinden);
    _entgelte = std::move(vorschau.entgelte);
  }
  if (_fehler) _host.showSnackBar(*_fehler);
  _host.redraw();
}

KalenderImportState::~KalenderImportState() {
  if (_laeuft) _laeuft->cancel();
}

KalenderImportState::Vorschau KalenderImportState::vorschauBauen(daten::Database& database,
                                                                 const std::string& text,
                                                                 std::int64_t benutzer,
                                                                 std::int64_t von, std::int64_t bis,
                                                                 Progress& progress) {
  Vorschau v;
  kalender::KalenderInhalt inhalt;
  try {
    inhalt = kalender::KalenderLeser::lesen(text, von, bis);
  } catch (const kalender::KalenderFehler& e) {
    v.fehler = e.what();
    return v;
  }
  progress.check();
  v.gelesen = true;
  v.text = text;
  v.hinweise = std::move(inhalt.hinweise);

  v.gemeinden = daten::GemeindeRepository(database).alle();
  // New services go to employers still played for; a rule that names another matches none.
  std::erase_if(v.gemeinden, [](const daten::Gemeinde& g) { return !g.aktiv(); });
  v.entgelte = daten::EntgeltRepository(database).alle();
  daten::KalenderRepository kalender(database);
  const kalender::KalenderZuordnung zuordnung(v.gemeinden, v.entgelte, kalender.regeln());
  std::map<std::pair<std::string, std::string>, daten::KalenderHerkunft> gespeichert;
  for (daten::KalenderHerkunft& h : kalender.herkunftFuerBenutzer(benutzer)) {
    gespeichert.emplace(std::make_pair(h.uid, h.recurrenceId), std::move(h));
  }
  daten::DienstRepository dienste(database);
  std::map<std::pair<std::string, std::string>, kalender::KalenderTermin> gesehen;

  progress.setTotal(static_cast<std::int64_t>(inhalt.termine.size()));
  for (kalender::KalenderTermin& t : inhalt.termine) {
    progress.advance();
    if (progress.done() % 256 == 0) progress.check();
    const auto schluessel = std::make_pair(t.uid, t.recurrenceId);
    // A file may name one occurrence twice; the first counts, and a second that differs is
    // said, not guessed away.
    if (!t.uid.empty()) {
      const auto [erster, neu] = gesehen.emplace(schluessel, t);
      if (!neu) {
        const kalender::KalenderTermin& a = erster->second;
        if (std::tie(a.beginnMs, a.endeMs, a.titel, a.ort, a.beschreibung) !=
            std::tie(t.beginnMs, t.endeMs, t.titel, t.ort, t.beschreibung)) {
          v.hinweise.push_back("Zwei verschiedene Termine mit derselben UID: „" + t.titel +
                               "“ am " + kurzesDatum(t.beginnMs) + " wurde nicht gelesen, „" +
                               a.titel + "“ am " + kurzesDatum(a.beginnMs) + " schon.");
        }
        continue;
      }
    }
    Zeile zeile;
    std::optional<std::int64_t> vorhanden;
    std::int64_t vorherBeginn = 0;
    if (auto it = gespeichert.find(schluessel); it != gespeichert.end()) {
      vorhanden = it->second.diensteId;
      vorherBeginn = it->second.beginn;
    } else if (const std::int64_t eigener = kalender::KalenderExport::diensteIdAus(t.uid);
               eigener != 0 && t.uid == kalender::KalenderExport::uidFuer(benutzer, eigener)) {
      // Our own export read back: the service it came from is the stored one.
      if (auto d = dienste.dienstMitNr(eigener); d && d->benutzerId == benutzer) {
        vorhanden = eigener;
        vorherBeginn = d->datumVon.value_or(0);
      }
    }
    if (vorhanden && vorherBeginn == t.beginnMs) {
      ++v.bereitsUebernommen;
      continue;
    }
    zeile.gemeindeId = zuordnung.gemeindeFuer(t);
    zeile.entgeltId = zuordnung.entgeltFuer(t);
    if (vorhanden) {
      zeile.verschobenerDienst = vorhanden;
      zeile.alterBeginn = vorherBeginn;
      // Nothing stored changes without a tick of its own.
      zeile.angehakt = false;
    }
    if (const std::string km = kmAus(t); !Kilometer(km).wert()) {
      v.hinweise.push_back(kmHinweis(km, t));
    }
    zeile.termin = std::move(t);
    _endeNachEntgelt(v.entgelte, zeile);
    v.zeilen.push_back(std::move(zeile));
  }
  if (v.zeilen.empty()) v.hinweise.insert(v.hinweise.begin(), kKeineNeuen);
  return v;
}

std::string KalenderImportState::datumText(std::size_t i) const {
  // "Do., 14. März 2024 09:30" without the time, which has a column of its own.
  const std::string text = convertIntToWoDateTime(_zeilen.at(i).termin.beginnMs);
  return text.substr(0, text.rfind(' '));
}

std::string KalenderImportState::zeitText(std::size_t i) const {
  const Zeile& z = _zeilen.at(i);
  return uhrzeit(z.termin.beginnMs) + "–" + uhrzeit(z.termin.endeMs);
}

std::string KalenderImportState::statusText(std::size_t i) const {
  const Zeile& z = _zeilen.at(i);
  if (z.termin.ohneEnde) {
    const std::string ende = _stunden(_entgelte, z) ? kEndeAngenommen : kEndeEineStunde;
    if (!z.verschobenerDienst) return ende;
    return ende + "; " + kVerschoben + " (vorher " + kurzesDatum(z.alterBeginn) + " " +
           uhrzeit(z.alterBeginn) + ")";
  }
  if (!z.verschobenerDienst) return {};
  return std::string(kVerschoben) + " (vorher " + kurzesDatum(z.alterBeginn) + " " +
         uhrzeit(z.alterBeginn) + ")";
}

void KalenderImportState::setAngehakt(std::size_t i, bool wert) {
  _zeilen.at(i).angehakt = wert;
  _host.redraw();
}

void KalenderImportState::setGemeinde(std::size_t i, std::int64_t gemeindeId) {
  _zeilen.at(i).gemeindeId = gemeindeId;
  _zeilen.at(i).gemeindeGewaehlt = true;
  _host.redraw();
}

void KalenderImportState::setEntgelt(std::size_t i, std::int64_t entgeltId) {
  _zeilen.at(i).entgeltId = entgeltId;
  _zeilen.at(i).entgeltGewaehlt = true;
  _endeNachEntgelt(_entgelte, _zeilen.at(i));
  _host.redraw();
}

std::size_t KalenderImportState::angehakt() const {
  std::size_t n = 0;
  for (const Zeile& z : _zeilen) n += z.angehakt ? 1 : 0;
  return n;
}

void KalenderImportState::uebernehmen() {
  const auto benutzer = _app.aktuelleBenutzerNr();
  if (!benutzer) {
    _host.showSnackBar(kKeinBenutzer);
    return;
  }
  std::vector<daten::Dienst> neu;
  std::vector<daten::KalenderHerkunft> herkunft;
  std::vector<daten::KalenderVerschiebung> verschoben;
  std::vector<daten::KalenderRegel> regeln;
  for (std::size_t i = 0; i < _zeilen.size(); ++i) {
    if (_zeilen[i].angehakt &&
        DienstFormular::endeVorBeginn({_zeilen[i].termin.beginnMs, _zeilen[i].termin.endeMs})) {
      _host.showSnackBar(kEndeVorBeginn + datumText(i) + kEndeVorBeginnRat);
      return;
    }
  }
  for (const Zeile& z : _zeilen) {
    if (!z.angehakt) continue;
    const kalender::KalenderTermin& t = z.termin;
    if (z.verschobenerDienst) {
      verschoben.push_back({*z.verschobenerDienst, t.uid, t.recurrenceId, t.beginnMs, t.endeMs});
      continue;
    }
    if (!z.gemeindeId || !z.entgeltId) {
      _host.showSnackBar(kOhneZuordnung);
      return;
    }
    daten::Dienst d;
    d.benutzerId = benutzer;
    d.gemeindeId = z.gemeindeId;
    d.entgeltId = z.entgeltId;
    d.datumVon = t.beginnMs;
    d.datumBis = t.endeMs;
    d.stundenGenau = t.endeMs - t.beginnMs;
    std::string bemerkung, km;
    kalender::KalenderExport::ausBeschreibung(t.beschreibung, bemerkung, km);
    // A km text that is no number would stop the parish's statement later: refused here.
    if (!Kilometer(km).wert()) {
      _host.showSnackBar(kmHinweis(km, t) + " Nichts wurde übernommen.");
      return;
    }
    d.bemerkung = bemerkung;
    d.km = km;
    neu.push_back(std::move(d));
    herkunft.push_back({0, t.uid, t.recurrenceId, t.beginnMs});
    const std::string wortG = kalender::KalenderZuordnung::wortFuerGemeinde(t);
    const std::string wortE = kalender::KalenderZuordnung::wortFuerEntgelt(t);
    if (z.gemeindeGewaehlt && !wortG.empty()) {
      regeln.push_back({daten::KalenderRegel::kGemeinde, wortG, *z.gemeindeId});
    }
    if (z.entgeltGewaehlt && !wortE.empty()) {
      regeln.push_back({daten::KalenderRegel::kEntgelt, wortE, *z.entgeltId});
    }
  }
  if (neu.empty() && verschoben.empty()) return;
  daten::KalenderRepository kalender(_app.database());
  try {
    _protokoll = kalender.uebernehmen(neu, herkunft, verschoben, regeln);
  } catch (const std::exception& e) {
    _host.showSnackBar(std::string(kNichtUebernommen) + fehlerGrund(e));
    return;
  }
  const std::size_t neuGeschrieben = _protokoll->neu.size();
  const std::size_t verschobenGeschrieben = _protokoll->vorher.size();
  std::string text =
      neuGeschrieben == 0 ? std::string() : anzahlDienste(neuGeschrieben) + " übernommen";
  if (verschobenGeschrieben > 0) {
    text += text.empty() ? anzahlDienste(verschobenGeschrieben) + " verschoben"
                         : ", " + std::to_string(verschobenGeschrieben) + " verschoben";
  }
  if (text.empty()) text = "Kein Dienst übernommen";
  text += ".";
  if (const std::size_t n = _protokoll->schonUebernommen; n > 0) {
    // This window's list predates the other's import; it shows what is still open.
    if (!_letzterText.empty()) textLaden(_letzterText);
    text += n == 1
                ? " 1 Termin hatte ein anderes Fenster schon übernommen."
                : " " + std::to_string(n) + " Termine hatte ein anderes Fenster schon übernommen.";
  }
  if (neuGeschrieben == 0 && verschobenGeschrieben == 0) {
    _protokoll.reset();
    _host.showSnackBar(text);
    return;
  }
  _host.showSnackBarWithAction(text, {kRueckgaengig, _alive.wrap([this] { rueckgaengig(); })});
}

bool KalenderImportState::rueckgaengig() {
  if (!_protokoll) return false;
  try {
    daten::KalenderRepository(_app.database()).rueckgaengig(*_protokoll);
  } catch (const std::exception& e) {
    _host.showSnackBar(std::string(kRueckgaengigFehler) + fehlerGrund(e));
    return false;
  }
  _protokoll.reset();
  _host.showSnackBar(kZurueckgenommen);
  return true;
}

}  // namespace orvel
