#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daten/database.h"
#include "daten/write_transaction.h"
#include "util/geld.h"

namespace orvel::daten {

// What went out: a statement (the workbook's sheet of one employer) or a report form.
enum class AbrechnungsArt { abrechnung, mitteilung };
// Where a record stands; each state but "erstellt" has its day.
enum class AbrechnungsStatus { erstellt, versendet, bezahlt, storniert };

// One export for one employer, as it was written: the file, the period, the amount and the
// kilometre money the statement computed, and the services it held.
struct Abrechnung {
  std::int64_t abrechnungId = 0;
  AbrechnungsArt art = AbrechnungsArt::abrechnung;
  std::optional<std::int64_t> benutzerId;
  std::optional<std::int64_t> gemeindeId;
  // The employer's name as it was then; the employer may be renamed or gone since.
  std::string gemeindeName;
  // The export's period in milliseconds, as the export screen held it; none when unset.
  std::optional<std::int64_t> von, bis;
  std::string datei;
  // Milliseconds of the day's first instant.
  std::int64_t erstelltAm = 0;
  Geld betrag;
  Geld kmGeld;
  AbrechnungsStatus status = AbrechnungsStatus::erstellt;
  std::optional<std::int64_t> statusAm;
  // The reminder of an unpaid statement was dismissed for this record.
  bool erinnerungAus = false;
  // A billed service was changed or deleted after the export.
  bool geaendert = false;
  // How many services the record holds, and the begin of the earliest.
  std::int64_t anzahlDienste = 0;
  std::optional<std::int64_t> ersterDienst;
};

// A service that is in a statement that is not cancelled.
struct AbgerechneterDienst {
  std::int64_t diensteId = 0;
  std::int64_t abrechnungId = 0;
  std::int64_t erstelltAm = 0;
  std::string gemeindeName;
};

// Every statement against the records' two tables.
class AbrechnungRepository {
 public:
  explicit AbrechnungRepository(Database& database) : _database(database) {}

  // Within the caller's transaction: the record and its services, each with its values as they
  // are stored now. Returns the record's id.
  static std::int64_t einfuegen(WriteTransaction& t, const Abrechnung& abrechnung,
                                const std::vector<std::int64_t>& diensteIds);
  // Several records of one export, in one transaction: all or none.
  struct Neu {
    Abrechnung abrechnung;
    std::vector<std::int64_t> diensteIds;
  };
  std::vector<std::int64_t> einfuegen(const std::vector<Neu>& neue);

  // Every record, of one user when given, newest first.
  std::vector<Abrechnung> alle(std::optional<std::int64_t> benutzerId = std::nullopt) const;
  std::optional<Abrechnung> mitNr(std::int64_t abrechnungId) const;
  // The services a record holds.
  std::vector<std::int64_t> diensteDer(std::int64_t abrechnungId) const;

  void setzeStatus(std::int64_t abrechnungId, AbrechnungsStatus status,
                   std::optional<std::int64_t> tag);
  void erinnerungAusschalten(std::int64_t abrechnungId);

  // Those of the services that are in a statement that is not cancelled (report forms do not
  // count), one row per service and statement, oldest statement first.
  std::vector<AbgerechneterDienst> bereitsAbgerechnet(
      const std::vector<std::int64_t>& diensteIds) const;
  // The same for every service of a user.
  std::vector<AbgerechneterDienst> abgerechneteDienste(std::int64_t benutzerId) const;
  // How many records name the employer.
  std::int64_t anzahlFuerGemeinde(std::int64_t gemeindeId) const;

  // Within the caller's transaction: marks every record that is not cancelled and holds one of
  // these services (all services when none are given) whose stored values differ now from
  // those it was billed with, or which is gone.
  static void aenderungenMarkieren(WriteTransaction& t,
                                   const std::optional<std::vector<std::int64_t>>& diensteIds);

  static const char* statusWort(AbrechnungsStatus status);
  static AbrechnungsStatus statusAus(const std::string& wort);

 private:
  Database& _database;
};

}  // namespace orvel::daten
