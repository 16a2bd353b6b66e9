#pragma once

#include <vector>

#include "sicherung/sicherungs_datei.h"
#include "util/zeit.h"

namespace orvel {

// How long backups are kept: every copy of the newest 7 days that have copies, and the newest
// copy of each of the newest 12 months that have copies. Counted from the copies themselves,
// never from today's date: a wrong clock cannot make old copies look expired.
inline constexpr int kTaeglicheSicherungen = 7;
inline constexpr int kMonatlicheSicherungen = 12;

// The copies that the rule no longer keeps, given every copy in the folder (in any order).
// Only the program's own copies can expire (daily ones and those taken before a restore);
// copies made by hand never do. The daily backup deletes of them only the daily copies it
// wrote itself. Nothing expires while `heute` lies before the newest copy's
// day: the clock is wrong then, or the copies are.
std::vector<SicherungsDatei> abgelaufeneSicherungen(std::vector<SicherungsDatei> alle,
                                                    const LocalDateTime& heute);

}  // namespace orvel
