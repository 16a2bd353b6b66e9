// The floor for the program's start: what any gtkmm program pays that shows the main screen's
// widgets and fills them from the same database. A window of the runner's size with the app
// bar's picture, the four selection lists (users, employers and pay-rate items from the same
// queries the main screen runs, and the three repetitions), the two date fields, the km entry,
// the remarks and five buttons; started without OpenGL, as the program starts. With
// --exit-after-first-frame it reports like the runner's bench hook (same clock, same moment)
// and quits. Nothing of the program's own code is linked: only gtkmm and SQLite.
#include <glib.h>
#include <gtkmm.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

bool gBeendenNachErstemBild = false;

double millisSeitProzessStart() {
  gchar* stat = nullptr;
  if (!g_file_get_contents("/proc/self/stat", &stat, nullptr, nullptr)) return -1;
  const std::string text(stat);
  g_free(stat);
  const auto rest = text.rfind(')');
  if (rest == std::string::npos) return -1;
  gchar** felder = g_strsplit(text.c_str() + rest + 2, " ", 0);
  double ticks = -1;
  if (g_strv_length(felder) >= 20) ticks = g_ascii_strtod(felder[19], nullptr);
  g_strfreev(felder);
  if (ticks < 0) return -1;
  timespec jetzt{};
  clock_gettime(CLOCK_BOOTTIME, &jetzt);
  const double jetztMs = static_cast<double>(jetzt.tv_sec) * 1e3 + jetzt.tv_nsec / 1e6;
  return jetztMs - ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double cpuMillis() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

long spitzenspeicherKb() {
  gchar* status = nullptr;
  if (!g_file_get_contents("/proc/self/status", &status, nullptr, nullptr)) return -1;
  const char* zeile = std::strstr(status, "VmHWM:");
  const long kb = zeile ? std::strtol(zeile + 6, nullptr, 10) : -1;
  g_free(status);
  return kb;
}

// The program's database where the program finds it: the documents folder of this HOME.
std::string datenbankPfad() {
  const char* dokumente = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  std::string ordner = dokumente && std::strcmp(dokumente, g_get_home_dir()) != 0
                           ? dokumente
                           : std::string(g_get_home_dir()) + "/Documents";
  return ordner + "/orveldienste.db";
}

// The texts of the rows the query returns, one column each.
std::vector<std::string> texte(sqlite3* db, const char* sql, const char* spalte) {
  std::vector<std::string> ergebnis;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return ergebnis;
  int index = -1;
  for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
    if (std::strcmp(sqlite3_column_name(stmt, i), spalte) == 0) index = i;
  }
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
    ergebnis.emplace_back(text ? text : "");
  }
  sqlite3_finalize(stmt);
  return ergebnis;
}

