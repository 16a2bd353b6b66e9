/*
 * Exercises the state behind the main entry screen without a view. Tests fill a fresh database,
 * build a State on a fake host, call what a tap would call, and read back the form's getters, the
 * host's recorded routes and snacks, and the stored rows. Rows written through db() or the insert
 * helpers stay unnoticed by a State that already exists; it reloads when a repository on
 * host.app.database() writes or a change is announced by hand. Master data therefore goes in
 * before the State is built, except where reloading is the subject. SerieTest adds a set time zone
 * for comparisons of local clock times.
 */
#include "screens/alle_dienste_seite_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "daten/benutzer_repository.h"
#include "daten/dienst_repository.h"
#include "daten/entgelt_repository.h"
#include "daten/gemeinde_repository.h"
#include "fake_host.h"
#include "feste_zeitzone.h"
#include "fixture_db.h"
#include "gesperrte_datenbank.h"
#include "screens/alle_dienste_list_state.h"
#include "vars_und_consts.h"

namespace orvel {
namespace {

using State = AlleDiensteSeiteState;

constexpr std::int64_t kBeginn = 1'710'405'000'000;  // 14 March 2024, 09:30 in Berlin
// 90 minutes later, 11:00 in Berlin. The span differs from the 2.0 and 3.0 hours of the items in
// stammdaten(), so an end typed by a test cannot be mistaken for one the form derived from an
// item.
constexpr std::int64_t kEnde = kBeginn + 90 * 60 * 1000;

// Googletest builds a new object of this class for each test, so the recorded routes and snacks
// start empty and the database is renewed before the test body runs. Tests that loop over cases
// share both between the rounds unless they renew them themselves.
class AlleDiensteSeiteTest : public ::testing::Test {
 protected:
  void SetUp() override { test::frischeDatenbank(); }

  // A connection beside the one of host.app. What is written here is not announced to a State,
  // which the tests use to set up rows behind its back and to see exactly when it reads again.
  static db::Connection db() { return test::verbindung(); }

