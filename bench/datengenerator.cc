// Writes a realistic database for the benchmarks: three users, twelve employers, the thirty
// standard pay-rate items and N entries over twenty years. The same N always gives the same
// database (fixed seed, own integer arithmetic instead of the library's distributions, whose
// results differ between standard libraries).
//
//   orvel_datengenerator <anzahl> [<datei>] [--daten <ordner>] [--ersetzen]
//
// Without <datei> it writes the program's own database in the documents folder of $HOME.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets.h"
#include "daten/database.h"
#include "daten/entgelt_repository.h"
#include "daten/migrationen.h"
#include "db/connection.h"
#include "start.h"
#include "util/zeit.h"
#include "vars_und_consts.h"

#include "screens/entgelttabelle/add_entgellt_list.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace orvel {
namespace {

constexpr std::uint64_t kSaat = 0x6f7276656c;  // fixed: the data must not change between runs
// Service days run from 1 January 2005 up to but not including 1 January 2025, which makes 7305
// days with the five leap days. Changing either constant changes the range every day is drawn
// from, and with it the whole database.
constexpr int kErstesJahr = 2005;
constexpr int kJahre = 20;
constexpr std::int64_t kMinute = 60 * 1000;

// One generator serves the whole run and each draw advances it, so the data depends on the number
// and order of the calls as much as on the seed. An added, removed or moved draw changes
// everything generated after it. The output sequence of std::mt19937_64 is fixed by the C++
// standard, so it is the same on every platform.
class Zufall {
 public:
  explicit Zufall(std::uint64_t saat) : _gen(saat) {}
  // 0 <= result < n; the tiny modulo bias does not matter for test data.
  std::uint64_t bis(std::uint64_t n) { return _gen() % n; }
  // The draw is 0 to 99, so p = 3 is true for 0, 1 and 2; p = 0 is never true and p = 100 always.
  bool prozent(std::uint64_t p) { return bis(100) < p; }
  template <typename T, std::size_t N>
  const T& aus(const std::array<T, N>& liste) {
    // The index stays below N, so it is within the array as long as the array is not empty; N = 0
    // would divide by zero in bis.
    return liste[bis(N)];
  }

