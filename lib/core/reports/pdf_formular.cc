/*
 * Builds a German report form on church music services, one copy per employer, as a single PDF.
 * inhalt turns the user's data, the parish and the counts into a list of layout parts in reading
 * order; fuelle collects these lists in one PdfLayout and draws them together into a PdfDokument.
 * The two public functions that create the PDF first refuse an empty list of copies and then
 * differ only in returning bytes or writing a file. Many missing values become lines to write on
 * by hand. Equal table texts are built once and shared between the copies through gleicheTexte.
 */
#include "reports/pdf_formular.h"

#include <algorithm>
#include <cmath>

#include "reports/pdf_dokument.h"
#include "util/deutsche_datumsformate.h"
#include "util/deutsche_zahlen.h"
#include "widgets/datum_eingabe_formatierer.h"

namespace orvel {

namespace {

using Teil = PdfLayout::Teil;
using Lauf = PdfLayout::Lauf;

// Face and size in points. Many parts share these styles, so a larger size here lengthens texts
// throughout the form and can shift its page breaks.
const PdfTextStil kStandard{PdfSchrift::normal, 12};
const PdfTextStil kAbschnitt{PdfSchrift::fett, 16};
const PdfTextStil kAbsenderKopf{PdfSchrift::fett, 14};
const PdfTextStil kBeschriftung{PdfSchrift::normal, 10};
const PdfTextStil kKlein{PdfSchrift::normal, 8};
// Courier gives every character 0.6 of the size, so a blank of ten underscores is 72 points wide
// at size 12 and fits the 100-point column of dreiSpaltenTable.
const PdfTextStil kAnzahl{PdfSchrift::courierFett, 12};

const std::string kLeeresFeld(10, '_');

// An absent value and an empty one are the same to the form: both leave something to fill in by
// hand.
bool leer(const std::optional<std::string>& text) { return !text || text->empty(); }

// The null last member marks a run of plain text; box is its counterpart and carries a part
// instead.
Lauf lauf(std::string text, PdfTextStil stil = kStandard, bool unterstrichen = false) {
  return {std::move(text), stil, unterstrichen, nullptr};
}

// Lets a part such as a checkbox stand within a line of text. The text stays empty, and the style
// is there only because each run has one.
Lauf box(Teil teil) { return {"", kStandard, false, std::move(teil)}; }

// fondweigth selects the face. This and textLinksbuendigGross do the same and differ only in their
// defaults: normal at 10 points here, bold at 12 there.
Teil textLinksbuendig(std::string text, PdfSchrift fondweigth = PdfSchrift::normal,
                      double fontsize = 10) {
  return PdfLayout::text(std::move(text), {fondweigth, fontsize});
}

Teil textLinksbuendigGross(std::string text, PdfSchrift fondweigth = PdfSchrift::fett,
                           double fontsize = 12) {
  return PdfLayout::text(std::move(text), {fondweigth, fontsize});
}

Teil abschnitt(std::string text) {
  return PdfLayout::mitNaechstem(
      textLinksbuendig(std::move(text), kAbschnitt.schrift, kAbschnitt.groesse));
}

Teil abstand(double hoehe = 12) { return PdfLayout::abstand(hoehe); }

Teil zeichneLinie() { return PdfLayout::linie(500); }

Teil checkbox(bool value = false) { return PdfLayout::checkbox(value); }

// One row of the form: a mark, a centred count or unit, and a description. The first two columns
// have fixed widths so that rows built one by one still line up below each other; the description
// gets the rest.
Teil dreiSpaltenTable(std::string textEins = "*", std::string textZwei = "",
                      std::string textDrei = "", std::string textVier = "",
                      double ersteSpaltenBreite = 10) {
  std::vector<Teil> beschreibung{PdfLayout::text(std::move(textDrei), kStandard)};
  // The small note is added only when there is one, so rows without it do not carry an empty
  // second text.
  if (!textVier.empty())
    beschreibung.push_back(PdfLayout::text(std::move(textVier), kBeschriftung));
  return PdfLayout::zeile({
      {PdfLayout::Breite::fest(ersteSpaltenBreite),
       PdfLayout::text(std::move(textEins), kStandard)},
      {PdfLayout::Breite::fest(100),
       PdfLayout::text(std::move(textZwei), kAnzahl, PdfAusrichtung::mitte)},
      {PdfLayout::Breite::flex(), PdfLayout::spalte(std::move(beschreibung))},
  });
}

// Two blocks side by side, each a line of underscores with its label centred beneath. It is used
// twice: for the musician and for the parish.
Teil datumUnterschrift() {
  const std::string unterstriche(42, '_');
  auto feld = [&](const char* beschriftung) {
    return PdfLayout::spalte(
        {PdfLayout::text(unterstriche, kKlein), PdfLayout::text(beschriftung, kKlein)},
        PdfAusrichtung::mitte);
  };
  return PdfLayout::zeile({
      {PdfLayout::Breite::flex(), feld("Ort, Datum")},
      {PdfLayout::Breite::flex(), feld("Unterschrift")},
  });
}

// Value in the value style, a line to write on when there is no value, and its label.
void absenderFeld(std::vector<Teil>& teile, const std::optional<std::string>& wert,
                  const char* beschriftung) {
  // Without a value an empty text is still added, and the line to write on comes after it; the
  // label follows in both cases.
  teile.push_back(textLinksbuendigGross(wert.value_or("")));
  if (leer(wert)) teile.push_back(zeichneLinie());
  teile.push_back(textLinksbuendig(beschriftung));
}

std::string mehrdauer(const daten::KasualienDienst& kasualie, std::optional<double> minimum) {
  // The difference needs both numbers; if one is missing, the cell stays empty instead of showing
  // a 0 that nobody entered.
  if (!kasualie.stundenFaktor || !minimum) return "";
  return PdfFormular::mehrdauerText(*kasualie.stundenFaktor, *minimum);
}

}  // namespace

// 1.75 against 1.5 gives 25 hundredths and so 0.25. A factor below the minimum gives a negative
// number; nothing cuts it off at 0.
std::string PdfFormular::mehrdauerText(double stundenFaktor, double minimum) {
  // Factors typed as 1,3 and 1,1 differ by 0.20000000000000018 in binary; rounding to the
  // hundredths the form allows gives back what the person meant.
  return kuerzesteDezimalMitKomma(std::round((stundenFaktor - minimum) * 100) / 100);
}

std::string PdfFormular::zeitraumText(std::optional<std::int64_t> millisekunden) {
  // Only an absent value gives the twelve spaces; 0 milliseconds is a date like any other.
  return millisekunden ? kurzesDatum(*millisekunden) : std::string(12, ' ');
}

// Only collects parts from top to bottom; it draws nothing and knows no pages. The two date texts
// go in as given, so the caller formats them, blanks included. gleicheTexte is read and extended,
// which ties the calls for several copies together.
std::vector<Teil> PdfFormular::inhalt(const PdfBenutzer& benutzer,
                                      const daten::ExportGemeinde& gemeinde,
                                      const PdfZaehlung& zaehlung, const std::string& datumVonText,
                                      const std::string& datumBisText, GleicheTexte& gleicheTexte) {
  std::vector<Teil> teile;

  // Sender
  teile.push_back(
      PdfLayout::text({lauf("Absender ", kAbsenderKopf), lauf("(KirchenmusikerIn)", kStandard)}));
  teile.push_back(abstand(10));
  // Both names are needed for "last name, first name". If either is missing or empty, nutzerName
  // stands in, and without that the text is empty.
  std::string name = leer(benutzer.absender.vorname) || leer(benutzer.absender.nachname)
                         ? benutzer.absender.nutzerName.value_or("")
                         : *benutzer.absender.nachname + ", " + *benutzer.absender.vorname;
  teile.push_back(textLinksbuendigGross(name));
  if (leer(benutzer.absender.nutzerName)) teile.push_back(zeichneLinie());
  teile.push_back(textLinksbuendig("Name, Vorname"));
  teile.push_back(abstand(12));
  absenderFeld(teile, benutzer.absender.nutzerStrasse, "Straße");
  teile.push_back(abstand(12));
  absenderFeld(teile, benutzer.absender.nutzerOrt, "Wohnort");
  teile.push_back(abstand(12));

  teile.push_back(abschnitt("Mitteilung über geleistete kirchenmusikalische Einsätze"));

  // Roles
  teile.push_back(PdfLayout::text({
      lauf("als  "),
      box(checkbox(benutzer.nutzer.organist == 1)),
      lauf("  OrganistIn im Nebenamt                  "),
      box(checkbox(benutzer.nutzer.chorleiter == 1)),
      lauf("  ChorleiterIn im Nebenamt"),
  }));
  teile.push_back(abstand(12));
  teile.push_back(textLinksbuendig("ununterbrochen tätig seit " +
                                   convertRawDateZumDatumMitPunkt(benutzer.nutzer.berufstart)));
  teile.push_back(abstand(12));

  // Qualification and employment
  const std::string pruefung = benutzer.nutzer.pruefung.value_or("");
  static const char* const kPruefungen[] = {"D-Prüfung", "C-Prüfung", "B-Prüfung", "A-Prüfung"};
  // Text that is none of the four names also ticks "ohne Prüfung", so exactly one of the five
  // boxes is ticked. The comparison is exact: "C-Prüfung" ticks the third box, while "C" alone
  // ticks the first.
  bool ohnePruefung = std::none_of(std::begin(kPruefungen), std::end(kPruefungen),
                                   [&](const char* p) { return pruefung == p; });
  std::vector<Lauf> pruefungsZeile{box(checkbox(ohnePruefung)), lauf("  ohne Prüfung    ")};
  for (const char* p : kPruefungen) {
    // The gap to the next box is left out after the last label. Comparing pointers is enough here,
    // since p comes from the same array.
    std::string beschriftung = std::string("  ") + p + (p == kPruefungen[3] ? "" : "    ");
    pruefungsZeile.push_back(box(checkbox(pruefung == p)));
    pruefungsZeile.push_back(lauf(beschriftung));
  }
  // Built from separate runs because the sentence mixes sizes and underlines only the parish's
  // name and the starting date.
  std::vector<Lauf> dienstSatz{lauf("Ich bin bei der Kirchengemeinde ", kBeschriftung)};
  if (leer(gemeinde.name)) {
    // In a line of text the line to write on takes the width it is drawn with.
    dienstSatz.push_back(box(PdfLayout::linie(251)));
  } else {
    dienstSatz.push_back(lauf(*gemeinde.name, kStandard, true));
  }
  dienstSatz.push_back(lauf(" seit "));
  // Checked for presence only: without a starting date eight underscores take its place.
  dienstSatz.push_back(lauf(gemeinde.taetigseit
                                ? convertRawDateZumDatumMitPunkt(gemeinde.taetigseit)
                                : std::string(8, '_'),
                            kStandard, true));
  // Puts the examination, its date and the employment sentence into one frame. The two lists of
  // runs are moved in, so they are empty of use after this statement.
  teile.push_back(
      PdfLayout::rahmen(PdfLayout::spalte({
                            PdfLayout::text(std::move(pruefungsZeile)),
                            abstand(12),
                            textLinksbuendig("(Zutreffendes bitte ankreuzen)"),
                            abstand(12),
                            PdfLayout::zeile({
                                {PdfLayout::Breite::inhalt(), textLinksbuendig("Abgelegt am: ")},
                                {PdfLayout::Breite::flex(),
                                 PdfLayout::spalte({textLinksbuendig(convertRawDateZumDatumMitPunkt(
                                                        benutzer.absender.pruefungsjahr)),
                                                    zeichneLinie()})},
                            }),
                            abstand(12),
                            PdfLayout::text(std::move(dienstSatz)),
                            abstand(12),
                            textLinksbuendig("als OrganistIn bzw. ChorleiterIn tätig."),
                        }),
                        2));
  teile.push_back(abstand(20));

  // Period
  teile.push_back(PdfLayout::rahmen(PdfLayout::text("Kirchenmusikalische Dienste in der Zeit vom " +
                                                        datumVonText + " bis " + datumBisText,
                                                    kStandard, PdfAusrichtung::mitte),
                                    0, PdfAusrichtung::mitte));

  // 1. Organ playing: the counts of pay groups A to D
  teile.push_back(abstand(12));
  teile.push_back(abschnitt("  1. Orgelspiel"));
  teile.push_back(abstand(12));
  // The line break in front moves the mark and the count down one line, level with the middle one
  // of the three lines of description.
  teile.push_back(dreiSpaltenTable("\n*", "\n" + zaehlung.anzahlA,
                                   "Hauptgottesdienst mit Abendmahl\n"
                                   "Hauptgottesdienst mit anschließendem Abendmahl\n"
                                   "Hauptgottesdienst mit Taufe"));
  teile.push_back(abstand(12));
  // The description has two lines here, so mark and count stay on the first.
  teile.push_back(
      dreiSpaltenTable("*", zaehlung.anzahlB,
                       "Hauptgottesdienst ohne Abendmahl\nAbendmahlsgottesdienst mit Beichte"));
  teile.push_back(abstand(12));
  teile.push_back(dreiSpaltenTable("*", zaehlung.anzahlC,
                                   "Predigt-, Tageszeiten-, Gebets-, Kinder- und\n"
                                   "Schulgottesdienst, Beichtgottesdienst ohne Abendmahl"));
  teile.push_back(abstand(12));
  teile.push_back(dreiSpaltenTable("*", zaehlung.anzahlD, "Taufe, Trauung, Beerdigung"));

  // 2. and 3. Choirs: not recorded by this program, so always blank
  teile.push_back(abstand(12));
  teile.push_back(abschnitt("  2. Leitung von Vokalchören"));
  teile.push_back(abstand(12));
  // The rows differ only in their description; the count column gets the blank that the tally
  // supplies as leerFeld.
  for (const char* probe : {"Chorprobe mit einer Dauer von mind. 90 Min.",
                            "Chorprobe mit einer Dauer von mind. 60 Min.",
                            "Chorprobe mit einer Dauer von weniger als 60 Min."}) {
    teile.push_back(dreiSpaltenTable("*", zaehlung.leerFeld, probe));
    teile.push_back(abstand(12));
  }
  teile.push_back(abschnitt("  3. Leitung von Instrumentalchören"));
  teile.push_back(abstand(12));
  for (const char* probe : {"Intrumentalprobe mit einer Dauer von mind. 90 Min.",
                            "Intrumentalprobe mit einer Dauer von mind. 60 Min.",
                            "Intrumentalprobe mit einer Dauer von weniger als 60 Min."}) {
    teile.push_back(dreiSpaltenTable("*", zaehlung.leerFeld, probe));
    teile.push_back(abstand(12));
  }

  // 4. Distance
  std::string entfernung = "_____";
  // The distance is text and may carry a decimal point: "12.5" becomes " 12,5". Without a value
  // five underscores remain.
  if (gemeinde.km) {
    entfernung = " " + *gemeinde.km;
    std::replace(entfernung.begin(), entfernung.end(), '.', ',');
  }
  teile.push_back(abschnitt("  4. Fahrtkilometer"));
  teile.push_back(abstand(12));
  // The first column holds the distance instead of a mark, so it is 45 points wide and not 10.
  teile.push_back(dreiSpaltenTable(entfernung, "km", "Einfache Entfernung",
                                   "(Angabe nur erforderlich bei einfacher Entfernung von 10 km "
                                   "und mehr zwischen Wohnort und Einsatzort)",
                                   45));
  teile.push_back(abstand(12));

  // 5. Further training
  teile.push_back(abschnitt("  5. Fortbildung"));
  teile.push_back(abstand(12));
  // The first element is spelled out as std::string because a braced list needs one type for all
  // its elements, and the others are strings put together at run time.
  for (const std::string& zeile : {
           std::string("Ich erhielt im oben genannten Zeitraum Dienstbefreiung für die Teilnahme "
                       "an einer"),
           "Fortbildungsveranstaltung des (Landes)Verbandes " + std::string(40, '_'),
           "in der Zeit vom " + std::string(28, '_') + " bis " + std::string(32, '_'),
       }) {
    teile.push_back(textLinksbuendig(zeile));
    teile.push_back(abstand(12));
  }

  // 6. Illness
  teile.push_back(abschnitt("  6. Krankheit"));
  teile.push_back(abstand(12));
  // The sentence is broken by hand, each piece being a part of its own with a gap after it. A
  // change of wording therefore has to keep the pieces short enough for one line.
  for (const std::string& zeile : {
           std::string("Im oben genannten Zeitraum konnte ich wegen krankheitsbedingter "
                       "Arbeitsunfähigkeit in"),
           std::string("der"),
           "Zeit vom " + std::string(25, '_') + " bis " + std::string(22, '_') +
               " meinen Dienst nicht ausüben.",
       }) {
    teile.push_back(textLinksbuendig(zeile));
    teile.push_back(abstand(12));
  }

  // 7. Agreements
  teile.push_back(abschnitt("  7. Besondere Vereinbarungen mit der Kirchengemeinde"));
  teile.push_back(abstand(12));
  // A recorded agreement is printed above the two blank lines, which are there in any case and
  // leave room for additions.
  if (gemeinde.vereinbarung) teile.push_back(PdfLayout::text(*gemeinde.vereinbarung, kStandard));
  for (int i = 0; i < 2; ++i) {
    teile.push_back(textLinksbuendig(std::string(81, '_')));
    teile.push_back(abstand(12));
  }

  // 8. Extra duration of occasional services
  teile.push_back(abschnitt("  8. Mehrdauer Kasualien"));
  teile.push_back(abstand(12));
  teile.push_back(abstand(12));
  // The first row is the heading, and the rows added below must keep its order: date, kind of
  // service, extra duration. The line break after "Datum" makes the heading two lines high.
  std::vector<std::vector<Teil>> tabelle{{PdfLayout::text("Datum\n ", kStandard),
                                          PdfLayout::text("Kasualien", kStandard),
                                          PdfLayout::text("Mehrdauer", kStandard)}};
  // Returns the same Teil for equal text in the same style. Face and size belong to the key
  // because the same words in another style are a different part.
  const auto geteilt = [&](std::string text, const PdfTextStil& stil) {
    auto [stelle, neu] =
        gleicheTexte.try_emplace({std::move(text), stil.schrift, stil.groesse}, nullptr);
    // The text has been moved into the key by now, so the new part is built from there. The null
    // put in by try_emplace is replaced before anyone gets to see it.
    if (neu) stelle->second = PdfLayout::text(std::get<0>(stelle->first), stil);
    return stelle->second;
  };
  // Ten weddings on ten days need ten date texts but only one for the kind of service. A service
  // without a kind gets an empty cell and still keeps its row.
  for (const auto& kasualie : zaehlung.kasualien) {
    tabelle.push_back({geteilt(kurzesDatum(kasualie.datumVon), kBeschriftung),
                       geteilt(kasualie.dienstart.value_or(""), kStandard),
                       geteilt(mehrdauer(kasualie, zaehlung.minimum), kStandard)});
  }
  teile.push_back(PdfLayout::tabelle(std::move(tabelle)));
  // Without services the table is only its heading, and a line to write on follows it.
  if (zaehlung.kasualien.empty()) teile.push_back(textLinksbuendig("\n" + std::string(80, '_')));

  // Signatures
  teile.push_back(abstand(35));
  // The musician's signature; the parish signs in the block after it.
  teile.push_back(datumUnterschrift());
  teile.push_back(abstand(12));
  // The parish's part is filled in as one: heading, sentence and signature on one page.
  teile.push_back(
      PdfLayout::spalte({abschnitt("Vom Pfarramt auszufüllen"), abstand(12),
                         textLinksbuendig("Die oben genannten Angaben werden bestätigt"),
                         abstand(30), datumUnterschrift()}));
  return teile;
}

namespace {

// Shared by both ways of creating the PDF, so bytes and file get the same content. Font problems
// have already shown by now, since the document checks its faces when it is made.
void fuelle(PdfDokument& dokument, const PdfBenutzer& benutzer,
            const std::vector<PdfExemplar>& exemplare, const std::string& datumVonText,
            const std::string& datumBisText, std::chrono::system_clock::time_point erstellt) {
  // The author field takes the user's name and is empty if there is none. erstellt comes from the
  // caller, so the creation date does not depend on the clock here.
  dokument.setzeInfo({"Kirchenmusikalische Dienste", benutzer.nutzer.name.value_or(""),
                      "Ansgar Bertold Quarnbeck", "Ansgar B. Quarnbeck", erstellt});
  PdfLayout layout;
  // Lives outside the loop so that later copies find the parts of earlier ones: a service listed
  // for several employers is set up once.
  PdfFormular::GleicheTexte gleicheTexte;
  for (const auto& exemplar : exemplare) {
    // Comes before every copy, the first included, so no page holds parts of two employers.
    layout.seitenumbruch();
    layout.hinzufuegen(PdfFormular::inhalt(benutzer, exemplar.gemeinde, exemplar.zaehlung,
                                           datumVonText, datumBisText, gleicheTexte));
  }
  // Draws once, after all copies have been collected; an error while collecting therefore leaves
  // the pages untouched.
  layout.zeichnen(dokument);
}

// Runs before the font files are read and turns an empty selection into a message for the user
// instead of a PDF without a form.
void verlangeExemplar(const std::vector<PdfExemplar>& exemplare) {
  if (exemplare.empty()) throw ExportFehler("Für das PDF wurde kein Dienstgeber ausgewählt");
}

}  // namespace

// The four font files are expected under assets/fonts in datenVerzeichnis; a missing or damaged
// one throws before any content is built.
std::vector<unsigned char> PdfFormular::erstelleBytes(
    const std::filesystem::path& datenVerzeichnis, const PdfBenutzer& benutzer,
    const std::vector<PdfExemplar>& exemplare, const std::string& datumVonText,
    const std::string& datumBisText, std::chrono::system_clock::time_point erstellt,
    bool komprimieren) {
  verlangeExemplar(exemplare);
  PdfDokument dokument(datenVerzeichnis / "assets" / "fonts", komprimieren);
  fuelle(dokument, benutzer, exemplare, datumVonText, datumBisText, erstellt);
  return dokument.alsBytes();
}

// Takes the same steps as erstelleBytes, with compression always on. ziel is first touched in
// speichern, after everything is drawn, so an earlier error leaves an existing file as it was.
void PdfFormular::erstelleDatei(const std::filesystem::path& ziel,
                                const std::filesystem::path& datenVerzeichnis,
                                const PdfBenutzer& benutzer,
                                const std::vector<PdfExemplar>& exemplare,
                                const std::string& datumVonText, const std::string& datumBisText,
                                std::chrono::system_clock::time_point erstellt) {
  verlangeExemplar(exemplare);
  PdfDokument dokument(datenVerzeichnis / "assets" / "fonts");
  fuelle(dokument, benutzer, exemplare, datumVonText, datumBisText, erstellt);
  dokument.speichern(ziel);
}

}  // namespace orvel
