#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "daten/jahres_uebersicht_abfrage.h"
#include "einstellungen/einstellungen.h"
#include "util/geld.h"

namespace orvel {

// The Übungsleiter allowance (§ 3 Nr. 26 EStG) of a calendar year by the law as the program
// knows it: 1.848 € for 2002 to 2006, 2.100 € for 2007 to 2012, 2.400 € for 2013 to 2020,
// 3.000 € for 2021 to 2025, 3.300 € from 2026. Before 2002 the law named it in Deutsche Mark:
// none, and such a year shows no allowance.
std::optional<Geld> gesetzlicherFreibetrag(int jahr);
// The same, unless the person set the year's amount on the settings page.
std::optional<Geld> freibetragFuer(int jahr, const Einstellungen& einstellungen);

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
    Geld einnahmen;  // the pay rule
    Geld gespielt;   // of them, services begun before now
    Geld geplant;    // of them, services still to come
    // The part of the allowance this employer uses when the services take it in the order of
    // their dates (first come, first served).
    Geld anteilNachReihenfolge;
    // The musician's own split, where one is set for this year.
    std::optional<Geld> anteilAufgeteilt;
  };

  // dienste: the year's services by begin; jetzt: epoch millis dividing played from planned;
  // aufteilung: the part per employer number, empty when the musician split nothing.
  FreibetragJahr(int jahr, Geld freibetrag, const std::vector<UebersichtDienst>& dienste,
                 std::int64_t jetzt, const std::map<std::int64_t, Geld>& aufteilung = {});

  int jahr() const { return _jahr; }
  Geld freibetrag() const { return _freibetrag; }
  Geld einnahmen() const { return _einnahmen; }
  Geld gespielt() const { return _gespielt; }
  Geld geplant() const { return _geplant; }
  // What of the allowance the income takes, at most all of it, and what is left.
  Geld genutzt() const { return std::min(_einnahmen, _freibetrag); }
  Geld rest() const { return _freibetrag - genutzt(); }
  // The income as a share of the allowance, whole per cent as the message rounds it.
  int prozent() const;
  // The month (1 to 12) whose service takes the entered services' income to the allowance;
  // none when they stay below it.
  std::optional<int> ausgeschoepftImMonat() const { return _ausgeschoepft; }
  // In the order of the first service of the year.
  const std::vector<Dienstgeber>& dienstgeber() const { return _dienstgeber; }
  // The part an employer claims: the musician's split where one is set, else first come.
  Geld anteil(const Dienstgeber& d) const;
  // What the other employers claim, for the declaration at d.
  Geld anteilAndere(const Dienstgeber& d) const;

  // Why a split cannot be kept; none when it can. No amount is negative, and their sum is
  // never above the year's allowance.
  static std::optional<std::string> aufteilungFehler(
      int jahr, Geld freibetrag, const std::map<std::int64_t, Geld>& aufteilung);

  // "Mit diesem Dienst sind 2.716,40 € von 3.000,00 € Übungsleiterfreibetrag 2025 erreicht
  // (91 %)."; dienste: how many services the save wrote.
  std::string hinweisText(std::size_t dienste) const;

 private:
  int _jahr;
  Geld _freibetrag;
  Geld _einnahmen;
  Geld _gespielt;
  Geld _geplant;
  std::optional<int> _ausgeschoepft;
  std::vector<Dienstgeber> _dienstgeber;
};

}  // namespace orvel
