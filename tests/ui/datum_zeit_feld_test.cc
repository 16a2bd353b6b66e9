#include "widgets/datum_zeit_feld.h"

#include <gdk/gdkkeysyms.h>

#include <tuple>

#include "util/datum_zeit_eingabe.h"
#include "util/deutsche_datumsformate.h"
#include "util/uhr.h"
#include "widget_fenster.h"

namespace orvel::test {
namespace {

class DatumZeitFeldTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    feld = std::make_unique<DatumZeitFeld>("Dienstbeginn", "media-playback-start-symbolic");
    feld->signalChanged().connect([this] { ++meldungen; });
    zeige({feld.get()});
  }

  // Picks in the open date picker as a person does: month and day in the calendar, "OK".
  void waehleTag(int jahr, int monat, int tag) {
    auto* kalender = findeTyp<Gtk::Calendar>("Datum");
    ASSERT_NE(kalender, nullptr) << sichtbareTexte();
    kalender->select_month(static_cast<guint>(monat - 1), static_cast<guint>(jahr));
    kalender->select_day(static_cast<guint>(tag));
    klicke("OK");
  }

  // Types hours and minutes into the open time picker.
  void tippeZeit(const std::string& stunde, const std::string& minute) {
    auto* h = findeTyp<Gtk::SpinButton>("Stunde");
    auto* m = findeTyp<Gtk::SpinButton>("Minute");
    ASSERT_TRUE(h && m) << sichtbareTexte();
    h->grab_focus();
    tippe(*h, stunde);
    m->grab_focus();
    tippe(*m, minute);
  }

  // Built in SetUp, once GTK is running.
  std::unique_ptr<DatumZeitFeld> feld;
  int meldungen = 0;
};

TEST_F(DatumZeitFeldTest, LeeresFeldBekommtBeimAntippenDieGegenwartUndBehaeltSieBeimAbbrechen) {
  // The field has no context: it takes the system clock's present.
  const auto vorher = Uhr().jetztMs();
  klicke("Dienstbeginn im Kalender wählen");
  const auto nachher = Uhr().jetztMs();
  ASSERT_TRUE(feld->wert().has_value());
  EXPECT_GE(*feld->wert(), vorher);
  EXPECT_LE(*feld->wert(), nachher);
  EXPECT_EQ(meldungen, 1);
  EXPECT_TRUE(sichtbar(langesDatumMitZeit(*feld->wert())));
  ASSERT_TRUE(feld->pickerOffen());

  const auto gegenwart = feld->wert();
  klicke("Abbrechen");
  EXPECT_TRUE(warteBis([&] { return !feld->pickerOffen(); }));
  EXPECT_EQ(feld->wert(), gegenwart);
  EXPECT_EQ(meldungen, 1);
}

TEST_F(DatumZeitFeldTest, DatumUndUhrzeitAusDenPickernWerdenDerWert) {
  feld->setWert(toEpochMillis({2023, 7, 1, 18, 5}));
  klicke("Dienstbeginn im Kalender wählen");
  waehleTag(2024, 3, 14);
  tippeZeit("9", "30");
  klicke("OK");

  EXPECT_EQ(feld->wert(), toEpochMillis({2024, 3, 14, 9, 30}));
  EXPECT_EQ(meldungen, 1);
  EXPECT_TRUE(warteBis([&] { return !feld->pickerOffen(); }));
  EXPECT_TRUE(sichtbar("14. März 2024 09:30")) << sichtbareTexte();
}

TEST_F(DatumZeitFeldTest, AbbrechenInJedemSchrittBehaeltDenWert) {
  const auto wert = toEpochMillis({2023, 7, 1, 18, 5});
  feld->setWert(wert);

  klicke("Dienstbeginn im Kalender wählen");
  taste(*findeTyp<Gtk::Calendar>("Datum"), GDK_KEY_Escape);
  EXPECT_TRUE(warteBis([&] { return !feld->pickerOffen(); }));

  klicke("Dienstbeginn im Kalender wählen");
  waehleTag(2024, 3, 14);
  tippeZeit("9", "30");
  klicke("Abbrechen");
  EXPECT_TRUE(warteBis([&] { return !feld->pickerOffen(); }));

  EXPECT_EQ(feld->wert(), wert);
  EXPECT_EQ(meldungen, 0);
}

TEST_F(DatumZeitFeldTest, TageAusserhalbDesBereichsWerdenAnDenRandGezogen) {
  struct Fall {
    LocalDateTime gewaehlt, erwartet;
  };
  for (const auto& fall : {Fall{{1850, 6, 3, 8, 15}, {1900, 1, 1, 8, 15}},
                           Fall{{2100, 1, 2, 23, 59}, {2100, 1, 1, 23, 59}},
                           Fall{{2100, 1, 1, 23, 59}, {2100, 1, 1, 23, 59}}}) {
    feld->setWert(toEpochMillis({2000, 1, 1, 0, 0}));
    klicke("Dienstbeginn im Kalender wählen");
    waehleTag(fall.gewaehlt.year, fall.gewaehlt.month, fall.gewaehlt.day);
    tippeZeit(std::to_string(fall.gewaehlt.hour), std::to_string(fall.gewaehlt.minute));
    klicke("OK");
    EXPECT_EQ(feld->wert(), toEpochMillis(fall.erwartet)) << fall.gewaehlt.year;
    EXPECT_TRUE(warteBis([&] { return !feld->pickerOffen(); }));
  }
}