 private:
  std::mt19937_64 _gen;
};

// The distance is text, not a number: it keeps the decimal comma a user would type and may be
// empty.
struct Gemeinde {
  const char* name;
  const char* strasse;
  const char* ort;
  const char* km;
  const char* taetigals;
  int taetigseit;
};

// The position in this list carries meaning: entry 0 becomes the default employer and gets about
// half of all services, and diensteSchreiben uses the same index here and in the list of row ids.
// Reordering the entries changes the generated data.
const std::array<Gemeinde, 12> kGemeinden = {{
    {"Ev.-luth. Kirchengemeinde St. Johannis Lüneburg", "Bei der Johanniskirche 2",
     "21335 Lüneburg", "12", "Organist", 2005},
    {"Kath. Pfarrei St. Marien / St. Josef Münster", "Marienplatz 4", "48143 Münster", "7,5",
     "Organist und Chorleiter", 2008},
    {"Ev. Kirchengemeinde Großenhain", "Kirchplatz 1", "01558 Großenhain", "", "Organist", 2006},
    {"Kirchengemeinde Öhringen-Cappel", "Cappeler Straße 17", "74613 Öhringen", "24", "Vertretung",
     2011},
    {"Ev.-ref. Gemeinde Emden", "Große Straße 9", "26721 Emden", "3", "Chorleiter", 2014},
    {"Pfarrei Heilig Kreuz Würzburg", "Kreuzgasse 11", "97070 Würzburg", "18,3", "Organist", 2009},
    {"Ev. Kirchengemeinde Bad Dürkheim", "Schloßplatz 6", "67098 Bad Dürkheim", "45", "Vertretung",
     2016},
    {"Evangelische Versöhnungsgemeinde Köln-Süd", "Bonner Straße 120", "50968 Köln", "9",
     "Organist", 2012},
    {"Kirchengemeinde St. Nikolai Kiel", "Alter Markt 1", "24103 Kiel", "0,8", "Organist", 2007},
    {"Kath. Kirchengemeinde St. Ägidius Bamberg", "Ägidienplatz 3", "96049 Bamberg", "31",
     "Chorleiter", 2018},
    {"Ev. Kirchengemeinde Fürth-Poppenreuth", "Poppenreuther Straße 140", "90765 Fürth", "5",
     "Organist", 2010},
    {"Ev.-luth. Kirchspiel Hüttenberg/Rechtenbach", "Kirchstraße 2", "35625 Hüttenberg", "16",
     "Organist und Chorleiter", 2019},
}};

// Through the program's own import, which writes on a connection of its own: before the bulk
// transaction opens.
void entgelteSchreiben(const std::string& pfad) {
  daten::Database database([pfad] { return pfad; });
  daten::EntgeltRepository entgelte(database);
  addEntgelltList(entgelte);
}

// Returns the row ids in the order of the array, because diensteSchreiben picks a user by
// position: the first one is the default user and gets 90 percent of the services.
std::vector<std::int64_t> benutzerSchreiben(db::Connection& c) {
  struct Benutzer {
    const char *vorname, *nachname, *strasse, *ort, *telefon, *email;
    int chorleiter, organist, pruefung, stufe;
    double stundenSatz;
    int pruefungsjahr, berufstart, standard;
  };
  // The third of the four small numbers after the strings that is not a flag, pruefung, is an
  // index into abcdItems; the text found there is stored, and at() throws if the index is out of
  // range.
  const std::array<Benutzer, 3> benutzer = {{
      {"Johanna", "Weißgerber", "Lindenstraße 14", "21337 Lüneburg", "04131 765432",
       "j.weissgerber@example.de", 1, 1, 3, 4, 24.85, 2004, 2003, 1},
      {"Matthias", "Köhler", "Am Mühlbach 3", "48147 Münster", "0251 998877",
       "matthias.koehler@example.org", 0, 1, 2, 2, 19.4, 2015, 2014, 0},
      {"Lena", "Brückner", "Domstraße 5a", "97070 Würzburg", "", "", 1, 0, 1, 1, 16.0, 2021, 2021,
       0},
  }};
  std::vector<std::int64_t> ids;
  for (const Benutzer& b : benutzer) {
    c.execute(
        "INSERT INTO Benutzer (name, vorname, nachname, strasse, ort, chorleiter, organist, "
        "pruefung, stufe, stundenSatz, pruefungsjahr, berufstart, telefon, email, bemerkung, "
        "sonstiges, benutzer_default) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {std::string(b.vorname) + " " + b.nachname, std::string(b.vorname), std::string(b.nachname),
         std::string(b.strasse), std::string(b.ort), std::int64_t{b.chorleiter},
         std::int64_t{b.organist}, abcdItems.at(static_cast<std::size_t>(b.pruefung)),
         std::int64_t{b.stufe}, b.stundenSatz, std::int64_t{b.pruefungsjahr},
         std::int64_t{b.berufstart}, std::string(b.telefon), std::string(b.email), std::string(),
         std::string(), std::int64_t{b.standard}});
    // The id has to be read before the next insert on this connection replaces it.
    ids.push_back(c.lastInsertRowId());
  }
  return ids;
}

// GCC 12 at -O3 warns falsely about short std::string copies (bug 105651).
template <typename... T>
std::string text(const char* muster, T... werte) {
  // Anything beyond 127 characters would be cut off by snprintf without an error; the patterns
  // used here stay far below that. The arguments must match the pattern's conversions exactly, so
  // %zu needs a std::size_t.
  char puffer[128];
  std::snprintf(puffer, sizeof puffer, muster, werte...);
  return puffer;
}

