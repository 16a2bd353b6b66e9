#include "my_app.h"

#include "dialoge/open_dialog.h"
#include "dialoge/save_dialog.h"
#include "hilfe.h"
#include "screens/abrechnungen_seite.h"
#include "screens/alle_dienste_list_seite.h"
#include "screens/alle_dienste_seite.h"
#include "screens/benutzer/benutzer_add_seite.h"
#include "screens/benutzer/benutzer_seite_state.h"
#include "screens/dienst_edit_seite.h"
#include "screens/dienstgeber/dienstgeber_add_seite.h"
#include "screens/dienstgeber/dienstgeber_seite_state.h"
#include "screens/einstellungen_seite.h"
#include "screens/entgelttabelle/entgelt_tabelle_add_seite.h"
#include "screens/entgelttabelle/entgelt_tabelle_seite_state.h"
#include "screens/excel_export.h"
#include "screens/hilfe_seite.h"
#include "screens/jahres_uebersicht_seite.h"
#include "screens/kalender_export_seite.h"
#include "screens/kalender_import_seite.h"
#include "screens/pdf_wendholm_export.h"
#include "screens/platzhalter_seite.h"
#include "screens/stammdaten/stammdaten_liste_seite.h"
#include "screens/ueber_mich_seite.h"
#include "sicherung/sicherungs_aktionen.h"
#include "tastenkuerzel_fenster.h"
#include "theme.h"

