#pragma once

#include <map>
#include <optional>
#include <vector>

#include "util/geld.h"

namespace orvel {

// What a musician is paid, by the rule of the statement workbook: every service is worth its
// hours times the hourly rate (column F, "=E12*G5"), and an employer pays the sum of those
// values as the spreadsheet rounds it to cents. Several employers together are paid what each
// of them pays, so a total adds the employers' cents, never unrounded euros: a total then
// always equals the sum of the rows shown above it.
class Verguetung {
 public:
  // None when no rate is set: the statement writes a missing rate as 0, and either way
  // nothing is paid.
  static std::optional<Verguetung> mitSatz(std::optional<double> stundenSatz);

  explicit Verguetung(double stundenSatz) : _stundenSatz(stundenSatz) {}
  double stundenSatz() const { return _stundenSatz; }

  // What one employer pays for services of `stunden` hours in all.
  Geld fuerStunden(double stunden) const;

  // Hours paid at one rate; a rate changes on a day, and each service keeps the rate valid on
  // the day it begins.
  struct StundenZuSatz {
    double stunden = 0;
    double satz = 0;
  };
  // What one employer pays for services at different rates: each service is worth its hours
  // times its own rate, and the sum is rounded once, as for a single rate.
  static Geld fuerStundenZuSaetzen(const std::vector<StundenZuSatz>& teile);

  // One employer's services gathered hours per rate, then paid by fuerStundenZuSaetzen.
  // Whoever pays an employer's services collects them here.
  class JeDienstgeber {
   public:
    // A service without a rate, or at a rate of 0, is paid nothing.
    void dazu(double stunden, std::optional<double> satz);
    // None when no service had a rate.
    std::optional<Geld> betrag() const;

   private:
    // Ordered by rate, so that the same services give the same sum in any order.
    std::map<double, double> _stundenJeSatz;
  };

  // The total of what several employers pay.
  static Geld summe(const std::vector<Geld>& jeDienstgeber);

 private:
  double _stundenSatz;
};

}  // namespace orvel
