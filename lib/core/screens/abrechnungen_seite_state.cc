/*
 * Shows the exported statements and report forms as rows and lets the user set their state, open
 * the file, mail it or silence the reminder. _laden reads the records, derives the texts and marks
 * of each row and the open sums, and asks for a redraw. The actions write through the repository
 * and do not reload themselves; the list follows by the subscription to the two statement tables.
 * _zeilen and _abrechnungen are filled in the same order, so one index serves both. The static
 * methods work on records passed in and need no screen.
 */
#include "screens/abrechnungen_seite_state.h"

#include <filesystem>
#include <map>
#include <utility>

#include "daten/benutzer_repository.h"
#include "daten/gemeinde_repository.h"
#include "screens/fehler_grund.h"
#include "util/datum_zeit_eingabe.h"
#include "util/deutsche_datumsformate.h"
#include "util/deutsche_sortierung.h"
#include "util/zeit.h"

namespace orvel {

using daten::Abrechnung;
using daten::AbrechnungsArt;
using daten::AbrechnungsStatus;

namespace {

// Only statements can be open, never a "Mitteilung". Created ones count as well as sent ones; paid
// and cancelled ones do not.
bool istOffen(const Abrechnung& a) {
  return a.art == AbrechnungsArt::abrechnung &&
         (a.status == AbrechnungsStatus::erstellt || a.status == AbrechnungsStatus::versendet);
}

// What the parish owes for a statement: the fee and the kilometre money on it.
Geld zuZahlen(const Abrechnung& a) { return a.betrag + a.kmGeld; }

// With kilometre money the total comes first: a fee of 100 and 20 for kilometres show 120, with
// the 20 named in brackets.
std::string betragText(const Abrechnung& a) {
  if (a.kmGeld == Geld()) return a.betrag.text();
  return zuZahlen(a).text() + " (davon " + a.kmGeld.text() + " Kilometergeld)";
}

std::string anzahlText(std::int64_t n) {
  return n == 1 ? "1 Diensteinsatz" : std::to_string(n) + " Diensteinsätze";
}

}  // namespace

AbrechnungenSeiteState::AbrechnungenSeiteState(ScreenHost& host, AppZustand& app)
    : _host(host), _app(app), _repository(app.database()) {
  _aenderungen = app.database().changes().subscribe([this](const daten::Change& c) {
    if (c.everything() || c.touches(daten::Table::Abrechnungen) ||
        c.touches(daten::Table::AbrechnungsDienste)) {
      _laden();
    }
  });
  _laden();
}

// The start of today, so that a state set now and a typed day are both stored as the beginning of
// a day.
std::int64_t AbrechnungenSeiteState::_heute() const { return tagesAnfang(_app.uhr().jetztMs()); }

std::string AbrechnungenSeiteState::heuteText() const { return kurzesDatum(_heute()); }

std::string AbrechnungenSeiteState::statusText(AbrechnungsStatus status,
                                               std::optional<std::int64_t> tag) {
  const std::string wort = daten::AbrechnungRepository::statusWort(status);
  // A created or cancelled record shows the bare word even when a day is passed.
  if (status == AbrechnungsStatus::erstellt || status == AbrechnungsStatus::storniert || !tag) {
    return wort;
  }
  return wort + " am " + mittleresDatum(*tag);
}

std::string AbrechnungenSeiteState::zeitraumText(std::optional<std::int64_t> von,
                                                 std::optional<std::int64_t> bis) {
  if (von && bis) return mittleresDatum(*von) + " – " + mittleresDatum(*bis);
  if (von) return "ab " + mittleresDatum(*von);
  if (bis) return "bis " + mittleresDatum(*bis);
  return "alle Dienste";
}

bool AbrechnungenSeiteState::erinnerungFaellig(const Abrechnung& a, std::int64_t heute) {
  if (a.art != AbrechnungsArt::abrechnung || a.status != AbrechnungsStatus::versendet ||
      a.erinnerungAus || !a.statusAm) {
    return false;
  }
  const std::optional<LocalDateTime> versandt = fromEpochMillis(*a.statusAm);
  if (!versandt) return false;
  // Counted in days of the calendar, so that a change of daylight-saving time moves nothing.
  LocalDateTime faellig{versandt->year, versandt->month, versandt->day + kErinnerungNachTagen};
  // The day may run past the month's end and toEpochMillis has to carry it over: sent on 5 January
  // 2027, 5 + 56 is day 61 of January, which is 2 March. The statement is due from that day on,
  // not the day after.
  return heute >= toEpochMillis(faellig);
}

std::vector<AbrechnungenSeiteState::Offen> AbrechnungenSeiteState::offeneSummen(
    const std::vector<Abrechnung>& abrechnungen) {
  // Grouped by the name on the record, so employers of the same name share one sum. The map orders
  // by bytes, which puts umlauts last; hence the German sort afterwards.
  std::map<std::string, Geld> jeGemeinde;
  for (const Abrechnung& a : abrechnungen) {
    if (istOffen(a)) jeGemeinde[a.gemeindeName] += zuZahlen(a);
  }
  std::vector<Offen> ergebnis;
  for (const auto& [gemeinde, betrag] : jeGemeinde) ergebnis.push_back({gemeinde, betrag});
  deutschSortieren(ergebnis, [](const Offen& o) { return o.gemeinde; });
  return ergebnis;
}

std::vector<AbrechnungenSeiteState::Stand> AbrechnungenSeiteState::standImJahr(
    const std::vector<Abrechnung>& abrechnungen, std::optional<int> jahr) {
  std::map<std::string, Stand> jeGemeinde;
  for (const Abrechnung& a : abrechnungen) {
    if (a.art != AbrechnungsArt::abrechnung || a.status == AbrechnungsStatus::storniert) continue;
    if (jahr) {
      // A period counts whole in the year it begins: 1 December 2026 to 31 January 2027 belongs to
      // 2026 alone. A period with only an end falls through to the earliest service.
      const auto tag = fromEpochMillis(a.von            ? *a.von
                                       : a.ersterDienst ? *a.ersterDienst
                                                        : a.erstelltAm);
      // A date that cannot be converted belongs to no year; such a record counts only when no year
      // is asked for.
      if (!tag || tag->year != *jahr) continue;
    }
    // The first record of an employer creates the entry with both sums at their start value.
    // Whatever is not paid goes to offen, as cancelled records were skipped above.
    Stand& s = jeGemeinde[a.gemeindeName];
    s.gemeinde = a.gemeindeName;
    (a.status == AbrechnungsStatus::bezahlt ? s.bezahlt : s.offen) += zuZahlen(a);
  }
  std::vector<Stand> ergebnis;
  for (auto& [name, stand] : jeGemeinde) ergebnis.push_back(stand);
  deutschSortieren(ergebnis, [](const Stand& s) { return s.gemeinde; });
  return ergebnis;
}

std::optional<std::string> AbrechnungenSeiteState::erinnerungText(
    const std::vector<Abrechnung>& alle, std::int64_t heute) {
  // Pointers into the caller's list, valid because that list outlives this call.
  std::vector<const Abrechnung*> faellig;
  for (const Abrechnung& a : alle) {
    if (erinnerungFaellig(a, heute)) faellig.push_back(&a);
  }
  if (faellig.empty()) return std::nullopt;
  // A single due statement is named with its employer and day; several are only counted and
  // summed. The "8 Wochen" in both texts is kErinnerungNachTagen (56 days) written out, so the two
  // have to change together.
  if (faellig.size() == 1) {
    const Abrechnung& a = *faellig.front();
    return "Die Abrechnung an " + a.gemeindeName + ", " + statusText(a.status, a.statusAm) +
           ", ist seit über 8 Wochen nicht bezahlt (" + zuZahlen(a).text() + ").";
  }
  Geld summe;
  for (const Abrechnung* a : faellig) summe += zuZahlen(*a);
  return std::to_string(faellig.size()) +
         " versendete Abrechnungen sind seit über 8 Wochen nicht bezahlt (" + summe.text() + ").";
}

void AbrechnungenSeiteState::_laden() {
  try {
    _abrechnungen = _repository.alle();
  } catch (const std::exception& e) {
    // The rows of the last good read stay on the page; nothing was cleared yet.
    _host.showSnackBar("Die Abrechnungen konnten nicht gelesen werden: " + fehlerGrund(e));
    return;
  }
  const std::int64_t heute = _heute();
  _zeilen.clear();
  for (const Abrechnung& a : _abrechnungen) {
    Zeile z;
    z.abrechnungId = a.abrechnungId;
    z.art = a.art == AbrechnungsArt::mitteilung ? "Mitteilung" : "Abrechnung";
    z.gemeinde = a.gemeindeName;
    z.zeitraum = zeitraumText(a.von, a.bis);
    z.betrag = betragText(a);
    z.status = statusText(a.status, a.statusAm);
    z.stand = a.status;
    // A cancelled record gets no mark for later changes, as nothing is claimed by it any more.
    if (a.geaendert && a.status != AbrechnungsStatus::storniert) {
      z.geaendert =
          a.status == AbrechnungsStatus::erstellt ? kGeaendertNachErstellen : kGeaendertNachVersand;
    }
    z.ueberfaellig = erinnerungFaellig(a, heute);
    z.standZeile = z.status;
    if (!z.geaendert.empty()) z.standZeile += " · " + z.geaendert;
    if (z.ueberfaellig) z.standZeile += std::string(" · ") + kUeberfaellig;
    z.hervorheben = !z.geaendert.empty() || z.ueberfaellig;
    for (const Zeile::Aktion& aktion :
         {Zeile::Aktion{"Versendet", AbrechnungsStatus::versendet},
          Zeile::Aktion{"Bezahlt", AbrechnungsStatus::bezahlt},
          Zeile::Aktion{"Storniert", AbrechnungsStatus::storniert},
          Zeile::Aktion{"Zurücksetzen", AbrechnungsStatus::erstellt}}) {
      // The present state is not offered again: a sent record gets "Bezahlt", "Storniert" and
      // "Zurücksetzen", the last leading back to created.
      if (aktion.status != a.status) z.aktionen.push_back(aktion);
    }
    z.datei = a.datei;
    z.erstellt =
        "erstellt am " + mittleresDatum(a.erstelltAm) + " · " + anzahlText(a.anzahlDienste);
    _zeilen.push_back(std::move(z));
  }
  _offen = offeneSummen(_abrechnungen);
  _host.redraw();
}

const AbrechnungenSeiteState::Zeile* AbrechnungenSeiteState::_zeile(std::size_t index) const {
  // Null for an index past the end, on which the actions do nothing. The pointer holds only until
  // the next _laden, which refills _zeilen.
  return index < _zeilen.size() ? &_zeilen[index] : nullptr;
}

void AbrechnungenSeiteState::setzeStatus(std::size_t index, AbrechnungsStatus status,
                                         const std::string& tagText) {
  const Zeile* z = _zeile(index);
  if (!z) return;
  std::optional<std::int64_t> tag;
  // Going back to created stores no day, and a typed text is then not even read.
  if (status != AbrechnungsStatus::erstellt) {
    tag = _heute();
    if (!tagText.empty()) {
      const auto gelesen = DatumZeitEingabe::nurDatum(tagText, {_app.uhr().jetzt(), std::nullopt});
      if (!gelesen.wert) {
        _host.showSnackBar(gelesen.fehler.value_or(DatumZeitEingabe::kKeinDatum));
        return;
      }
      tag = tagesAnfang(*gelesen.wert);
    }
  }
  try {
    // The write may announce a change and so run _laden; z must not be used after this call.
    _repository.setzeStatus(z->abrechnungId, status, tag);
  } catch (const std::exception& e) {
    _host.showSnackBar("Der Stand wurde nicht gespeichert: " + fehlerGrund(e));
  }
}

void AbrechnungenSeiteState::dateiOeffnen(std::size_t index) {
  const Zeile* z = _zeile(index);
  if (!z) return;
  ScreenHost* host = &_host;
  _host.openFile(z->datei, _alive.wrap([host](std::optional<std::string> fehler) {
    if (fehler) host->showSnackBar("Die Datei konnte nicht geöffnet werden: " + *fehler);
  }));
}

void AbrechnungenSeiteState::erinnerungAusschalten(std::size_t index) {
  const Zeile* z = _zeile(index);
  if (!z) return;
  try {
    _repository.erinnerungAusschalten(z->abrechnungId);
  } catch (const std::exception& e) {
    _host.showSnackBar("Die Erinnerung wurde nicht ausgeschaltet: " + fehlerGrund(e));
  }
}

void AbrechnungenSeiteState::perEmail(std::size_t index) {
  const Zeile* z = _zeile(index);
  // Both lists are read below, the row for its texts and the record for its ids and file.
  if (!z || index >= _abrechnungen.size()) return;
  const Abrechnung& a = _abrechnungen[index];
  std::string adresse;
  std::string absender;
  try {
    // A missing employer or address does not stop the mail: the address field stays empty for the
    // user to fill in.
    if (a.gemeindeId) {
      if (auto g = daten::GemeindeRepository(_app.database()).mitNr(*a.gemeindeId)) {
        adresse = g->email.value_or("");
      }
    }
    if (a.benutzerId) {
      if (auto b = daten::BenutzerRepository(_app.database()).mitNr(*a.benutzerId)) {
        absender = b->name.value_or("");
      }
    }
  } catch (const std::exception& e) {
    _host.showSnackBar("Die Adresse konnte nicht gelesen werden: " + fehlerGrund(e));
    return;
  }
  // Checked before the mail program is called, so that a moved or deleted file gets its own
  // message and not the one about missing mail programs.
  if (!std::filesystem::exists(a.datei)) {
    _host.showSnackBar("Die Datei " + a.datei + " gibt es nicht mehr.");
    return;
  }
  const std::string betreff = z->art + " " + z->gemeinde + ", " + z->zeitraum;
  const std::string text = "Guten Tag,\n\nanbei meine " + z->art + " für " + z->zeitraum + " (" +
                           z->betrag + ").\n\nMit freundlichen Grüßen\n" + absender;
  ScreenHost* host = &_host;
  // Copied, because the answers come later and a reload in between would leave the reference a
  // dangling.
  const std::int64_t id = a.abrechnungId;
  const std::string datei = a.datei;
  _host.composeEmail(
      adresse, betreff, text, datei,
      _alive.wrap([this, host, id, adresse, datei](std::optional<std::string> fehler) {
        if (fehler) {
          const std::string ordner = std::filesystem::path(datei).parent_path().string();
          // The result of opening the folder is ignored; the message below tells the user what to
          // do either way.
          host->openFile(ordner, [](std::optional<std::string>) {});
          host->showSnackBar(
              "Kein E-Mail-Programm nimmt die Datei an (" + *fehler +
              "). Der Ordner ist geöffnet; " +
              (adresse.empty() ? std::string("beim Dienstgeber ist keine E-Mail-Adresse erfasst.")
                               : "bitte die Datei an " + adresse + " senden."));
          return;
        }
        // No error means only that a mail program took the file, not that the mail went out, so
        // the user is asked.
        host->ask(kVersendetFrage, "", {kJaVersendet, kNochNicht},
                  _alive.wrap([this, id](int antwort) {
                    // The answer is the position of the button: 0 is kJaVersendet, so the order of
                    // the two labels matters.
                    if (antwort != 0) return;
                    try {
                      // Found by id, as the index may mean another row by now. The day is that of
                      // the answer.
                      _repository.setzeStatus(id, AbrechnungsStatus::versendet, _heute());
                    } catch (const std::exception& e) {
                      _host.showSnackBar("Der Stand wurde nicht gespeichert: " + fehlerGrund(e));
                    }
                  }));
      }));
}

}  // namespace orvel
