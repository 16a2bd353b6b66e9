#include "reports/abrechnung.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "kirchenjahr/kirchenjahr.h"
#include "reports/export_fehler.h"
#include "reports/kilometergeld.h"
#include "reports/verguetung.h"
#include "util/geld.h"
#include "util/zeit.h"
#include "widgets/datum_eingabe_formatierer.h"

namespace orvel {

namespace {

// Zero-based column indices, so E is 4. The formula texts spell the column letters out themselves
// and have to be changed together with the column order.
enum Spalte : std::size_t { A, B, C, D, E, F, G, H };

constexpr const char* kStandardBlatt = kAbrechnungLeeresBlatt;
// Has to satisfy Arbeitsmappe::blattNamePruefen itself. Employers whose names leave nothing usable
// all land on this one sheet.
constexpr const char* kErsatzBlattName = "Dienstgeber";
// Matches the limit in Arbeitsmappe::blattNamePruefen; a larger value here would let long employer
// names end the export.
constexpr std::size_t kMaxBlattNamenLaenge = 31;

// The local date and time of an instant given in milliseconds since the epoch.
LocalDateTime lokaleZeit(std::int64_t millisekunden) {
  const std::optional<LocalDateTime> zeit = fromEpochMillis(millisekunden);
  if (!zeit) throw ExportFehler("Export abgebrochen: Ein Dienst hat ein ungültiges Datum.");
  return *zeit;
}

// Its local calendar date.
Datum lokalesDatum(std::int64_t millisekunden) {
  const LocalDateTime zeit = lokaleZeit(millisekunden);
  return Datum{zeit.year, zeit.month, zeit.day};
}

// Day and month are padded to two digits: 3, 7 and 2024 give "03.07.2024". Used for error
// messages; the sheet cell receives the Datum itself.
std::string datumText(const Datum& datum) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", datum.tag, datum.monat, datum.jahr);
  return text;
}

std::string inAnfuehrung(std::string_view text) { return "„" + std::string(text) + "“"; }

// Returns a reference into the optional, valid only as long as the user object lives. Only an
// unset value is refused, an empty string passes. The parameter was carries its German article,
// since it completes the sentence "Beim Benutzer fehlt der Name."
const std::string& benutzerAngabe(const std::optional<std::string>& wert, const char* was) {
  if (!wert)
    throw ExportFehler(std::string("Export abgebrochen: Beim Benutzer fehlt ") + was + ".");
  return *wert;
}

double kilometer(const daten::AbrechnungsDienst& eintrag, const Datum& datum,
                 const daten::ExportGemeinde& gemeinde) {
  if (!eintrag.km) {
    throw ExportFehler("Export abgebrochen: Die Kilometerangabe fehlt beim Dienst vom " +
                       datumText(datum) + " für " + inAnfuehrung(gemeinde.name.value_or("")) + ".");
  }
  if (!eintrag.km->wert()) {
    throw ExportFehler("Export abgebrochen: " + kilometerKeineZahlText(eintrag.km->text(),
                                                                       eintrag.datumVon,
                                                                       gemeinde.name.value_or("")));
  }
  return *eintrag.km->wert();
}

// Group and description of an entry's pay-rate item; a part another tool left empty (NULL) is
// left out rather than stopping the export.
std::string dienstText(const daten::AbrechnungsDienst& eintrag) {
  if (eintrag.gruppe && eintrag.dienstart) return *eintrag.gruppe + " | " + *eintrag.dienstart;
  return eintrag.gruppe.value_or(eintrag.dienstart.value_or(""));
}

// A cell holds at most 32,767 characters (counted as the spreadsheet writer counts them, every
// byte that does not continue a UTF-8 sequence); a longer text is cut and ends with "…".
std::string hoechstensEineZelle(std::string text) {
  constexpr std::size_t kMaxZeichen = 32767;
  std::size_t zeichen = 0;
  std::size_t schnitt = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (zeichen == kMaxZeichen - 1) schnitt = i;
    if (++zeichen > kMaxZeichen) {
      text.resize(schnitt);
      return text + "…";
    }
  }
  return text;
}

