#include "kalender/kalender_abruf.h"

#include <libsoup/soup.h>

#include <memory>
#include <utility>

#include "kalender_bibliothek.h"

namespace orvel::kalender {

namespace {

struct Abruf {
  SoupSession* sitzung = nullptr;
  SoupMessage* nachricht = nullptr;
  KalenderAbruf::Antwort antwort;
  ~Abruf() {
    if (nachricht != nullptr) g_object_unref(nachricht);
    if (sitzung != nullptr) g_object_unref(sitzung);
  }
};

std::string fehlerText(const GError* fehler) {
  if (fehler->domain == G_IO_ERROR && fehler->code == G_IO_ERROR_TIMED_OUT) {
    return KalenderAbruf::kZeitueberschreitung;
  }
  if (fehler->domain == G_TLS_ERROR) return KalenderAbruf::kUnsicher;
  return KalenderAbruf::kNichtErreichbar;
}

void fertig(GObject* quelle, GAsyncResult* ergebnis, gpointer daten) {
  std::unique_ptr<Abruf> abruf(static_cast<Abruf*>(daten));
  GError* fehler = nullptr;
  GBytes* bytes = soup_session_send_and_read_finish(SOUP_SESSION(quelle), ergebnis, &fehler);
  if (bytes == nullptr) {
    const std::string text = fehlerText(fehler);
    g_error_free(fehler);
    abruf->antwort(std::nullopt, text);
    return;
  }
  const guint status = soup_message_get_status(abruf->nachricht);
  gsize laenge = 0;
  const auto* inhalt = static_cast<const char*>(g_bytes_get_data(bytes, &laenge));
  std::string text(inhalt == nullptr ? "" : inhalt, laenge);
  g_bytes_unref(bytes);
  if (status == SOUP_STATUS_NOT_FOUND || status == SOUP_STATUS_GONE) {
    abruf->antwort(std::nullopt, KalenderAbruf::kNichtGefunden);
  } else if (status == SOUP_STATUS_UNAUTHORIZED || status == SOUP_STATUS_FORBIDDEN) {
    abruf->antwort(std::nullopt, KalenderAbruf::kAnmeldung);
  } else if (!SOUP_STATUS_IS_SUCCESSFUL(status)) {
    abruf->antwort(std::nullopt,
                   "Der Kalender-Server meldet einen Fehler (" + std::to_string(status) + ").");
  } else {
    abruf->antwort(std::move(text), "");
  }
}

}  // namespace

void soupHolen(const std::string& adresse, KalenderAbruf::Antwort antwort, int zeitlimitSekunden) {
  const std::string ziel = KalenderAbruf::abrufAdresse(adresse);
  SoupMessage* nachricht = ziel.empty() ? nullptr : soup_message_new("GET", ziel.c_str());
  if (nachricht == nullptr) {
    antwort(std::nullopt, KalenderAbruf::kUngueltig);
    return;
  }
  auto abruf = std::make_unique<Abruf>();
  abruf->nachricht = nachricht;
  abruf->sitzung = soup_session_new_with_options(
      "timeout", static_cast<guint>(zeitlimitSekunden), "idle-timeout",
      static_cast<guint>(zeitlimitSekunden), "user-agent", "Orvel Dienst", nullptr);
  abruf->antwort = std::move(antwort);
  SoupSession* sitzung = abruf->sitzung;
  soup_session_send_and_read_async(sitzung, nachricht, G_PRIORITY_DEFAULT, nullptr, fertig,
                                   abruf.release());
}

}  // namespace orvel::kalender
