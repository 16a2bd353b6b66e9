/*
 * Tests the entry field with key presses, cutting and pasting against three formatters. A row of
 * kFaelle gives the rule, the text and cursor before, the steps, and the text and cursor expected
 * afterwards; one parameterised test plays the rows. Two further tests cover pasting and text set
 * by the program, which enters the field unformatted and is the starting point for what the user
 * types next.
 */
#include "widgets/formatiertes_eingabefeld.h"

#include <gdk/gdkkeysyms.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pattern_input_formatter/pattern_input_formatter.h"
#include "widget_fenster.h"
#include "widgets/datum_eingabe_formatierer.h"
#include "widgets/grossbuchstaben_regel.h"

namespace orvel::test {
namespace {

enum class Regel { datum, muster, gross };

// Makes a new formatter on each call. The pattern keeps a # for each place not yet filled, so a
// single 1 shows as "1,##".
std::shared_ptr<const TextInputFormatter> formatiererFuer(Regel regel) {
  switch (regel) {
    case Regel::datum:
      return std::make_shared<MuskeyFormatter>(MuskeyFormatter::datumMaske());
    case Regel::muster:
      return std::make_shared<PatternInputFormatter>(std::vector<std::string>{"#,##"});
    case Regel::gross:
      return std::make_shared<GrossbuchstabenRegel>();
  }
  return nullptr;
}

// One key press: either characters to type or a key with modifiers.
struct Schritt {
  // Empty means that a key is pressed instead, so tippen("") would send key 0 rather than type
  // nothing.
  std::string zeichen;
  guint taste = 0;
  GdkModifierType mods = GdkModifierType(0);
};
Schritt tippen(std::string s) { return {std::move(s)}; }
Schritt taste(guint keyval, GdkModifierType mods = GdkModifierType(0)) {
  return {"", keyval, mods};
}

// One row of the table. For example, "12.05.202" with the cursor at 3 and a typed 9 gives the
// digits 12905202, shown as "12.90.5202" with the cursor behind the 9, at 4.
struct Fall {
  const char* name;
  Regel regel;
  std::string vorher;  // put in by the program
  int von;             // cursor, or start of the selection
  int bis;             // end of the selection; equal to `von` for a plain cursor
  std::vector<Schritt> schritte;
  std::string erwartet;
  int erwartetVon;  // the cursor afterwards, or the selection that stays
  int erwartetBis;
};

class EingabefeldFall : public WidgetTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(EingabefeldFall, ZeigtWasDerFormatiererAusDerEchtenEingabeMacht) {
  const Fall& fall = GetParam();
  FormatiertesEingabefeld feld(formatiererFuer(fall.regel));
  if (fall.regel == Regel::gross) feld.set_max_length(1);
  zeige({&feld});
  feld.set_text(fall.vorher);
  feld.grab_focus();
  // Must come after grab_focus(): by default GTK selects the whole text of an entry that takes the
  // focus, which would replace this selection.
  feld.select_region(fall.von, fall.bis);
  for (const auto& s : fall.schritte) {
    if (s.zeichen.empty()) {
      UiTest::taste(feld, s.taste, s.mods);
    } else {
      tippe(feld, s.zeichen);
    }
  }
  pump(20);
  EXPECT_EQ(feld.get_text(), fall.erwartet);
  int von = feld.get_position();
  // Both ends start at the cursor, so a field without a selection compares as an equal pair such
  // as (4, 4).
  int bis = von;
  feld.get_selection_bounds(von, bis);
  EXPECT_EQ(std::pair(von, bis), std::pair(fall.erwartetVon, fall.erwartetBis));
}

// clang-format off
const Fall kFaelle[] = {
  {"DatumGetippt", Regel::datum, "", 0, 0, {tippen("12052024")}, "12.05.2024", 10, 10},
  {"DatumNeunteZifferAbgelehnt", Regel::datum, "12.05.2024", 4, 4, {tippen("9")}, "12.05.2024", 4, 4},
  {"DatumBuchstabeAbgelehnt", Regel::datum, "12.05", 2, 2, {tippen("a")}, "12.05", 2, 2},
  {"DatumPunktGetipptDannStrich", Regel::datum, "12", 2, 2, {tippen(".-")}, "12.", 3, 3},
  {"DatumRuecktasteHinterPunkt", Regel::datum, "12.05", 3, 3, {taste(GDK_KEY_BackSpace)}, "12.05", 2, 2},
  {"DatumEntfVorPunkt", Regel::datum, "12.05", 2, 2, {taste(GDK_KEY_Delete)}, "12.05", 2, 2},
  {"DatumRuecktasteNimmtPunktMit", Regel::datum, "12.3", 4, 4, {taste(GDK_KEY_BackSpace)}, "12", 2, 2},
  {"DatumZifferInDerMitte", Regel::datum, "12.05.202", 3, 3, {tippen("9")}, "12.90.5202", 4, 4},
  {"DatumAuswahlErsetzt", Regel::datum, "12.05.2024", 0, 10, {tippen("5")}, "5", 1, 1},
  // Typing over a selection is one edit: refused as a whole, text and selection stay.
  {"DatumAuswahlBuchstabeAbgelehnt", Regel::datum, "12.05.2024", 0, 10, {tippen("a")}, "12.05.2024", 0, 10},
  {"DatumAusschneiden", Regel::datum, "12.05.2024", 0, 10, {taste(GDK_KEY_x, GDK_CONTROL_MASK)}, "", 0, 0},
  {"MusterGetippt", Regel::muster, "", 0, 0, {tippen("150")}, "1,50", 4, 4},
  {"MusterErsteZiffer", Regel::muster, "", 0, 0, {tippen("1")}, "1,##", 2, 2},
  {"MusterRuecktasteAufTrenner", Regel::muster, "1,50", 2, 2, {taste(GDK_KEY_BackSpace)}, "5,0#", 2, 2},
  {"MusterRuecktasteLetzteZiffer", Regel::muster, "1,50", 4, 4, {taste(GDK_KEY_BackSpace)}, "1,5#", 3, 3},
  {"MusterEntfErsteZiffer", Regel::muster, "1,5#", 0, 0, {taste(GDK_KEY_Delete)}, "5,##", 4, 4},
  {"MusterZifferHinterKomma", Regel::muster, "1,50", 2, 2, {tippen("7")}, "1,75", 3, 3},
  {"MusterBuchstabeAbgelehnt", Regel::muster, "1,5#", 3, 3, {tippen("x")}, "1,5#", 3, 3},
  {"MusterAusschneiden", Regel::muster, "1,50", 2, 4, {taste(GDK_KEY_x, GDK_CONTROL_MASK)}, "1,##", 2, 2},
  {"GrossEinBuchstabe", Regel::gross, "", 0, 0, {tippen("bc")}, "B", 1, 1},
  {"GrossErsetzt", Regel::gross, "A", 0, 1, {tippen("d")}, "D", 1, 1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Widgets, EingabefeldFall, ::testing::ValuesIn(kFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

class EingabefeldTest : public WidgetTest {};

TEST_F(EingabefeldTest, EinfuegenGehtDurchDenFormatierer) {
  struct Einfuegen {
    Regel regel;
    std::string zwischenablage;
    std::string erwartet;
  };
  // Only the digits count, in the order they are pasted: "2024-05-12" becomes 20240512 and then
  // "20.24.0512", without being understood as a date. "2.5" fills two of three places and keeps
  // one #.
  for (const auto& fall : {Einfuegen{Regel::datum, "12/05/2024", "12.05.2024"},
                           Einfuegen{Regel::datum, "2024-05-12", "20.24.0512"},
                           Einfuegen{Regel::muster, "2.5", "2,5#"}}) {
    FormatiertesEingabefeld feld(formatiererFuer(fall.regel));
    zeige({&feld});
    Gtk::Clipboard::get()->set_text(fall.zwischenablage);
    pump(20);
    feld.grab_focus();
    UiTest::taste(feld, GDK_KEY_v, GDK_CONTROL_MASK);
    // GTK delivers the clipboard's text asynchronously, so the result is waited for rather than
    // compared at once.
    EXPECT_TRUE(warteBis([&] { return feld.get_text() == fall.erwartet; }))
        << fall.zwischenablage << " gab " << feld.get_text();
  }
}

TEST_F(EingabefeldTest, TextDesProgrammsUmgehtDenFormatierer) {
  FormatiertesEingabefeld feld(formatiererFuer(Regel::muster));
  int meldungen = 0;
  feld.signalGeaendert().connect([&] { ++meldungen; });
  zeige({&feld});

  feld.set_text("1.5");
  // The dot stays although the pattern has a comma. The cursor moves to the end, and the change is
  // still reported once.
  EXPECT_EQ(feld.get_text(), "1.5");
  EXPECT_EQ(feld.get_position(), 3);
  EXPECT_EQ(meldungen, 1);

  // What the user types next is formatted again, starting from the program's text.
  feld.grab_focus();
  // Taking the focus may have selected the text; a key would then replace it instead of adding to
  // it.
  feld.set_position(3);
  tippe(feld, "0");
  // The digits 1, 5 and 0 fill the pattern anew. The new digit and the changed separator together
  // are reported as one change.
  EXPECT_EQ(feld.get_text(), "1,50");
  EXPECT_EQ(meldungen, 2);

  // A refused key changes nothing and reports nothing.
  tippe(feld, "x");
  EXPECT_EQ(feld.get_text(), "1,50");
  EXPECT_EQ(meldungen, 2);
}

}  // namespace
}  // namespace orvel::test