// "Anmerkung": the name of the service's Sunday or feast in the employer's church year, then
// the service's own remark; either alone when the other is empty.
std::string anmerkung(const daten::AbrechnungsDienst& eintrag, const LocalDateTime& beginn,
                      kirchenjahr::Tradition tradition) {
  std::string text(kirchenjahr::kirchenjahrTag(tradition, beginn).value_or(""));
  const std::string bemerkung = eintrag.bemerkung.value_or("");
  if (!bemerkung.empty()) text += (text.empty() ? "" : " – ") + bemerkung;
  return hoechstensEineZelle(std::move(text));
}

constexpr const char* kMonatsNamen[] = {"Januar",    "Februar", "März",     "April",
                                        "Mai",       "Juni",    "Juli",     "August",
                                        "September", "Oktober", "November", "Dezember"};

std::int64_t tagNummer(const Datum& datum) {
  return datum.jahr * std::int64_t{10000} + datum.monat * 100 + datum.tag;
}

std::size_t abschnittAm(const std::vector<daten::SatzAb>& saetze, std::int64_t tag) {
  std::size_t index = 0;
  for (std::size_t i = 0; i < saetze.size() && saetze[i].gueltigAb <= tag; ++i) index = i;
  return index;
}

// "Jahr:": the services' year, "2025/2026" across years; without services the year of the
// period's end, else the year of the export.
ZellWert jahrWert(std::optional<int> erstes, std::optional<int> letztes,
                  const AbrechnungsRahmen& rahmen) {
  if (!erstes || !letztes) {
    if (rahmen.bis) {
      if (const auto ende = fromEpochMillis(*rahmen.bis)) return std::int64_t{ende->year};
    }
    return std::int64_t{rahmen.aktuellesJahr};
  }
  if (*erstes == *letztes) return std::int64_t{*erstes};
  return std::to_string(*erstes) + "/" + std::to_string(*letztes);
}

// "Monat:": the month's name when the period is exactly one calendar month.
ZellWert monatWert(const AbrechnungsRahmen& rahmen) {
  if (!rahmen.von || !rahmen.bis) return std::monostate{};
  const auto von = fromEpochMillis(*rahmen.von), bis = fromEpochMillis(*rahmen.bis);
  if (!von || !bis || von->day != 1 || von->year != bis->year || von->month != bis->month) {
    return std::monostate{};
  }
  const auto naechster = fromEpochMillis(toEpochMillis({bis->year, bis->month, bis->day + 1}));
  if (!naechster || naechster->month == bis->month) return std::monostate{};
  return std::string(kMonatsNamen[von->month - 1]);
}

std::string zeilenNummer(std::size_t zeile) { return std::to_string(zeile + 1); }

// Rows of the default height that an A4 page holds between the default margins at full size
// (48), less two for a printer's own margins; fitted to the page's width the rows only shrink.
constexpr std::size_t kZeilenJeSeite = 46;
// The head row of the entries within a statement, and the rows from the sum row to the end of
// the signature block.
constexpr std::size_t kKopfZeile = 10;
constexpr std::size_t kSummeBisUnterschrift = 7;

// The print setup of the statement that begins in row `oben` and has its sum row in `summe`:
// a statement below another one begins a page of its own; a page that would begin with the
// sum row or the signature block begins one entry row earlier, so that the signature is never
// alone on a page. The entries' head row of the first statement is repeated on every page.
void seitenEinteilen(Arbeitsblatt::Druck& druck, std::size_t oben, std::size_t summe) {
  druck.wiederholteZeile = kKopfZeile;
  if (oben > 0) druck.seitenUmbrueche.push_back(oben);
  const std::size_t ende = summe + kSummeBisUnterschrift;
  // Rows of the first page of the statement; a later page repeats the head row.
  std::size_t anfang = oben, platz = oben == 0 ? kZeilenJeSeite : kZeilenJeSeite - 1;
  while (anfang + platz < ende) {
    std::size_t naechste = anfang + platz;
    // The head row stands above the first entry, so the last entry row is at least that.
    if (naechste >= summe) naechste = std::max(summe - 1, anfang + 1);
    druck.seitenUmbrueche.push_back(naechste);
    anfang = naechste;
    platz = kZeilenJeSeite - 1;
  }
}

// Entries by the position of their employer in the list.
using EintraegeJeIndex = std::function<void(
    std::size_t, const std::function<void(const daten::AbrechnungsDienst&)>& eintrag)>;

