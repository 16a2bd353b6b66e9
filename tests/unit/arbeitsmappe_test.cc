#include "reports/arbeitsmappe.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "reports/export_fehler.h"

namespace orvel {
namespace {

TEST(Arbeitsmappe, BlattNamenGeltenOhneGrossKleinschreibung) {
  Arbeitsmappe mappe;
  Arbeitsblatt& erstes = mappe.blattHolenOderAnlegen("St. Jakob");
  Arbeitsblatt& wieder = mappe.blattHolenOderAnlegen("st. jakob");
  EXPECT_EQ(&erstes, &wieder);
  ASSERT_EQ(mappe.blattAnzahl(), 2u);
  EXPECT_EQ(mappe.blatt(0).name(), "Sheet1");
  EXPECT_EQ(mappe.blatt(1).name(), "St. Jakob");
  EXPECT_EQ(mappe.blattSuchen("SÜD"), nullptr);
  mappe.blattHolenOderAnlegen("süd");
  EXPECT_EQ(mappe.blattSuchen("SÜD"), &mappe.blatt(2));

  EXPECT_THROW(mappe.umbenennen(mappe.blatt(0), "ST. JAKOB"), ExportFehler);
  mappe.umbenennen(erstes, "ST. JAKOB");  // its own name in other case
  EXPECT_EQ(erstes.name(), "ST. JAKOB");

  Arbeitsblatt& sued = mappe.blatt(2);
  mappe.loeschen(mappe.blatt(0));
  ASSERT_EQ(mappe.blattAnzahl(), 2u);
  EXPECT_EQ(&mappe.blatt(0), &erstes);
  EXPECT_EQ(&mappe.blatt(1), &sued);
}

TEST(Arbeitsmappe, UngueltigeBlattNamenWerdenAbgelehnt) {
  const std::string einunddreissig = "äöüßÄÖÜ" + std::string(24, 'x');
  EXPECT_NO_THROW(Arbeitsmappe::blattNamePruefen(einunddreissig));
  EXPECT_NO_THROW(Arbeitsmappe::blattNamePruefen("St. Jakob Süd"));
  EXPECT_NO_THROW(Arbeitsmappe::blattNamePruefen("Mitte'n"));
  for (const std::string& name :
       {std::string(), std::string("   "), einunddreissig + "x", std::string("a/b"),
        std::string("a:b"), std::string("a[1]"), std::string("wer?"), std::string("a*"),
        std::string("a\\b"), std::string("'a"), std::string("a'"), std::string("\xC3\x28"),
        std::string("HISTORY")}) {
    EXPECT_THROW(Arbeitsmappe::blattNamePruefen(name), ExportFehler) << name;
    Arbeitsmappe mappe;
    EXPECT_THROW(mappe.blattHolenOderAnlegen(name), ExportFehler) << name;
    EXPECT_EQ(mappe.blattAnzahl(), 1u);
  }
}

TEST(Arbeitsblatt, VerbindenBehaeltNurDieErsteZelle) {
  Arbeitsblatt blatt("B");
  blatt.zeileAnhaengen({"Name", "", "x"});
  blatt.zeileAnhaengen({"Straße", std::int64_t{5}});
  blatt.stilSetzen(0, 2, ZellStil::Grau);
  blatt.verbinden(Bereich{0, 0, 1, 2}, "Name\nStraße");

  ASSERT_NE(blatt.zelle(0, 0), nullptr);
  EXPECT_EQ(std::get<std::string>(blatt.zelle(0, 0)->wert), "Name\nStraße");
  EXPECT_EQ(blatt.zelle(0, 1), nullptr);
  EXPECT_EQ(blatt.zelle(0, 2), nullptr);
  EXPECT_EQ(blatt.zelle(1, 0), nullptr);
  EXPECT_EQ(blatt.zelle(1, 1), nullptr);

  // A merge reaching below the written rows counts as used.
  blatt.verbinden(Bereich{1, 4, 3, 5});
  EXPECT_EQ(blatt.benutzteZeilen(), 4u);
  EXPECT_EQ(blatt.zeileAnhaengen({"unten"}), 4u);

  // The same range again stays one merge; an overlapping one replaces it.
  blatt.verbinden(Bereich{0, 0, 1, 2});
  blatt.verbinden(Bereich{1, 5, 2, 6});
  ASSERT_EQ(blatt.verbundeneBereiche().size(), 2u);
  EXPECT_EQ(blatt.verbundeneBereiche()[0], (Bereich{0, 0, 1, 2}));
  EXPECT_EQ(blatt.verbundeneBereiche()[1], (Bereich{1, 5, 2, 6}));

  EXPECT_THROW(blatt.verbinden(Bereich{3, 3, 3, 3}), ExportFehler);
}

TEST(Arbeitsblatt, ZeilenAnhaengenUndGrenzen) {
  Arbeitsblatt blatt("B");
  EXPECT_EQ(blatt.benutzteZeilen(), 0u);
  // A style alone makes a cell; a skipped value leaves the cell as it was.
  blatt.stilSetzen(2, 1, ZellStil::Euro);
  EXPECT_EQ(blatt.benutzteZeilen(), 3u);
  blatt.zeileSchreiben(2, {"a", std::monostate{}, 1.5});
  EXPECT_EQ(blatt.zelle(2, 1)->stil, ZellStil::Euro);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(blatt.zelle(2, 1)->wert));
  EXPECT_EQ(blatt.zeileAnhaengen({""}), 3u);
  EXPECT_EQ(blatt.benutzteZeilen(), 4u);

  EXPECT_THROW(blatt.zelleSchreiben(Arbeitsblatt::kMaxZeilen, 0, "x"), ExportFehler);
  EXPECT_THROW(blatt.stilSetzen(0, Arbeitsblatt::kMaxSpalten, ZellStil::Grau), ExportFehler);
  EXPECT_THROW(blatt.spaltenBreiteSetzen(0, 300), ExportFehler);
  EXPECT_EQ(blatt.benutzteZeilen(), 4u);
}

}  // namespace
}  // namespace orvel
