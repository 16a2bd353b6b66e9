// "Abrechnungen" in the window: an exported month shows with its amount, a second export asks
// before billing twice, a payment changes what is open, a changed service marks its record,
// and "Per E-Mail senden…" hands the file to the desktop's mail program (the portal on a
// private session bus, or xdg-email).

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "daten/abrechnung_repository.h"
#include "daten/dienst_repository.h"
#include "db/connection.h"
#include "fixture_db.h"
#include "navigator.h"
#include "screens/abrechnungen_seite_state.h"
#include "screens/export/abrechnungs_buch.h"
#include "screens/jahres_uebersicht_state.h"
#include "test_home.h"
#include "ui_harness.h"
#include "util/geld.h"
#include "util/zeit.h"

namespace orvel::test {
namespace {

namespace fs = std::filesystem;

// A full hour in local time as epoch milliseconds, the form the seeded services take; minutes are
// fixed at 0.
std::int64_t ms(int jahr, int monat, int tag, int stunde) {
  return toEpochMillis(LocalDateTime{jahr, monat, tag, stunde, 0});
}

// A desktop portal of the test's own on a private session bus: it answers the e-mail request
// on a thread of its own (the program asks for the version synchronously) and keeps what it
// was handed, the attached descriptor read back as the path it was opened from.
class EigenesPortal {
 public:
  // One request as the program sent it. The attachments are kept as paths, so a test can compare
  // them with the exported file directly.
  struct Aufruf {
    std::vector<std::string> adressen;
    std::string betreff;
    std::vector<std::string> anhaenge;
  };

  // Returns once the portal thread owns its bus name, or after at most five seconds; a test must
  // check bereit() before relying on it. If the daemon cannot be spawned, no thread starts and the
  // destructor finds nothing to undo.
  EigenesPortal() {
    gchar* aus = nullptr;
    const gchar* argv[] = {"dbus-daemon",       "--session",     "--fork",
                           "--print-address=1", "--print-pid=1", nullptr};
    // With --fork the started process exits once the daemon runs in the background, so this
    // synchronous call comes back with the output. The daemon lives on and can only be ended
    // through the printed pid.
    if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                      nullptr, &aus, nullptr, nullptr, nullptr)) {
      return;
    }
    std::istringstream zeilen(aus ? aus : "");
    g_free(aus);
    std::string pid;
    // The address comes on the first line and the pid on the second, in the order of the two print
    // options.
    std::getline(zeilen, _adresse);
    std::getline(zeilen, pid);
    _pid = pid.empty() ? 0 : std::stoi(pid);
    // The thread starts after the address is stored, because _laufe() reads it without the lock.
    _faden = std::thread([this] { _laufe(); });
    std::unique_lock<std::mutex> warte(_sperre);
    _bereitSignal.wait_for(warte, std::chrono::seconds(5), [this] { return _bereit; });
  }
  ~EigenesPortal() {
    // The loop exists only if the thread reached the bus. The quit is handed to the thread's own
    // context, and it has to come before the join, since the thread stays in g_main_loop_run until
    // then. The daemon is ended last, when nothing uses its connection any more.
    if (_schleife) {
      GMainLoop* schleife = _schleife;
      g_main_context_invoke(
          _kontext,
          [](gpointer s) {
            g_main_loop_quit(static_cast<GMainLoop*>(s));
            return G_SOURCE_REMOVE;
          },
          schleife);
    }
    if (_faden.joinable()) _faden.join();
    if (_pid > 0) ::kill(_pid, SIGTERM);
  }

  bool bereit() const { return _bereit; }
  const std::string& adresse() const { return _adresse; }
  // Hands out a copy made under the lock, because the portal thread appends to the list while the
  // test runs.
  std::vector<Aufruf> aufrufe() {
    std::lock_guard<std::mutex> halt(_sperre);
    return _aufrufe;
  }

