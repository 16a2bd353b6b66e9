#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daten/database.h"
#include "util/kilometer.h"

namespace orvel {

// The musician whose year is shown.
struct UebersichtBenutzer {
  std::int64_t nr = 0;
  std::string name;
  std::optional<double> stundenSatz;
};

// Services alike in employer, period section, pay group and kilometre text, counted
// together. The kilometre text stays as typed: only the program's own reading of it
// (as the statement reads it, util/kilometer.h) decides what it is worth.
struct UebersichtPosten {
  std::int64_t gemeindeNr = 0;
  std::string gemeindeName;
  // The local calendar month (1 to 12) of the services' begin within a year; over the
  // whole period the local calendar year.
  int abschnitt = 0;
  std::string gruppe;
  std::optional<Kilometer> km;
  std::int64_t anzahl = 0;
  // Sum of the pay-rate items' hour factors; a missing factor counts 0.
  double stunden = 0;
  // The hourly rate valid on the services' day; none when none was set.
  std::optional<double> satz;
};

// One service of a year for the allowance: when it begins, where, and what it is worth.
struct UebersichtDienst {
  std::int64_t beginn = 0;  // epoch millis
  std::int64_t gemeindeNr = 0;
  std::string gemeindeName;
  double stunden = 0;
  std::optional<double> satz;
  std::string art;  // the pay-rate item's kind of service
  std::optional<Kilometer> km;
};

// The statements of the year overview. Like the statement export, it sees only services
// whose user, employer and pay-rate item exist. A service belongs to the local year and
// month in which it begins.
class JahresUebersichtAbfrage {
 public:
  explicit JahresUebersichtAbfrage(const daten::Database& database) : _database(database) {}

  std::optional<UebersichtBenutzer> benutzer(std::int64_t benutzerNr);
  // The local years in which the user's services begin, newest first.
  std::vector<int> jahreMitDiensten(std::int64_t benutzerNr);
  // The services of one local year, or of the whole period when jahr is none.
  std::vector<UebersichtPosten> posten(std::int64_t benutzerNr, std::optional<int> jahr);
  // The services that begin in one local year, by their begin.
  std::vector<UebersichtDienst> dienste(std::int64_t benutzerNr, int jahr);

  // A service's way: its employer, its begin and its kilometres as typed.
  struct Fahrt {
    std::int64_t gemeindeNr = 0;
    std::int64_t beginn = 0;  // epoch millis
    std::optional<Kilometer> km;
  };
  // The services of one local year, or of the whole period when jahr is none, by their begin:
  // what the travel figures count.
  std::vector<Fahrt> fahrten(std::int64_t benutzerNr, std::optional<int> jahr);

  // Hours per local year, user and rate of one employer's services, of every user: what its
  // services are worth in each year's figures.
  struct StundenImJahr {
    int jahr = 0;
    std::int64_t benutzerNr = 0;
    double stunden = 0;
    std::optional<double> satz;
  };
  std::vector<StundenImJahr> stundenDesDienstgebers(std::int64_t gemeindeNr);

 private:
  // The whole period, aggregated here from the rows in the order of the index on user and
  // begin: a local year and a rate stretch are bounds worked out once, not a conversion to
  // local time and a rate look-up for every row, as one GROUP BY in SQL would need.
  std::vector<UebersichtPosten> _postenGesamt(std::int64_t benutzerNr);

  const daten::Database& _database;
};

}  // namespace orvel