TEST_F(DatumZeitFeldTest, LoeschknopfLeertDasFeld) {
  EXPECT_FALSE(sichtbar("Dienstbeginn löschen"));
  feld->setWert(toEpochMillis({2024, 3, 14, 9, 30}));
  pump(20);
  EXPECT_EQ(meldungen, 0);
  klicke("Dienstbeginn löschen");
  EXPECT_EQ(feld->wert(), std::nullopt);
  EXPECT_EQ(meldungen, 1);
  EXPECT_FALSE(sichtbar("14. März 2024 09:30"));
  EXPECT_FALSE(sichtbar("Dienstbeginn löschen"));

  feld->setValidator("Dienstbeginn festlegen!");
  pump(20);
  EXPECT_TRUE(sichtbar("Dienstbeginn festlegen!"));
}

// Typed text is read on Enter and when the focus leaves; "today" is the one handed in.
TEST_F(DatumZeitFeldTest, GetippterTextWirdDerWertOderSagtWasFehlt) {
  feld->setHeute([] { return LocalDateTime{2026, 11, 3, 8, 0}; });
  auto* eingabe = findeTyp<Gtk::Entry>("Dienstbeginn");
  ASSERT_NE(eingabe, nullptr) << sichtbareTexte();
  struct Fall {
    const char* text;
    guint taste;
    std::optional<LocalDateTime> wert;
  };
  for (const Fall& f : {Fall{"6.12. 10:00", GDK_KEY_Return, LocalDateTime{2026, 12, 6, 10, 0}},
                        Fall{"24.12.26 17:00", GDK_KEY_Tab, LocalDateTime{2026, 12, 24, 17, 0}},
                        Fall{"31.11. 10:00", GDK_KEY_Return, std::nullopt}}) {
    eingabe->grab_focus();
    eingabe->select_region(0, -1);
    tippe(*eingabe, f.text);
    taste(*eingabe, f.taste);
    pump(20);
    EXPECT_EQ(feld->wert(), f.wert ? std::optional(toEpochMillis(*f.wert)) : std::nullopt)
        << f.text;
    EXPECT_EQ(sichtbar(DatumZeitEingabe::kKeinDatumMitZeit), !f.wert) << f.text;
    if (f.wert) {
      EXPECT_TRUE(sichtbar(langesDatumMitZeit(*feld->wert()))) << sichtbareTexte();
    }
  }
  // Three changes: two values, and the second one gone with the text that is no date.
  EXPECT_EQ(meldungen, 3);
  // A new text takes the message away while it is typed.
  eingabe->grab_focus();
  tippe(*eingabe, "1");
  EXPECT_FALSE(sichtbar(DatumZeitEingabe::kKeinDatumMitZeit));
}

// An end field reads a time alone on its begin's day, the next day when it is earlier, and its
// calendar opens on that day.
TEST_F(DatumZeitFeldTest, EndfeldRechnetVomBeginn) {
  feld->setBezugsBeginn(toEpochMillis({2026, 12, 24, 23, 0}));
  auto* eingabe = findeTyp<Gtk::Entry>("Dienstbeginn");
  ASSERT_NE(eingabe, nullptr);
  eingabe->grab_focus();
  tippe(*eingabe, "0:30");
  taste(*eingabe, GDK_KEY_Return);
  EXPECT_EQ(feld->wert(), toEpochMillis({2026, 12, 25, 0, 30}));

  klicke("Dienstbeginn löschen");
  taste(*eingabe, GDK_KEY_Down, GDK_MOD1_MASK);
  auto* kalender = findeTyp<Gtk::Calendar>("Datum");
  ASSERT_NE(kalender, nullptr) << "Alt+↓ öffnet den Kalender";
  guint jahr = 0, monat = 0, tag = 0;
  kalender->get_date(jahr, monat, tag);
  EXPECT_EQ(std::tuple(jahr, monat, tag), std::tuple(2026u, 11u, 24u));
  klicke("Abbrechen");
}

// A field of the day alone names the month as the date-and-time fields of the same form do,
// "28. Januar 2024" beside "7. Januar 2024 10:00", never "28. Jan. 2024".
TEST_F(DatumZeitFeldTest, NurDatumSchreibtDenMonatAus) {
  DatumZeitFeld bis("Wiederholen bis", "media-playback-start-symbolic");
  bis.setNurDatum(true);
  zeige({feld.get(), &bis});
  feld->setWert(toEpochMillis({2024, 1, 7, 10, 0}));
  bis.setWert(toEpochMillis({2024, 1, 28, 0, 0}));
  pump(20);
  EXPECT_TRUE(sichtbar("7. Januar 2024 10:00")) << sichtbareTexte();
  EXPECT_TRUE(sichtbar("28. Januar 2024")) << sichtbareTexte();
  EXPECT_FALSE(sichtbar("28. Jan. 2024")) << sichtbareTexte();
}

}  // namespace
}  // namespace orvel::test