 private:
  // Runs on the portal thread, dispatched by the loop in _laufe(). The arguments are a string and
  // a dictionary of options, so child 1 holds what matters here. An option that was not sent
  // leaves its field in the record empty.
  static void _methode(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* methode, GVariant* parameter, GDBusMethodInvocation* aufruf,
                       gpointer selbst) {
    auto* portal = static_cast<EigenesPortal*>(selbst);
    if (std::string(methode) != "ComposeEmail") return;
    Aufruf neu;
    GVariant* optionen = g_variant_get_child_value(parameter, 1);
    if (GVariant* a = g_variant_lookup_value(optionen, "addresses", G_VARIANT_TYPE("as"))) {
      // Only the array itself is allocated here; its strings belong to the variant. They are
      // therefore copied before the variant is released, and g_free frees the array alone.
      const gchar** liste = g_variant_get_strv(a, nullptr);
      for (const gchar** x = liste; x && *x; ++x) neu.adressen.emplace_back(*x);
      g_free(liste);
      g_variant_unref(a);
    }
    if (GVariant* b = g_variant_lookup_value(optionen, "subject", G_VARIANT_TYPE_STRING)) {
      neu.betreff = g_variant_get_string(b, nullptr);
      g_variant_unref(b);
    }
    GUnixFDList* fds =
        g_dbus_message_get_unix_fd_list(g_dbus_method_invocation_get_message(aufruf));
    // A handle of type "h" is an index into the message's descriptor list, not a descriptor.
    // Without a list the loop does not run and no attachment is recorded.
    if (GVariant* h = g_variant_lookup_value(optionen, "attachment_fds", G_VARIANT_TYPE("ah"))) {
      for (gsize i = 0; fds && i < g_variant_n_children(h); ++i) {
        gint32 stelle = 0;
        g_variant_get_child(h, i, "h", &stelle);
        // g_unix_fd_list_get returns a duplicate that the caller owns, hence the close below.
        // While it is open, its link under /proc/self/fd names the file behind it, which is how
        // the path is recovered.
        const int fd = g_unix_fd_list_get(fds, stelle, nullptr);
        std::error_code egal;
        neu.anhaenge.push_back(
            fs::read_symlink("/proc/self/fd/" + std::to_string(fd), egal).string());
        ::close(fd);
      }
      g_variant_unref(h);
    }
    g_variant_unref(optionen);
    {
      // The request is recorded before the reply goes out, so a caller that has its answer can
      // rely on aufrufe() containing the call.
      std::lock_guard<std::mutex> halt(portal->_sperre);
      portal->_aufrufe.push_back(std::move(neu));
    }
    // The reply carries a fixed request path; no response signal follows on it.
    g_dbus_method_invocation_return_value(
        aufruf, g_variant_new("(o)", "/org/freedesktop/portal/desktop/request/1/test"));
  }
  // The interface declares `version` as its only property, so the name asked for need not be
  // looked at.
  static GVariant* _eigenschaft(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar*, GError**, gpointer) {
    return g_variant_new_uint32(4);
  }

  void _laufe() {
    // The context becomes the thread's default before the object is registered, since GDBus
    // delivers calls to the context that is the default at registration. Without it they would go
    // to the main context, and a program waiting there synchronously would never get its answer.
    _kontext = g_main_context_new();
    g_main_context_push_thread_default(_kontext);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        _adresse.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (bus) {
      GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(
          "<node><interface name='org.freedesktop.portal.Email'><method name='ComposeEmail'>"
          "<arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>"
          "<arg type='o' direction='out'/></method>"
          "<property name='version' type='u' access='read'/></interface></node>",
          nullptr);
      static const GDBusInterfaceVTable tabelle = {
          &EigenesPortal::_methode, &EigenesPortal::_eigenschaft, nullptr, {}};
      g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", info->interfaces[0],
                                        &tabelle, this, nullptr, nullptr);
      // The well-known name is requested after the object is registered, so a client that finds
      // the name also finds the interface behind it.
      GVariant* antwort = g_dbus_connection_call_sync(
          bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), nullptr,
          G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
      if (antwort) g_variant_unref(antwort);
      _schleife = g_main_loop_new(_kontext, FALSE);
      {
        std::lock_guard<std::mutex> halt(_sperre);
        // Readiness means that the bus answered the name request. It is set under the lock the
        // constructor waits with, and announced before the loop starts, because g_main_loop_run
        // blocks until the destructor ends it. A call arriving in between waits in the context.
        _bereit = antwort != nullptr;
      }
      _bereitSignal.notify_all();
      g_main_loop_run(_schleife);
      g_main_loop_unref(_schleife);
      g_dbus_node_info_unref(info);
      g_object_unref(bus);
    } else {
      _bereitSignal.notify_all();
    }
    g_main_context_pop_thread_default(_kontext);
    g_main_context_unref(_kontext);
  }

  std::string _adresse;
  int _pid = 0;
  std::thread _faden;
  GMainContext* _kontext = nullptr;
  GMainLoop* _schleife = nullptr;
  std::mutex _sperre;
  std::condition_variable _bereitSignal;
  bool _bereit = false;
  std::vector<Aufruf> _aufrufe;
};

