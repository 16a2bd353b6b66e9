/*
 * Hands a finished PDF to a printer chosen in GTK's Unix print dialog and reports the outcome
 * through a callback. An Auftrag carries the path, title and callback from druckePdf through the
 * dialog's response handler to senden, and on to gesendet once the print system answers. It is
 * heap-allocated because the dialog does not block, so it outlives druckePdf and changes owner at
 * each step.
 */
#include "pdf_druck.h"

#include <gtk/gtkunixprint.h>

#include <memory>

namespace orvel {

namespace {

// The printer name is kept as a string because gesendet reads it after the dialog is gone.
struct Auftrag {
  std::string pfad;
  std::string titel;
  std::function<void(PrintResult)> done;
  std::string drucker;
};

// An empty callback is tolerated, so callers may pass none.
void fertig(Auftrag& auftrag, PrintResult ergebnis) {
  if (auftrag.done) auftrag.done(std::move(ergebnis));
}

void gesendet(GtkPrintJob*, gpointer daten, const GError* fehler) {
  auto& auftrag = *static_cast<Auftrag*>(daten);
  PrintResult ergebnis;
  ergebnis.printer = auftrag.drucker;
  if (fehler) ergebnis.error = fehler->message;
  fertig(auftrag, std::move(ergebnis));
}

void senden(std::unique_ptr<Auftrag> auftrag, GtkPrinter* drucker, GtkPrintSettings* einstellungen,
            GtkPageSetup* seite) {
  // Stored before the first check, so that the failure results below can name the printer too.
  auftrag->drucker = gtk_printer_get_name(drucker);
  if (!gtk_printer_accepts_pdf(drucker)) {
    fertig(*auftrag, {false, auftrag->drucker, "Dieser Drucker nimmt keine PDF-Dateien an."});
    return;
  }
  GtkPrintJob* job = gtk_print_job_new(auftrag->titel.c_str(), drucker, einstellungen, seite);
  GError* fehler = nullptr;
  if (!gtk_print_job_set_source_file(job, auftrag->pfad.c_str(), &fehler)) {
    // The message is copied into a std::string here because g_error_free releases the original
    // next.
    fertig(*auftrag, {false, auftrag->drucker, std::string(fehler->message)});
    g_error_free(fehler);
    g_object_unref(job);
    return;
  }
  // The job keeps itself alive until it has been sent; the callback owns the request.
  gtk_print_job_send(job, gesendet, auftrag.release(),
                     [](gpointer daten) { delete static_cast<Auftrag*>(daten); });
  g_object_unref(job);
}

}  // namespace

void druckePdf(Gtk::Window* fenster, const std::string& pfad, const std::string& titel,
               std::function<void(PrintResult)> done) {
  auto* dialog = gtk_print_unix_dialog_new("Drucken", fenster ? fenster->gobj() : nullptr);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  // The PDF is finished: page set-up and selection have no meaning here.
  gtk_print_unix_dialog_set_embed_page_setup(GTK_PRINT_UNIX_DIALOG(dialog), FALSE);
  gtk_print_unix_dialog_set_support_selection(GTK_PRINT_UNIX_DIALOG(dialog), FALSE);
  auto* auftrag = new Auftrag{pfad, titel, std::move(done), ""};
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint antwort, gpointer daten) {
        // Takes ownership first, so the request is freed on the cancel path as well.
        std::unique_ptr<Auftrag> a(static_cast<Auftrag*>(daten));
        auto* unix = GTK_PRINT_UNIX_DIALOG(d);
        GtkPrinter* drucker = gtk_print_unix_dialog_get_selected_printer(unix);
        if (antwort == GTK_RESPONSE_OK && drucker) {
          // The dialog owns the printer and page set-up, so both need a reference before it is
          // destroyed; the settings are returned as a new object and need only the unref.
          g_object_ref(drucker);
          GtkPrintSettings* einstellungen = gtk_print_unix_dialog_get_settings(unix);
          GtkPageSetup* seite = gtk_print_unix_dialog_get_page_setup(unix);
          if (seite) g_object_ref(seite);
          gtk_widget_destroy(GTK_WIDGET(d));
          senden(std::move(a), drucker, einstellungen, seite);
          g_object_unref(drucker);
          g_object_unref(einstellungen);
          if (seite) g_object_unref(seite);
          return;
        }
        gtk_widget_destroy(GTK_WIDGET(d));
        fertig(*a, {true, "", std::nullopt});
      }),
      auftrag, nullptr, GConnectFlags(0));
  gtk_widget_show(dialog);
}

}  // namespace orvel
