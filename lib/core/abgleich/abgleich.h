#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "abgleich/abgleich_datei.h"
#include "daten/abgleich_repository.h"
#include "daten/database.h"
#include "util/signal.h"
#include "util/uhr.h"
#include "util/worker_job.h"

namespace orvel::abgleich {

// The same data on two computers, carried by a file-sync engine the person already runs. Each
// computer writes what it commits into files of its own in its own subfolder of the exchange
// folder (each file written once under a temporary name and renamed, never changed again) and
// reads the others' files in their order, each in one write of its own together with how far it
// has read, so that a file is taken wholly or not at all and never twice. The live database
// never lies in the folder. Without a folder nothing of this runs.
// Why `ordner` cannot be the exchange folder: it must be an absolute path, and it may neither
// hold nor lie inside the folder of the live database or the backup folder (a sync engine
// copying a live database file corrupts it). None when it can.
std::optional<std::string> ordnerUngeeignet(const std::filesystem::path& ordner,
                                            const std::filesystem::path& datenbankOrdner,
                                            const std::filesystem::path& sicherungsOrdner);

class Abgleich : public daten::WriteHook {
 public:
  // `ordner`: the exchange folder as the settings hold it now (empty: none).
  Abgleich(std::function<std::filesystem::path()> ordner, Uhr& uhr);

  void imSchreiben(daten::WriteTransaction& t, const daten::Change& change) override;
  void nachCommit(daten::Database& database, const daten::Change& change) override;
  // At start: what a crash kept from going out, and folding old files. Reading the others'
  // files is left to abgleichen, after the first frame.
  void nachholen(daten::Database& database) override;

  // Reads the other computers' new files (when the folder changed, after a start). Returns how
  // many were applied.
  int abgleichen(daten::Database& database);
  // The same for the window: the work reads and checks the others' new files (text, checksum,
  // lines) off the main loop, touching neither the database nor this object's state besides
  // what it has read; `done`, on the main loop, takes them through abgleichen, which finds
  // them read. Cancelled, nothing is taken until the next round.
  WorkerJob abgleichenImHintergrund(daten::Database& database);
  static constexpr const char* kWirdGelesen = "Abgleich wird gelesen …";
  // The folder was set or changed: the data goes out as this computer's snapshot, and what the
  // others wrote comes in.
  void ordnerGesetzt(daten::Database& database);
  // After a restore, when the person wants the other computers to take the restored state:
  // the rows the restore took away go out as removals (the restore itself went out as a
  // snapshot, which removes nothing).
  void wiederhergestelltenStandSenden(daten::Database& database);

  // What the person should know: a damaged or waiting file, a newer version on another
  // computer, a conflict copy of the sync engine. One text per cause.
  std::vector<std::string> hinweise() const;
  [[nodiscard]] Subscription beobachteHinweise(std::function<void()> beobachter) {
    return _hinweiseGeaendert.subscribe(std::move(beobachter));
  }

  std::string rechner(daten::Database& database);

  // More services than this deleted at once by another computer are deleted here only when
  // the person says so; until then that computer's files wait.
  static constexpr int kFrageAbDiensten = 21;
  struct Frage {
    std::string rechner;
    std::int64_t folge = 0;
    int dienste = 0;
    std::string text;
  };
  const std::optional<Frage>& frage() const { return _frage; }
  // Deletes them (`loeschen`) or keeps them here, each listed as a conflict, and goes on.
  void beantworte(daten::Database& database, bool loeschen);
  // From how many files of its own a computer folds them into one snapshot, once every other
  // computer has read them (at start).
  void setVerdichtenAb(int dateien) { _verdichtenAb = dateien; }
  static constexpr const char* kPositionen = "gelesen.txt";
  static constexpr const char* kLoeschen = "Löschen";
  static constexpr const char* kBehalten = "Hier behalten";

 private:
  void _schreibeAusgang(daten::Database& database);
  void _alsNeuerRechner(daten::Database& database, std::int64_t eigeneBis);
  void _schreibePositionen(daten::Database& database);
  void _verdichte(daten::Database& database);
  std::string _tick();
  void _sieh(const std::string& uhr);
  void _hinweis(const std::string& schluessel, std::optional<std::string> text);
  struct Vorrat;
  // A file of the others, as read ahead on the worker or else now.
  Lesefehler _lies(const std::filesystem::path& pfad, std::shared_ptr<const Datei>& datei);
  bool _wendeAn(daten::Database& database, const std::string& rechner,
                const std::filesystem::path& datei, std::int64_t folge);

  std::function<std::filesystem::path()> _ordner;
  Uhr& _uhr;
  std::string _rechner;
  std::int64_t _uhrMs = -1;
  std::int64_t _uhrZaehler = 0;
  std::int64_t _geschrieben = -1;
  std::filesystem::path _geschriebenIn;
  bool _amAnwenden = false;
  bool _nurSenden = false;
  bool _wiederhergestellt = false;
  std::map<std::string, std::string> _hinweise;
  std::optional<Frage> _frage;
  int _verdichtenAb = 500;
  std::int64_t _ersetzen = 0;
  std::map<std::pair<std::string, std::int64_t>, bool> _antworten;
  Signal<> _hinweiseGeaendert;
  std::shared_ptr<Vorrat> _vorrat;
  // Whether this object still lives, for a worker's done that outlasts it.
  std::shared_ptr<bool> _lebt = std::make_shared<bool>(true);
};

}  // namespace orvel::abgleich
