/*
 * Checks how dates and numbers are turned into text for the reports and for SQL statements. Most
 * tests compare a value with its exact expected text; the SQL literals are instead evaluated by an
 * in-memory SQLite database and compared with the bound double.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>

#include "reports/pdf_formular.h"
#include "reports/pdf_texte.h"

namespace orvel {
namespace {

// Milliseconds of noon on a local calendar day, so the day is the same in every time zone.
std::int64_t mittag(int jahr, int monat, int tag) {
  std::tm zeit{};
  zeit.tm_year = jahr - 1900;
  zeit.tm_mon = monat - 1;
  zeit.tm_mday = tag;
  zeit.tm_hour = 12;
  // A negative value lets mktime work out whether summer time applies on that day.
  zeit.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&zeit)) * 1000;
}

TEST(PdfTexte, KurzDatumOhneFuehrendeNullen) {
  EXPECT_EQ(pdftexte::kurzDatum(mittag(2024, 3, 5)), "5.3.2024");
  EXPECT_EQ(pdftexte::kurzDatum(mittag(2023, 12, 24)), "24.12.2023");
  EXPECT_EQ(PdfFormular::zeitraumText(mittag(2024, 1, 1)), "1.1.2024");
  EXPECT_EQ(PdfFormular::zeitraumText(std::nullopt), std::string(12, ' '));
}

TEST(PdfTexte, DezimalMitKomma) {
  struct Fall {
    double wert;
    const char* text;
  };
  // Whole numbers keep one decimal place (2.5 - 1.5 gives "1,0"), while 0.1 + 0.2 shows all 17
  // digits it needs, without rounding.
  for (auto [wert, text] : {Fall{2.5 - 1.5, "1,0"}, Fall{3.0 - 1.5, "1,5"}, Fall{0.0, "0,0"},
                            Fall{0.1 + 0.2, "0,30000000000000004"}, Fall{-0.25, "-0,25"},
                            Fall{100000.0, "100000,0"}, Fall{12.125, "12,125"}}) {
    EXPECT_EQ(pdftexte::dezimalMitKomma(wert), text) << wert;
  }
}

TEST(PdfTexte, SqlRealLiestSichAlsDieselbeZahlZurueck) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  for (double wert : {1.5, 1.0, 0.1, 0.1 + 0.2, 1.0 / 3, -2.75, 1e-300, 5e-324,
                      1.7976931348623157e308, 123456789.0, 1e22}) {
    // Comparing alone would not notice a literal written as 1, because SQLite treats 1 = 1.0 as
    // true; typeof tells the integer from the real.
    std::string sql =
        "SELECT typeof(" + pdftexte::sqlReal(wert) + "), " + pdftexte::sqlReal(wert) + " = ?1";
    sqlite3_stmt* anweisung = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &anweisung, nullptr), SQLITE_OK) << sql;
    sqlite3_bind_double(anweisung, 1, wert);
    ASSERT_EQ(sqlite3_step(anweisung), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(anweisung, 0)), "real") << sql;
    EXPECT_EQ(sqlite3_column_int(anweisung, 1), 1) << sql;
    sqlite3_finalize(anweisung);
  }
  sqlite3_close(db);
}

TEST(PdfTexte, RohesDatumMitPunkten) {
  struct Fall {
    std::optional<std::int64_t> roh;
    const char* text;
  };
  // The number is read as year, month and day: 19900901 becomes 01.09.1990. Too few or too many
  // digits, a negative number or no value give an empty text.
  for (auto [roh, text] :
       {Fall{19900901, "01.09.1990"}, Fall{20240305, "05.03.2024"}, Fall{1990, ""},
        Fall{std::nullopt, ""}, Fall{202403051, ""}, Fall{-20240305, ""}}) {
    EXPECT_EQ(pdftexte::convertRawDateZumDatumMitPunkt(roh), text) << roh.value_or(0);
  }
}

}  // namespace
}  // namespace orvel