EintraegeJeIndex jeIndex(const AbrechnungsEintraegeLesen& lesen,
                         const std::vector<daten::ExportGemeinde>& gemeinden) {
  return [&lesen, &gemeinden](std::size_t i, const auto& eintrag) { lesen(gemeinden[i], eintrag); };
}

// An entry's place in the statement's order (group, then begin, then as read), to name the
// first of several faulty entries whatever order the first pass read them in.
struct Stelle {
  std::optional<std::string> gruppe;
  std::int64_t beginn = 0;
  std::size_t gelesen = 0;
  bool operator<(const Stelle& andere) const {
    // No group first, as SQLite orders NULL.
    return std::tie(gruppe, beginn, gelesen) <
           std::tie(andere.gruppe, andere.beginn, andere.gelesen);
  }
};

AbrechnungsPlan planen(const daten::Benutzer& benutzer,
                       const std::vector<daten::ExportGemeinde>& gemeinden,
                       const EintraegeJeIndex& lesen, const AbrechnungsRahmen& rahmen) {
  AbrechnungsPlan plan;
  plan.benutzer = benutzer;
  plan.rahmen = rahmen;
  plan.saetze = daten::satzAbschnitte(rahmen.saetze, benutzer.stundenSatz);

  // The sheets as a workbook of that many names gives them: an employer whose sheet name is
  // that of the still empty default sheet gets a sheet of its own at the end, in employer
  // order; employers whose names give the same sheet share the first one's.
  Arbeitsmappe namen;
  const Arbeitsblatt* standardBlatt = &namen.blatt(0);
  namen.umbenennen(namen.blatt(0), kStandardBlatt);
  std::vector<const Arbeitsblatt*> blattJeGemeinde;
  for (const daten::ExportGemeinde& gemeinde : gemeinden) {
    const std::string blattName = abrechnungsBlattName(gemeinde.name.value_or(""));
    if (standardBlatt != nullptr && namen.blattSuchen(blattName) == standardBlatt) {
      namen.loeschen(*standardBlatt);
      standardBlatt = nullptr;
    }
    blattJeGemeinde.push_back(&namen.blattHolenOderAnlegen(blattName));
  }
  if (standardBlatt != nullptr && namen.blattAnzahl() > 1) namen.loeschen(*standardBlatt);
  for (std::size_t i = 0; i < namen.blattAnzahl(); ++i)
    plan.blaetter.push_back(namen.blatt(i).name());

  for (std::size_t g = 0; g < gemeinden.size(); ++g) {
    const daten::ExportGemeinde& gemeinde = gemeinden[g];
    benutzerAngabe(benutzer.name, "der Name");
    benutzerAngabe(benutzer.strasse, "die Straße");
    benutzerAngabe(benutzer.ort, "der Ort");

    AbrechnungsPlan::Abrechnung abrechnung;
    abrechnung.gemeinde = gemeinde;
    for (std::size_t i = 0; i < namen.blattAnzahl(); ++i) {
      if (&namen.blatt(i) == blattJeGemeinde[g]) abrechnung.blatt = i;
    }
    std::vector<bool> benutzt(plan.saetze.size(), false);
    std::optional<int> erstesJahr, letztesJahr;
    // The first kilometre text that stops the export is named after the dates and rates were
    // checked.
    std::optional<std::pair<Stelle, std::string>> kmFehler;
    lesen(g, [&](const daten::AbrechnungsDienst& eintrag) {
      const Datum tag = lokalesDatum(eintrag.datumVon);
      erstesJahr = std::min(erstesJahr.value_or(tag.jahr), tag.jahr);
      letztesJahr = std::max(letztesJahr.value_or(tag.jahr), tag.jahr);
      benutzt[abschnittAm(plan.saetze, tagNummer(tag))] = true;
      ++abrechnung.dienste;
      if (eintrag.km && eintrag.km->wert()) return;
      Stelle stelle{eintrag.gruppe, eintrag.datumVon, abrechnung.dienste};
      if (kmFehler && !(stelle < kmFehler->first)) return;
      try {
        kilometer(eintrag, tag, gemeinde);
      } catch (const ExportFehler& fehler) {
        kmFehler.emplace(std::move(stelle), fehler.what());
      }
    });
    for (std::size_t i = 0; i < benutzt.size(); ++i) {
      if (benutzt[i]) abrechnung.saetze.push_back(i);
    }
    if (abrechnung.saetze.size() > kMaxSaetzeJeAbrechnung) {
      throw ExportFehler(
          "Export abgebrochen: Die Dienste für " + inAnfuehrung(gemeinde.name.value_or("")) +
          " wurden zu " + std::to_string(abrechnung.saetze.size()) +
          " verschiedenen Stundensätzen geleistet; eine Abrechnung fasst höchstens " +
          std::to_string(kMaxSaetzeJeAbrechnung) + ". Bitte einen kürzeren Zeitraum exportieren.");
    }
    if (kmFehler) throw ExportFehler(kmFehler->second);
    abrechnung.jahr = jahrWert(erstesJahr, letztesJahr, rahmen);
    plan.dienste += abrechnung.dienste;
    plan.abrechnungen.push_back(std::move(abrechnung));
  }
  return plan;
}

