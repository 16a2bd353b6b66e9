#include "screens/loeschen_rueckgaengig.h"

#include <memory>
#include <utility>

#include "screens/fehler_grund.h"

namespace orvel {

std::string mitDiensteinsaetzen(std::size_t anzahl) {
  if (anzahl == 0) return {};
  if (anzahl == 1) return " mit 1 Diensteinsatz";
  return " mit " + std::to_string(anzahl) + " Diensteinsätzen";
}

std::string rueckgaengigGrund(const std::exception& e) {
  if (dynamic_cast<const daten::IdTakenError*>(&e)) return kNummerVergeben;
  if (dynamic_cast<const daten::MissingReferenceError*>(&e)) return e.what();
  return fehlerGrund(e);
}

SnackBarAction rueckgaengigAktion(ScreenHost& host, daten::Database& database,
                                  daten::DeletedRows geloescht, std::string wiederDa,
                                  const AliveGuard& alive) {
  // A snack bar's action is copied around; the rows are shared, not copied with it.
  auto zeilen = std::make_shared<const daten::DeletedRows>(std::move(geloescht));
  auto handeln = [&host, &database, zeilen, wiederDa = std::move(wiederDa)] {
    try {
      daten::restore(database, *zeilen);
    } catch (const std::exception& e) {
      host.showSnackBar(kRueckgaengigFehler + rueckgaengigGrund(e));
      return;
    }
    host.showSnackBar(wiederDa);
  };
  return {kRueckgaengig, alive.wrap(std::move(handeln))};
}

}  // namespace orvel