namespace orvel {

namespace {

// Makes a factory for a screen type whose constructor takes the host and the title. No screen
// exists until the navigator calls build.
template <typename T>
ScreenFactory seite() {
  return [](UiHost& host, const std::string& title) -> std::unique_ptr<Screen> {
    return std::make_unique<T>(host, title);
  };
}

}  // namespace

std::vector<RouteDefinition> routenTabelle() {
  using namespace routen;
  return {
      {kHome, "", seite<AlleDiensteSeite>()},
      {kAddBenutzer, "Benutzer hinzufügen", seite<BenutzerAddSeite>()},
      {kEditBenutzer, "Benutzer bearbeiten", seite<BenutzerAddSeite>()},
      {kGotoBenutzer, "Benutzer verwalten", StammdatenListeSeite::fabrik<BenutzerSeiteState>()},
      {kAddGemeinde, "Dienstgeber hinzufügen", seite<DienstgeberAddSeite>()},
      {kEditGemeinde, "Dienstgeber bearbeiten", seite<DienstgeberAddSeite>()},
      {kGotoGemeinde, "Dienstgeber verwalten",
       StammdatenListeSeite::fabrik<DienstgeberSeiteState>(DienstgeberSeiteState::kInfoText)},
      {kAddEntgelttabelle, "Entgelt/Vergütung hinzufügen", seite<EntgeltTabelleAddSeite>()},
      {kEditEntgelttabelle, "Entgelt/Vergütung bearbeiten", seite<EntgeltTabelleAddSeite>()},
      {kGotoEntgelttabelle, "Entgelt/Vergütung verwalten",
       StammdatenListeSeite::fabrik<EntgeltTabelleSeiteState>()},
      {kAlleDiensteList, "", seite<AlleDiensteListSeite>()},
      {kDienstEditSeite, "", seite<DienstEditSeite>()},
      {kGotoExcelexport, "", seite<ExcelExport>()},
      {kGotoPdfWendholmExport, "", seite<PdfWendholmExport>()},
      {kGotoUeberMich, "", seite<UeberMichSeite>()},
      {kGotoJahresUebersicht, "", seite<JahresUebersichtSeite>()},
      {kGotoKalenderExport, "", seite<KalenderExportSeite>()},
      {kGotoKalenderImport, "", seite<KalenderImportSeite>()},
      {kEinstellungen, EinstellungenSeiteState::kTitel, seite<EinstellungenSeite>()},
      {kHilfe, "", seite<HilfeSeite>()},
      {kAbrechnungen, "", seite<AbrechnungenSeite>()},
  };
}

MyApp::MyApp(std::unique_ptr<AppZustand> app) : _app(std::move(app)) {
  installiereStil();
  get_style_context()->add_class("orvel-root");
  _stack.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  _stack.set_transition_duration(120);
  // The message takes a place of its own under the screens, so that it never covers the row
  // it tells about; the screen above it grows shorter while it shows.
  // Painted like the pages: the strip of a message shows the window's ground around it.
  _spalte.get_style_context()->add_class("orvel-rahmen");
  _spalte.pack_start(_stack, Gtk::PACK_EXPAND_WIDGET);
  _spalte.pack_end(_snackBar, Gtk::PACK_SHRINK);
  _spalte.pack_end(_fortschritt, Gtk::PACK_SHRINK);
  add(_spalte);
  add_overlay(_dialogs);
  _navigator = std::make_unique<Navigator>(_stack, _snackBar, _dialogs, *_app, routenTabelle());
  _navigator->saveDialog = std::make_shared<NativeSaveDialog>(*_app);
  _navigator->openDialog = std::make_shared<NativeOpenDialog>(*_app);
  _navigator->worker = &_worker;
  signal_key_press_event().connect(sigc::mem_fun(*this, &MyApp::_onKey), false);
  _navigator->start(routen::kHome);
  _einstellungenBeobachter = _app->einstellungen().beobachte([this] { _wendeThemaAn(); });
  _followDesktopTheme();
  _wendeThemaAn();
  _abgleich = std::make_unique<AbgleichBeobachter>(
      *_app, [this](WorkerJob job) { _worker.run(std::move(job)); });
  _abgleichHinweise = _app->abgleich().beobachteHinweise([this] {
    for (const std::string& h : _app->abgleich().hinweise()) {
      if (_gezeigteHinweise.insert(h).second) {
        _snackBar.show(h, SnackBarAction{SicherungsAktionen::kSchliessen, {}}, this);
      }
    }
    _frageAbgleich();
  });
}

void MyApp::_frageAbgleich() {
  const auto& frage = _app->abgleich().frage();
  if (!frage || _fragtAbgleich || _dialogs.isOpen()) return;
  _fragtAbgleich = true;
  _dialogs.open("Dienste löschen?", frage->text,
                {abgleich::Abgleich::kBehalten, abgleich::Abgleich::kLoeschen},
                [this, alive = _alive.watch()](int gewaehlt) {
                  if (!alive.alive()) return;
                  _fragtAbgleich = false;
                  // Dismissed: the question stays and comes again with the next round.
                  if (gewaehlt < 0) return;
                  _app->abgleich().beantworte(_app->database(), gewaehlt == 1);
                });
}

MyApp::~MyApp() {
  _abgleichHinweise.reset();
  _abgleich.reset();
  _einstellungenBeobachter.reset();
  _ersterDraw.disconnect();
  _gtkThemeWatch.disconnect();
  _navigator.reset();
}

bool MyApp::_onKey(GdkEventKey* event) {
  // Leaves out Caps Lock and Num Lock, which are also bits of state. Otherwise F1 with Num Lock on
  // would fail the test for mods == 0.
  const auto mods = event->state & gtk_accelerator_get_default_mod_mask();
  if (event->keyval == GDK_KEY_Escape && mods == 0) return _navigator->escape();
  if (event->keyval == GDK_KEY_Left && mods == GDK_MOD1_MASK) return _navigator->back();
  // Ctrl+Z undoes what the message on screen offers to undo, and nothing else; otherwise it is
  // left to the focused widget. Not behind an open dialog, which is answered first.
  if ((event->keyval == GDK_KEY_z || event->keyval == GDK_KEY_Z) && mods == GDK_CONTROL_MASK &&
      !_dialogs.isOpen()) {
    // Both z and Z count because Caps Lock changes the key value without setting Shift.
    // Ctrl+Shift+Z does not match, since mods then holds two bits.
    return _snackBar.undo();
  }
  if (event->keyval == GDK_KEY_F1 && mods == 0) {
    Hilfe::zeige(*_navigator, dynamic_cast<Gtk::Window*>(get_toplevel()));
    return true;
  }
  // "?" needs Shift on most layouts, so Shift may be held or not.
  if (event->keyval == GDK_KEY_question && (mods & ~GDK_SHIFT_MASK) == GDK_CONTROL_MASK) {
    zeigeTastenkuerzel();
    return true;
  }
  return false;
}

// Built once and then reused. The parent is set on each call, and left alone while the root is not
// inside a window.
Gtk::ShortcutsWindow& MyApp::zeigeTastenkuerzel() {
  if (!_tastenkuerzel) _tastenkuerzel = baueTastenkuerzelFenster();
  if (auto* fenster = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    _tastenkuerzel->set_transient_for(*fenster);
  }
  _tastenkuerzel->present();
  return *_tastenkuerzel;
}

void MyApp::setDark(bool dark) {
  _dark = dark;
  auto settings = Gtk::Settings::get_default();
  if (settings) {
    // GTK 3 draws the dark variant of a theme through prefer-dark; a desktop that names its
    // preference by the theme ("Adwaita-dark") gets the base theme with that variant instead.
    std::string name = settings->property_gtk_theme_name().get_value();
    // "Adwaita-dark" has 12 characters, so the first 7 remain: "Adwaita". The size must be above
    // 5, or a theme called just "-dark" would become an empty name.
    if (dark && name.size() > 5 && name.substr(name.size() - 5) == "-dark") {
      // Stored before the property is written, because the write raises the change signal and
      // fromGtk must know the name as ours. Otherwise it would take "Adwaita" for a light desktop
      // and report that.
      _eigenerThemeName = name.substr(0, name.size() - 5);
      settings->property_gtk_theme_name() = _eigenerThemeName;
    }
    settings->property_gtk_application_prefer_dark_theme() = dark;
  }
  if (dark) {
    get_style_context()->add_class("orvel-dark");
  } else {
    get_style_context()->remove_class("orvel-dark");
  }
}

void MyApp::_desktopMeldet(bool dark) {
  _app->einstellungen().setSystemIstDunkel(dark);
  _wendeThemaAn();
}

// The comparison keeps a settings change that leaves the look alone from writing GTK's settings
// again.
void MyApp::_wendeThemaAn() {
  const bool dark = _app->einstellungen().dunkel();
  if (dark != _dark) setDark(dark);
}

// Waits for the next draw, then for an idle moment. A second call during the wait for the draw
// does nothing. The handler disconnects itself, or each redraw would queue another backup.
void MyApp::nachErstemBild() {
  if (_ersterDraw.connected()) return;
  _ersterDraw = signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) {
        _ersterDraw.disconnect();
        // Low priority: the frame is finished and input is handled before the copy starts.
        Glib::signal_idle().connect_once(
            [this, alive = _alive.watch()] {
              if (alive.alive()) _starteAutoSicherung();
            },
            Glib::PRIORITY_LOW);
        return false;
      },
      true);
  queue_draw();
}