Zelle z(ZellWert wert, ZellStil stil = ZellStil::Standard) { return Zelle{std::move(wert), stil}; }

// What the writing knows of a sheet between its statements.
struct BlattStand {
  std::size_t naechsteZeile = 0;
  Arbeitsblatt::Druck druck;
};

class AbrechnungsSchreiber {
 public:
  AbrechnungsSchreiber(const AbrechnungsPlan& plan, MappenStrom& ziel,
                       const AbrechnungsFortschritt& fortschritt)
      : _plan(plan), _ziel(ziel), _fortschritt(fortschritt), _blaetter(plan.blaetter.size()) {}

  void allesSchreiben(const EintraegeJeIndex& lesen) {
    for (const std::string& name : _plan.blaetter) _ziel.blattAnlegen(name);
    for (std::size_t g = 0; g < _plan.abrechnungen.size(); ++g) {
      _abrechnung(_plan.abrechnungen[g], [&](const auto& eintrag) { lesen(g, eintrag); });
    }
    for (std::size_t b = 0; b < _blaetter.size(); ++b) {
      if (_blaetter[b].naechsteZeile > 0) _ziel.druckEinrichten(b, _blaetter[b].druck);
    }
  }

 private:
  void _zeile(std::size_t blatt, std::vector<Zelle> zellen) {
    _ziel.zeile(blatt, _blaetter[blatt].naechsteZeile++, zellen);
  }