  // Two users, two employers and two pay-rate items; the second of each is the default.
  struct Stamm {
    std::int64_t benutzer1, benutzer2, gemeinde1, gemeinde2, entgelt1, entgelt2;
  };
  // The trailing 1 in an insert marks the default entry; entries without it are ordinary ones. A
  // State built afterwards therefore starts with benutzer2, gemeinde2 and entgelt2, with "12,5" km
  // and 2.0 hours. Kilometres are text with a decimal comma, not numbers.
  static Stamm stammdaten() {
    auto c = db();
    Stamm s{};
    s.benutzer1 = test::fuegeBenutzerEin(c, "Kantorin");
    s.benutzer2 = test::fuegeBenutzerEin(c, "Organist", 1);
    s.gemeinde1 = test::fuegeGemeindeEin(c, "Hollweide", "4", "Schlüssel beim Küster");
    s.gemeinde2 = test::fuegeGemeindeEin(c, "St. Jakob", "12,5", "Orgel stimmen", 1);
    s.entgelt1 = test::fuegeEntgeltEin(c, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
    s.entgelt2 = test::fuegeEntgeltEin(c, "C", "Predigtgottesdienst", 2.0, 1);
    return s;
  }

  static std::int64_t dienste(std::int64_t benutzer) {
    return db()
        .select("SELECT count(*) AS n FROM Dienste WHERE benutzer_id = " +
                std::to_string(benutzer))[0]
        .integer("n");
  }

  test::FakeHost host;
};

TEST_F(AlleDiensteSeiteTest, FrischeDatenbankFuehrtZumAnlegen) {
  State s(host, host.app);
  EXPECT_EQ(s.benutzerValidator(), State::kKeinBenutzerAngelegt);
  EXPECT_EQ(s.gemeindeValidator(), State::kKeineGemeindeAngelegt);
  EXPECT_EQ(s.entgeltValidator(), State::kKeineVerguetungDefiniert);
  EXPECT_TRUE(s.zeigeBenutzerHinzufuegen());
  EXPECT_TRUE(s.zeigeGemeindeHinzufuegen());
  EXPECT_TRUE(s.zeigeEntgeltZufuegen());
  EXPECT_TRUE(s.zeigeHilfeText());
  EXPECT_FALSE(s.zeigeErfassung());
  EXPECT_EQ(s.benutzerZaehler(), "∑ 0 Benutzer");
  EXPECT_EQ(s.gemeindeZaehler(), "∑ 0 Dienstgeber");
  EXPECT_EQ(s.entgelteZaehler(), "∑ 0 Pauschalvergütung");
  EXPECT_EQ(s.diensteButtonText(), "0 Diensteinsätze verwalten.");
  EXPECT_TRUE(host.snacks.empty());

  // Nothing can be saved while a list is empty.
  s.speichern();
  // The begin was left unset, yet no message asks for it: with the lists empty, saving ends
  // without marking the date fields.
  EXPECT_FALSE(s.dienstBeginnValidator());
  auto c = db();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 0);
}

// The window's first frame does not wait for the count of the user's services; the newest one
// (one step of the index) is there at once, the count right after the first frame.
TEST_F(AlleDiensteSeiteTest, ZaehltErstNachDemErstenBild) {
  const Stamm st = stammdaten();
  {
    // The inner scope ends this connection before the State is built. The services belong to the
    // default user, so they are the ones the button will count.
    auto c = db();
    for (int i = 0; i < 3; ++i)
      test::fuegeDienstEin(c, st.benutzer2, st.gemeinde2, st.entgelt2, i, i + 1);
  }
  // The tag argument selects the constructor that leaves the count out. Until ersteZaehlung()
  // runs, the button text carries no number at all rather than a 0 that would be wrong for this
  // user.
  State s(host, host.app, State::SpaeterZaehlen{});
  EXPECT_EQ(s.diensteButtonText(), "Diensteinsätze verwalten.");
  EXPECT_TRUE(s.zeigeLetztenDienstUebernehmen());
  s.ersteZaehlung();
  EXPECT_EQ(s.diensteButtonText(), "3 Diensteinsätze verwalten.");
  // From then on the count follows the writes.
  test::verbindung().execute("DELETE FROM Dienste WHERE benutzer_id = ?", {st.benutzer2});
  daten::Dienst d;
  d.benutzerId = st.benutzer2;
  d.gemeindeId = st.gemeinde2;
  d.entgeltId = st.entgelt2;
  d.datumVon = 1;
  d.datumBis = 2;
  // The repository has to work on host.app.database(), because the State listens for changes
  // there.
  daten::DienstRepository(host.app.database()).einfuegen(d);
  EXPECT_EQ(s.diensteButtonText(), "1 Diensteinsatz verwalten.");
}

TEST_F(AlleDiensteSeiteTest, ImportWaehltDenStandardeintragVor) {
  {
    auto c = db();
    test::fuegeBenutzerEin(c, "Kantorin");
    test::fuegeGemeindeEin(c, "Hollweide");
  }
  // User and employer exist but no pay-rate item does, which is the one gap the import can close.
  // After it all three lists are filled and the entry form may appear.
  State s(host, host.app);
  ASSERT_TRUE(s.zeigeEntgeltZufuegen());
  EXPECT_EQ(s.entgeltValidator(), State::kKeineVerguetungDefiniert);

  s.importieren();
  EXPECT_EQ(s.entgelteZaehler(), "∑ 30 Pauschalvergütung");
  EXPECT_FALSE(s.zeigeEntgeltZufuegen());
  EXPECT_TRUE(s.zeigeErfassung());
  ASSERT_TRUE(s.entgeltNr());
  // entgeltNr() is a record number while entgeltText() takes a list position, so the loop turns
  // one into the other. It has no bound of its own and relies on the chosen number being present
  // in the list.
  std::size_t gewaehlt = 0;
  while (s.entgelteListe()[gewaehlt].entgeltId != *s.entgeltNr()) ++gewaehlt;
  EXPECT_EQ(s.entgeltText(gewaehlt), "B | Hauptgottesdienst ohne Abendmahl");
  // The doubled item of the list shows twice.
  EXPECT_EQ(s.entgeltText(1), "A | Hauptgottesdienst mit Taufe");
  EXPECT_EQ(s.entgeltText(2), "A | Hauptgottesdienst mit Taufe");
  EXPECT_TRUE(host.snacks.empty());
}

TEST_F(AlleDiensteSeiteTest, FehlgeschlagenerImportMeldetSichUndSchreibtNichts) {
  {
    auto c = db();
    test::fuegeBenutzerEin(c, "Kantorin");
    test::fuegeGemeindeEin(c, "Hollweide");
    // Makes one row of the imported table fail. In SQLite, RAISE(ABORT) takes back just the
    // failing statement, so the count of 0 expected below holds only if the import runs as one
    // transaction and its other rows go too.
    c.execute(
        "CREATE TRIGGER kein_uebezeit BEFORE INSERT ON EntgeltTabelle "
        "WHEN NEW.artDesDienstes = 'Übezeit' BEGIN SELECT RAISE(ABORT, 'nein'); END");
  }
  State s(host, host.app);
  s.importieren();
  ASSERT_EQ(host.snacks.size(), 1u);
  // rfind with start position 0 matches at the very beginning or not at all, so this is a prefix
  // test. The rest of the message comes from the database error and is left open.
  EXPECT_EQ(host.snacks[0].rfind("Die Vergütungstabelle wurde nicht importiert. ", 0), 0u)
      << host.snacks[0];
  EXPECT_EQ(s.entgelteZaehler(), "∑ 0 Pauschalvergütung");
  // With nothing written the import stays on offer.
  EXPECT_TRUE(s.zeigeEntgeltZufuegen());
}

// Runs the same rule over users, employers and items at once: the flags of a case apply to all
// three lists, and the same position must be chosen in each.
TEST_F(AlleDiensteSeiteTest, VorauswahlNimmtDenDefaultSonstDenErsten) {
  struct Fall {
    const char* name;
    int flagErster;
    int flagZweiter;
    int gewaehlt;  // 0 or 1
  };
  const Fall faelle[] = {
      {"kein Default", 0, 0, 0},
      {"zweiter Default", 0, 1, 1},
      {"zwei Defaults: der spätere gilt", 1, 1, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Called by hand because googletest runs it once per test, not per round. Without it the rows
    // of the previous case would stay and shift both the positions and the defaults.
    SetUp();
    std::int64_t benutzer[2], gemeinde[2], entgelt[2];
    {
      auto c = db();
      benutzer[0] = test::fuegeBenutzerEin(c, "Kantorin", f.flagErster);
      benutzer[1] = test::fuegeBenutzerEin(c, "Organist", f.flagZweiter);
      gemeinde[0] = test::fuegeGemeindeEin(c, "Hollweide", "4", "Küster", f.flagErster);
      gemeinde[1] = test::fuegeGemeindeEin(c, "St. Jakob", "12,5", "Orgel", f.flagZweiter);
      entgelt[0] = test::fuegeEntgeltEin(c, "A", "Hauptgottesdienst", 3.0, f.flagErster);
      entgelt[1] = test::fuegeEntgeltEin(c, "C", "Andacht", 2.0, f.flagZweiter);
    }
    // A host of its own for each case, since the chosen user lives in the app context and would
    // otherwise carry over from the round before.
    test::FakeHost h;
    State s(h, h.app);
    EXPECT_EQ(h.app.aktuelleBenutzerNr(), benutzer[f.gewaehlt]);
    EXPECT_EQ(s.gemeindeNr(), gemeinde[f.gewaehlt]);
    EXPECT_EQ(s.entgeltNr(), entgelt[f.gewaehlt]);
    const char* km[] = {"4", "12,5"};
    const char* bemerkung[] = {"Küster", "Orgel"};
    EXPECT_EQ(s.kmText(), km[f.gewaehlt]);
    EXPECT_EQ(s.kmVorgabe(), km[f.gewaehlt]);
    EXPECT_EQ(s.bemerkungText(), bemerkung[f.gewaehlt]);
    EXPECT_TRUE(s.zeigeErfassung());
    EXPECT_FALSE(s.zeigeHilfeText());
    EXPECT_FALSE(s.zeigeBenutzerHinzufuegen());
    EXPECT_FALSE(s.benutzerValidator());
    // The colours follow the stored flag, not the selection. With two defaults both entries are
    // coloured though the second is chosen; with no default the first is chosen and neither is
    // coloured.
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(s.benutzerIstGruen(i), (i == 0 ? f.flagErster : f.flagZweiter) == 1);
      EXPECT_EQ(s.gemeindeIstBlau(i), (i == 0 ? f.flagErster : f.flagZweiter) == 1);
    }
  }
}

// Saving and resetting must leave the same form behind. The kilometres return to the default
// employer's "12,5", but the remark becomes empty and not "Orgel stimmen", which a newly built
// State would show.
TEST_F(AlleDiensteSeiteTest, SpeichernUndZuruecksetzenStellenKmUndBemerkungHer) {
  stammdaten();
  for (bool speichern : {false, true}) {
    SCOPED_TRACE(speichern ? "Speichern" : "Zurücksetzen");
    State s(host, host.app);
    s.setKmText("7");
    s.setBemerkungText("Vertretung");
    s.setDienstBeginn(kBeginn);
    s.setDienstEnde(kEnde);
    if (speichern) {
      s.speichern();
    } else {
      s.resetAll();
    }
    EXPECT_EQ(s.kmText(), "12,5");
    EXPECT_EQ(s.bemerkungText(), "");
    EXPECT_FALSE(s.dienstBeginn());
    EXPECT_FALSE(s.dienstEnde());
  }
  // The host is shared by both rounds, so a single message also proves that the reset said
  // nothing.
  EXPECT_EQ(host.snacks, std::vector<std::string>{State::kGespeichert});
}

TEST_F(AlleDiensteSeiteTest, OhneBeginnOderEndeWirdNichtsGespeichert) {
  stammdaten();
  struct Fall {
    std::optional<std::int64_t> beginn, ende;
    std::optional<std::string> beginnMeldung, endeMeldung;
  };
  // The cases are begin missing, end missing or both, and an end 90 minutes before the begin. Both
  // fields are judged in one attempt, so the first case expects two messages together.
  const Fall faelle[] = {
      {std::nullopt, std::nullopt, "Dienstbeginn festlegen!",
       "Irgendwann muss auch einmal Schluss sein😎"},
      {kBeginn, std::nullopt, std::nullopt, "Irgendwann muss auch einmal Schluss sein😎"},
      {std::nullopt, kEnde, "Dienstbeginn festlegen!", std::nullopt},
      {kEnde, kBeginn, std::nullopt,
       "Das Dienstende liegt vor dem Dienstbeginn. Bitte ein Ende nach dem Beginn wählen."},
  };
  for (const Fall& f : faelle) {
    State s(host, host.app);
    // The begin has to be set first, because setting it also proposes an end. The following call
    // then replaces the proposal, and in the second case its nullopt removes it, so the message
    // about a missing end is really reached.
    s.setDienstBeginn(f.beginn);
    s.setDienstEnde(f.ende);
    s.setBemerkungText("bleibt");
    s.speichern();
    EXPECT_EQ(s.dienstBeginnValidator(), f.beginnMeldung);
    EXPECT_EQ(s.dienstEndeValidator(), f.endeMeldung);
    EXPECT_EQ(s.bemerkungText(), "bleibt");
    // A reset clears the messages.
    s.resetAll();
    EXPECT_FALSE(s.dienstBeginnValidator());
    EXPECT_FALSE(s.dienstEndeValidator());
  }
  auto c = db();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 0);
  EXPECT_TRUE(host.snacks.empty());
}

TEST_F(AlleDiensteSeiteTest, GespeichertWirdGenauWasDasFormularZeigte) {
  const Stamm st = stammdaten();
  State s(host, host.app);
  // Each choice differs from the default, so a save that fell back to the preselected records
  // would show in the row. The selections come before the typed fields because choosing an
  // employer or an item can change kilometres and end.
  s.waehleBenutzer(st.benutzer1);
  s.waehleGemeinde(st.gemeinde1);
  s.waehleEntgelt(st.entgelt1);
  s.setDienstBeginn(kBeginn);
  s.setDienstEnde(kEnde);
  // An emptied field is a value of its own: it is stored as an empty text and not filled up again
  // with the employer's "4".
  s.setKmText("");
  s.setBemerkungText("Vertretung für Frau Lind");
  s.speichern();

  const db::Rows rows = db().select("SELECT * FROM Dienste");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].integer("benutzer_id"), st.benutzer1);
  EXPECT_EQ(rows[0].integer("gemeinde_id"), st.gemeinde1);
  EXPECT_EQ(rows[0].integer("entgelt_id"), st.entgelt1);
  EXPECT_EQ(rows[0].integer("datum_von"), kBeginn);
  EXPECT_EQ(rows[0].integer("datum_bis"), kEnde);
  // The duration is stored with the row in milliseconds, here 90 minutes or 5,400,000, although
  // the chosen item stands for 3.0 hours.
  EXPECT_EQ(rows[0].integer("stundenGenau"), 90 * 60 * 1000);
  EXPECT_EQ(rows[0].text("km"), "");
  EXPECT_EQ(rows[0].text("bemerkung"), "Vertretung für Frau Lind");

  // The form returns to the defaults and counts for the default user again.
  EXPECT_EQ(host.app.aktuelleBenutzerNr(), st.benutzer2);
  EXPECT_EQ(s.gemeindeNr(), st.gemeinde2);
  EXPECT_EQ(s.entgeltNr(), st.entgelt2);
  // The service just saved belongs to benutzer1, while the form has gone back to benutzer2, who
  // has none.
  EXPECT_EQ(s.anzahlDienste(), 0);
  s.waehleBenutzer(st.benutzer1);
  EXPECT_EQ(s.anzahlDienste(), 1);
}