// Every varying value comes from the index and none from Zufall, so changes here do not disturb
// the random sequence of the services. For i = 1 the two parts of the telephone number are 4100 +
// 37 = 4137 and 112233 + 7919 = 120152. Employers with an odd index get no mobile number, and i =
// 0, 3, 6 and 9 get an agreement text.
std::vector<std::int64_t> gemeindenSchreiben(db::Connection& c) {
  std::vector<std::int64_t> ids;
  for (std::size_t i = 0; i < kGemeinden.size(); ++i) {
    const Gemeinde& g = kGemeinden[i];
    const std::string vereinbarung =
        i % 3 == 0 ? "Fahrtkosten nach Landeskirchlicher Regelung, Abrechnung vierteljährlich" : "";
    c.execute(
        "INSERT INTO Gemeinde (name, strasse, ort, km, telefon, mobilfunk, email, taetigseit, "
        "taetigals, vereinbarung, bemerkung, sonstiges, gemeindedefault) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {std::string(g.name), std::string(g.strasse), std::string(g.ort), std::string(g.km),
         text("0%zu %zu", 4100 + 37 * i, 112233 + 7919 * i),
         i % 2 ? std::string() : text("0171 %zu", 5550100 + 13 * i),
         text("pfarramt%zu@example.de", i + 1), std::int64_t{g.taetigseit},
         std::string(g.taetigals), vereinbarung,
         std::string(i == 1 ? "Schlüssel für die Empore im Pfarrbüro" : ""), std::string(),
         std::int64_t{i == 0 ? 1 : 0}});
    ids.push_back(c.lastInsertRowId());
  }
  return ids;
}

// Identifier of each pay-rate item by its text, as written by the standard list.
std::map<std::string, std::int64_t> entgeltIds(db::Connection& c) {
  // When a text occurs twice, the lowest id is kept, since the rows come ordered by id and emplace
  // leaves an existing key alone.
  std::map<std::string, std::int64_t> ids;
  for (const auto& row :
       c.select("SELECT entgelt_id, artDesDienstes FROM EntgeltTabelle ORDER BY entgelt_id")) {
    ids.emplace(row.text("artDesDienstes"), row.integer("entgelt_id"));  // first one wins
  }
  return ids;
}

// The text in art is the key into the map from entgeltIds, so it must match the pay-rate item
// letter for letter. A mismatch makes at() throw in diensteSchreiben, before the commit.
struct Dienst {
  const char* art;
  int stunde, minute, dauerMin;
};

// What a church musician plays on which day, with its usual time and length.
Dienst dienstAm(weekday tag, Zufall& z) {
  // The first three entries are the frequent ones. Each comes up in 80/3 + 20/6 = 30 percent of
  // the Sunday services, each of the last three in 20/6, about 3.3 percent.
  static const std::array<Dienst, 6> sonntag = {{
      {"Hauptgottesdienst ohne Abendmahl", 10, 0, 70},
      {"Hauptgottesdienst mit Abendmahl", 10, 0, 80},
      {"Hauptgottesdienst mit Taufe", 10, 0, 75},
      {"Predigtgottesdienst", 9, 30, 60},
      {"Taufe bis 30 Min.", 11, 30, 30},
      {"Kinder- und Schulgottesdienst", 11, 15, 45},
  }};
  static const std::array<Dienst, 4> samstag = {{
      {"Trauung bis 30 Min.", 14, 0, 30},
      {"Trauung mehr als 45 Min.", 14, 30, 50},
      {"Taufe mehr als 30 Min.", 15, 0, 35},
      {"Tageszeitengottesdienst", 18, 0, 40},
  }};
  // Here too the first three are preferred, at 70/3 + 30/7, about 27.6 percent each; the other
  // four get about 4.3 percent each.
  static const std::array<Dienst, 7> werktag = {{
      {"Vokalchorleitung mind. 90 Min.", 19, 30, 90},
      {"Vokalchorleitung mind. 60 Min.", 20, 0, 60},
      {"Instrumentalchorleitung mind. 60 Min.", 19, 0, 75},
      {"Beerdigung bis 30 Min.", 11, 0, 30},
      {"Beerdigung mehr als 45 Min.", 14, 0, 50},
      {"Übezeit", 17, 0, 60},
      {"Gebetsgottesdienst", 19, 0, 45},
  }};
  if (tag == Sunday) return z.prozent(80) ? sonntag[z.bis(3)] : z.aus(sonntag);
  if (tag == Saturday) return z.aus(samstag);
  return z.prozent(70) ? werktag[z.bis(3)] : z.aus(werktag);
}

