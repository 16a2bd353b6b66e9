#include "reports/abrechnung.h"

#include <unicode/utf8.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

#include "kirchenjahr/kirchenjahr.h"
#include "reports/export_fehler.h"
#include "util/zeit.h"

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

double zahlIn(const Arbeitsblatt& blatt, std::size_t zeile, std::size_t spalte) {
  const Zelle* zelle = blatt.zelle(zeile, spalte);
  if (zelle == nullptr) return 0;
  if (const auto* zahl = std::get_if<double>(&zelle->wert)) return *zahl;
  if (const auto* zahl = std::get_if<std::int64_t>(&zelle->wert)) return static_cast<double>(*zahl);
  return 0;
}

// Rows are counted from 1 here, as the formulas count them.
void abrechnungSchreiben(Arbeitsblatt& blatt, const daten::Benutzer& benutzer,
                         const daten::ExportGemeinde& gemeinde,
                         const AbrechnungsEintraegeLaden& eintraegeLaden, int aktuellesJahr) {
  const std::string& name = benutzerAngabe(benutzer.name, "der Name");
  const std::string& strasse = benutzerAngabe(benutzer.strasse, "die Straße");
  const std::string& ort = benutzerAngabe(benutzer.ort, "der Ort");
  const std::string leer;

  blatt.zeileAnhaengen({name, leer, leer, leer, "Organistenabrechnung für:"});
  blatt.zeileAnhaengen({strasse, leer, leer, leer, leer, "Jahr:", std::int64_t{aktuellesJahr}});
  blatt.zeileAnhaengen({ort, leer, leer, leer, leer, "Monat:"});
  blatt.zeileAnhaengen(
      {leer, leer, leer, leer, leer, "Tarifgruppe:", benutzer.pruefung.value_or("")});
  blatt.zeileAnhaengen({gemeinde.name.value_or(""), leer, leer, leer, leer,
                        "Stundensatz:", benutzer.stundenSatz.value_or(0.0)});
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

  const std::vector<daten::AbrechnungsDienst> eintraege = eintraegeLaden(gemeinde);

  // The value formulas refer to G5, whichever statement on the sheet wrote it.
  const double stundenSatz = zahlIn(blatt, 4, G);
  const std::size_t erste = blatt.benutzteZeilen() + 1;
  double stundenSumme = 0;
  for (std::size_t j = 0; j < eintraege.size(); ++j) {
    const daten::AbrechnungsDienst& eintrag = eintraege[j];
    const std::size_t r = erste + j;
    const LocalDateTime beginn = lokaleZeit(eintrag.datumVon);
    const Datum datum{beginn.year, beginn.month, beginn.day};
    const double km = kilometer(eintrag, datum, gemeinde);
    const double stunden = eintrag.stundenFaktor.value_or(0.0);
    stundenSumme += stunden;
    blatt.zeileSchreiben(
        r - 1, {datum, leer, dienstText(eintrag), anmerkung(eintrag, beginn, gemeinde.tradition),
                stunden, Formel{"=E" + std::to_string(r) + "*G5", stunden * stundenSatz}, km});
    blatt.stilSetzen(r - 1, F, ZellStil::Euro);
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
        Formel{"=SUM(E" + std::to_string(erste) + ":E" + std::to_string(s - 1) + ")",
               stundenSumme});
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
}

bool blattNamenZeichen(UChar32 c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '.' || c == ',' || c == '!' || c == U'ß' || c == U'ö' || c == U'ä' || c == U'ü';
}

}  // namespace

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
                                 int aktuellesJahr) {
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
                        aktuellesJahr);
  }

  if (standardBlatt != nullptr && mappe.blattAnzahl() > 1) mappe.loeschen(*standardBlatt);
  return mappe;
}

}  // namespace orvel
