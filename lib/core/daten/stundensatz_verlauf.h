#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "daten/database.h"
#include "daten/write_transaction.h"

namespace orvel::daten {

// One entry of a user's rate history: the rate applies from this day on until the next entry.
struct SatzAb {
  // The day as yyyymmdd; 0 for the rate a file had before it kept a history.
  std::int64_t gueltigAb = 0;
  // None: from this day on no rate is set.
  std::optional<double> satz;
};

// The hourly rates of a user over time. Benutzer.stundenSatz stays the rate typed last (the
// statement's one rate cell); past periods are paid by the entry valid on a service's day.
class StundenSatzVerlauf {
 public:
  explicit StundenSatzVerlauf(const Database& database) : _database(database) {}

  // Oldest first.
  std::vector<SatzAb> verlauf(std::int64_t benutzerNr) const;

  // Within the caller's transaction: the rate `satz` applies from `tag` on.
  static void setze(WriteTransaction& t, std::int64_t benutzerNr, std::int64_t tag,
                    std::optional<double> satz);
  // Within the caller's transaction: the history becomes one rate valid since always.
  static void beginne(WriteTransaction& t, std::int64_t benutzerNr, std::optional<double> satz);
  // Whether any rate of the history is set.
  static bool hatSatz(WriteTransaction& t, std::int64_t benutzerNr);

  // The SQL expression of the rate valid on the day a service begins; `dienst` is the alias
  // of Dienste, `benutzer` that of Benutzer (whose rate counts while there is no history).
  static std::string satzAmDienstTag(const char* dienst, const char* benutzer);

 private:
  const Database& _database;
};

// The history as stretches that cover every day from the first on (the first begins at 0),
// neighbours of the same rate joined: each applies until the next one begins. Before a
// history's first day no rate applies, as for satzAm; an empty history is one stretch at
// `ohneVerlauf`.
std::vector<SatzAb> satzAbschnitte(const std::vector<SatzAb>& verlauf,
                                   std::optional<double> ohneVerlauf);

// The rate of a history on a day (yyyymmdd); `ohneVerlauf` when the history is empty.
std::optional<double> satzAm(const std::vector<SatzAb>& verlauf, std::int64_t tag,
                             std::optional<double> ohneVerlauf);

}  // namespace orvel::daten