void MyApp::_starteAutoSicherung() {
  auto& e = _app->einstellungen();
  if (e.ladeFehler()) _snackBar.show(*e.ladeFehler());
  if (!e.werte().automatischeSicherung) return;
  std::string pfad;
  try {
    pfad = _app->database().path();
  } catch (const std::exception&) {
    return;
  }
  const LocalDateTime heute = _app->uhr().jetzt();
  _autoSicherung.starte(pfad, e.sicherungsOrdner(), heute, [this](const AutoSicherungsErgebnis& r) {
    // A failure stays until it is read: longer than a success message, and with a button.
    if (r.art == AutoSicherungsErgebnis::Art::fehler) {
      _snackBar.show(r.meldung, SnackBarAction{SicherungsAktionen::kSchliessen, {}}, this);
    }
  });
}

// A number 1 inside two variants takes two turns of the loop and reports dark. 0 and 2 both report
// light. A value of another type is ignored, so the last known preference stays.
void MyApp::_applyPortalColorScheme(const Glib::VariantBase& value) {
  // color-scheme: 0 no preference, 1 prefer dark, 2 prefer light. It may arrive wrapped in
  // one or two variants depending on the portal version.
  GVariant* v = const_cast<GVariant*>(value.gobj());
  g_autoptr(GVariant) inner = g_variant_ref(v);
  while (inner && g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
    // This returns a new reference, so the outer variant can be released before inner moves on.
    // g_autoptr releases the last one.
    GVariant* next = g_variant_get_variant(inner);
    g_variant_unref(inner);
    inner = next;
  }
  if (inner && g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) {
    _desktopMeldet(g_variant_get_uint32(inner) == 1);
  }
}