TEST_F(AlleDiensteSeiteTest, DerButtonZaehltEinzahlUndMehrzahl) {
  const Stamm st = stammdaten();
  const char* texte[] = {"0 Diensteinsätze verwalten.", "1 Diensteinsatz verwalten.",
                         "2 Diensteinsätze verwalten."};
  for (int anzahl = 0; anzahl < 3; ++anzahl) {
    if (anzahl > 0) {
      auto c = db();
      test::fuegeDienstEin(c, st.benutzer2, st.gemeinde1, st.entgelt1, kBeginn, kEnde);
    }
    // The helper's insert is not announced, so each round needs a new State that counts while it
    // is built. Only 1 takes the singular; 0 is worded like 2.
    State s(host, host.app);
    EXPECT_EQ(s.diensteButtonText(), texte[anzahl]);
  }
}

TEST_F(AlleDiensteSeiteTest, AnlegenKnoepfeOeffnenLeereFormulareUndDerNeueBenutzerIstGewaehlt) {
  State s(host, host.app);

  s.benutzerHinzufuegen();
  EXPECT_EQ(host.pushed.back(), routen::kAddBenutzer);
  // No argument travels with the route, which is how the form knows to start empty instead of
  // loading a record.
  EXPECT_EQ(host.pushedArguments.back(), std::nullopt);
  // The form saves through its repository; the main screen below hears of it at once.
  daten::Benutzer neu;
  neu.name = neu.vorname = neu.nachname = "Kantorin";
  // Not marked as default, and still chosen at once: without a default the first entry counts, and
  // this is the only one.
  neu.benutzerDefault = 0;
  const std::int64_t benutzer = daten::BenutzerRepository(host.app.database()).einfuegen(neu);
  EXPECT_EQ(host.app.aktuelleBenutzerNr(), benutzer);
  EXPECT_FALSE(s.zeigeBenutzerHinzufuegen());
  host.closePushed();
  EXPECT_EQ(host.app.aktuelleBenutzerNr(), benutzer);

  // After adding an employer or a pay-rate item a fresh main screen takes over.
  s.gemeindeHinzufuegen();
  EXPECT_EQ(host.pushed.back(), routen::kAddGemeinde);
  EXPECT_EQ(host.pushedArguments.back(), std::nullopt);
  // Opening the form replaces nothing yet. The switch to a new main screen comes when the form
  // closes, and it happens here although no employer was written.
  EXPECT_FALSE(host.replacedBy);
  host.closePushed();
  EXPECT_EQ(host.replacedBy, routen::kHome);

  // Cleared so that the check after the second form cannot be met by the replacement left over
  // from the first.
  host.replacedBy.reset();
  s.entgeltZufuegen();
  EXPECT_EQ(host.pushed.back(), routen::kAddEntgelttabelle);
  EXPECT_EQ(host.pushedArguments.back(), std::nullopt);
  host.closePushed();
  EXPECT_EQ(host.replacedBy, routen::kHome);
}

