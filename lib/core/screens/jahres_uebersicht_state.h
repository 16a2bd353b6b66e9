#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "daten/jahres_uebersicht_abfrage.h"
#include "reports/arbeitsmappe.h"
#include "reports/freibetrag_erklaerung_pdf.h"
#include "reports/freibetrag_jahr.h"
#include "reports/jahres_uebersicht_pdf_daten.h"
#include "reports/kilometergeld.h"
#include "screens/abrechnungen_seite_state.h"
#include "screens/export/datei_export.h"
#include "screens/screen_host.h"
#include "util/alive_guard.h"
#include "util/geld.h"

namespace orvel {

// The year at a glance for the current user: services, hours, pay and kilometres per
// employer, the services per month stacked by employer, and the services per pay group.
// Hours, pay and kilometres are what the statement workbook computes for the same services:
// hours are the hour factors (column E), pay is hours times the hourly rate (column F),
// kilometres are the kilometre texts read as the statement reads them (column G), and the
// travel figures (services with km, km driven, kilometre money) are fahrtkostenBerechnen's, as
// column H; a text that is no number counts in none of them and is named by the statement's
// own note instead of stopping.
class JahresUebersichtState {
 public:
  static constexpr const char* kTitel = "Jahresübersicht";
  static constexpr const char* kZeitraumLabel = "Zeitraum";
  static constexpr const char* kGesamterZeitraum = "Gesamter Zeitraum";
  static constexpr const char* kAlsPdf = "Als PDF speichern";
  static constexpr const char* kSumme = "Summe";
  static constexpr const char* kSpalteDienstgeber = "Dienstgeber";
  static constexpr const char* kSpalteDienste = "Dienste";
  static constexpr const char* kSpalteStunden = "Stunden";
  static constexpr const char* kSpalteVerguetung = "Vergütung";
  static constexpr const char* kSpalteKm = "km";
  static constexpr const char* kOhneBetrag = "—";
  static constexpr const char* kMonateTitel = "Dienste je Monat";
  static constexpr const char* kJahreTitel = "Dienste je Jahr";
  static constexpr const char* kGruppenTitel = "Dienste je Vergütungsgruppe";
  static constexpr const char* kKeinBenutzer =
      "Es ist noch kein Benutzer angelegt. Unter „Persönliche Daten“ legen Sie einen an; "
      "danach zeigt die Jahresübersicht seine Dienste.";
  // While the figures are read on the worker, before the first of them arrive.
  static constexpr const char* kLaedt = "Die Jahresübersicht wird geladen …";
  static constexpr const char* kKeineDiensteUeberhaupt =
      "Für diesen Benutzer sind noch keine Dienste erfasst.";
  static constexpr const char* kTastenHinweis =
      "Mit den Pfeiltasten links und rechts wählen Sie einen Abschnitt aus.";
  static constexpr const char* kDrucken = DateiExport::kDrucken;
  static constexpr const char* kFreibetragTitel = "Übungsleiterfreibetrag";
  static constexpr const char* kSpalteEinnahmen = "Einnahmen";
  static constexpr const char* kSpalteAnteil = "Anteil am Freibetrag";
  static constexpr const char* kSpalteAufteilung = "Eigene Aufteilung";
  static constexpr const char* kAufteilungUebernehmen = "Aufteilung übernehmen";
  static constexpr const char* kNachReihenfolge = "Nach Reihenfolge";
  static constexpr const char* kErklaerung = "Erklärung…";
  static constexpr const char* kFreibetragGrenzen =
      "Gezählt wird nur, was hier erfasst ist: Einnahmen aus anderen Quellen und Zahltage, die "
      "vom Tag des Dienstes abweichen, kennt das Programm nicht.";

  struct Zeitraum {
    std::string text;
    std::optional<int> jahr;  // none: the whole period
  };

  struct Zeile {
    std::int64_t gemeindeNr = 0;
    std::string name;
    std::int64_t anzahl = 0;
    double stunden = 0;
    // What is paid (Verguetung); none without a rate. The total row holds the sum of the
    // employers' amounts, so it equals the rows as they are shown.
    std::optional<Geld> betrag;
    double km = 0;
    // Kilometre texts of this employer's services that are no number, each once.
    std::vector<std::string> ungueltigeKm;
    // Services with kilometres, kilometres driven and kilometre money (fahrtkostenBerechnen);
    // the total row adds the employers'.
    Fahrtkosten fahrt;
  };

  // One bar of the upper chart: a month of the year, or a year of the whole period.
  struct Abschnitt {
    std::string kurz;  // "Mär", "2024"
    std::string lang;  // "März 2024", "2024"
    // Services per employer, in the order of zeilen().
    std::vector<std::int64_t> anzahlJeGemeinde;
    std::int64_t anzahl = 0;
    double stunden = 0;
  };

  struct Gruppe {
    std::string gruppe;
    std::int64_t anzahl = 0;
    double stunden = 0;
  };

