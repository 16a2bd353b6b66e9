#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "daten/jahres_uebersicht_abfrage.h"
#include "einstellungen/einstellungen.h"

namespace orvel {

// The Übungsleiter allowance (§ 3 Nr. 26 EStG) of a calendar year by the law as the program
// knows it, in cents: 2.400 € up to 2020, 3.000 € for 2021 to 2025, 3.300 € from 2026.
std::int64_t gesetzlicherFreibetrag(int jahr);
// The same, unless the person set the year's amount on the settings page.
std::int64_t freibetragFuer(int jahr, const Einstellungen& einstellungen);

// One person's tax year against the allowance: the income of all employers (the pay rule per
// employer, services by the day they begin), what of the allowance is used and what remains,
// the services played up to now and those still planned, and how the allowance falls to the
// employers. The program sees only what is entered: income from elsewhere and pay dates that
// differ from service dates are not known to it.
class FreibetragJahr {
 public:
  struct Dienstgeber {
    std::int64_t nr = 0;
    std::string name;
    std::int64_t einnahmen = 0;  // cents, the pay rule
    std::int64_t gespielt = 0;   // of them, services begun before now
    std::int64_t geplant = 0;    // of them, services still to come
    // The part of the allowance this employer uses when the services take it in the order of
    // their dates (first come, first served).
    std::int64_t anteilNachReihenfolge = 0;
    // The musician's own split, where one is set for this year.
    std::optional<std::int64_t> anteilAufgeteilt;
  };

  // dienste: the year's services by begin; jetzt: epoch millis dividing played from planned;
  // aufteilung: cents per employer number, empty when the musician split nothing.
  FreibetragJahr(int jahr, std::int64_t freibetrag, const std::vector<UebersichtDienst>& dienste,
                 std::int64_t jetzt, const std::map<std::int64_t, std::int64_t>& aufteilung = {});

  int jahr() const { return _jahr; }
  std::int64_t freibetrag() const { return _freibetrag; }
  std::int64_t einnahmen() const { return _einnahmen; }
  std::int64_t gespielt() const { return _gespielt; }
  std::int64_t geplant() const { return _geplant; }
  // What of the allowance the income takes, at most all of it, and what is left.
  std::int64_t genutzt() const { return std::min(_einnahmen, _freibetrag); }
  std::int64_t rest() const { return _freibetrag - genutzt(); }
  // The income as a share of the allowance, whole per cent as the message rounds it.
  int prozent() const;
  // The month (1 to 12) whose service takes the entered services' income to the allowance;
  // none when they stay below it.
  std::optional<int> ausgeschoepftImMonat() const { return _ausgeschoepft; }
  // In the order of the first service of the year.
  const std::vector<Dienstgeber>& dienstgeber() const { return _dienstgeber; }
  // The part an employer claims: the musician's split where one is set, else first come.
  std::int64_t anteil(const Dienstgeber& d) const;
  // What the other employers claim, for the declaration at d.
  std::int64_t anteilAndere(const Dienstgeber& d) const;

  // Why a split cannot be kept; none when it can. No amount is negative, and their sum is
  // never above the year's allowance.
  static std::optional<std::string> aufteilungFehler(
      int jahr, std::int64_t freibetrag, const std::map<std::int64_t, std::int64_t>& aufteilung);

  // "Mit diesem Dienst sind 2.716,40 € von 3.000,00 € Übungsleiterfreibetrag 2025 erreicht
  // (91 %)."; dienste: how many services the save wrote.
  std::string hinweisText(std::size_t dienste) const;

 private:
  int _jahr;
  std::int64_t _freibetrag;
  std::int64_t _einnahmen = 0;
  std::int64_t _gespielt = 0;
  std::int64_t _geplant = 0;
  std::optional<int> _ausgeschoepft;
  std::vector<Dienstgeber> _dienstgeber;
};

}  // namespace orvel
