#pragma once

#include <cstdint>
#include <string>

namespace orvel::kalender {

// One service as a calendar event: plain texts and absolute times (milliseconds since the
// epoch), made by the export screen from the stored rows.
struct KalenderEintrag {
  std::string uid;
  std::string titel;         // the pay-rate item
  std::string ort;           // the employer's name and address
  std::string beschreibung;  // the remark and the km
  std::int64_t beginnMs = 0;
  std::int64_t endeMs = 0;
};

}  // namespace orvel::kalender
