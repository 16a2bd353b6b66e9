#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kalender/kalender_abruf.h"
#include "kalender/kalender_eintrag.h"
#include "kalender/kalender_leser.h"

namespace orvel::kalender {

// How a call into the module ended. Nothing is thrown across the module's edge: a failure comes
// back as its text and the app throws it again on its side.
enum class KalenderErgebnis { ok, kalenderFehler, andererFehler };

// The calendar module (liborvel_kalender.so) holds what needs libical and libsoup (with its
// network and Kerberos libraries), so that the program loads them with the first calendar
// instead of at every start. It hands the app this table. Both are built from one tree; the
// version refuses a module left over from another build.
struct KalenderModulFunktionen {
  static constexpr int kVersion = 1;
  int version;
  KalenderErgebnis (*lesen)(std::string_view text, std::int64_t vonMs, std::int64_t bisMs,
                            KalenderInhalt& inhalt, std::string& fehler);
  KalenderErgebnis (*schreiben)(const std::vector<KalenderEintrag>& eintraege,
                                std::int64_t jetztMs, std::string& text, std::string& fehler);
  void (*holen)(const std::string& adresse, KalenderAbruf::Antwort antwort,
                int zeitlimitSekunden);
};

}  // namespace orvel::kalender

// The one symbol the module exports:
// extern "C" const orvel::kalender::KalenderModulFunktionen* <name>(void).
#define ORVEL_KALENDER_MODUL_SYMBOL "orvel_kalender_modul"