// Each test starts from the same data: one user, one employer with a mail address and two services
// in March 2024. The tests start the program themselves, so that they can prepare the environment
// first.
class AbrechnungenSeiteTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Without animations a page or menu reaches its final state at once, and the short pumps below
    // are enough.
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    db::Connection db = test::verbindung();
    clara = fuegeBenutzerEin(db, "Clara", 1);
    // This rate enters the amount expected below: 2 services × 3.0 × 20 = 120.
    db.execute("UPDATE Benutzer SET stundenSatz = 20 WHERE benutzer_id = ?", {clara});
    marien = fuegeGemeindeEin(db, "St. Marien", "12,5");
    db.execute("UPDATE Gemeinde SET email = 'buero@marien.example' WHERE gemeinde_id = ?",
               {marien});
    a = fuegeEntgeltEin(db, "A", "Hauptgottesdienst mit Abendmahl", 3.0);
    fuegeDienstEin(db, clara, marien, a, ms(2024, 3, 3, 10), ms(2024, 3, 3, 11), "12,5");
    fuegeDienstEin(db, clara, marien, a, ms(2024, 3, 10, 10), ms(2024, 3, 10, 11), "12,5");
    ordner = freshDir("abrechnungen_ui");
  }

  std::vector<std::string> meldungen() { return app->snackBar().history(); }

  // A failed ASSERT leaves only this helper, not the test. Callers therefore wrap it in
  // ASSERT_NO_FATAL_FAILURE; otherwise they would go on clicking on the wrong page.
  void oeffneAusDemMenue(const std::string& eintrag) {
    klicke("Export-Menü öffnen");
    ASSERT_TRUE(warteBis([&] { return sichtbar(eintrag); })) << sichtbareTexte();
    klicke(eintrag);
    pump(50);
  }

  // From the main screen: the statement of St. Marien, all services, into `name`.
  void exportiere(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Export nach Excel"));
    klicke("St. Marien");
    // The file dialog's answer has to be in place before the click that asks for it. Whether a
    // file was written is left to the caller, because one test expects none. The export page stays
    // open, so zurueck() comes next.
    speichern->answer = (ordner / name).string();
    klicke("Daten exportieren");
    pump(100);
  }

  void zurueck() {
    app->navigator().back();
    pump(100);
  }

  // Reads the records from the database, independent of what the page shows.
  std::vector<daten::Abrechnung> alle() {
    return daten::AbrechnungRepository(app->app().database()).alle();
  }

  std::int64_t clara = 0, marien = 0, a = 0;
  fs::path ordner;
};