// A restore announces everything as replaced: all lists load anew and the form is reset.
TEST_F(AlleDiensteSeiteTest, EineWiederherstellungLaedtAllesNeu) {
  // Built before the master data on purpose. The count of 0 that follows confirms that the inserts
  // alone did not reach it, so the later numbers are due to the announcement.
  State s(host, host.app);
  const Stamm st = stammdaten();
  EXPECT_EQ(s.benutzerZaehler(), "∑ 0 Benutzer");
  host.app.database().changes().notify(daten::Change::everythingReplaced());
  EXPECT_EQ(s.benutzerZaehler(), "∑ 2 Benutzer");
  EXPECT_EQ(s.gemeindeZaehler(), "∑ 2 Dienstgeber");
  EXPECT_EQ(s.entgelteZaehler(), "∑ 2 Pauschalvergütung");
  EXPECT_EQ(host.app.aktuelleBenutzerNr(), st.benutzer2);
  EXPECT_EQ(s.kmText(), "12,5");
  EXPECT_TRUE(s.zeigeErfassung());
}

// Walks through three drawer entries with one State and shows how much of a half-filled form
// survives each kind of change: a new default user leaves it alone, a new default employer
// replaces kilometres and remark, and a change to the items resets it.
TEST_F(AlleDiensteSeiteTest, WasDieStammdatenlistenSchreibenLaedtDerHauptbildschirmNach) {
  const Stamm st = stammdaten();
  State s(host, host.app);

  // "Persönliche Daten": a new default user and that user's count.
  s.oeffneLinkenDrawer();
  s.waehleLinkenEintrag(0);
  EXPECT_EQ(host.pushed.back(), routen::kGotoBenutzer);
  EXPECT_FALSE(s.linkerDrawerOffen());
  {
    auto c = db();
    // Not noticed when it is written. The count of 1 appears after the default changes, because
    // the State then counts for the newly chosen user.
    test::fuegeDienstEin(c, st.benutzer1, st.gemeinde1, st.entgelt1, kBeginn, kEnde);
  }
  s.setBemerkungText("getippt");
  // The write happens while the list screen is still open, and the expectations run before
  // closePushed(): the main screen follows the write, not the return from the list.
  daten::BenutzerRepository(host.app.database()).setzeDefault(st.benutzer1, true);
  EXPECT_EQ(host.app.aktuelleBenutzerNr(), st.benutzer1);
  EXPECT_EQ(s.diensteButtonText(), "1 Diensteinsatz verwalten.");
  EXPECT_EQ(s.bemerkungText(), "getippt");
  host.closePushed();

  // "Dienststelle(n) verwalten": the new default employer with its km and remark.
  s.oeffneLinkenDrawer();
  s.waehleLinkenEintrag(1);
  EXPECT_EQ(host.pushed.back(), routen::kGotoGemeinde);
  EXPECT_EQ(s.menuIndexLinks(), 1);
  // Changes the kilometres without an announcement. Seeing "30" afterwards instead of "4" shows
  // that the change of default reads the employers again rather than picking from the list already
  // held.
  db().execute("UPDATE Gemeinde SET km = '30' WHERE gemeinde_id = ?", {st.gemeinde1});
  s.setDienstBeginn(kBeginn);
  daten::GemeindeRepository(host.app.database()).setzeDefault(st.gemeinde1, true);
  EXPECT_EQ(s.gemeindeNr(), st.gemeinde1);
  EXPECT_EQ(s.kmText(), "30");
  EXPECT_EQ(s.kmVorgabe(), "30");
  // The employer's remark takes the place of the "getippt" entered above, while the begin set just
  // before stays.
  EXPECT_EQ(s.bemerkungText(), "Schlüssel beim Küster");
  EXPECT_EQ(s.dienstBeginn(), kBeginn);
  host.closePushed();

  // "Vergütungstabelle festlegen": everything anew, and the form is reset.
  s.oeffneLinkenDrawer();
  s.waehleLinkenEintrag(2);
  EXPECT_EQ(host.pushed.back(), routen::kGotoEntgelttabelle);
  std::int64_t neu;
  {
    auto c = db();
    neu = test::fuegeEntgeltEin(c, "D", "Taufe bis 30 Min.", 1.5);
  }
  // A typed value that must not survive the reset below.
  s.setKmText("99");
  daten::EntgeltRepository(host.app.database()).setzeDefault(neu, true);
  EXPECT_EQ(s.entgeltNr(), neu);
  EXPECT_EQ(s.entgelteZaehler(), "∑ 3 Pauschalvergütung");
  EXPECT_FALSE(s.dienstBeginn());
  EXPECT_EQ(s.kmText(), "30");
  // This reset fills in the remark of the default employer, unlike resetAll() and a successful
  // save, which leave the remark empty.
  EXPECT_EQ(s.bemerkungText(), "Schlüssel beim Küster");
}

TEST_F(AlleDiensteSeiteTest, InfoLaesstDenDrawerOffenUndGesperrteEintraegeTunNichts) {
  stammdaten();
  State s(host, host.app);
  s.oeffneLinkenDrawer();
  // This row opens its screen over the drawer, so closing that screen leads back to the open
  // drawer and to the typed kilometres.
  s.waehleLinkenEintrag(7);
  EXPECT_EQ(host.pushed, std::vector<Route>{routen::kGotoUeberMich});
  EXPECT_EQ(s.menuIndexLinks(), 7);
  EXPECT_TRUE(s.linkerDrawerOffen());
  s.setKmText("getippt");
  host.closePushed();
  EXPECT_TRUE(s.linkerDrawerOffen());
  EXPECT_EQ(s.kmText(), "getippt");
}

// The view shows the table and the state runs it: an item that opens a screen opens the route
// its row names, and the drawer stays open only where the row says so.
TEST_F(AlleDiensteSeiteTest, JederDrawerEintragOeffnetDieRouteSeinerZeile) {
  stammdaten();
  State s(host, host.app);
  // Generic so that both tables can be passed whatever their length. An ASSERT that fails in here
  // leaves just the lambda, so the test goes on; the total at the end would then fall short as
  // well.
  const auto pruefe = [&](const auto& tabelle, bool links) {
    for (std::size_t i = 0; i < tabelle.size(); ++i) {
      const State::DrawerEintrag& e = tabelle[i];
      // Export rows open a screen here only because stammdaten() supplied a user. Rows with
      // another kind of action, such as the help, are skipped.
      const bool oeffnet =
          e.aktion == State::DrawerAktion::seite || e.aktion == State::DrawerAktion::exportSeite;
      if (!oeffnet) continue;
      SCOPED_TRACE(e.label);
      ASSERT_TRUE(e.route.has_value());
      // closePushed() does not shorten the record of opened routes, so every step is measured
      // against the length before it.
      const std::size_t vorher = host.pushed.size();
      if (links) {
        s.oeffneLinkenDrawer();
        s.waehleLinkenEintrag(static_cast<int>(i));
        EXPECT_EQ(s.linkerDrawerOffen(), e.bleibtOffen);
      } else {
        s.oeffneRechtenDrawer();
        s.waehleRechtenEintrag(static_cast<int>(i));
        EXPECT_EQ(s.rechterDrawerOffen(), e.bleibtOffen);
      }
      ASSERT_EQ(host.pushed.size(), vorher + 1);
      EXPECT_EQ(host.pushed.back(), e.route);
      host.closePushed();
    }
  };
  pruefe(State::kLinkeEintraege, true);
  pruefe(State::kRechteEintraege, false);
  // Guards against a loop that passes because it skipped rows. A row that gains or loses a screen
  // changes this number, so it has to be kept in step with the two tables.
  EXPECT_EQ(host.pushed.size(), 11u);
  EXPECT_TRUE(host.snacks.empty());
}