std::string bemerkung(Zufall& z) {
  static const std::array<const char*, 9> texte = {"Vertretung für Kantorin Maier",
                                                   "mit Kirchenchor",
                                                   "Konfirmation",
                                                   "Gemeindefest, Posaunenchor",
                                                   "Orgel verstimmt, E-Piano",
                                                   "Kantate BWV 147",
                                                   "Ökumenischer Gottesdienst",
                                                   "Heiligabend – Christvesper",
                                                   "Probe für Ostern"};
  // 15 percent of the services get a remark. That case takes a second draw, so the number of draws
  // differs from service to service.
  return z.prozent(85) ? "" : texte[z.bis(texte.size())];
}

// Needs at least three users, at least two employers and the employer ids in the order of
// kGemeinden. The first employer gets half of the services, the other eleven about 4.5 percent
// each.
void diensteSchreiben(db::Connection& c, std::int64_t anzahl,
                      const std::vector<std::int64_t>& benutzer,
                      const std::vector<std::int64_t>& gemeinden,
                      const std::map<std::string, std::int64_t>& entgelte, Zufall& z) {
  const sys_days erster = year{kErstesJahr} / January / 1;
  const auto tage = static_cast<std::uint64_t>(
      (sys_days{year{kErstesJahr + kJahre} / January / 1} - erster).count());
  // Users enter their services roughly in the order they played them.
  std::vector<std::uint64_t> tagNummern(static_cast<std::size_t>(anzahl));
  // All days are drawn before any other detail, so a different count shifts every later draw: the
  // database with 1000 services is not the beginning of the one with 20,000.
  for (auto& t : tagNummern) t = z.bis(tage);
  std::sort(tagNummern.begin(), tagNummern.end());

  db::Statement insert = c.prepare(
      "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis "
      ",stundenGenau, km, bemerkung ) VALUES (?, ?, ?, ?, ?, ?, ?, ? )");
  for (std::uint64_t t : tagNummern) {
    const sys_days tag = erster + days{static_cast<int>(t)};
    const year_month_day datum{tag};
    const Dienst d = dienstAm(weekday{tag}, z);
    const std::uint64_t wer = z.bis(100);
    // Out of 100 values, 0 to 89 go to the first user, 90 to 96 to the second and 97 to 99 to the
    // third.
    const std::size_t b = wer < 90 ? 0 : wer < 97 ? 1 : 2;
    // Most services are for the home parish, the rest spread over the others.
    const std::size_t g = z.prozent(50) ? 0 : 1 + z.bis(gemeinden.size() - 1);
    LocalDateTime von;
    von.year = static_cast<int>(datum.year());
    // std::chrono::month converts explicitly to unsigned only, hence the two casts.
    von.month = static_cast<int>(static_cast<unsigned>(datum.month()));
    von.day = static_cast<int>(static_cast<unsigned>(datum.day()));
    von.hour = d.stunde;
    von.minute = d.minute;
    const std::int64_t beginn = toEpochMillis(von);
    // Adds 0, 5, 10 or 15 minutes to the usual length. A service of 70 minutes lasts 70 to 85,
    // stored as 4,200,000 to 5,100,000 milliseconds.
    const std::int64_t dauer = (d.dauerMin + static_cast<int>(z.bis(4)) * 5) * kMinute;
    const std::string km = z.prozent(3) ? "0" : kGemeinden[g].km;
    insert.execute({benutzer[b], gemeinden[g], entgelte.at(d.art), beginn, beginn + dauer, dauer,
                    km, bemerkung(z)});
  }
}