  // Opens on the year of the context's clock when it has services, else on the newest.
  JahresUebersichtState(ScreenHost& host, AppZustand& app);
  // Cancels a read still under way.
  ~JahresUebersichtState();
  JahresUebersichtState(const JahresUebersichtState&) = delete;
  JahresUebersichtState& operator=(const JahresUebersichtState&) = delete;

  // ---- the period
  const std::vector<Zeitraum>& zeitraeume() const { return _zeitraeume; }
  std::size_t zeitraumIndex() const { return _zeitraumIndex; }
  // Counts the figures that arrived from the worker, so that the view builds its table anew
  // only for new ones.
  std::size_t stand() const { return _stand; }
  void waehleZeitraum(std::size_t index);
  std::string zeitraumText() const;

  // ---- what the screen shows
  // A sentence in place of the numbers and charts (no user, no services in the period).
  std::optional<std::string> leerText() const;
  // A sentence above the numbers when the user has no hourly rate.
  std::optional<std::string> satzHinweis() const;
  std::string benutzerName() const { return _benutzer ? _benutzer->name : ""; }
  std::optional<double> stundenSatz() const;

  // Employers by name, then the total row.
  const std::vector<Zeile>& zeilen() const { return _zeilen; }
  const Zeile& summe() const { return _summe; }
  // What the statement says of each service whose kilometres are no number ("Die
  // Kilometerangabe „zwölf“ beim Dienst vom 03.05.2026 für „St. Marien“ ist keine Zahl."); such
  // a service counts in none of the kilometre figures. Empty when all are numbers.
  static std::string kmHinweis(const Zeile& zeile);
  // "2 Dienste mit km, 39 km gefahren, Kilometergeld 11,70 €" ("kein Kilometergeld" without a
  // rate).
  static std::string fahrtText(const Zeile& zeile);
  static constexpr const char* kFahrtenTitel = "Fahrten";

  const std::vector<Abschnitt>& abschnitte() const { return _abschnitte; }
  std::string abschnitteTitel() const;
  const std::vector<Gruppe>& gruppen() const { return _gruppen; }
  // What the statements of the period brought and what is still open, per employer; empty
  // when none was recorded.
  static constexpr const char* kAbrechnungenTitel = "Abrechnungen: bezahlt und offen";
  const std::vector<AbrechnungenSeiteState::Stand>& abrechnungsStand() const {
    return _abrechnungsStand;
  }

  // The section chosen with the arrow keys; none before the first key.
  std::optional<std::size_t> gewaehlterAbschnitt() const { return _gewaehlt; }
  void naechsterAbschnitt();
  void vorigerAbschnitt();
  // A click on a bar.
  void waehleAbschnitt(std::size_t index);
  // "März 2024: 7 Dienste, 17,50 Stunden – St. Marien 5, St. Jakob 2"
  std::string abschnittText(std::size_t index) const;
  std::string gewaehlterAbschnittText() const;

  // Text alternatives of the two charts: every number they draw.
  std::string abschnitteBeschreibung() const;
  std::string gruppenBeschreibung() const;

  // ---- the Übungsleiter allowance of the chosen year; none over the whole period
  const std::optional<FreibetragJahr>& freibetrag() const { return _freibetrag; }
  // "Einnahmen 2025: 2.716,40 € – davon gespielt 2.000,00 €, geplant 716,40 €"
  std::string einnahmenText() const;
  // "Freibetrag 3.000,00 €: genutzt 2.716,40 € (91 %), frei 283,60 €"
  std::string genutztText() const;
  // When the entered services use the allowance up, or that they stay below it.
  std::string ausgeschoepftText() const;
  // The bar: the played and the planned income as parts of the allowance, together at most 1.
  double balkenGespielt() const;
  double balkenGeplant() const;
  // The musician's split: a text per employer ("1.000,00"; empty for none). Taken over only
  // when every text is an amount and their sum is not above the allowance; else a message.
  std::string aufteilungText(std::int64_t gemeindeNr) const;
  void aufteilungUebernehmen(const std::map<std::int64_t, std::string>& texte);
  // Back to first come, first served.
  void aufteilungZuruecksetzen();
  // The declaration for one employer of the chosen year: the musician, the allowance, what
  // the other employers claim and what this one does (the split where set, else first come).
  std::optional<ErklaerungDaten> erklaerungDaten(std::int64_t gemeindeNr) const;
  std::string erklaerungDateiName(std::int64_t gemeindeNr) const;
  void erklaerungSpeichern(std::int64_t gemeindeNr);
  // The same with the document's bytes made by erstellen, before the dialog opens.
  void erklaerungSpeichern(
      std::int64_t gemeindeNr,
      const std::function<std::vector<unsigned char>(const ErklaerungDaten&)>& erstellen);
  // The year as a workbook for the tax adviser ("Steuerjahr als Excel-Datei").
  static constexpr const char* kJahresMappe = "Steuerjahr als Excel-Datei";
  std::optional<Arbeitsmappe> jahresMappe() const;
  void jahresMappeSpeichern();