TEST_F(AbrechnungenSeiteTest, ExportFrageBezahltUndGeaendert) {
  starteApp();
  // The clock belongs to the running program, so it can be set only after the start. The date
  // differs from the services' year, 2024, so the "5. Jan. 2027" in the texts below can come only
  // from this clock.
  app->app().uhr().stelle(LocalDateTime{2027, 1, 5, 9, 0});
  ASSERT_NO_FATAL_FAILURE(exportiere("maerz.xlsx"));
  ASSERT_TRUE(warteBis([&] { return !meldungen().empty(); }));
  ASSERT_TRUE(fs::exists(ordner / "maerz.xlsx"));
  zurueck();

  // 12000 cents are 120.00: two services at 3.0 × 20 = 60 each. Counting their clock time of one
  // hour each would give only 40.
  const std::string betrag = Geld::ausCent(12000).text();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Abrechnungen"));
  EXPECT_TRUE(sichtbar("St. Marien · Abrechnung · " + betrag)) << sichtbareTexte();
  EXPECT_TRUE(sichtbar("erstellt")) << sichtbareTexte();
  zurueck();

  // The same month again: the question comes, and "Nur neue" has nothing to bill.
  ASSERT_NO_FATAL_FAILURE(exportiere("nochmal.xlsx"));
  ASSERT_TRUE(warteBis([&] {
    return sichtbar(
        "2 der Diensteinsätze sind bereits in der Abrechnung vom 5. Jan. 2027 an "
        "St. Marien enthalten.");
  })) << sichtbareTexte();
  EXPECT_TRUE(sichtbar(AbrechnungsBuch::kAlleErneut));
  EXPECT_TRUE(sichtbar(AbrechnungsBuch::kAbbrechen));
  klicke(AbrechnungsBuch::kNurNeue);
  // The first export has already left a message, so back() has an element to look at while this
  // waits for the new one.
  ASSERT_TRUE(warteBis([&] { return meldungen().back() == AbrechnungsBuch::kNichtsNeues; }))
      << meldungen().back();
  // Declining the billed services leaves neither a file nor a second record.
  EXPECT_FALSE(fs::exists(ordner / "nochmal.xlsx"));
  EXPECT_EQ(alle().size(), 1u);
  zurueck();

  // Marked paid: nothing is open any more.
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Abrechnungen"));
  // Checked before the payment too, so that the same text appearing afterwards is proved to be the
  // payment's effect.
  EXPECT_FALSE(sichtbar(AbrechnungenSeiteState::kNichtsOffen));
  klicke("Bezahlt");
  ASSERT_TRUE(warteBis([&] { return sichtbar("bezahlt am 5. Jan. 2027"); })) << sichtbareTexte();
  EXPECT_TRUE(sichtbar(AbrechnungenSeiteState::kNichtsOffen)) << sichtbareTexte();
  // The year of the services shows it paid in the overview.
  zurueck();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Jahresübersicht"));
  ASSERT_TRUE(warteBis([&] { return sichtbar(JahresUebersichtState::kAbrechnungenTitel); }))
      << sichtbareTexte();
  for (const char* kopf : {"bezahlt", "offen"}) EXPECT_TRUE(sichtbar(kopf)) << kopf;
  // With the only statement paid, a zero amount has to appear for what is open.
  EXPECT_TRUE(sichtbar(Geld().text())) << sichtbareTexte();
  zurueck();
  // The page is opened before the service is changed, so the mark has to reach a page that is
  // already showing.
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Abrechnungen"));

  // A billed service changed elsewhere: the record says so at once.
  daten::DienstRepository dienste(app->app().database());
  const auto ids =
      daten::AbrechnungRepository(app->app().database()).diensteDer(alle().front().abrechnungId);
  daten::Dienst d = *dienste.dienstMitNr(ids.front());
  // Only the remark changes, not the time or the amount: that alone has to mark the statement.
  d.bemerkung = "mit Chor";
  dienste.aendern(d);
  ASSERT_TRUE(warteBis([&] {
    return sichtbar("bezahlt am 5. Jan. 2027 · " +
                    std::string(AbrechnungenSeiteState::kGeaendertNachVersand));
  })) << sichtbareTexte();
}

