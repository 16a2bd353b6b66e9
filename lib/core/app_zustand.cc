/*
 * Builds the context the program shares and wires its parts together. Both constructors take the
 * same path and differ only in where the files lie: they load the settings, then register the
 * write hooks with the database. Changing the exchange folder or the current user later goes
 * through the setters here, which store the new value before anyone is told of it.
 */
#include "app_zustand.h"

#include <memory>

#include "daten/abrechnungs_waechter.h"
#include "db/db_error.h"
#include "sicherung/sicherungs_datei.h"
#include "vars_und_consts.h"

namespace fs = std::filesystem;

namespace orvel {

namespace {

constexpr const char* kEinstellungenDatei = "einstellungen.ini";

}  // namespace

// The header declares _database before _einstellungen, so the path the lambda asks for exists by
// then.
AppZustand::AppZustand()
    : _database(daten::Database::inDocumentsFolder()),
      _einstellungen(EinstellungenSpeicher::dateiPfad(),
                     [this] { return standardSicherungsOrdner(_database.path()); }) {
  _einstellungen.laden();
  _database.addWriteHook(std::make_shared<daten::AbrechnungsWaechter>());
  _abgleichEinrichten();
}

AppZustand::AppZustand(const fs::path& ordner)
    : _database([pfad = (ordner / kDatenbankName).string()] { return pfad; }),
      _einstellungen(ordner / kEinstellungenDatei,
                     [this] { return standardSicherungsOrdner(_database.path()); }) {
  _einstellungen.laden();
  _database.addWriteHook(std::make_shared<daten::AbrechnungsWaechter>());
  _abgleichEinrichten();
}

fs::path AppZustand::dokumentenOrdner() const { return fs::path(_database.path()).parent_path(); }

bool AppZustand::erinnerungZeigen() {
  if (_erinnerungGezeigt) return false;
  _erinnerungGezeigt = true;
  return true;
}

void AppZustand::_abgleichEinrichten() {
  // Passed as a function so that the folder is looked up in the settings at each call, and a
  // change needs no new object.
  _abgleich = std::make_shared<abgleich::Abgleich>(
      [this] { return fs::path(_einstellungen.werte().abgleichOrdner); }, _uhr);
  _database.addWriteHook(_abgleich);
}

std::optional<std::string> AppZustand::setzeAbgleichOrdner(const std::string& ordner) {
  if (!ordner.empty()) {
    if (auto grund = abgleich::ordnerUngeeignet(ordner, dokumentenOrdner(),
                                                _einstellungen.sicherungsOrdner())) {
      return grund;
    }
  }
  // Must come before ordnerGesetzt, which gets the folder from these settings. If the database
  // then fails, the folder stays set and the reason is returned.
  if (auto fehler = _einstellungen.aendern([&](Einstellungen& e) { e.abgleichOrdner = ordner; })) {
    return fehler;
  }
  if (ordner.empty()) return std::nullopt;
  try {
    _abgleich->ordnerGesetzt(_database);
  } catch (const db::DbError& e) {
    return e.germanReason();
  }
  return std::nullopt;
}

void AppZustand::setAktuelleBenutzerNr(std::optional<std::int64_t> nr) {
  if (nr == _aktuelleBenutzerNr) return;
  _aktuelleBenutzerNr = nr;
  _benutzerGewechselt.emit();
}

}  // namespace orvel
