#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

#include "daten/database.h"
#include "daten/deleted_rows.h"
#include "screens/screen_host.h"
#include "util/alive_guard.h"

namespace orvel {

// The button a delete's message offers.
inline constexpr const char* kRueckgaengig = "Rückgängig";
// The last lines of a delete's question: what the message after it offers.
inline constexpr const char* kLoeschenRueckgaengigHinweis =
    "Direkt danach lässt sich das Löschen mit „Rückgängig“ oder Strg+Z zurücknehmen.";
inline constexpr const char* kRueckgaengigFehler =
    "Das Löschen lässt sich nicht mehr rückgängig machen. ";
inline constexpr const char* kNummerVergeben =
    "Inzwischen wurde unter derselben Nummer ein neuer Eintrag gespeichert.";

// " mit 1 Diensteinsatz", " mit 7 Diensteinsätzen", or nothing for none.
std::string mitDiensteinsaetzen(std::size_t anzahl);

// Why an undo was refused, worded for the message.
std::string rueckgaengigGrund(const std::exception& e);

// The button for a delete's message: it writes `geloescht` back and says `wiederDa` (or why that
// was not possible, changing nothing); the screens load again from the write's announcement.
// Nothing happens once the owner of `alive` is gone.
SnackBarAction rueckgaengigAktion(ScreenHost& host, daten::Database& database,
                                  daten::DeletedRows geloescht, std::string wiederDa,
                                  const AliveGuard& alive);

}  // namespace orvel