// "Hilfe" closes the drawer and opens the help, with or without data.
TEST_F(AlleDiensteSeiteTest, HilfeOeffnetDieHilfe) {
  State s(host, host.app);
  s.oeffneRechtenDrawer();
  // An export without a user comes first: it leaves the index at 1 and one message behind. The
  // index of 0 afterwards is then a real change, and the message list shows that the help added
  // nothing.
  s.waehleRechtenEintrag(1);
  s.oeffneRechtenDrawer();
  s.waehleRechtenEintrag(0);
  EXPECT_TRUE(State::kRechteEintraege[0].aktiv);
  EXPECT_EQ(host.helpShown, 1);
  EXPECT_EQ(s.menuIndexRechts(), 0);
  EXPECT_FALSE(s.rechterDrawerOffen());
  EXPECT_TRUE(host.pushed.empty());
  EXPECT_EQ(host.snacks, std::vector<std::string>{State::kKeineExportDaten});
}

TEST_F(AlleDiensteSeiteTest, ExportNurMitBenutzer) {
  struct Fall {
    int eintrag;
    Route route;
  };
  const Fall faelle[] = {{1, routen::kGotoExcelexport}, {2, routen::kGotoPdfWendholmExport}};

  {
    // Without a user the choice is still recorded and the drawer still closes; a message takes the
    // place of the route, once per attempt.
    State ohne(host, host.app);
    for (const Fall& f : faelle) {
      ohne.oeffneRechtenDrawer();
      ohne.waehleRechtenEintrag(f.eintrag);
      EXPECT_FALSE(ohne.rechterDrawerOffen());
      EXPECT_EQ(ohne.menuIndexRechts(), f.eintrag);
    }
    EXPECT_TRUE(host.pushed.empty());
    EXPECT_EQ(host.snacks, std::vector<std::string>(2, State::kKeineExportDaten));
  }

  // A user without entries still reaches the export screens; they report it themselves.
  {
    auto c = db();
    test::fuegeBenutzerEin(c, "Kantorin");
  }
  host.snacks.clear();
  // The user was inserted past the repository, so a new State is needed to see it.
  State mit(host, host.app);
  for (const Fall& f : faelle) {
    mit.oeffneRechtenDrawer();
    mit.waehleRechtenEintrag(f.eintrag);
    EXPECT_FALSE(mit.rechterDrawerOffen());
    EXPECT_EQ(host.pushed.back(), f.route);
  }
  EXPECT_TRUE(host.snacks.empty());
}

// The year overview says itself that there is no user; drawer item and key open it alike.
TEST_F(AlleDiensteSeiteTest, JahresuebersichtAuchOhneBenutzer) {
  State s(host, host.app);
  s.oeffneRechtenDrawer();
  s.waehleRechtenEintrag(3);
  EXPECT_FALSE(s.rechterDrawerOffen());
  EXPECT_EQ(s.menuIndexRechts(), 3);
  // The second way to the same screen, called directly and without the drawer. Both calls must
  // record the same route, hence the list of two.
  s.oeffneJahresUebersicht();
  EXPECT_EQ(host.pushed, std::vector<Route>(2, routen::kGotoJahresUebersicht));
  EXPECT_TRUE(host.snacks.empty());
}

TEST_F(AlleDiensteSeiteTest, FehlgeschlagenesSpeichernBehaeltDasFormular) {
  stammdaten();
  State s(host, host.app);
  s.setDienstBeginn(kBeginn);
  s.setDienstEnde(kEnde);
  s.setKmText("8");
  s.setBemerkungText("Probe");
  {
    // The lock lasts as long as this object, so the scope covers exactly the one save that has to
    // fail. The row count is read after it has ended.
    test::GesperrteDatenbank sperre;
    s.speichern();
  }
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_EQ(host.snacks[0],
            "Der Diensteinsatz wurde nicht gespeichert. Die Datenbank wird gerade von einem "
            "anderen Programm benutzt.");
  EXPECT_EQ(s.dienstBeginn(), kBeginn);
  EXPECT_EQ(s.dienstEnde(), kEnde);
  EXPECT_EQ(s.kmText(), "8");
  EXPECT_EQ(s.bemerkungText(), "Probe");
  auto c = db();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 0);

  // Once the database is free again, the same form saves.
  s.speichern();
  EXPECT_EQ(host.snacks.back(), State::kGespeichert);
  EXPECT_EQ(test::zaehle(c, "Dienste"), 1);
}

TEST_F(AlleDiensteSeiteTest, EinFehlerhafterDatensatzLaesstDieVorigeListeStehen) {
  const Stamm st = stammdaten();
  State s(host, host.app);
  // Leaves one row that the repository cannot read, because it expects a text here. Nothing
  // happens until the next write announces a change and the list is loaded again.
  db().execute("UPDATE Benutzer SET vorname = NULL WHERE benutzer_id = ?", {st.benutzer1});
  // benutzer2 is the default already, so the call serves to trigger the reload. That load fails on
  // the other user's row, and the State keeps both entries and its selection instead of showing a
  // shortened list.
  daten::BenutzerRepository(host.app.database()).setzeDefault(st.benutzer2, true);
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_EQ(
      host.snacks[0],
      "Die Benutzer wurden nicht geladen. Ein gespeicherter Wert hat einen unerwarteten Typ.");
  EXPECT_EQ(s.benutzerListe().size(), 2u);
  EXPECT_EQ(host.app.aktuelleBenutzerNr(), st.benutzer2);
}

// ---------------------------------------------------------------- weekly series

class SerieTest : public AlleDiensteSeiteTest {
 protected:
  // Takes local time and returns epoch milliseconds. The day may run past the end of the month,
  // which the case with 201 dates makes use of.
  static std::int64_t ms(int jahr, int monat, int tag, int stunde, int minute) {
    return toEpochMillis({jahr, monat, tag, stunde, minute, 0, 0});
  }
  test::FesteZeitzone zone{"Europe/Berlin"};
};

