#pragma once

#include <vector>

#include "sicherung/sicherungs_datei.h"

namespace orvel {

// How long backups are kept: every copy of the newest 7 days that have copies, and the newest
// copy of each of the last 12 calendar months (the current one and the 11 before it).
inline constexpr int kTaeglicheSicherungen = 7;
inline constexpr int kMonatlicheSicherungen = 12;

// The copies that the rule no longer keeps, given every copy in the folder (in any order) and
// today's month.
std::vector<SicherungsDatei> abgelaufeneSicherungen(std::vector<SicherungsDatei> alle, int jahr,
                                                    int monat);

}  // namespace orvel