  // ---- formats (util/deutsche_zahlen)
  // "1.234,50 €".
  static std::string euro(Geld betrag);
  // Two decimals, as the statement's hour sum: "17,50".
  static std::string stunden(double wert);
  // At most two decimals, no trailing zeros: "12,5", "300".
  static std::string kilometer(double wert);
  static std::string anzahlText(std::int64_t anzahl);  // "1 Dienst", "7 Dienste"
  // The colour of the employer in the given row of the table ("#RRGGBB"), in the charts and
  // their legend on screen and on paper. The first kEigeneFarben stay apart also for
  // red-green colour-vision deficiencies.
  static constexpr std::size_t kEigeneFarben = 14;
  static std::string gemeindeFarbe(std::size_t position);

  // ---- actions
  // "Als PDF speichern": the page is made by the export module, then saved where the user
  // chooses.
  void alsPdfSpeichern();
  // The same with the document's bytes made by erstellen, before the dialog opens.
  void alsPdfSpeichern(const std::function<std::vector<unsigned char>()>& erstellen);
  std::string pdfDateiName() const;
  // What the page shows; heute is the date line, "15.12.2026".
  UebersichtPdfDaten pdfDaten(const std::string& heute) const;
  // The PDF this screen saved last; "Drucken…" prints it.
  const std::optional<std::string>& letztePdf() const { return _datei.letzteDatei(); }
  void drucken() { _datei.drucken(); }

 private:
  // What the worker reads; the main loop turns it into the figures.
  struct Gelesen {
    // The user and his years were read anew (else only the chosen period's figures).
    bool zeitraeumeNeu = false;
    std::optional<UebersichtBenutzer> benutzer;
    std::vector<int> jahre;
    // The chosen period: a year's position in `jahre`, or its size for the whole period.
    std::size_t index = 0;
    std::vector<UebersichtPosten> posten;
    std::vector<UebersichtDienst> jahresDienste;
    std::map<std::int64_t, Geld> aufteilung;
    // The travel figures' services and what each parish pays for the way.
    std::vector<JahresUebersichtAbfrage::Fahrt> fahrten;
    std::map<std::int64_t, KilometerErstattung> erstattungen;
    // The records of statements, for what is paid and open.
    std::vector<daten::Abrechnung> abrechnungen;
    // The messages of what could not be read.
    std::optional<std::string> zeitraeumeFehler, zahlenFehler, freibetragFehler, fahrtenFehler;
  };
  // On the worker: the user, his years and the figures of the year `gewaehlt` while it has
  // services (else the first year), or of the whole period.
  static Gelesen _lies(daten::Database& database, std::optional<std::int64_t> benutzerNr,
                       std::optional<int> gewaehlt, bool gesamt);
  static void _liesZahlen(daten::Database& database, std::int64_t benutzerNr,
                          std::optional<int> jahr, Gelesen& g);
  // The loads run one after the other; each result replaces what the one before showed.
  void _starteLaden(std::optional<int> gewaehlt, bool gesamt);
  void _starteZahlen();
  void _starte(std::function<Gelesen(daten::Database&)> lesen);
  void _uebernehmen(const Gelesen& g);
  void _zahlenAus(const Gelesen& g);
  void _ladeFreibetrag(int jahr);
  void _fahrtenAus(const Gelesen& gelesen, std::map<std::int64_t, Zeile>& jeGemeinde);
  void _freibetragAus(int jahr, const std::vector<UebersichtDienst>& dienste,
                      const std::map<std::int64_t, Geld>& aufteilung,
                      const std::optional<std::string>& fehler);
  void _datenGeaendert(const daten::Change& aenderung);
  void _ladeAbrechnungsStand();

  ScreenHost& _host;
  AppZustand& _app;
  DateiExport _datei{_host};
  std::optional<UebersichtBenutzer> _benutzer;
  std::vector<Zeitraum> _zeitraeume;
  std::size_t _zeitraumIndex = 0;
  bool _hatDienste = false;
  std::vector<Zeile> _zeilen;
  Zeile _summe;
  std::vector<Abschnitt> _abschnitte;
  std::vector<Gruppe> _gruppen;
  std::optional<std::size_t> _gewaehlt;
  std::optional<FreibetragJahr> _freibetrag;
  // The services the allowance was computed from, for the workbook.
  std::vector<UebersichtDienst> _jahresDienste;
  // What each parish pays for the way, for the figures and the workbook.
  std::map<std::int64_t, KilometerErstattung> _erstattungen;
  std::vector<AbrechnungenSeiteState::Stand> _abrechnungsStand;
  bool _geladen = false;
  std::size_t _stand = 0;
  std::vector<std::shared_ptr<Progress>> _laeufe;
  Subscription _aenderungen;
  AliveGuard _alive;
};

}  // namespace orvel
