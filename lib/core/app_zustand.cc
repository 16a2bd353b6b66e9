#include "app_zustand.h"

#include <memory>

#include "daten/abrechnungs_waechter.h"
#include "sicherung/sicherungs_datei.h"
#include "vars_und_consts.h"

namespace fs = std::filesystem;

namespace orvel {

namespace {

constexpr const char* kEinstellungenDatei = "einstellungen.ini";

}  // namespace

AppZustand::AppZustand()
    : _database(daten::Database::inDocumentsFolder()),
      _einstellungen(EinstellungenSpeicher::dateiPfad(),
                     [this] { return standardSicherungsOrdner(_database.path()); }) {
  _einstellungen.laden();
  _database.addWriteHook(std::make_shared<daten::AbrechnungsWaechter>());
}

AppZustand::AppZustand(const fs::path& ordner)
    : _database([pfad = (ordner / kDatenbankName).string()] { return pfad; }),
      _einstellungen(ordner / kEinstellungenDatei,
                     [this] { return standardSicherungsOrdner(_database.path()); }) {
  _einstellungen.laden();
  _database.addWriteHook(std::make_shared<daten::AbrechnungsWaechter>());
}

fs::path AppZustand::dokumentenOrdner() const { return fs::path(_database.path()).parent_path(); }

bool AppZustand::erinnerungZeigen() {
  if (_erinnerungGezeigt) return false;
  _erinnerungGezeigt = true;
  return true;
}

void AppZustand::setAktuelleBenutzerNr(std::optional<std::int64_t> nr) {
  if (nr == _aktuelleBenutzerNr) return;
  _aktuelleBenutzerNr = nr;
  _benutzerGewechselt.emit();
}

}  // namespace orvel
