#pragma once

// What the calendar module does with libical and libsoup; the app reaches it only through the
// module's table (kalender/kalender_modul_schnittstelle.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kalender/kalender_abruf.h"
#include "kalender/kalender_eintrag.h"
#include "kalender/kalender_leser.h"

namespace orvel::kalender {

// Throws KalenderFehler with the sentence the user reads.
KalenderInhalt icalLesen(std::string_view text, std::int64_t vonMs, std::int64_t bisMs);
std::string icalSchreiben(const std::vector<KalenderEintrag>& eintraege, std::int64_t jetztMs);
void soupHolen(const std::string& adresse, KalenderAbruf::Antwort antwort, int zeitlimitSekunden);

}  // namespace orvel::kalender
