#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "abgleich/abgleich_datei.h"
#include "daten/tables.h"
#include "db/connection.h"

namespace orvel::daten {

// A row of another computer that this program cannot take as it is (an unknown column, a
// value of the wrong type or size, a row it points to that is not here).
class AbgleichPruefFehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every statement of the exchange with other computers: this computer's own values, the rows
// as last sent or taken (with the clock of each field), the outbox, the read positions and the
// conflicts; and the program's tables read and written by their identities instead of their
// local numbers. The tables are described from the schema itself, so that every table of
// kJedeTabelle comes along: a table with a `uuid` column is keyed by it and its own number stays
// local; any other by its primary key. A column named like a keyed table's number points at
// that table and travels as the identity of the row it names.
class AbgleichRepository {
 public:
  explicit AbgleichRepository(db::Connection& c);

  std::optional<std::string> eigenerWert(const std::string& schluessel);
  void setzeEigenenWert(const std::string& schluessel, const std::string& wert);

  // The rows of this commit as the other computers get them, each shadow row updated; only
  // what changed since the row was last sent. `uhr` is the commit's clock.
  std::vector<abgleich::Zeile> aenderungen(const std::vector<std::pair<Table, std::int64_t>>& rows,
                                           const std::vector<bool>& entfernt,
                                           const std::string& uhr);
  // Every row of every table, as a snapshot; rows never sent get the clock `uhr`.
  std::vector<abgleich::Zeile> alles(const std::string& uhr);
  // The removal, at `uhr`, of every row the others know of (it was sent or taken) that is no
  // longer here and was not sent as removed: what a restore took away. Rows that others point
  // at come after those that point (a service's origin before the service before its employer).
  std::vector<abgleich::Zeile> weggefallen(const std::string& uhr);

  // Applies one row of another computer (see the merge rules in the source). `rechner` names
  // it in a conflict, `jetzt` is when the conflict was found.
  // `behalten`: a removal the person declined stays here, as a conflict.
  void anwenden(const abgleich::Zeile& zeile, bool schnappschuss, const std::string& rechner,
                std::int64_t jetzt, bool behalten = false);
  // After a file: one default mark per table, the later one kept.
  void eineMarkeJeTabelle();

  // `ersetztBis`: a snapshot standing for this computer's files up to that number.
  std::int64_t ausgangEinfuegen(bool schnappschuss, const std::string& inhalt,
                                std::int64_t ersetztBis = 0);
  // The removals of a restored state (`weggefallen`), as a file of their own.
  std::int64_t ausgangWiederhergestellt(const std::string& inhalt);
  struct Ausgang {
    std::int64_t folge;
    bool schnappschuss;
    std::string inhalt;
    std::int64_t ersetztBis = 0;
    bool wiederhergestellt = false;
  };
  std::vector<Ausgang> ausgangAb(std::int64_t folge);
  void ausgangBis(std::int64_t folge);
  // The highest number this computer ever gave a file of its own.
  std::int64_t hoechsteVergebeneFolge();
  // A sequence anew from 1, for a new name: the outbox goes (what it held goes out again).
  void neueFolge();
  std::int64_t gelesenBis(const std::string& rechner);
  void setzeGelesen(const std::string& rechner, std::int64_t folge);

  struct Konflikt {
    std::int64_t nr;
    std::string tabelle;
    std::string art;
    std::map<std::string, std::string> hier;
    std::map<std::string, std::string> dort;
    std::string rechner;
  };
  std::vector<Konflikt> offeneKonflikte();
  // "Diese Fassung behalten": the version of this computer (`hier`) or the other's becomes the
  // row as a change of this computer, which the others take like any other; the conflict is
  // settled. Runs inside the caller's write.
  void fassungBehalten(std::int64_t konflikt, bool hier);

 private:
  struct Spalte {
    std::string name;
    char typ;  // 'i', 'r', 't' by the declared affinity, '?' for any
    bool schluessel;
    std::optional<Table> ziel;
  };
  struct Tabelle {
    Table table;
    std::string name;
    bool mitUuid = false;
    std::string nrSpalte;
    std::vector<Spalte> spalten;
  };
  struct Schatten {
    std::int64_t zeile = 0;
    std::string schluessel;
    std::map<std::string, std::string> werte;
    std::map<std::string, std::string> uhren;
    std::optional<std::string> geloescht;
  };

  const Tabelle& _tabelle(Table t);
  const Tabelle* _tabelleNamens(const std::string& name);
  std::optional<Table> _ziel(const Tabelle& t, const Spalte& s,
                             const std::map<std::string, std::string>& werte);
  std::optional<std::map<std::string, std::string>> _leseZeile(const Tabelle& t, std::int64_t nr);
  std::string _schluessel(const Tabelle& t, std::int64_t nr,
                          const std::map<std::string, std::string>& werte);
  std::string _verweis(Table ziel, std::int64_t nr);
  std::optional<std::int64_t> _lokaleNr(Table ziel, const std::string& uuid, bool wiederholen);
  std::optional<std::int64_t> _findeLokal(const Tabelle& t, const std::string& schluessel);
  std::optional<Schatten> _schatten(const Tabelle& t, std::int64_t zeile);
  std::optional<Schatten> _grab(const Tabelle& t, const std::string& schluessel);
  void _merke(const Tabelle& t, const Schatten& s);
  db::Value _wert(const Tabelle& t, const Spalte& s, const std::string& token,
                  const std::map<std::string, std::string>& werte, bool wiederholen);
  std::int64_t _einfuegen(const Tabelle& t, const std::string& schluessel,
                          const std::map<std::string, std::string>& werte,
                          std::optional<std::int64_t> nr);
  std::optional<std::int64_t> _nebenbuhler(const Tabelle& t,
                                           const std::map<std::string, std::string>& werte);
  void _konflikt(const Tabelle& t, const std::string& schluessel, std::optional<std::int64_t> zeile,
                 const char* art, const std::map<std::string, std::string>& hier,
                 const std::map<std::string, std::string>& dort, const std::string& rechner,
                 std::int64_t jetzt);

  db::Statement& _anweisung(const std::string& sql);
  db::Rows _abfrage(const std::string& sql, const std::vector<db::Value>& werte = {});
  void _ausfuehren(const std::string& sql, const std::vector<db::Value>& werte = {});

  db::Connection& _c;
  std::map<Table, Tabelle> _tabellen;
  std::map<std::string, db::Statement> _anweisungen;
};

// Fields as one text (a shadow row's values, a conflict's versions) and back.
std::string packe(const std::map<std::string, std::string>& felder);
std::map<std::string, std::string> entpacke(const std::string& text);

}  // namespace orvel::daten
