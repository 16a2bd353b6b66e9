#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kirchenjahr/kirchenjahr.h"
#include "util/geld.h"

namespace orvel::daten {

// A row of Gemeinde: an employer (parish or office). km is the text as typed.
struct Gemeinde {
  std::int64_t gemeindeId = 0;
  std::optional<std::string> name, strasse, ort, km, telefon, mobilfunk, email;
  // A day as yyyymmdd.
  std::optional<std::int64_t> taetigseit;
  std::optional<std::string> taetigals, vereinbarung, bemerkung, sonstiges;
  std::optional<std::int64_t> gemeindedefault;
  // Whose church year names the parish's services (the column kirchenjahr).
  kirchenjahr::Tradition tradition = kirchenjahr::Tradition::evangelisch;
  // 1: no longer played for ("nicht mehr tätig"). Hidden from the lists a service is captured
  // with; its services stay in every statement, overview and tax figure.
  std::optional<std::int64_t> nichtMehrTaetig;
  // Kilometre money per km (the column km_satz_cent); none: the parish pays none.
  std::optional<Geld> kmSatz;
  // Whether the way back is paid too: the typed kilometres are then the one-way distance.
  bool hinUndZurueck = true;

  bool aktiv() const { return nichtMehrTaetig.value_or(0) == 0; }
};

}  // namespace orvel::daten