  // Rows are counted from 1 in the formulas, from 0 in the sheet.
  void _abrechnung(
      const AbrechnungsPlan::Abrechnung& abrechnung,
      const std::function<void(const std::function<void(const daten::AbrechnungsDienst&)>&)>&
          lesen) {
    const daten::Benutzer& benutzer = _plan.benutzer;
    const daten::ExportGemeinde& gemeinde = abrechnung.gemeinde;
    const std::string& name = *benutzer.name;
    const std::string& strasse = *benutzer.strasse;
    const std::string& ort = *benutzer.ort;
    const std::string leer;
    const std::size_t b = abrechnung.blatt;
    const std::size_t oben = _blaetter[b].naechsteZeile;
    // The heading's looks and merges belong to the top of the sheet: a statement below
    // another one has its heading plain.
    const bool ersteAufDemBlatt = oben == 0;
    const ZellStil grau = ersteAufDemBlatt ? ZellStil::Grau : ZellStil::Standard;
    const ZellStil euro = ersteAufDemBlatt ? ZellStil::Euro : ZellStil::Standard;

    if (ersteAufDemBlatt) {
      _ziel.spaltenBreite(b, A, 11.5);
      _ziel.spaltenBreite(b, B, 4.5);
      _ziel.spaltenBreite(b, C, 21.5);
      _ziel.spaltenBreite(b, F, std::nullopt);
      _ziel.spaltenBreite(b, G, 10);
      _ziel.verbinden(b, Bereich{0, E, 0, G});
      _ziel.verbinden(b, Bereich{0, A, 2, C});
    }

    // The rates the services were earned at, oldest first: the first goes into G5, the others
    // into the free cells of rows 7 to 10.
    const std::vector<daten::SatzAb>& saetze = _plan.saetze;
    const double ersterSatz = abrechnung.saetze.empty()
                                  ? benutzer.stundenSatz.value_or(0.0)
                                  : saetze[abrechnung.saetze.front()].satz.value_or(0.0);
    // The sheet row of each used rate's cell in column G.
    std::map<std::size_t, std::size_t> satzZeile;
    std::vector<std::vector<Zelle>> satzZellen(kMaxSaetzeJeAbrechnung);
    for (std::size_t i = 0; i < abrechnung.saetze.size(); ++i) {
      satzZeile[abrechnung.saetze[i]] = i == 0 ? oben + 4 : oben + 5 + i;
      if (i == 0) continue;
      const daten::SatzAb& abschnitt = saetze[abrechnung.saetze[i]];
      satzZellen[i] = {
          z("ab " + convertRawDateZumDatumMitPunkt(abschnitt.gueltigAb) + ":", ZellStil::Grau),
          z(abschnitt.satz.value_or(0.0), ZellStil::Euro)};
    }
    // A row of the heading with a rate of the history in F:G, when there is one for it.
    const auto mitSatz = [&](std::vector<Zelle> zellen, std::size_t i) {
      if (!satzZellen[i].empty()) {
        zellen.resize(G + 1);
        zellen[F] = satzZellen[i][0];
        zellen[G] = satzZellen[i][1];
      }
      return zellen;
    };

    const KilometerErstattung erstattung = KilometerErstattung::von(gemeinde);
    const std::size_t kmSatzZeile = oben + 5;
    const Zelle leerZ = z(leer);
    if (ersteAufDemBlatt) {
      _zeile(b, {z(name + "\n" + strasse + "\n" + ort, ZellStil::UmbruchOben), Zelle{}, Zelle{},
                 leerZ, z("Organistenabrechnung für:", grau)});
      _zeile(b, {Zelle{}, Zelle{}, Zelle{}, leerZ, leerZ, z("Jahr:", grau), z(abrechnung.jahr)});
      _zeile(b, {Zelle{}, Zelle{}, Zelle{}, leerZ, leerZ, z("Monat:", grau),
                 z(monatWert(_plan.rahmen))});
    } else {
      _zeile(b, {z(name), leerZ, leerZ, leerZ, z("Organistenabrechnung für:")});
      _zeile(b, {z(strasse), leerZ, leerZ, leerZ, leerZ, z("Jahr:"), z(abrechnung.jahr)});
      _zeile(b, {z(ort), leerZ, leerZ, leerZ, leerZ, z("Monat:"), z(monatWert(_plan.rahmen))});
    }
    _zeile(b, {leerZ, leerZ, leerZ, leerZ, leerZ, z("Tarifgruppe:", grau),
               z(benutzer.pruefung.value_or(""))});
    _zeile(b, {z(gemeinde.name.value_or("")), leerZ, leerZ, leerZ, leerZ, z("Stundensatz:", grau),
               z(ersterSatz, euro)});
    std::vector<Zelle> kmSatz{leerZ, leerZ, leerZ, leerZ, leerZ, z("Kilometersatz:", grau)};
    if (erstattung.satz) kmSatz.push_back(z(erstattung.satz->euro(), ZellStil::Euro));
    _zeile(b, std::move(kmSatz));
    _zeile(b, mitSatz({leerZ}, 1));
    _zeile(b, mitSatz({z("Besondere Vereinbarungen:")}, 2));
    _zeile(b, mitSatz({z(gemeinde.vereinbarung.value_or(""))}, 3));
    _zeile(b, mitSatz({leerZ}, 4));
    _zeile(b, {z("Datum"), z("Ort"), z("Art des Gottesdienstes"), z("Anmerkung"), z("Stunden"),
               z("Wert"), z("km"), z("Wert")});

    const std::size_t erste = _blaetter[b].naechsteZeile;
    double stundenSumme = 0;
    Verguetung::JeDienstgeber verguetung;
    FahrtkostenSammler fahrt(erstattung);
    std::size_t anzahl = 0;
    const std::string kmSatzZelle =
        "*$G$" + zeilenNummer(kmSatzZeile) + (erstattung.hinUndZurueck ? "*2" : "");
    lesen([&](const daten::AbrechnungsDienst& eintrag) {
      const std::size_t r = _blaetter[b].naechsteZeile;
      const LocalDateTime beginn = lokaleZeit(eintrag.datumVon);
      const Datum tag{beginn.year, beginn.month, beginn.day};
      const double km = kilometer(eintrag, tag, gemeinde);
      const std::size_t abschnitt = abschnittAm(saetze, tagNummer(tag));
      const auto zeileDesSatzes = satzZeile.find(abschnitt);
      if (zeileDesSatzes == satzZeile.end()) {
        throw ExportFehler(
            "Export abgebrochen: Die Dienste haben sich während des Exports geändert. Bitte "
            "noch einmal exportieren.");
      }
      const double stunden = eintrag.stundenFaktor.value_or(0.0);
      const std::optional<double> satz = saetze[abschnitt].satz;
      stundenSumme += stunden;
      verguetung.dazu(stunden, satz);
      fahrt.dazu({eintrag.datumVon, eintrag.km});
      const std::string formel =
          "=E" + zeilenNummer(r) + "*$G$" + zeilenNummer(zeileDesSatzes->second);
      std::vector<Zelle> zellen{z(tag),
                                leerZ,
                                z(dienstText(eintrag)),
                                z(anmerkung(eintrag, beginn, gemeinde.tradition)),
                                z(stunden),
                                z(Formel{formel, stunden * satz.value_or(0.0)}, ZellStil::Euro),
                                z(km)};
      // Without a rate the parish pays no kilometre money: the value stays empty, not 0 €,
      // so that the sheet does not claim a refund of nothing.
      if (erstattung.satz) {
        zellen.push_back(z(Formel{"=G" + zeilenNummer(r) + kmSatzZelle,
                                  erstattung.gefahren(km) * erstattung.satz->euro()},
                           ZellStil::Euro));
      }
      _zeile(b, std::move(zellen));
      ++anzahl;
      ++_geschrieben;
      if (_fortschritt) _fortschritt(_geschrieben);
    });

    const std::size_t s = _blaetter[b].naechsteZeile + 1;
    std::vector<Zelle> summe{Zelle{}, Zelle{}, Zelle{}, z("Summe:", ZellStil::GrauZentriert)};
    if (anzahl == 0) {
      // A range from the first entry row up to the row above would reach into
      // the heading and the sum cell itself.
      summe.push_back(z(0.0, ZellStil::ZweiNachkommastellen));
    } else {
      summe.push_back(z(
          Formel{"=SUM(E" + zeilenNummer(erste) + ":E" + std::to_string(s - 1) + ")", stundenSumme},
          ZellStil::ZweiNachkommastellen));
      // Rounded once, to cents, as the employer pays it; the year overview's figure.
      summe.push_back(
          z(Formel{"=ROUND(SUM(F" + zeilenNummer(erste) + ":F" + std::to_string(s - 1) + "),2)",
                   verguetung.betrag().value_or(Geld()).euro()},
            ZellStil::Euro));
      // The kilometre money as the parish pays it (fahrtkostenBerechnen), rounded once.
      const Fahrtkosten kosten = fahrt.ergebnis();
      if (kosten.betrag) {
        summe.resize(H + 1);
        summe[H] =
            z(Formel{"=ROUND(SUM(H" + zeilenNummer(erste) + ":H" + std::to_string(s - 1) + "),2)",
                     kosten.betrag->euro()},
              ZellStil::Euro);
      }
    }
    _zeile(b, std::move(summe));

    const std::string linie(41, '_');
    _zeile(b, {leerZ});
    _zeile(b, {z("Für die Richtigkeit:"), leerZ, leerZ, z("Zur Zahlung angewiesen:")});
    _zeile(b, {leerZ});
    _zeile(b, {leerZ});
    _zeile(b, {z(linie), leerZ, leerZ, z(linie)});
    _zeile(b, {z("Unterschrift Organist/Organistin"), leerZ, leerZ,
               z("Unterschrift Pfarrer/Pfarrerin")});

    seitenEinteilen(_blaetter[b].druck, oben, s - 1);
  }