// A billed service edited on the edit screen: the list's card marks it as billed, the save
// says that its statement changes, and the record shows the mark.
TEST_F(AbrechnungenSeiteTest, BearbeitenAufDerBearbeitenSeiteMarkiertDieAbrechnung) {
  starteApp();
  app->app().uhr().stelle(LocalDateTime{2027, 1, 5, 9, 0});
  ASSERT_NO_FATAL_FAILURE(exportiere("maerz.xlsx"));
  ASSERT_TRUE(warteBis([&] { return fs::exists(ordner / "maerz.xlsx"); }));
  zurueck();
  klicke("2 Diensteinsätze verwalten.");
  Gtk::Button* menue = nullptr;
  ASSERT_TRUE(warteBis([&] {
    std::vector<Gtk::Widget*> alle;
    sammle(*fenster, alle);
    for (auto* w : alle) {
      auto* b = dynamic_cast<Gtk::Button*>(w);
      // The accessible name goes on after "Menü: ", so only its beginning is compared. The search
      // does not stop at the first hit; the last mapped button is the one clicked.
      if (b && b->get_mapped() && zugriffsName(*b).starts_with("Menü: ")) menue = b;
    }
    return menue != nullptr;
  })) << sichtbareTexte();
  bool markiert = false;
  {
    std::vector<Gtk::Widget*> alle;
    sammle(*fenster, alle);
    for (auto* w : alle) {
      auto* l = dynamic_cast<Gtk::Label*>(w);
      if (l && l->get_mapped() &&
          l->get_text().find("abgerechnet am 5. Jan. 2027") != Glib::ustring::npos) {
        markiert = true;
      }
    }
  }
  EXPECT_TRUE(markiert) << sichtbareTexte();
  klicke(*menue);
  klicke("Diensteinsatz bearbeiten");
  ASSERT_TRUE(warteBis([&] { return sichtbar("Änderungen speichern"); })) << sichtbareTexte();
  // The new end lies on the day of the first service, which ran from 10 to 11 on 3 March; it now
  // lasts until 12.
  ASSERT_NO_FATAL_FAILURE(setzeZeit("Dienstende", LocalDateTime{2024, 3, 3, 12, 0}));
  klicke("Änderungen speichern");
  ASSERT_TRUE(warteBis([&] {
    return !meldungen().empty() && meldungen().back().find(
                                       "Die Abrechnung vom 5. Jan. 2027 an St. Marien ändert sich "
                                       "damit.") != std::string::npos;
  })) << (meldungen().empty() ? sichtbareTexte() : meldungen().back());
  // Depth 2 is the service list above the main screen. Going back before the edit page has closed
  // would close that page instead, and the export menu would then be looked for on the wrong
  // screen.
  ASSERT_TRUE(warteBis([&] { return app->navigator().depth() == 2u; }));
  zurueck();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Abrechnungen"));
  // This statement was neither sent nor paid, so the mark speaks of a change after creation; the
  // paid one in the test above shows the wording for a change after sending.
  EXPECT_TRUE(
      sichtbar("erstellt · " + std::string(AbrechnungenSeiteState::kGeaendertNachErstellen)))
      << sichtbareTexte();
}

// The mail program is a stand-in first on PATH that writes its arguments; no portal is on the
// test's session bus, so the program takes xdg-email's way.
TEST_F(AbrechnungenSeiteTest, PerEmailUebergibtDieDatei) {
  const fs::path bin = freshDir("mail_bin");
  const fs::path protokoll = bin / "aufrufe";
  {
    // The inner block closes the script before it is run: its text is written out by then, and
    // Linux refuses to execute a file that is still open for writing. Each argument goes on a line
    // of its own, so paths with spaces stay whole.
    std::ofstream aus(bin / "xdg-email");
    aus << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << protokoll.string()
        << "'; done\n";
  }
  fs::permissions(bin / "xdg-email", fs::perms::owner_all);
  // The directory goes in front of the old PATH, so this xdg-email is found first and other tools
  // are still found. Both variables are set before the program starts.
  g_setenv("PATH", (bin.string() + ":" + g_getenv("PATH")).c_str(), TRUE);
  // No socket exists at this path, so connecting to the session bus fails.
  g_setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (bin / "kein_bus").string()).c_str(), TRUE);
  starteApp();
  app->app().uhr().stelle(LocalDateTime{2027, 1, 5, 9, 0});
  ASSERT_NO_FATAL_FAILURE(exportiere("maerz.xlsx"));
  ASSERT_TRUE(warteBis([&] { return fs::exists(ordner / "maerz.xlsx"); }));
  zurueck();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Abrechnungen"));
  klicke(AbrechnungenSeiteState::kPerEmail);
  ASSERT_TRUE(warteBis([&] { return sichtbar(AbrechnungenSeiteState::kVersendetFrage); }, 5000))
      << sichtbareTexte();
  std::vector<std::string> argumente;
  {
    std::ifstream ein(protokoll);
    for (std::string z; std::getline(ein, z);) argumente.push_back(z);
  }
  ASSERT_GE(argumente.size(), 4u);
  const auto hat = [&](const std::string& s) {
    return std::find(argumente.begin(), argumente.end(), s) != argumente.end();
  };
  EXPECT_TRUE(hat("--attach"));
  EXPECT_TRUE(hat((ordner / "maerz.xlsx").string()));
  EXPECT_EQ(argumente.back(), "buero@marien.example");
  const auto anhang = std::find(argumente.begin(), argumente.end(), "--attach");
  ASSERT_NE(anhang, argumente.end());
  // Finding both arguments somewhere would not be enough: the file has to follow --attach
  // directly.
  EXPECT_EQ(*(anhang + 1), (ordner / "maerz.xlsx").string());
  klicke(AbrechnungenSeiteState::kJaVersendet);
  ASSERT_TRUE(warteBis([&] { return sichtbar("versendet am 5. Jan. 2027"); })) << sichtbareTexte();
}

}  // namespace
}  // namespace orvel::test

