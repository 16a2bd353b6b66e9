/*
 * Builds and reads the file names that are the only record of what a backup is: date, time,
 * counter and whether it was made by hand. The name builders and leseSicherungsName must agree on
 * the pattern, because a name the parser rejects never appears in the list. sicherungenIn runs the
 * parser over a folder and orders the hits by schluessel, so its callers can take the first entry
 * as the latest.
 */
#include "sicherung/sicherungs_datei.h"

#include <algorithm>
#include <cstdio>

#include "util/datum_text.h"
#include "vars_und_consts.h"

namespace fs = std::filesystem;

namespace orvel {

namespace {

// Checks the bounds before reading, so callers may pass positions past the end of a short name and
// simply get false.
bool nurZiffern(const std::string& s, std::size_t von, std::size_t anzahl) {
  if (von + anzahl > s.size()) return false;
  for (std::size_t i = von; i < von + anzahl; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

}  // namespace

// Each part has a fixed width, so comparing the strings compares the times. The second copy of
// 14:25:01 ends in "142501" "1" "0002", a daily copy in "000000" "0" "0000"; the single digit puts
// the daily copy before one taken exactly at midnight.
std::string SicherungsDatei::schluessel() const {
  char zaehlerText[8];
  std::snprintf(zaehlerText, sizeof zaehlerText, "%04d", zaehler);
  return toOriginalFormatString(jahr, monat, tag) + (uhrzeit.empty() ? "000000" : uhrzeit) +
         (uhrzeit.empty() ? "0" : "1") + zaehlerText;
}

fs::path standardSicherungsOrdner(const fs::path& datenbankPfad) {
  return datenbankPfad.parent_path() / kSicherungsOrdnerName;
}

std::string tagesSicherungsName(int jahr, int monat, int tag) {
  char name[64];
  std::snprintf(name, sizeof name, "orveldienste-%04d-%02d-%02d.db", jahr, monat, tag);
  return name;
}

std::string zwischenSicherungsName(int jahr, int monat, int tag, int stunde, int minute,
                                   int sekunde, int zaehler) {
  char name[80];
  // Counters 0 and 1 both give the plain name, so a caller looking for a free name goes from 0
  // straight to 2.
  if (zaehler >= 2) {
    std::snprintf(name, sizeof name, "orveldienste-%04d-%02d-%02d-%02d%02d%02d-%d.db", jahr, monat,
                  tag, stunde, minute, sekunde, zaehler);
  } else {
    std::snprintf(name, sizeof name, "orveldienste-%04d-%02d-%02d-%02d%02d%02d.db", jahr, monat,
                  tag, stunde, minute, sekunde);
  }
  return name;
}

std::string handSicherungsName(int jahr, int monat, int tag) {
  char name[64];
  std::snprintf(name, sizeof name, "orveldienste-%04d-%02d-%02d-von-Hand.db", jahr, monat, tag);
  return name;
}

bool istEigeneTemporaereDatei(const fs::path& pfad) {
  const std::string name = pfad.filename().string();
  if (name.rfind(".orveldienste", 0) != 0) return false;
  // Each ending is listed in full because the test looks only at the end of the name: ".tmp" does
  // not match "….tmp-wal".
  for (const char* ende : {".tmp", ".tmp-journal", ".tmp-wal", ".tmp-shm"}) {
    const std::string e = ende;
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) {
      return true;
    }
  }
  return false;
}

std::optional<SicherungsDatei> leseSicherungsName(const fs::path& pfad) {
  const std::string name = pfad.filename().string();
  const std::string vorn = "orveldienste-";
  if (name.rfind(vorn, 0) != 0) return std::nullopt;
  const std::size_t p = vorn.size();
  // JJJJ-MM-TT then ".db" or "-HHMMSS.db"
  if (!nurZiffern(name, p, 4) || name.size() < p + 10 || name[p + 4] != '-' ||
      !nurZiffern(name, p + 5, 2) || name[p + 7] != '-' || !nurZiffern(name, p + 8, 2)) {
    return std::nullopt;
  }
  SicherungsDatei d;
  d.pfad = pfad;
  const std::string datum = name.substr(p, 4) + name.substr(p + 5, 2) + name.substr(p + 8, 2);
  // The digit tests alone would let a month 13 through.
  if (!isValidDate(datum)) return std::nullopt;
  d.jahr = std::stoi(name.substr(p, 4));
  d.monat = std::stoi(name.substr(p + 5, 2));
  d.tag = std::stoi(name.substr(p + 8, 2));
  const std::string rest = name.substr(p + 10);
  if (rest == ".db") return d;
  if (rest == "-von-Hand.db") {
    d.vonHand = true;
    return d;
  }
  // Ten characters are the shortest "-HHMMSS.db"; this also keeps the subtraction of 7 and 3 below
  // from wrapping around.
  if (rest.size() < 10 || rest[0] != '-' || !nurZiffern(rest, 1, 6)) return std::nullopt;
  d.uhrzeit = rest.substr(1, 6);
  if (rest.substr(7) == ".db") return d;
  // "-HHMMSS-N.db": a further copy of the same second, N from 2 to 9999 without leading zero.
  const std::string zaehler = rest.substr(7, rest.size() - 7 - 3);
  // For "-142501-12.db" zaehler is "-12". At most five characters, the dash and four digits, keep
  // the number within stoi's range and the four places in schluessel.
  if (rest.compare(rest.size() - 3, 3, ".db") != 0 || zaehler.size() < 2 || zaehler[0] != '-' ||
      zaehler.size() > 5 || zaehler[1] == '0' || !nurZiffern(zaehler, 1, zaehler.size() - 1)) {
    return std::nullopt;
  }
  d.zaehler = std::stoi(zaehler.substr(1));
  if (d.zaehler < 2) return std::nullopt;
  return d;
}

std::vector<SicherungsDatei> sicherungenIn(const fs::path& ordner) {
  std::vector<SicherungsDatei> alle;
  std::error_code fehler;
  // A missing folder sets fehler at once and the loop never runs; an error while advancing ends it
  // with the entries found so far.
  for (fs::directory_iterator it(ordner, fehler), ende; !fehler && it != ende;
       it.increment(fehler)) {
    if (!it->is_regular_file(fehler)) continue;
    if (auto d = leseSicherungsName(it->path())) alle.push_back(std::move(*d));
  }
  std::sort(alle.begin(), alle.end(), [](const SicherungsDatei& a, const SicherungsDatei& b) {
    return a.schluessel() > b.schluessel();
  });
  return alle;
}

}  // namespace orvel
