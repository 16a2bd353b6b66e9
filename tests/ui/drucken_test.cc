// "Drucken…" after a PDF export sends that PDF through the toolkit's print dialog to a real print
// server: a CUPS daemon of the test's own whose cups-pdf queue writes what it prints as a PDF.

#include <glib.h>
#include <gtk/gtkunixprint.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../unit/pdf_poppler.h"
#include "db/connection.h"
#include "fixture_db.h"
#include "screens/export/pdf_wendholm_export_state.h"
#include "test_home.h"
#include "ui_harness.h"

namespace orvel::test {
namespace {

namespace fs = std::filesystem;

const std::string kSkript = std::string(ORVEL_SOURCE_DIR) + "/tests/support/eigener_cups.sh";

class DruckenTest : public UiTest {
 protected:
  void SetUp() override {
    if (gtkLaeuft())
      GTEST_SKIP() << "braucht einen eigenen Prozess (ctest startet jeden Test einzeln)";
    // Outside the private HOME (mode 0700): the print filters run as the user "lp".
    std::string muster = (fs::temp_directory_path() / "orvel-cups-XXXXXX").string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    _cups = muster;
    fs::permissions(_cups, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    std::string aus, err;
    gchar* a = nullptr;
    gchar* e = nullptr;
    gint status = 0;
    const gchar* argv[] = {"bash", kSkript.c_str(), "start", _cups.c_str(), nullptr};
    ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH,
                             nullptr, nullptr, &a, &e, &status, nullptr));
    aus = a ? a : "";
    err = e ? e : "";
    g_free(a);
    g_free(e);
    _laeuft = true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
      GTEST_SKIP() << "CUPS kann hier nicht laufen: " << err;
    }
    ASSERT_TRUE(g_spawn_check_wait_status(status, nullptr)) << err;
    // The toolkit's print system asks this server only; set before it first looks.
    g_setenv("CUPS_SERVER", g_strstrip(aus.data()), TRUE);
    UiTest::SetUp();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    db::Connection db = test::verbindung();
    const auto clara = fuegeBenutzerEin(db, "Clara", 1);
    const auto marien = fuegeGemeindeEin(db, "St. Marien", "12");
    const auto a1 = fuegeEntgeltEin(db, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
    fuegeDienstEin(db, clara, marien, a1, toEpochMillis({2024, 3, 3, 10, 0}),
                   toEpochMillis({2024, 3, 3, 11, 0}));
  }

  void TearDown() override {
    UiTest::TearDown();
    if (_laeuft) {
      const std::string befehl = "bash '" + kSkript + "' stop '" + _cups.string() + "'";
      g_spawn_command_line_sync(befehl.c_str(), nullptr, nullptr, nullptr, nullptr);
    }
    std::error_code egal;
    if (!_cups.empty()) fs::remove_all(_cups, egal);
  }

  GtkPrintUnixDialog* druckDialog() {
    for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
      if (GTK_IS_PRINT_UNIX_DIALOG(w->gobj()) && w->get_visible()) {
        return GTK_PRINT_UNIX_DIALOG(w->gobj());
      }
    }
    return nullptr;
  }

  fs::path _cups;
  bool _laeuft = false;
};

TEST_F(DruckenTest, DruckenSchicktDasGespeichertePdfAnDenGewaehltenDrucker) {
  starteApp();
  klicke("Export-Menü öffnen");
  ASSERT_TRUE(warteBis([&] { return sichtbar("Drucken (Wendholm)..."); })) << sichtbareTexte();
  klicke("Drucken (Wendholm)...");
  ASSERT_TRUE(warteBis([&] { return sichtbar("St. Marien"); })) << sichtbareTexte();
  // Nothing to print before a PDF is saved.
  EXPECT_FALSE(sichtbar(PdfWendholmExportState::kDrucken));
  klicke("St. Marien");
  const fs::path pdf = freshDir("drucken") / "mitteilung.pdf";
  speichern->answer = pdf.string();
  klicke("Daten exportieren");
  ASSERT_TRUE(warteBis([&] { return sichtbar(PdfWendholmExportState::kDrucken); }))
      << sichtbareTexte();

  klicke(PdfWendholmExportState::kDrucken);
  ASSERT_TRUE(warteBis([&] { return druckDialog() != nullptr; })) << "kein Druckdialog";
  GtkPrintUnixDialog* dialog = druckDialog();
  // The queue of our server is the default printer; the dialog selects it once it has found it.
  ASSERT_TRUE(warteBis(
      [&] {
        GtkPrinter* p = gtk_print_unix_dialog_get_selected_printer(dialog);
        return p && std::string(gtk_printer_get_name(p)) == "orvel-pdf";
      },
      20000))
      << "der Drucker orvel-pdf erscheint nicht im Dialog";
  GtkWidget* drucken = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  ASSERT_NE(drucken, nullptr);
  ASSERT_TRUE(warteBis([&] { return gtk_widget_is_sensitive(drucken); }));
  gtk_button_clicked(GTK_BUTTON(drucken));

  ASSERT_TRUE(warteBis(
      [&] {
        return !app->snackBar().history().empty() &&
               app->snackBar().history().back().rfind("Das PDF", 0) == 0;
      },
      20000));
  EXPECT_EQ(app->snackBar().history().back(), "Das PDF wurde an „orvel-pdf“ gesendet.");

  // cups-pdf writes its file while it converts: it is read once the server has no job left.
  ASSERT_TRUE(warteBis(
      [&] {
        gchar* offen = nullptr;
        if (!g_spawn_command_line_sync("lpstat -o", &offen, nullptr, nullptr, nullptr))
          return false;
        const bool leer = offen && *g_strstrip(offen) == '\0';
        g_free(offen);
        return leer;
      },
      60000))
      << "der Druckauftrag wird nicht fertig";
  std::vector<fs::path> geschrieben;
  for (const auto& e : fs::directory_iterator(_cups / "ausgabe")) {
    if (e.path().extension() == ".pdf") geschrieben.push_back(e.path());
  }
  ASSERT_EQ(geschrieben.size(), 1u) << "der Drucker hat kein PDF geschrieben";
  // What the printer wrote is our form, with its text.
  const std::string text = pdfText(geschrieben.front());
  EXPECT_NE(text.find("Hauptgottesdienst mit Abendmahl"), std::string::npos) << text;
  EXPECT_NE(text.find("St. Marien"), std::string::npos) << text;
}

}  // namespace
}  // namespace orvel::test