class PeerFenster : public Gtk::ApplicationWindow {
 public:
  PeerFenster() {
    set_title("orvel_dienst");
    set_default_size(1280, 720);
    _datenLaden();

    try {
      _bild = Gdk::Pixbuf::create_from_file(std::string(ORVEL_SOURCE_DIR) +
                                            "/assets/icon/kirchen_hollweide.png");
    } catch (const Glib::Error&) {
    }
    _appBar.set_size_request(-1, 72);
    _appBar.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
      if (!_bild) return false;
      const double s =
          std::max(static_cast<double>(_appBar.get_allocated_width()) / _bild->get_width(),
                   static_cast<double>(_appBar.get_allocated_height()) / _bild->get_height());
      cr->scale(s, s);
      Gdk::Cairo::set_source_pixbuf(cr, _bild, 0, 0);
      cr->paint();
      return false;
    });

    _spalte.set_size_request(680, -1);
    _spalte.set_halign(Gtk::ALIGN_CENTER);
    _spalte.set_spacing(6);
    _feld("Benutzer", _benutzer);
    _feld("Dienstgeber", _gemeinden);
    _feld("Vergütungstabelle", _entgelte);
    _feld("Dienstbeginn", _beginn);
    _feld("Dienstende", _ende);
    _feld("Wiederholung", _wiederholung);
    _feld("Entfernungskilometer", _km);
    _bemerkung.set_size_request(-1, 48);
    _feld("Bemerkungen", _bemerkung);
    _spalte.pack_start(_verwalten, Gtk::PACK_SHRINK);
    for (Gtk::Button* knopf : {&_uebernehmen, &_zuruecksetzen, &_speichern}) {
      _leiste.pack_start(*knopf, Gtk::PACK_SHRINK);
    }
    _leiste.set_halign(Gtk::ALIGN_CENTER);
    _leiste.set_spacing(12);

    _seite.pack_start(_appBar, Gtk::PACK_SHRINK);
    _scroll.add(_spalte);
    _seite.pack_start(_scroll, Gtk::PACK_EXPAND_WIDGET);
    _seite.pack_start(_leiste, Gtk::PACK_SHRINK);
    _seite.pack_start(_menue, Gtk::PACK_SHRINK);
    add(_seite);
    show_all();
    if (gBeendenNachErstemBild) {
      signal_draw().connect(
          [this](const Cairo::RefPtr<Cairo::Context>&) {
            if (!_gemeldet) {
              _gemeldet = true;
              // The after-paint of the frame that drew the window, as the runner's hook takes it.
              g_signal_connect(get_frame_clock()->gobj(), "after-paint",
                               G_CALLBACK(&PeerFenster::_nachDemMalen), this);
            }
            return false;
          },
          true);
    }
  }

 private:
  void _feld(const char* titel, Gtk::Widget& feld) {
    auto* label = Gtk::make_managed<Gtk::Label>(titel);
    label->set_halign(Gtk::ALIGN_START);
    _spalte.pack_start(*label, Gtk::PACK_SHRINK);
    _spalte.pack_start(feld, Gtk::PACK_SHRINK);
  }

  void _datenLaden() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(datenbankPfad().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
      for (const auto& n : texte(db, "SELECT * from Benutzer; ", "name")) _benutzer.append(n);
      for (const auto& n : texte(db, "SELECT * from Gemeinde; ", "name")) _gemeinden.append(n);
      for (const auto& n : texte(db, "SELECT * from EntgeltTabelle; ", "artDesDienstes")) {
        _entgelte.append(n);
      }
      texte(db, "SELECT max(dienste_id) AS nr FROM Dienste WHERE benutzer_id = 1", "nr");
    }
    sqlite3_close_v2(db);
    for (const char* w : {"Einmalig", "Wöchentlich", "Alle zwei Wochen"}) _wiederholung.append(w);
    for (Gtk::ComboBoxText* liste : {&_benutzer, &_gemeinden, &_entgelte, &_wiederholung}) {
      liste->set_active(0);
    }
  }

  static void _nachDemMalen(GdkFrameClock* uhr, gpointer selbst) {
    g_signal_handlers_disconnect_by_func(uhr, reinterpret_cast<gpointer>(&_nachDemMalen), selbst);
    static_cast<PeerFenster*>(selbst)->_melden();
  }

  void _melden() {
    std::printf("first-frame-ms %.1f\ncpu-ms %.1f\nvmhwm-kb %ld\n", millisSeitProzessStart(),
                cpuMillis(), spitzenspeicherKb());
    std::fflush(stdout);
    get_application()->quit();
  }

  Glib::RefPtr<Gdk::Pixbuf> _bild;
  Gtk::Box _seite{Gtk::ORIENTATION_VERTICAL};
  Gtk::DrawingArea _appBar;
  Gtk::ScrolledWindow _scroll;
  Gtk::Box _spalte{Gtk::ORIENTATION_VERTICAL};
  Gtk::ComboBoxText _benutzer, _gemeinden, _entgelte, _wiederholung;
  Gtk::Entry _beginn, _ende, _km;
  Gtk::TextView _bemerkung;
  Gtk::Button _verwalten{"Diensteinsätze verwalten."};
  Gtk::Box _leiste{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button _uebernehmen{"Letzten Dienst übernehmen"}, _zuruecksetzen{"Zurücksetzen"},
      _speichern{"Speichern"};
  Gtk::Button _menue{"☰"};
  bool _gemeldet = false;
};

}  // namespace

int main(int argc, char** argv) {
  g_setenv("GDK_GL", "disable", FALSE);
  int behalten = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--exit-after-first-frame") == 0) {
      gBeendenNachErstemBild = true;
    } else {
      argv[behalten++] = argv[i];
    }
  }
  argc = behalten;
  auto app = Gtk::Application::create("com.example.orvel_dienst_peer", Gio::APPLICATION_NON_UNIQUE);
  PeerFenster* fenster = nullptr;
  app->signal_activate().connect([&] {
    fenster = new PeerFenster();
    app->add_window(*fenster);
  });
  const int rc = app->run(argc, argv);
  delete fenster;
  return rc;
}