  const AbrechnungsPlan& _plan;
  MappenStrom& _ziel;
  const AbrechnungsFortschritt& _fortschritt;
  std::vector<BlattStand> _blaetter;
  std::size_t _geschrieben = 0;
};

// Tests whole code points, since the umlauts take several bytes in UTF-8. Capital umlauts are not
// in the list, so "Ä" turns into a space. Every character that passes takes one UTF-16 unit and
// none is forbidden in sheet names.
bool blattNamenZeichen(UChar32 c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '.' || c == ',' || c == '!' || c == U'ß' || c == U'ö' || c == U'ä' || c == U'ü';
}

}  // namespace

AbrechnungsBetragSammler::AbrechnungsBetragSammler(const daten::Benutzer& benutzer,
                                                   const AbrechnungsRahmen& rahmen)
    : _saetze(daten::satzAbschnitte(rahmen.saetze, benutzer.stundenSatz)) {}

void AbrechnungsBetragSammler::dazu(const daten::AbrechnungsDienst& eintrag) {
  const std::size_t abschnitt = abschnittAm(_saetze, tagNummer(lokalesDatum(eintrag.datumVon)));
  _verguetung.dazu(eintrag.stundenFaktor.value_or(0.0), _saetze[abschnitt].satz);
}

std::optional<Geld> AbrechnungsBetragSammler::betrag() const { return _verguetung.betrag(); }

