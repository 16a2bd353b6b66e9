#include <cstdlib>
#include <iostream>
#include <memory>

#include "assets.h"
#include "einstellungen/einstellungen.h"
#include "fonts.h"
#include "my_app.h"
#include "orvel_engine.h"
#include "sicherung/sicherungs_aktionen.h"
#include "sicherung/wiederherstellung.h"
#include "sprache.h"
#include "start.h"
#include "util/uhr.h"
#include "vars_und_consts.h"

namespace {

void zeigeStartfehler(GtkContainer* container, const std::string& grund) {
  orvel::deutscheSprache();
  std::cerr << "Orvel Dienst kann nicht starten: " << grund << std::endl;
  auto* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(container));
  auto* dialog = new Gtk::MessageDialog("Orvel Dienst kann nicht starten", false,
                                        Gtk::MESSAGE_ERROR, Gtk::BUTTONS_CLOSE, true);
  dialog->set_secondary_text(grund);
  dialog->set_title("Orvel Dienst");
  if (GTK_IS_WINDOW(toplevel)) {
    dialog->set_transient_for(*Glib::wrap(GTK_WINDOW(toplevel)));
  }
  dialog->signal_response().connect([](int) { std::exit(1); });
  dialog->show();
}

// The database does not open, but a backup passes the checks: the dialog names it and offers
// it in place of the damaged file. Returns true once the backup is in place; "Beenden" ends
// the program. Runs before anything else of the program exists, so it may wait here.
bool bieteSicherungAn(GtkContainer* container, const std::string& grund,
                      const orvel::StartSicherung& sicherung, const std::string& datenbankPfad,
                      const orvel::Uhr& uhr) {
  orvel::deutscheSprache();
  std::cerr << "Orvel Dienst kann nicht starten: " << grund << "\n" << sicherung.text << std::endl;
  Gtk::MessageDialog dialog("Orvel Dienst kann nicht starten", false, Gtk::MESSAGE_ERROR,
                            Gtk::BUTTONS_NONE, true);
  dialog.set_secondary_text(grund + "\n\n" + sicherung.text);
  dialog.set_title("Orvel Dienst");
  auto* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(container));
  if (GTK_IS_WINDOW(toplevel)) dialog.set_transient_for(*Glib::wrap(GTK_WINDOW(toplevel)));
  enum { beenden = 1, wiederherstellen = 2 };
  dialog.add_button("_Beenden", beenden);
  dialog.add_button("Diese Sicherung _wiederherstellen", wiederherstellen);
  dialog.set_default_response(wiederherstellen);
  if (dialog.run() != wiederherstellen) std::exit(1);
  dialog.hide();
  try {
    orvel::Wiederherstellung::ersetzeBeschaedigte(sicherung.datei, datenbankPfad, uhr.jetzt());
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(orvel::SicherungsAktionen::kNichtWiederhergestellt) +
                             e.what());
  }
  return true;
}

void ersteBildFertig(GtkWidget*, gpointer app) {
  static_cast<orvel::MyApp*>(app)->nachErstemBild();
}

gboolean spracheEinstellen(gpointer) {
  orvel::deutscheSprache();
  return G_SOURCE_REMOVE;
}

// The first frame shows none of the toolkit's own texts: the German locale and its catalogues
// (2 MiB: collation, the toolkit's messages) are read right after it, before the first input is
// handled, instead of before it.
gboolean erstesBildGezeichnet(GtkWidget* widget, cairo_t*, gpointer) {
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(erstesBildGezeichnet),
                                       nullptr);
  g_idle_add_full(G_PRIORITY_HIGH, spracheEinstellen, nullptr, nullptr);
  return FALSE;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) gboolean orvel_app_main(
    const OrvelAppContext* context) {
  Gtk::Main::init_gtkmm_internals();
  Glib::set_application_name(orvel::MyApp::kAppTitle);
  orvel::setDatenVerzeichnis(context->data_dir);
  orvel::registriereSchriften(context->data_dir);
  // The one context of this run: made here, handed to the app, and from there to every screen.
  auto kontext = std::make_unique<orvel::AppZustand>();
  try {
    orvel::datenbankVorbereiten(kontext->database());
  } catch (const orvel::StartFehler& e) {
    std::optional<orvel::StartSicherung> sicherung;
    if (e.datenbankBeschaedigt()) {
      sicherung = orvel::startSicherung(kontext->einstellungen().sicherungsOrdner());
    }
    try {
      if (!sicherung || !bieteSicherungAn(context->container, e.what(), *sicherung,
                                          kontext->database().path(), kontext->uhr())) {
        throw;
      }
      orvel::datenbankVorbereiten(kontext->database());
    } catch (const std::exception& f) {
      zeigeStartfehler(context->container, f.what());
      return FALSE;
    }
  } catch (const std::exception& e) {
    zeigeStartfehler(context->container, e.what());
    return FALSE;
  }
  auto* app = Gtk::make_managed<orvel::MyApp>(std::move(kontext));
  gpointer registry = context->registry;
  auto invoke = context->invoke_plugin;
  app->navigator().urlLauncher = [registry, invoke](const std::string& uri) {
    return invoke(registry, "url_launcher", "launch", uri.c_str()) != FALSE;
  };
  app->set_hexpand(true);
  app->set_vexpand(true);
  gtk_container_add(context->container, GTK_WIDGET(app->gobj()));
  app->show_all();
  // The view says when the first screen is laid out and the window is about to be shown.
  g_signal_connect(context->container, "first-frame", G_CALLBACK(ersteBildFertig), app);
  g_signal_connect_after(GTK_WIDGET(app->gobj()), "draw", G_CALLBACK(erstesBildGezeichnet),
                         nullptr);
  return TRUE;
}