// Under "Dienstbeginn": the name of the begin's day in the chosen employer's church year, from
// the moment a begin is set, following a change of the employer; none on a plain weekday.
TEST_F(SerieTest, KirchenjahrUnterDemBeginnFolgtDemDienstgeber) {
  const Stamm st = stammdaten();
  {
    auto c = db();
    // Written before the State is built, so that it loads the employer with this calendar.
    c.execute("UPDATE Gemeinde SET kirchenjahr = 'katholisch' WHERE gemeinde_id = ?",
              {st.gemeinde1});
  }
  State s(host, host.app);
  ASSERT_EQ(s.gemeindeNr(), st.gemeinde2);  // the default employer, Protestant
  EXPECT_EQ(s.kirchenjahrText(), "");
  s.setDienstBeginn(ms(2025, 4, 20, 10, 0));
  EXPECT_EQ(s.kirchenjahrText(), "Ostersonntag");
  // The Wednesday before the last Sunday of the church year, a day the Protestant calendar names.
  // Changing the employer must empty the text without the begin being touched.
  s.setDienstBeginn(ms(2025, 11, 19, 19, 0));
  EXPECT_EQ(s.kirchenjahrText(), "Buß- und Bettag");
  s.waehleGemeinde(st.gemeinde1);
  EXPECT_EQ(s.kirchenjahrText(), "") << "no feast of the Catholic calendar";
  s.setDienstBeginn(ms(2025, 8, 15, 10, 0));
  EXPECT_EQ(s.kirchenjahrText(), "Mariä Aufnahme in den Himmel");
  s.setDienstBeginn(ms(2025, 8, 14, 10, 0));
  EXPECT_EQ(s.kirchenjahrText(), "");
  s.resetAll();
  EXPECT_EQ(s.kirchenjahrText(), "");
}

// The series crosses the end of summer time on 25 October 2026. Steps of 7 times 24 hours would
// put the dates of 27 October and 3 November at 18:30; the expected values keep 19:30 by stepping
// in calendar days.
TEST_F(SerieTest, WoechentlichSpeichertJedenTerminZurSelbenUhrzeit) {
  const Stamm st = stammdaten();
  State s(host, host.app);
  s.setDienstBeginn(ms(2026, 10, 13, 19, 30));
  s.setDienstEnde(ms(2026, 10, 13, 21, 0));
  s.setKmText("7");
  s.setBemerkungText("Chorprobe");
  s.setWiederholung(Wiederholung::woechentlich);
  EXPECT_TRUE(s.zeigeWiederholenBis());
  // Noon lies before that day's 19:30 begin, and the date is saved all the same. The limit counts
  // as a whole day, whatever its time: 13, 20 and 27 October and 3 November make four.
  s.setWiederholenBis(ms(2026, 11, 3, 12, 0));
  s.speichern();

  EXPECT_EQ(host.snacks, std::vector<std::string>{"4 Diensteinsätze wurden gespeichert"});
  const db::Rows rows = db().select("SELECT * FROM Dienste ORDER BY datum_von");
  ASSERT_EQ(rows.size(), 4u);
  const int tage[] = {13, 20, 27, 3};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int monat = i < 3 ? 10 : 11;
    EXPECT_EQ(rows[i].integer("datum_von"), ms(2026, monat, tage[i], 19, 30)) << i;
    EXPECT_EQ(rows[i].integer("datum_bis"), ms(2026, monat, tage[i], 21, 0)) << i;
    EXPECT_EQ(rows[i].integer("stundenGenau"), 90 * 60 * 1000);
    EXPECT_EQ(rows[i].integer("benutzer_id"), st.benutzer2);
    EXPECT_EQ(rows[i].integer("gemeinde_id"), st.gemeinde2);
    EXPECT_EQ(rows[i].integer("entgelt_id"), st.entgelt2);
    EXPECT_EQ(rows[i].text("km"), "7");
    EXPECT_EQ(rows[i].text("bemerkung"), "Chorprobe");
  }
  EXPECT_EQ(s.diensteButtonText(), "4 Diensteinsätze verwalten.");
  // The form is reset, the repetition with it.
  EXPECT_EQ(s.wiederholung(), Wiederholung::einmalig);
  EXPECT_FALSE(s.wiederholenBis());
  EXPECT_FALSE(s.dienstBeginn());
}

TEST_F(SerieTest, EinTerminSagtWasEinEinzelnerDienstSagt) {
  stammdaten();
  State s(host, host.app);
  s.setDienstBeginn(ms(2026, 5, 5, 19, 30));
  s.setDienstEnde(ms(2026, 5, 5, 21, 0));
  s.setWiederholung(Wiederholung::zweiwoechentlich);
  // One day short of the second date, 19 May, so the series consists of 5 May alone. The message
  // is then the one for a single service, without a number.
  s.setWiederholenBis(ms(2026, 5, 18, 12, 0));
  s.speichern();
  EXPECT_EQ(host.snacks, std::vector<std::string>{"Diensteinsatz wurde gespeichert"});
  auto c = db();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 1);
}

TEST_F(SerieTest, AbgelehnteSerieSpeichertNichtsUndBehaeltDasFormular) {
  stammdaten();
  struct Fall {
    const char* name;
    Wiederholung wiederholung;
    std::optional<std::int64_t> bis;
    const char* meldung;
  };
  // The limit of 200 is tested one step beyond it: the first date plus 200 further weeks makes
  // 201. Day 6 + 1400 of January 2026 rolls over to 6 November 2029. The message names the number
  // that was asked for.
  const Fall faelle[] = {
      {"Ende vor dem Beginn", Wiederholung::woechentlich, ms(2026, 1, 5, 12, 0),
       "Das Ende der Wiederholung liegt vor dem Dienstbeginn."},
      {"201 Termine", Wiederholung::woechentlich, ms(2026, 1, 6 + 200 * 7, 12, 0),
       "Höchstens 200 Diensteinsätze auf einmal – bis zu diesem Datum wären es 201."},
      {"ohne Ende", Wiederholung::zweiwoechentlich, std::nullopt,
       "Bis wann soll der Dienst wiederholt werden?"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    State s(host, host.app);
    s.setDienstBeginn(ms(2026, 1, 6, 19, 30));
    s.setDienstEnde(ms(2026, 1, 6, 21, 0));
    s.setBemerkungText("bleibt");
    s.setWiederholung(f.wiederholung);
    s.setWiederholenBis(f.bis);
    // A refusal is shown at the repetition field and not as a snack, and the form keeps what was
    // entered so that it can be corrected.
    s.speichern();
    EXPECT_EQ(s.wiederholungValidator(), f.meldung);
    EXPECT_EQ(s.dienstBeginn(), ms(2026, 1, 6, 19, 30));
    EXPECT_EQ(s.bemerkungText(), "bleibt");
    EXPECT_EQ(s.wiederholung(), f.wiederholung);
    // Choosing again clears the message.
    s.setWiederholung(Wiederholung::einmalig);
    EXPECT_FALSE(s.wiederholungValidator());
  }
  auto c = db();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 0);
  EXPECT_TRUE(host.snacks.empty());
}

