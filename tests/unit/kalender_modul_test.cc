/*
 * Points KalenderModul at an unusable library path and checks that reading, exporting and fetching
 * all report the same sentence. The path is shared by the whole process, so the test saves it
 * first and restores it at the end, then reads a calendar to prove that the earlier failures left
 * nothing behind.
 */
#include "kalender/kalender_modul.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "kalender/kalender_abruf.h"
#include "kalender/kalender_export.h"
#include "kalender/kalender_leser.h"
#include "test_home.h"

namespace fs = std::filesystem;

namespace orvel::kalender {
namespace {

constexpr const char* kKalender =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\nBEGIN:VEVENT\r\nUID:a\r\n"
    "DTSTART:20240310T090000Z\r\nDTEND:20240310T100000Z\r\nSUMMARY:Gottesdienst\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

// Without its module (missing, or a file that is no library) every calendar call says why in
// one sentence, and the calls work again once the module is back.
TEST(KalenderModulTest, OhneModulSagtJederKalenderAufrufWarum) {
  const fs::path vorher = KalenderModul::pfad();
  const fs::path ordner = test::freshDir("ohne_kalendermodul");
  // The broken file needs the module's own name, so it sits in a subfolder; directly under ordner
  // that name stays absent.
  const fs::path kaputt = ordner / "kaputt" / KalenderModul::kDateiName;
  fs::create_directories(kaputt.parent_path());
  // The temporary stream closes at the end of this statement, so the content is written before the
  // path is tried.
  std::ofstream(kaputt) << "kein Modul";

  for (const fs::path& pfad : {ordner / KalenderModul::kDateiName, kaputt}) {
    SCOPED_TRACE(pfad.string());
    KalenderModul::setPfad(pfad);
    const std::string meldung =
        "Das Kalendermodul „" + pfad.string() + "“ fehlt oder ist beschädigt.";
    EXPECT_EQ(KalenderModul::fehlt(), meldung);
    try {
      KalenderLeser::lesen(kKalender, 0, 4102444800000);
      ADD_FAILURE() << "read without module";
    } catch (const KalenderFehler& f) {
      EXPECT_EQ(f.what(), meldung);
    }
    try {
      KalenderExport::ics({}, 0);
      ADD_FAILURE() << "written without module";
    } catch (const std::runtime_error& f) {
      EXPECT_EQ(f.what(), meldung);
    }
    // Stays empty unless the callback runs. Since it is compared right after holen returns, an
    // answer that came later would fail.
    std::optional<std::string> fehler;
    KalenderAbruf::holen("https://127.0.0.1:1/plan.ics",
                         [&](std::optional<std::string> text, std::string f) {
                           EXPECT_FALSE(text);
                           fehler = f;
                         });
    EXPECT_EQ(fehler, meldung) << "the answer comes at once";
  }

  // The same call that failed above must now succeed, so a failed load may not be remembered.
  KalenderModul::setPfad(vorher);
  const KalenderInhalt inhalt = KalenderLeser::lesen(kKalender, 0, 4102444800000);
  ASSERT_EQ(inhalt.termine.size(), 1u);
  EXPECT_EQ(inhalt.termine[0].titel, "Gottesdienst");
}

}  // namespace
}  // namespace orvel::kalender
