#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daten/database.h"
#include "daten/deleted_rows.h"
#include "daten/dienst.h"
#include "daten/write_transaction.h"

namespace orvel::daten {

// Where an imported service came from: the calendar event's UID, the occurrence's original
// start in UTC (empty for an event that does not repeat) and its begin as last imported.
struct KalenderHerkunft {
  std::int64_t diensteId = 0;
  std::string uid;
  std::string recurrenceId;
  std::int64_t beginn = 0;
};

// A word the import learned: art kGemeinde points at an employer, kEntgelt at a pay-rate item.
struct KalenderRegel {
  static constexpr const char* kGemeinde = "gemeinde";
  static constexpr const char* kEntgelt = "entgelt";
  std::string art;
  std::string wort;
  std::int64_t zielId = 0;
};

// A service already stored whose occurrence moved; the user ticked it to take the new time.
struct KalenderVerschiebung {
  std::int64_t diensteId = 0;
  std::string uid;
  std::string recurrenceId;
  std::int64_t datumVon = 0;
  std::int64_t datumBis = 0;
};

// What one import wrote, so that its undo takes back exactly that.
struct KalenderImportProtokoll {
  std::vector<std::int64_t> neu;
  // Occurrences another window had taken over (or moved) before this transaction began:
  // written neither twice nor again.
  std::size_t schonUebernommen = 0;
  // The moved services as they were before, and their origin rows (none for a service that
  // had none).
  std::vector<Dienst> vorher;
  std::vector<std::optional<KalenderHerkunft>> herkunftVorher;
};

// A service as the calendar export writes it.
struct KalenderExportDienst {
  std::int64_t diensteId = 0;
  std::int64_t datumVon = 0;
  std::int64_t datumBis = 0;
  std::string dienstart, gemeindeName, strasse, ort, km, bemerkung;
};

// Every statement against the calendar import's two tables; the import's services are
// written by DienstRepository in the same transaction.
class KalenderRepository {
 public:
  explicit KalenderRepository(Database& database) : _database(database) {}

  // Within the caller's transaction: deletes the origins of these services, keeping them in
  // `geloescht` for an undo.
  static void herkunftLoeschen(WriteTransaction& t, const std::vector<std::int64_t>& diensteIds,
                               DeletedRows& geloescht);
  // Origins as herkunftLoeschen kept them, back (DeletedRows' restore).
  static void herkunftZurueckschreiben(WriteTransaction& t, const db::Rows& zeilen);

  // The origins of the user's services that are still stored.
  std::vector<KalenderHerkunft> herkunftFuerBenutzer(std::int64_t benutzerId) const;

  // Adds the new services with their origins (diensteId of each origin is ignored), moves
  // the ticked ones and remembers the words the user chose, in one transaction: all or, after
  // any failure, nothing. What is new is decided again inside the transaction: an occurrence
  // (user, UID, occurrence) already stored is skipped and counted, as is a move that another
  // window made already.
  KalenderImportProtokoll uebernehmen(const std::vector<Dienst>& neu,
                                      const std::vector<KalenderHerkunft>& herkunft,
                                      const std::vector<KalenderVerschiebung>& verschoben,
                                      const std::vector<KalenderRegel>& regeln = {});
  // Removes what the import added and gives the moved services their old times back.
  void rueckgaengig(const KalenderImportProtokoll& protokoll);

  // The user's services of one employer whose begin lies in the period (bounds as the
  // other exports have them, both inclusive, none when unset), ordered by begin.
  std::vector<KalenderExportDienst> exportDienste(std::int64_t benutzerId, std::int64_t gemeindeId,
                                                  std::optional<std::int64_t> von,
                                                  std::optional<std::int64_t> bis) const;

  std::vector<KalenderRegel> regeln() const;
  // A later choice for the same word replaces the earlier one.
  void regelMerken(const KalenderRegel& regel);
  static void regelMerken(WriteTransaction& t, const KalenderRegel& regel);

 private:
  Database& _database;
};

}  // namespace orvel::daten