// 24.12. 23:00 to 24.12. 00:00, every week: no occurrence of it is saved.
TEST_F(SerieTest, EndeVorDemBeginnSpeichertKeinenTermin) {
  stammdaten();
  State s(host, host.app);
  s.setDienstBeginn(ms(2026, 12, 24, 23, 0));
  // 23 hours before the begin. The repetition itself would be valid with four dates up to 14
  // January, so the save must be stopped by the check of the end, before any date is written.
  s.setDienstEnde(ms(2026, 12, 24, 0, 0));
  s.setWiederholung(Wiederholung::woechentlich);
  s.setWiederholenBis(ms(2027, 1, 14, 12, 0));
  s.speichern();
  EXPECT_EQ(s.dienstEndeValidator(),
            "Das Dienstende liegt vor dem Dienstbeginn. Bitte ein Ende nach dem Beginn wählen.");
  EXPECT_EQ(s.dienstBeginn(), ms(2026, 12, 24, 23, 0));
  auto c = db();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 0);
  EXPECT_TRUE(host.snacks.empty());
}

// A write that fails in the middle of the series leaves none of it behind.
TEST_F(SerieTest, AllesOderNichts) {
  stammdaten();
  // Lets two rows in and refuses the third of five. The abort undoes only its own statement, so
  // the two earlier rows vanish only if the whole series is one transaction.
  db().execute(
      "CREATE TRIGGER dritter_scheitert BEFORE INSERT ON Dienste "
      "WHEN (SELECT count(*) FROM Dienste) >= 2 BEGIN SELECT RAISE(ABORT, 'voll'); END");
  State s(host, host.app);
  s.setDienstBeginn(ms(2026, 1, 6, 19, 30));
  s.setDienstEnde(ms(2026, 1, 6, 21, 0));
  s.setWiederholung(Wiederholung::woechentlich);
  s.setWiederholenBis(ms(2026, 2, 3, 12, 0));
  s.speichern();
  auto c = db();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 0);
  ASSERT_EQ(host.snacks.size(), 1u);
  EXPECT_EQ(host.snacks[0].rfind("Die Diensteinsätze wurden nicht gespeichert. ", 0), 0u)
      << host.snacks[0];
  EXPECT_EQ(s.dienstBeginn(), ms(2026, 1, 6, 19, 30));
  EXPECT_EQ(s.wiederholung(), Wiederholung::woechentlich);
  // The counter must agree with the table after the failed attempt and not keep the two rows that
  // were written for a moment.
  EXPECT_EQ(s.anzahlDienste(), 0);

  // Without the obstacle the same form stores all five.
  c.execute("DROP TRIGGER dritter_scheitert");
  s.speichern();
  EXPECT_EQ(host.snacks.back(), "5 Diensteinsätze wurden gespeichert");
  EXPECT_EQ(test::zaehle(c, "Dienste"), 5);
}

// ---------------------------------------------------------------- taking a service over

TEST_F(SerieTest, LetztenDienstUebernehmenFuelltDasFormularOhneZuSpeichern) {
  const Stamm st = stammdaten();
  {
    State ohne(host, host.app);
    EXPECT_FALSE(ohne.zeigeLetztenDienstUebernehmen());
  }
  {
    auto c = db();
    // Stored first but dated later than the next one. Since that next one is taken over, "last"
    // goes by the order of storing and not by the date of the service.
    test::fuegeDienstEin(c, st.benutzer2, st.gemeinde2, st.entgelt2, ms(2026, 3, 1, 10, 0),
                         ms(2026, 3, 1, 11, 0), "1", "älter");
    // The one stored last, over midnight, with an employer and item that are not the defaults.
    test::fuegeDienstEin(c, st.benutzer2, st.gemeinde1, st.entgelt1, ms(2025, 12, 31, 22, 15),
                         ms(2026, 1, 1, 0, 45), "33,5", "Silvesterandacht");
    test::fuegeDienstEin(c, st.benutzer1, st.gemeinde2, st.entgelt2, ms(2026, 3, 2, 10, 0),
                         ms(2026, 3, 2, 11, 0), "9", "jemand anderes");
  }
  // Today is the context's: 14 July 2026.
  host.app.uhr().stelle(LocalDateTime{2026, 7, 14, 15, 0});
  State s(host, host.app);
  ASSERT_TRUE(s.zeigeLetztenDienstUebernehmen());
  s.letztenDienstUebernehmen();
  EXPECT_EQ(s.gemeindeNr(), st.gemeinde1);
  EXPECT_EQ(s.entgeltNr(), st.entgelt1);
  EXPECT_EQ(s.kmText(), "33,5");
  EXPECT_EQ(s.bemerkungText(), "Silvesterandacht");
  EXPECT_EQ(s.dienstBeginn(), ms(2026, 7, 14, 22, 15));
  // The end keeps its distance from the begin, two and a half hours here, and so falls on the
  // following day, as the original did across New Year.
  EXPECT_EQ(s.dienstEnde(), ms(2026, 7, 15, 0, 45));
  EXPECT_EQ(host.app.aktuelleBenutzerNr(), st.benutzer2);
  EXPECT_EQ(host.snacks, std::vector<std::string>{State::kUebernommen});
  auto c = db();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 3);

  // "Speichern" stores it as a new entry of today.
  s.speichern();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 4);
  // Two earlier services of benutzer2 and the new one. The table holds a fourth, which belongs to
  // benutzer1.
  EXPECT_EQ(s.anzahlDienste(), 3);

  // A user without services gets no such button.
  State andere(host, host.app);
  andere.waehleBenutzer(st.benutzer1);
  EXPECT_TRUE(andere.zeigeLetztenDienstUebernehmen());
  c.execute("DELETE FROM Dienste WHERE benutzer_id = ?", {st.benutzer1});
  // The delete above was not announced. Choosing the same user again must still look up the
  // services anew, or the button would stay.
  andere.waehleBenutzer(st.benutzer1);
  EXPECT_FALSE(andere.zeigeLetztenDienstUebernehmen());
}