void MyApp::_followDesktopTheme() {
  // Without a portal, GTK's own setting (or a "-dark" theme name) is the desktop's preference.
  auto settings = Gtk::Settings::get_default();
  auto fromGtk = [this, settings](bool start) {
    if (!settings || _portal) return;
    const Glib::ustring theme = settings->property_gtk_theme_name().get_value();
    if (!_eigenerThemeName.empty() && theme == _eigenerThemeName) return;
    // At start the desktop's settings.ini may ask for the dark variant by itself; later that
    // setting is ours (setDark writes it) and only the theme's name tells.
    const bool dark = (theme.size() >= 5 && theme.substr(theme.size() - 5) == "-dark") ||
                      (start && settings->property_gtk_application_prefer_dark_theme().get_value());
    // The first reading is reported even if nothing differs, so that the theme is applied at
    // start. "Adwaita" with prefer-dark set counts as dark then, while on a later signal the name
    // alone decides.
    if (start || dark != _app->einstellungen().systemIstDunkel()) _desktopMeldet(dark);
  };
  fromGtk(true);
  if (settings)
    _gtkThemeWatch =
        settings->property_gtk_theme_name().signal_changed().connect([fromGtk] { fromGtk(false); });

  Gio::DBus::Proxy::create_for_bus(
      Gio::DBus::BUS_TYPE_SESSION, "org.freedesktop.portal.Desktop",
      "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
      [this, alive = _alive.watch()](Glib::RefPtr<Gio::AsyncResult>& result) {
        if (!alive.alive()) return;
        try {
          auto proxy = Gio::DBus::Proxy::create_for_bus_finish(result);
          // A proxy can be made for a bus name that nobody owns. Then no portal is running and GTK
          // stays the source.
          if (!proxy || proxy->get_name_owner().empty()) return;
          auto args = Glib::VariantContainerBase::create_tuple(
              {Glib::Variant<Glib::ustring>::create("org.freedesktop.appearance"),
               Glib::Variant<Glib::ustring>::create("color-scheme")});
          proxy->call(
              "Read",
              [this, proxy, alive](Glib::RefPtr<Gio::AsyncResult>& r) {
                if (!alive.alive()) return;
                try {
                  auto reply = proxy->call_finish(r);
                  Glib::VariantBase value;
                  reply.get_child(value, 0);
                  // Set after call_finish, which throws on a failed Read, so a failure leaves GTK
                  // in charge. It comes before the value is applied because setDark may change
                  // GTK's theme name, and fromGtk has to be silent by then.
                  _portal = proxy;
                  _applyPortalColorScheme(value);
                  proxy->signal_signal().connect(
                      [this, alive](const Glib::ustring&, const Glib::ustring& name,
                                    const Glib::VariantContainerBase& params) {
                        if (!alive.alive() || name != "SettingChanged" ||
                            params.get_n_children() < 3)
                          return;
                        Glib::Variant<Glib::ustring> ns, key;
                        params.get_child(ns, 0);
                        params.get_child(key, 1);
                        if (ns.get() != "org.freedesktop.appearance" || key.get() != "color-scheme")
                          return;
                        Glib::VariantBase value;
                        params.get_child(value, 2);
                        _applyPortalColorScheme(value);
                      });
                } catch (const Glib::Error&) {
                  // No portal answer: GTK's own setting stays in charge.
                }
              },
              args);
        } catch (const Glib::Error&) {
        }
      });
}

}  // namespace orvel
