#include <libsoup/soup.h>

#include <memory>
#include <utility>

#include "kalender/kalender_abruf.h"
#include "kalender_bibliothek.h"

namespace orvel::kalender {

namespace {

// Reads at a time: the decompressing stream hands out no more than this per read, so that a
// small compressed answer cannot grow in memory beyond the limit before it is counted.
constexpr gsize kStueck = 64 * 1024;

// One download, from the request to the answer. It moves from callback to callback as a raw
// pointer (GLib's user data) and is owned by whichever callback runs.
struct Abruf {
  SoupSession* sitzung = nullptr;
  SoupMessage* nachricht = nullptr;
  GInputStream* strom = nullptr;
  GCancellable* abbruch = g_cancellable_new();
  guint frist = 0;
  bool fristAbgelaufen = false;
  std::string text;
  KalenderAbruf::Antwort antwort;
  ~Abruf() {
    if (frist != 0) g_source_remove(frist);
    if (strom != nullptr) g_object_unref(strom);
    if (nachricht != nullptr) g_object_unref(nachricht);
    if (sitzung != nullptr) g_object_unref(sitzung);
    g_object_unref(abbruch);
  }
};

std::string fehlerText(const Abruf& abruf, const GError* fehler) {
  if (abruf.fristAbgelaufen) {
    return abruf.text.empty() ? KalenderAbruf::kZeitueberschreitung : KalenderAbruf::kZuLangsam;
  }
  if (fehler->domain == G_IO_ERROR && fehler->code == G_IO_ERROR_TIMED_OUT) {
    return KalenderAbruf::kZeitueberschreitung;
  }
  if (fehler->domain == G_TLS_ERROR) return KalenderAbruf::kUnsicher;
  return KalenderAbruf::kNichtErreichbar;
}

void ende(std::unique_ptr<Abruf> abruf, std::optional<std::string> text, std::string fehler) {
  if (abruf->frist != 0) {
    g_source_remove(abruf->frist);
    abruf->frist = 0;
  }
  // The connection closes with the session; an answer not read to its end is not waited for.
  auto antwort = std::move(abruf->antwort);
  abruf.reset();
  antwort(std::move(text), std::move(fehler));
}

void gelesen(GObject* quelle, GAsyncResult* ergebnis, gpointer daten);

void weiterLesen(std::unique_ptr<Abruf> abruf) {
  Abruf* roh = abruf.release();
  g_input_stream_read_bytes_async(roh->strom, kStueck, G_PRIORITY_DEFAULT, roh->abbruch, gelesen,
                                  roh);
}

void gelesen(GObject* quelle, GAsyncResult* ergebnis, gpointer daten) {
  std::unique_ptr<Abruf> abruf(static_cast<Abruf*>(daten));
  GError* fehler = nullptr;
  GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(quelle), ergebnis, &fehler);
  if (bytes == nullptr) {
    const std::string text = fehlerText(*abruf, fehler);
    g_error_free(fehler);
    ende(std::move(abruf), std::nullopt, text);
    return;
  }
  gsize laenge = 0;
  const auto* inhalt = static_cast<const char*>(g_bytes_get_data(bytes, &laenge));
  if (laenge == 0) {
    g_bytes_unref(bytes);
    std::string text = std::move(abruf->text);
    ende(std::move(abruf), std::move(text), "");
    return;
  }
  if (abruf->text.size() + laenge > KalenderAbruf::kGroessteAntwort) {
    g_bytes_unref(bytes);
    ende(std::move(abruf), std::nullopt, KalenderAbruf::kZuGross);
    return;
  }
  abruf->text.append(inhalt, laenge);
  g_bytes_unref(bytes);
  weiterLesen(std::move(abruf));
}

void gesendet(GObject* quelle, GAsyncResult* ergebnis, gpointer daten) {
  std::unique_ptr<Abruf> abruf(static_cast<Abruf*>(daten));
  GError* fehler = nullptr;
  GInputStream* strom = soup_session_send_finish(SOUP_SESSION(quelle), ergebnis, &fehler);
  if (strom == nullptr) {
    const std::string text = fehlerText(*abruf, fehler);
    g_error_free(fehler);
    ende(std::move(abruf), std::nullopt, text);
    return;
  }
  abruf->strom = strom;
  const guint status = soup_message_get_status(abruf->nachricht);
  if (status == SOUP_STATUS_NOT_FOUND || status == SOUP_STATUS_GONE) {
    ende(std::move(abruf), std::nullopt, KalenderAbruf::kNichtGefunden);
  } else if (status == SOUP_STATUS_UNAUTHORIZED || status == SOUP_STATUS_FORBIDDEN) {
    ende(std::move(abruf), std::nullopt, KalenderAbruf::kAnmeldung);
  } else if (!SOUP_STATUS_IS_SUCCESSFUL(status)) {
    ende(std::move(abruf), std::nullopt,
         "Der Kalender-Server meldet einen Fehler (" + std::to_string(status) + ").");
  } else if (soup_message_headers_get_content_length(soup_message_get_response_headers(
                 abruf->nachricht)) > static_cast<goffset>(KalenderAbruf::kGroessteAntwort)) {
    // Announced too large: not one byte of it is read.
    ende(std::move(abruf), std::nullopt, KalenderAbruf::kZuGross);
  } else {
    weiterLesen(std::move(abruf));
  }
}

gboolean fristAbgelaufen(gpointer daten) {
  auto* abruf = static_cast<Abruf*>(daten);
  abruf->frist = 0;
  abruf->fristAbgelaufen = true;
  g_cancellable_cancel(abruf->abbruch);
  return G_SOURCE_REMOVE;
}

}  // namespace

void soupHolen(const std::string& adresse, KalenderAbruf::Antwort antwort, int zeitlimitSekunden) {
  const std::string ziel = KalenderAbruf::abrufAdresse(adresse);
  SoupMessage* nachricht = ziel.empty() ? nullptr : soup_message_new("GET", ziel.c_str());
  if (nachricht == nullptr) {
    const std::string grund = KalenderAbruf::adressFehler(adresse);
    antwort(std::nullopt, grund.empty() ? KalenderAbruf::kUngueltig : grund);
    return;
  }
  auto abruf = std::make_unique<Abruf>();
  abruf->nachricht = nachricht;
  abruf->sitzung = soup_session_new_with_options(
      "timeout", static_cast<guint>(zeitlimitSekunden), "idle-timeout",
      static_cast<guint>(zeitlimitSekunden), "user-agent", "Orvel Dienst", nullptr);
  abruf->antwort = std::move(antwort);
  // One deadline for the whole download, from the request to the last byte.
  abruf->frist =
      g_timeout_add_seconds(static_cast<guint>(zeitlimitSekunden), fristAbgelaufen, abruf.get());
  SoupSession* sitzung = abruf->sitzung;
  GCancellable* abbruch = abruf->abbruch;
  soup_session_send_async(sitzung, nachricht, G_PRIORITY_DEFAULT, abbruch, gesendet,
                          abruf.release());
}

}  // namespace orvel::kalender