TEST_F(SerieTest, DieEintragslisteGibtDenZuUebernehmendenDienstZurueck) {
  const Stamm st = stammdaten();
  std::int64_t dienst;
  {
    auto c = db();
    dienst = test::fuegeDienstEin(c, st.benutzer2, st.gemeinde1, st.entgelt1,
                                  ms(2026, 2, 10, 19, 30), ms(2026, 2, 10, 21, 0), "4", "Probe");
  }
  host.app.uhr().stelle(LocalDateTime{2026, 7, 14, 15, 0});
  State s(host, host.app);
  s.diensteVerwalten();
  EXPECT_EQ(host.pushed.back(), routen::kAlleDiensteList);
  // The list hands back the number of a service as its result. The main screen then loads that
  // record and fills the form as the button for the last service does: clock times kept, day moved
  // to today, nothing stored.
  host.closePushed(dienst);
  EXPECT_EQ(s.gemeindeNr(), st.gemeinde1);
  EXPECT_EQ(s.entgeltNr(), st.entgelt1);
  EXPECT_EQ(s.kmText(), "4");
  EXPECT_EQ(s.bemerkungText(), "Probe");
  EXPECT_EQ(s.dienstBeginn(), ms(2026, 7, 14, 19, 30));
  EXPECT_EQ(s.dienstEnde(), ms(2026, 7, 14, 21, 0));
  auto c = db();
  EXPECT_EQ(test::zaehle(c, "Dienste"), 1);

  // A service deleted meanwhile is said to be gone, and the form stays as it was.
  c.execute("DELETE FROM Dienste");
  s.setBemerkungText("getippt");
  s.diensteVerwalten();
  host.closePushed(dienst);
  EXPECT_EQ(host.snacks.back(), State::kNichtMehrVorhanden);
  EXPECT_EQ(s.bemerkungText(), "getippt");
}

// The entry list writes through the same context as the main screen below it: its delete and
// its undo reach the counter and "Letzten Dienst übernehmen" without anything said on closing.
TEST_F(SerieTest, LoeschenUndRueckgaengigInDerListeErreichenDenHauptbildschirm) {
  const Stamm st = stammdaten();
  std::int64_t aelter, neuester;
  {
    auto c = db();
    aelter = test::fuegeDienstEin(c, st.benutzer2, st.gemeinde2, st.entgelt2, ms(2026, 3, 1, 10, 0),
                                  ms(2026, 3, 1, 11, 0), "1", "älter");
    neuester = test::fuegeDienstEin(c, st.benutzer2, st.gemeinde1, st.entgelt1,
                                    ms(2026, 3, 8, 10, 0), ms(2026, 3, 8, 11, 0), "2", "neuester");
  }
  State s(host, host.app);
  ASSERT_EQ(s.anzahlDienste(), 2);

  s.diensteVerwalten();
  // Works on the same host and app as the main screen's State, so both share one database object
  // and its change notices.
  AlleDiensteListState liste(host, host.app);
  // Finds the row of a record, so that the test does not depend on the order of the list. A miss
  // is recorded as a failure and the test goes on with row 0.
  const auto zeileVon = [&](std::int64_t id) {
    for (std::size_t i = 0; i < liste.shownCount(); ++i) {
      if (liste.dienstId(i) == id) return i;
    }
    ADD_FAILURE() << "keine Zeile für " << id;
    return std::size_t{0};
  };
  // The answer to the question asked before deleting. It has to be in place beforehand and is
  // supplied again for the second delete.
  host.confirmAnswers = {true};
  liste.loeschen(zeileVon(neuester));
  EXPECT_EQ(s.diensteButtonText(), "1 Diensteinsatz verwalten.");

  // "Rückgängig" brings the newest back, and the count with it.
  ASSERT_FALSE(host.actions.empty());
  host.actions.back().onActivate();
  EXPECT_EQ(s.anzahlDienste(), 2);

  host.confirmAnswers = {true};
  // The row is looked up again because the undo has rebuilt the list in between.
  liste.loeschen(zeileVon(neuester));
  // Closed without a result, so nothing is taken over from the list. The State has to know from
  // the change notices alone that the older service is now the last one.
  host.closePushed();
  ASSERT_TRUE(s.zeigeLetztenDienstUebernehmen());
  s.letztenDienstUebernehmen();
  EXPECT_EQ(host.snacks.back(), State::kUebernommen);
  EXPECT_EQ(s.bemerkungText(), "älter");
  EXPECT_EQ(s.gemeindeNr(), st.gemeinde2);

  // With the last one gone (deleted by another screen) the button goes too.
  daten::DienstRepository(host.app.database()).loeschen(aelter);
  EXPECT_EQ(s.diensteButtonText(), "0 Diensteinsätze verwalten.");
  EXPECT_FALSE(s.zeigeLetztenDienstUebernehmen());
}

// The kilometres come with the employer until the person types their own; a reset lets them
// follow again. The end follows the begin by the item's hours until it is set by hand.
TEST_F(AlleDiensteSeiteTest, KilometerUndEndeFolgenBisSieGetipptWerden) {
  const Stamm st = stammdaten();
  State s(host, host.app);
  ASSERT_EQ(s.kmText(), "12,5");
  s.waehleGemeinde(st.gemeinde1);
  EXPECT_EQ(s.kmText(), "4");
  s.waehleGemeinde(st.gemeinde2);
  EXPECT_EQ(s.kmText(), "12,5");
  s.setKmText("7");
  s.waehleGemeinde(st.gemeinde1);
  EXPECT_EQ(s.kmText(), "7") << "a typed value stays";
  // Ends the typed state of the kilometres and returns to the default employer. The next choice
  // can then bring "4" into the field again.
  s.resetAll();
  s.waehleGemeinde(st.gemeinde1);
  EXPECT_EQ(s.kmText(), "4");

  constexpr std::int64_t kStunde = 3'600'000;
  s.setDienstBeginn(kBeginn);
  // 09:30 plus 2.0 hours gives 11:30. The 3.0 hours of the other item then move the end to 12:30,
  // and a begin one hour later moves it to 13:30.
  EXPECT_EQ(s.dienstEnde(), kBeginn + 2 * kStunde) << "the default item's 2.0 hours";
  s.waehleEntgelt(st.entgelt1);
  EXPECT_EQ(s.dienstEnde(), kBeginn + 3 * kStunde);
  s.setDienstBeginn(kBeginn + kStunde);
  EXPECT_EQ(s.dienstEnde(), kBeginn + 4 * kStunde);
  s.setDienstEnde(kBeginn + 2 * kStunde);
  s.setDienstBeginn(kBeginn);
  s.waehleEntgelt(st.entgelt2);
  EXPECT_EQ(s.dienstEnde(), kBeginn + 2 * kStunde) << "set by hand";
  s.speichern();
  const db::Rows rows = db().select("SELECT datum_bis, km FROM Dienste");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].integer("datum_bis"), kBeginn + 2 * kStunde);
  // The employer's kilometres are stored although nobody typed them after the reset; the earlier
  // "7" is gone.
  EXPECT_EQ(rows[0].text("km"), "4");
  // After the save the end follows again.
  s.setDienstBeginn(kBeginn);
  EXPECT_EQ(s.dienstEnde(), kBeginn + 2 * kStunde);
  // The save brought back the default item with 2.0 hours. Moving the begin to 10:30 takes the end
  // from 11:30 to 12:30, so the end typed before the save no longer holds it.
  s.setDienstBeginn(kBeginn + kStunde);
  EXPECT_EQ(s.dienstEnde(), kBeginn + 3 * kStunde);
}

}  // namespace
}  // namespace orvel