std::optional<Geld> abrechnungsBetrag(const daten::Benutzer& benutzer,
                                      const std::vector<daten::AbrechnungsDienst>& eintraege,
                                      const AbrechnungsRahmen& rahmen) {
  AbrechnungsBetragSammler sammler(benutzer, rahmen);
  for (const daten::AbrechnungsDienst& eintrag : eintraege) sammler.dazu(eintrag);
  return sammler.betrag();
}

// Walks the name by code point and copies or blanks each one, so "St. Anna/Süd" becomes "St. Anna
// Süd". Different names can end up equal, and their employers then share a sheet.
std::string abrechnungsBlattName(std::string_view gemeindeName) {
  std::string name;
  std::size_t zeichen = 0;
  bool nurLeerzeichen = true;
  const auto* bytes = reinterpret_cast<const uint8_t*>(gemeindeName.data());
  const auto laenge = static_cast<int32_t>(gemeindeName.size());
  for (int32_t i = 0; i < laenge && zeichen < kMaxBlattNamenLaenge; ++zeichen) {
    const int32_t anfang = i;
    UChar32 c;
    // Moves i past the character and gives a negative c for malformed bytes, which therefore
    // become a space like other unwanted characters.
    U8_NEXT(bytes, i, laenge, c);
    if (c >= 0 && blattNamenZeichen(c)) {
      name.append(gemeindeName.substr(anfang, i - anfang));
      // Stays true for an empty name as well, which leads to the substitute name.
      if (c != ' ') nurLeerzeichen = false;
    } else {
      name.push_back(' ');
    }
  }
  std::string klein = name;
  // The cast is needed because std::tolower is undefined for negative char values, which the bytes
  // of umlauts can be.
  for (char& c : klein) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return nurLeerzeichen || klein == "history" ? kErsatzBlattName : name;
}

AbrechnungsPlan abrechnungPlanen(const daten::Benutzer& benutzer,
                                 const std::vector<daten::ExportGemeinde>& gemeinden,
                                 const AbrechnungsEintraegeLesen& pruefen,
                                 const AbrechnungsRahmen& rahmen) {
  return planen(benutzer, gemeinden, jeIndex(pruefen, gemeinden), rahmen);
}

void abrechnungSchreiben(const AbrechnungsPlan& plan, const AbrechnungsEintraegeLesen& lesen,
                         MappenStrom& ziel, const AbrechnungsFortschritt& fortschritt) {
  AbrechnungsSchreiber(plan, ziel, fortschritt)
      .allesSchreiben([&](std::size_t g, const auto& eintrag) {
        lesen(plan.abrechnungen[g].gemeinde, eintrag);
      });
}

Arbeitsmappe abrechnungErstellen(const daten::Benutzer& benutzer,
                                 const std::vector<daten::ExportGemeinde>& gemeinden,
                                 const AbrechnungsEintraegeLaden& eintraegeLaden,
                                 const AbrechnungsRahmen& rahmen) {
  // Both passes read the entries each employer was asked for once.
  std::vector<std::optional<std::vector<daten::AbrechnungsDienst>>> geladen(gemeinden.size());
  const EintraegeJeIndex lesen = [&](std::size_t g, const auto& eintrag) {
    if (!geladen[g]) geladen[g] = eintraegeLaden(gemeinden[g]);
    for (const daten::AbrechnungsDienst& dienst : *geladen[g]) eintrag(dienst);
  };
  const AbrechnungsPlan plan = planen(benutzer, gemeinden, lesen, rahmen);
  Arbeitsmappe mappe;
  MappenModellStrom modell(mappe, kStandardBlatt);
  AbrechnungsSchreiber(plan, modell, {}).allesSchreiben(lesen);
  return mappe;
}

}  // namespace orvel
