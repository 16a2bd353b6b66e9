#include "reports/abrechnung.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "kirchenjahr/kirchenjahr.h"
#include "reports/export_fehler.h"
#include "reports/verguetung.h"
#include "util/geld.h"
#include "util/zeit.h"
#include "widgets/datum_eingabe_formatierer.h"

namespace orvel {

namespace {

enum Spalte : std::size_t { A, B, C, D, E, F, G, H };

constexpr const char* kStandardBlatt = "Tabelle1";
constexpr const char* kErsatzBlattName = "Dienstgeber";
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

std::string datumText(const Datum& datum) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", datum.tag, datum.monat, datum.jahr);
  return text;
}

std::string inAnfuehrung(std::string_view text) { return "„" + std::string(text) + "“"; }

const std::string& benutzerAngabe(const std::optional<std::string>& wert, const char* was) {
  if (!wert)
    throw ExportFehler(std::string("Export abgebrochen: Beim Benutzer fehlt ") + was + ".");
  return *wert;
}

double kilometer(const daten::AbrechnungsDienst& eintrag, const Datum& datum,
                 const daten::ExportGemeinde& gemeinde) {
  const std::string dienst =
      "beim Dienst vom " + datumText(datum) + " für " + inAnfuehrung(gemeinde.name.value_or(""));
  if (!eintrag.km) {
    throw ExportFehler("Export abgebrochen: Die Kilometerangabe fehlt " + dienst + ".");
  }
  if (!eintrag.km->wert()) {
    throw ExportFehler("Export abgebrochen: Die Kilometerangabe " +
                       inAnfuehrung(eintrag.km->text()) + " " + dienst + " ist keine Zahl.");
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
ZellWert jahrWert(const std::vector<Datum>& tage, const AbrechnungsRahmen& rahmen) {
  if (tage.empty()) {
    if (rahmen.bis) {
      if (const auto ende = fromEpochMillis(*rahmen.bis)) return std::int64_t{ende->year};
    }
    return std::int64_t{rahmen.aktuellesJahr};
  }
  int erstes = tage.front().jahr, letztes = tage.front().jahr;
  for (const Datum& tag : tage) {
    erstes = std::min(erstes, tag.jahr);
    letztes = std::max(letztes, tag.jahr);
  }
  if (erstes == letztes) return std::int64_t{erstes};
  return std::to_string(erstes) + "/" + std::to_string(letztes);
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
void seitenEinteilen(Arbeitsblatt& blatt, std::size_t oben, std::size_t summe) {
  Arbeitsblatt::Druck druck = blatt.druck().value_or(Arbeitsblatt::Druck{});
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
  blatt.druckEinrichten(std::move(druck));
}

// Rows are counted from 1 in the formulas, from 0 in the sheet.
void abrechnungSchreiben(Arbeitsblatt& blatt, const daten::Benutzer& benutzer,
                         const daten::ExportGemeinde& gemeinde,
                         const AbrechnungsEintraegeLaden& eintraegeLaden,
                         const AbrechnungsRahmen& rahmen) {
  const std::string& name = benutzerAngabe(benutzer.name, "der Name");
  const std::string& strasse = benutzerAngabe(benutzer.strasse, "die Straße");
  const std::string& ort = benutzerAngabe(benutzer.ort, "der Ort");
  const std::string leer;

  const std::vector<daten::AbrechnungsDienst> eintraege = eintraegeLaden(gemeinde);
  std::vector<Datum> tage;
  tage.reserve(eintraege.size());
  for (const daten::AbrechnungsDienst& eintrag : eintraege) {
    tage.push_back(lokalesDatum(eintrag.datumVon));
  }

  // The rates the services were earned at, oldest first: the first goes into G5, the others
  // into the free cells of rows 7 to 10.
  const std::vector<daten::SatzAb> saetze =
      daten::satzAbschnitte(rahmen.saetze, benutzer.stundenSatz);
  std::vector<std::size_t> abschnittJeDienst;
  abschnittJeDienst.reserve(tage.size());
  std::vector<std::size_t> benutzt;
  for (const Datum& tag : tage) {
    abschnittJeDienst.push_back(abschnittAm(saetze, tagNummer(tag)));
    benutzt.push_back(abschnittJeDienst.back());
  }
  std::sort(benutzt.begin(), benutzt.end());
  benutzt.erase(std::unique(benutzt.begin(), benutzt.end()), benutzt.end());
  if (benutzt.size() > kMaxSaetzeJeAbrechnung) {
    throw ExportFehler(
        "Export abgebrochen: Die Dienste für " + inAnfuehrung(gemeinde.name.value_or("")) +
        " wurden zu " + std::to_string(benutzt.size()) +
        " verschiedenen Stundensätzen geleistet; eine Abrechnung fasst höchstens " +
        std::to_string(kMaxSaetzeJeAbrechnung) + ". Bitte einen kürzeren Zeitraum exportieren.");
  }

  const std::size_t oben = blatt.benutzteZeilen();
  const double ersterSatz = benutzt.empty() ? benutzer.stundenSatz.value_or(0.0)
                                            : saetze[benutzt.front()].satz.value_or(0.0);
  blatt.zeileAnhaengen({name, leer, leer, leer, "Organistenabrechnung für:"});
  blatt.zeileAnhaengen({strasse, leer, leer, leer, leer, "Jahr:", jahrWert(tage, rahmen)});
  blatt.zeileAnhaengen({ort, leer, leer, leer, leer, "Monat:", monatWert(rahmen)});
  blatt.zeileAnhaengen(
      {leer, leer, leer, leer, leer, "Tarifgruppe:", benutzer.pruefung.value_or("")});
  blatt.zeileAnhaengen(
      {gemeinde.name.value_or(""), leer, leer, leer, leer, "Stundensatz:", ersterSatz});
  blatt.zeileAnhaengen({leer, leer, leer, leer, leer, "Kilometersatz:"});
  blatt.zeileAnhaengen({leer});
  blatt.zeileAnhaengen({"Besondere Vereinbarungen:"});
  blatt.zeileAnhaengen({gemeinde.vereinbarung.value_or("")});
  blatt.zeileAnhaengen({leer});
  blatt.zeileAnhaengen(
      {"Datum", "Ort", "Art des Gottesdienstes", "Anmerkung", "Stunden", "Wert", "km", "Wert"});

  // The heading looks and merges belong to the top of the sheet, also when a
  // second statement is appended below a first one.
  blatt.verbinden(Bereich{0, E, 0, G});
  blatt.stilSetzen(0, E, ZellStil::Grau);
  for (std::size_t zeile = 1; zeile <= 5; ++zeile) blatt.stilSetzen(zeile, F, ZellStil::Grau);
  blatt.stilSetzen(4, G, ZellStil::Euro);

  // The sheet row of each used rate's cell in column G.
  std::map<std::size_t, std::size_t> satzZeile;
  for (std::size_t i = 0; i < benutzt.size(); ++i) {
    const std::size_t zeile = i == 0 ? oben + 4 : oben + 5 + i;
    satzZeile[benutzt[i]] = zeile;
    if (i == 0) continue;
    const daten::SatzAb& abschnitt = saetze[benutzt[i]];
    blatt.zelleSchreiben(zeile, F,
                         "ab " + convertRawDateZumDatumMitPunkt(abschnitt.gueltigAb) + ":");
    blatt.zelleSchreiben(zeile, G, abschnitt.satz.value_or(0.0));
    blatt.stilSetzen(zeile, F, ZellStil::Grau);
    blatt.stilSetzen(zeile, G, ZellStil::Euro);
  }

  const std::size_t erste = blatt.benutzteZeilen();
  double stundenSumme = 0;
  Verguetung::JeDienstgeber verguetung;
  for (std::size_t j = 0; j < eintraege.size(); ++j) {
    const daten::AbrechnungsDienst& eintrag = eintraege[j];
    const std::size_t r = erste + j;
    const LocalDateTime beginn = lokaleZeit(eintrag.datumVon);
    const double km = kilometer(eintrag, tage[j], gemeinde);
    const double stunden = eintrag.stundenFaktor.value_or(0.0);
    const std::optional<double> satz = saetze[abschnittJeDienst[j]].satz;
    stundenSumme += stunden;
    verguetung.dazu(stunden, satz);
    const std::string formel =
        "=E" + zeilenNummer(r) + "*$G$" + zeilenNummer(satzZeile.at(abschnittJeDienst[j]));
    blatt.zeileSchreiben(
        r, {tage[j], leer, dienstText(eintrag), anmerkung(eintrag, beginn, gemeinde.tradition),
            stunden, Formel{formel, stunden * satz.value_or(0.0)}, km});
    blatt.stilSetzen(r, F, ZellStil::Euro);
  }

  const std::size_t s = blatt.benutzteZeilen() + 1;
  blatt.zelleSchreiben(s - 1, D, "Summe:");
  blatt.stilSetzen(s - 1, D, ZellStil::GrauZentriert);
  if (eintraege.empty()) {
    // A range from the first entry row up to the row above would reach into
    // the heading and the sum cell itself.
    blatt.zelleSchreiben(s - 1, E, 0.0);
  } else {
    blatt.zelleSchreiben(
        s - 1, E,
        Formel{"=SUM(E" + zeilenNummer(erste) + ":E" + std::to_string(s - 1) + ")", stundenSumme});
    // Rounded once, to cents, as the employer pays it; the year overview's figure.
    blatt.zelleSchreiben(
        s - 1, F,
        Formel{"=ROUND(SUM(F" + zeilenNummer(erste) + ":F" + std::to_string(s - 1) + "),2)",
               verguetung.betrag().value_or(Geld()).euro()});
    blatt.stilSetzen(s - 1, F, ZellStil::Euro);
  }
  blatt.stilSetzen(s - 1, E, ZellStil::ZweiNachkommastellen);

  blatt.spaltenBreiteSetzen(A, 11.5);
  blatt.spaltenBreiteSetzen(B, 4.5);
  blatt.spaltenBreiteSetzen(C, 21.5);
  blatt.spaltenBreiteSetzen(G, 10);
  blatt.automatischeBreiteSetzen(F);

  const std::string linie(41, '_');
  blatt.zeileAnhaengen({leer});
  blatt.zeileAnhaengen({"Für die Richtigkeit:", leer, leer, "Zur Zahlung angewiesen:"});
  blatt.zeileAnhaengen({leer});
  blatt.zeileAnhaengen({leer});
  blatt.zeileAnhaengen({linie, leer, leer, linie});
  blatt.zeileAnhaengen(
      {"Unterschrift Organist/Organistin", leer, leer, "Unterschrift Pfarrer/Pfarrerin"});

  blatt.verbinden(Bereich{0, A, 2, C}, name + "\n" + strasse + "\n" + ort);
  // Without wrapping, spreadsheet programs show the three lines as one.
  blatt.stilSetzen(0, A, ZellStil::UmbruchOben);

  seitenEinteilen(blatt, oben, s - 1);
}

bool blattNamenZeichen(UChar32 c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '.' || c == ',' || c == '!' || c == U'ß' || c == U'ö' || c == U'ä' || c == U'ü';
}

}  // namespace

std::optional<Geld> abrechnungsBetrag(const daten::Benutzer& benutzer,
                                      const std::vector<daten::AbrechnungsDienst>& eintraege,
                                      const AbrechnungsRahmen& rahmen) {
  const std::vector<daten::SatzAb> saetze =
      daten::satzAbschnitte(rahmen.saetze, benutzer.stundenSatz);
  Verguetung::JeDienstgeber verguetung;
  for (const daten::AbrechnungsDienst& eintrag : eintraege) {
    const std::size_t abschnitt = abschnittAm(saetze, tagNummer(lokalesDatum(eintrag.datumVon)));
    verguetung.dazu(eintrag.stundenFaktor.value_or(0.0), saetze[abschnitt].satz);
  }
  return verguetung.betrag();
}

std::string abrechnungsBlattName(std::string_view gemeindeName) {
  std::string name;
  std::size_t zeichen = 0;
  bool nurLeerzeichen = true;
  const auto* bytes = reinterpret_cast<const uint8_t*>(gemeindeName.data());
  const auto laenge = static_cast<int32_t>(gemeindeName.size());
  for (int32_t i = 0; i < laenge && zeichen < kMaxBlattNamenLaenge; ++zeichen) {
    const int32_t anfang = i;
    UChar32 c;
    U8_NEXT(bytes, i, laenge, c);
    if (c >= 0 && blattNamenZeichen(c)) {
      name.append(gemeindeName.substr(anfang, i - anfang));
      if (c != ' ') nurLeerzeichen = false;
    } else {
      name.push_back(' ');
    }
  }
  std::string klein = name;
  for (char& c : klein) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return nurLeerzeichen || klein == "history" ? kErsatzBlattName : name;
}

Arbeitsmappe abrechnungErstellen(const daten::Benutzer& benutzer,
                                 const std::vector<daten::ExportGemeinde>& gemeinden,
                                 const AbrechnungsEintraegeLaden& eintraegeLaden,
                                 const AbrechnungsRahmen& rahmen) {
  Arbeitsmappe mappe;
  const Arbeitsblatt* standardBlatt = &mappe.blatt(0);
  mappe.umbenennen(mappe.blatt(0), kStandardBlatt);

  for (const daten::ExportGemeinde& gemeinde : gemeinden) {
    const std::string blattName = abrechnungsBlattName(gemeinde.name.value_or(""));
    // An employer whose sheet name is that of the still empty default sheet
    // gets a sheet of its own at the end, in employer order; the default
    // sheet would otherwise be taken and then deleted with the statement.
    if (standardBlatt != nullptr && mappe.blattSuchen(blattName) == standardBlatt) {
      mappe.loeschen(*standardBlatt);
      standardBlatt = nullptr;
    }
    abrechnungSchreiben(mappe.blattHolenOderAnlegen(blattName), benutzer, gemeinde, eintraegeLaden,
                        rahmen);
  }

  if (standardBlatt != nullptr && mappe.blattAnzahl() > 1) mappe.loeschen(*standardBlatt);
  return mappe;
}

}  // namespace orvel