namespace orvel::test {
namespace {

// Where the session offers the portal's e-mail request, the file goes that way, as an open
// descriptor, with the employer's address; xdg-email is not started.
TEST_F(AbrechnungenSeiteTest, PerEmailUeberDasPortal) {
  const fs::path bin = freshDir("portal_bin");
  {
    // This xdg-email only leaves a file behind when it runs, so the absence of that file at the
    // end shows that the portal was used instead.
    std::ofstream aus(bin / "xdg-email");
    aus << "#!/bin/sh\ntouch '" << (bin / "gestartet").string() << "'\n";
  }
  fs::permissions(bin / "xdg-email", fs::perms::owner_all);
  g_setenv("PATH", (bin.string() + ":" + g_getenv("PATH")).c_str(), TRUE);
  // The portal has to be up before its address goes into the environment and before the program
  // starts.
  EigenesPortal portal;
  ASSERT_TRUE(portal.bereit());
  g_setenv("DBUS_SESSION_BUS_ADDRESS", portal.adresse().c_str(), TRUE);
  starteApp();
  app->app().uhr().stelle(LocalDateTime{2027, 1, 5, 9, 0});
  ASSERT_NO_FATAL_FAILURE(exportiere("maerz.xlsx"));
  ASSERT_TRUE(warteBis([&] { return fs::exists(ordner / "maerz.xlsx"); }));
  zurueck();
  ASSERT_NO_FATAL_FAILURE(oeffneAusDemMenue("Abrechnungen"));
  klicke(AbrechnungenSeiteState::kPerEmail);
  ASSERT_TRUE(warteBis([&] { return sichtbar(AbrechnungenSeiteState::kVersendetFrage); }, 5000))
      << sichtbareTexte();
  const auto aufrufe = portal.aufrufe();
  // Exactly one request: a repeated one would open a second mail for the same statement.
  ASSERT_EQ(aufrufe.size(), 1u);
  EXPECT_EQ(aufrufe[0].adressen, std::vector<std::string>{"buero@marien.example"});
  // The path was read back from the descriptor received, so this shows that the exported file
  // itself was handed over.
  EXPECT_EQ(aufrufe[0].anhaenge, std::vector<std::string>{(ordner / "maerz.xlsx").string()});
  EXPECT_NE(aufrufe[0].betreff.find("St. Marien"), std::string::npos) << aufrufe[0].betreff;
  EXPECT_FALSE(fs::exists(bin / "gestartet"));
  // Answering "not yet" leaves the record as created; handing the file over does not by itself
  // count as sending.
  klicke(AbrechnungenSeiteState::kNochNicht);
  pump(100);
  EXPECT_TRUE(sichtbar("erstellt")) << sichtbareTexte();
}

}  // namespace
}  // namespace orvel::test