// Exits with 2, so a caller can tell a wrong call from a failed run, which gives 1. It is called
// only while no database is open yet.
[[noreturn]] void gebrauch() {
  std::cerr << "Aufruf: orvel_datengenerator <anzahl> [<datei>] [--daten <ordner>] [--ersetzen]\n"
               "  <anzahl>   Zahl der Dienste (z. B. 1000, 20000, 100000)\n"
               "  <datei>    Zieldatei; ohne sie die Datenbank des Programms in $HOME\n"
               "  --daten    Ordner mit assets/orvel.sql (Vorgabe: der Quellbaum)\n"
               "  --ersetzen eine vorhandene Zieldatei vorher löschen\n";
  std::exit(2);
}

int ausfuehren(int argc, char** argv) {
  // Negative means that no count has been given yet; a count of 0 is valid and writes no services.
  std::int64_t anzahl = -1;
  std::string ziel;
  fs::path daten = ORVEL_SOURCE_DIR;
  bool ersetzen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Without a folder after it, --daten matches none of the branches and ends in gebrauch.
    if (arg == "--daten" && i + 1 < argc) {
      daten = argv[++i];
    } else if (arg == "--ersetzen") {
      ersetzen = true;
    } else if (anzahl < 0 && !arg.empty() && arg.find_first_not_of("0123456789") == arg.npos) {
      // Only the first argument made of digits is the count; in "1000 2000" the second becomes the
      // file name. A number too large for stoll throws and is reported by main.
      anzahl = std::stoll(arg);
    } else if (ziel.empty() && !arg.starts_with("-")) {
      ziel = arg;
    } else {
      gebrauch();
    }
  }
  if (anzahl < 0) gebrauch();

  setDatenVerzeichnis(daten);
  const std::string pfad = ziel.empty() ? daten::Database::inDocumentsFolder().path() : ziel;
  if (fs::exists(pfad)) {
    // Never add thousands of made-up services to somebody's real data by accident.
    if (!ersetzen) {
      std::cerr << pfad << " gibt es schon; mit --ersetzen wird die Datei neu geschrieben.\n";
      return 1;
    }
    // A journal or WAL left by the old file must not be taken by SQLite as belonging to the new
    // one. Removing a file that does not exist is not an error.
    for (const char* endung : {"", "-journal", "-wal", "-shm"}) fs::remove(pfad + endung);
  }

  const auto start = steady_clock::now();
  // The tables have to exist before anything is written. The program's own database is prepared as
  // at a program start, any other file only goes through the migrations.
  if (ziel.empty()) {
    datenbankVorbereiten(daten::Database::inDocumentsFolder());
  } else {
    db::Connection verbindung = db::Connection::open(pfad);
    daten::migriere(verbindung);
  }

  entgelteSchreiben(pfad);
  db::Connection c = db::Connection::open(pfad);
  // One transaction around all rows spares SQLite a commit per insert, which would dominate the
  // time at 100,000 services.
  db::Transaction tx(c);
  Zufall z(kSaat);
  const auto benutzer = benutzerSchreiben(c);
  const auto gemeinden = gemeindenSchreiben(c);
  // Users and employers must be written first because each service refers to their ids, and the
  // pay-rate ids can be read only after entgelteSchreiben.
  diensteSchreiben(c, anzahl, benutzer, gemeinden, entgeltIds(c), z);
  tx.commit();

  const auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
  std::cout << anzahl << " Dienste in " << pfad << " geschrieben (" << ms << " ms)\n";
  return 0;
}

}  // namespace
}  // namespace orvel

int main(int argc, char** argv) {
  // Errors from the file system, the number parsing and the lookups arrive here as exceptions and
  // become one line on stderr and exit code 1.
  try {
    return orvel::ausfuehren(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "orvel_datengenerator: " << e.what() << "\n";
    return 1;
  }
}
