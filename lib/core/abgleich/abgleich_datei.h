#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::abgleich {

// One field of a carried row: its column, the clock of its last change, the clock it had on
// the writer before that change (empty for a new row) and its value as a token: "n" nothing,
// "i…" a whole number, "r…" a real, "t…" text, "@…" the identity of the row it points to.
struct Feld {
  std::string spalte;
  std::string uhr;
  std::string basis;
  std::string wert;
};

// One row's change: a table by its schema name, the row's identity (its UUID, or for a table
// keyed by other rows their tokens joined), whether it is gone, and the fields that changed
// (every field for a new row). A removed row carries its last clock as known to the writer.
struct Zeile {
  std::string tabelle;
  std::string schluessel;
  bool geloescht = false;
  std::string uhr;
  std::string basis;
  std::vector<Feld> felder;
};

// A file of one computer: its number in the computer's sequence, the schema it was written
// under, and whether it is the whole state (a snapshot, which never removes anything) or the
// changes of one commit.
struct Datei {
  std::string rechner;
  std::string rechnerName;
  std::int64_t folge = 0;
  int schema = 0;
  bool schnappschuss = false;
  std::vector<Zeile> zeilen;
  // A snapshot that stands for the writer's files up to this number, which it then removed:
  // a reader that has not read them takes this one instead.
  std::int64_t ersetztBis = 0;
  // The writer restored a backup and the person wants the others to take that state: the
  // file removes the rows the restore took away there (the others apply those removals under
  // the rules of any removal).
  bool wiederhergestellt = false;
};

// The lines of the rows alone, as the outbox keeps them until the file is written.
std::string zeilenText(const std::vector<Zeile>& zeilen);
// The whole file: a head, the lines, and a checksum over everything before it.
std::string dateiText(const Datei& kopf, const std::string& zeilen);

enum class Lesefehler { keiner, unvollstaendig, ungueltig };
// Reads a file's text. A missing or wrong checksum means the file is not complete yet (the
// sync engine is still writing it) or damaged; a sound file whose lines do not parse is
// invalid.
Lesefehler lies(const std::string& text, Datei& datei);

// Texts joined by tabs, each one's own tabs and line breaks escaped, and split again (none for
// a text that is no such join).
std::string verbinde(const std::vector<std::string>& teile);
std::optional<std::vector<std::string>> trenne(std::string_view text);

// The name of a file of the sequence, and the number a name stands for (none for any other
// name, the sync engine's own files and conflict copies included).
std::string dateiName(std::int64_t folge);
std::optional<std::int64_t> folgeAusName(const std::string& name);
// A copy the sync engine made when a file changed on two sides: ours are never changed, so
// it is reported, never read.
bool istKonfliktKopie(const std::string& name);

}  // namespace orvel::abgleich
