/*
 * Drives TextFeld widgets with simulated key presses and checks what comes back: the stored text,
 * the counter, the change signal, the validator line and the jump to the next field. Each test
 * builds its fields on the stack and passes them to zeige before it looks up the inner entry by
 * its label and types into it. One test runs for a single-line and a three-line field, the others
 * fix the line count themselves.
 */
#include "widgets/text_feld.h"

#include <gdk/gdkkeysyms.h>

#include <string>

#include "widget_fenster.h"

namespace orvel::test {
namespace {

class TextFeldTest : public WidgetTest, public ::testing::WithParamInterface<int> {};

TEST_P(TextFeldTest, HoechstlaengeBegrenztDasTippenUndDerZaehlerZaehltMit) {
  TextFeld feld({.label = "Benutzername", .zeilen = GetParam(), .maxLaenge = 100});
  int meldungen = 0;
  feld.signalChanged().connect([&] { ++meldungen; });
  zeige({&feld});
  EXPECT_TRUE(sichtbar("0/100"));

  Gtk::Widget* eingabe = nullptr;
  for (auto* w : findeAlle("Benutzername")) {
    // The name can match other widgets too, so only one that takes typing counts.
    if (dynamic_cast<Gtk::Entry*>(w) || dynamic_cast<Gtk::TextView*>(w)) eingabe = w;
  }
  ASSERT_NE(eingabe, nullptr);
  std::string text;
  // 101 letters, one over the limit. The letters cycle through a to z, so the one at index 100 is
  // 'w' (100 % 26 = 22), and the comparison below shows that exactly this last one is dropped.
  for (int i = 0; i < 101; ++i) text += static_cast<char>('a' + i % 26);
  tippe(*eingabe, text);

  EXPECT_EQ(feld.text(), text.substr(0, 100));
  EXPECT_TRUE(sichtbar("100/100")) << sichtbareTexte();
  // One report for each accepted letter; the refused 101st raises none.
  EXPECT_EQ(meldungen, 100);
}

INSTANTIATE_TEST_SUITE_P(Widgets, TextFeldTest, ::testing::Values(1, 3),
                         [](const auto& info) { return std::to_string(info.param) + "Zeilen"; });

class TextFeldEinzelnTest : public WidgetTest {};

TEST_F(TextFeldEinzelnTest, ValidatorZeileErscheintNurMitMeldung) {
  TextFeld name({.label = "Vorname"});
  TextFeld bemerkung({.label = "Bemerkungen", .zeilen = 2});
  zeige({&name, &bemerkung});
  for (TextFeld* feld : {&name, &bemerkung}) {
    // The label makes the message differ between the two fields, so a match cannot come from the
    // other one.
    const std::string meldung = "Bitte etwas für " + feld->label() + " eingeben";
    EXPECT_FALSE(sichtbar(meldung));
    feld->setValidator(meldung);
    pump(20);
    EXPECT_TRUE(sichtbar(meldung)) << sichtbareTexte();
    feld->setValidator(std::nullopt);
    pump(20);
    EXPECT_FALSE(sichtbar(meldung));
  }
}

TEST_F(TextFeldEinzelnTest, EnterSpringtInsNaechsteFeld) {
  TextFeld vorname({.label = "Vorname"});
  TextFeld nachname({.label = "Nachname"});
  vorname.setNext(nachname);
  int enter = 0;
  vorname.signalEnter().connect([&] { ++enter; });
  zeige({&vorname, &nachname});
  auto* erstes = findeTyp<Gtk::Entry>("Vorname");
  auto* zweites = findeTyp<Gtk::Entry>("Nachname");
  ASSERT_TRUE(erstes && zweites);

  tippe(*erstes, "Anna");
  taste(*erstes, GDK_KEY_Return);
  // The signal still fires when setNext has given Enter a target.
  EXPECT_EQ(enter, 1);
  EXPECT_TRUE(zweites->is_focus());
  tippe(*zweites, "Berg");
  EXPECT_EQ(vorname.text(), "Anna");
  EXPECT_EQ(nachname.text(), "Berg");
}

TEST_F(TextFeldEinzelnTest, NurZiffernLaesstAndereZeichenWeg) {
  TextFeld stufe({.label = "Entwicklungsstufe", .nurZiffern = true});
  zeige({&stufe});
  auto* eingabe = findeTyp<Gtk::Entry>("Entwicklungsstufe");
  ASSERT_NE(eingabe, nullptr);
  tippe(*eingabe, "1a-2 3");
  EXPECT_EQ(stufe.text(), "123");
  // The cursor stands behind the last digit kept, not at 6, the number of keys pressed.
  EXPECT_EQ(eingabe->get_position(), 3);
}

TEST_F(TextFeldEinzelnTest, TextDesProgrammsWirdGezeigtUndGemeldet) {
  TextFeld km({.label = "Entfernungskilometer", .maxLaenge = 10});
  TextFeld bemerkung({.label = "Bemerkungen", .zeilen = 2});
  zeige({&km, &bemerkung});
  for (TextFeld* feld : {&km, &bemerkung}) {
    int meldungen = 0;
    sigc::connection verbindung = feld->signalChanged().connect([&] { ++meldungen; });
    feld->setText("12,5");
    EXPECT_EQ(feld->text(), "12,5");
    EXPECT_EQ(meldungen, 1) << feld->label();
    // The handler refers to meldungen, which ends with this pass of the loop while the field lives
    // on.
    verbindung.disconnect();
  }
  EXPECT_TRUE(sichtbar("4/10"));
}

}  // namespace
}  // namespace orvel::test
