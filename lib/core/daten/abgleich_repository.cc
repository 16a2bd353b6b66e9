/*
 * Keeps the databases of several computers in step by comparing each row with its shadow in
 * AbgleichZeile, which holds the last exchanged values, a clock per field and the clock of a
 * delete. aenderungen, alles and weggefallen turn differences into abgleich::Zeile records and
 * update the shadow; anwenden merges such a record into the local tables and writes the shadow
 * too, so merged values are not sent back. Values travel as tokens, and local row numbers as
 * uuids. Clocks are strings compared by character order. No transaction is opened here, so a
 * caller who wants several steps to succeed or fail together must hold one.
 */
#include "daten/abgleich_repository.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

#include "daten/kalender_repository.h"
#include "db/db_error.h"

namespace orvel::daten {

namespace {

using db::bezeichner;
using db::Value;

// A value longer than any the forms let through is no value of ours.
constexpr std::size_t kGroessterWert = 64 * 1024;

// The first letter carries the type: 5 becomes "i5", the text ab becomes "tab", 0.5 becomes
// "r0.5". Whatever is no integer, double or text, null included, becomes "n". _wert is the way
// back.
std::string token(const Value& v) {
  if (std::holds_alternative<std::int64_t>(v))
    return "i" + std::to_string(std::get<std::int64_t>(v));
  if (std::holds_alternative<double>(v)) {
    char text[40];
    // Seventeen significant digits bring a double back bit for bit; with fewer, an unchanged value
    // could look edited after a round trip.
    std::snprintf(text, sizeof text, "r%.17g", std::get<double>(v));
    return text;
  }
  if (std::holds_alternative<std::string>(v)) return "t" + std::get<std::string>(v);
  return "n";
}

// The pieces land in teile, which is cleared first. There is one more piece than there are
// separators, so an empty text gives one empty piece.
std::string aufSpalten(const std::string& text, std::vector<std::string>& teile, char trenner) {
  teile.clear();
  std::string teil;
  for (char z : text) {
    if (z == trenner) {
      teile.push_back(teil);
      teil.clear();
    } else {
      teil += z;
    }
  }
  // The piece after the last separator counts even when it is empty: a key ending in the separator
  // keeps its empty last part.
  teile.push_back(teil);
  return {};
}

// Without any clocks the result is "", which sorts before every other string and so loses each
// comparison against a real clock.
std::string hoechste(const std::map<std::string, std::string>& uhren) {
  std::string m;
  for (const auto& [spalte, uhr] : uhren) m = std::max(m, uhr);
  return m;
}

// The key of a table keyed by other rows: the tokens of its key columns, in their order.
constexpr char kSchluesselTrenner = '\x1f';

}  // namespace

// Names and values alternate in one flat list: {a: i1, b: tx} becomes a, i1, b, tx. The map is
// sorted, so equal maps give equal text.
std::string packe(const std::map<std::string, std::string>& felder) {
  std::vector<std::string> teile;
  for (const auto& [spalte, wert] : felder) {
    teile.push_back(spalte);
    teile.push_back(wert);
  }
  return abgleich::verbinde(teile);
}

// Reverses packe. Empty or unreadable text gives an empty map, which aenderungen takes as "nothing
// known of this row" and so sends all its fields. fassungBehalten relies on that when it blanks a
// shadow's values.
std::map<std::string, std::string> entpacke(const std::string& text) {
  std::map<std::string, std::string> felder;
  if (text.empty()) return felder;
  const auto teile = abgleich::trenne(text);
  if (!teile) return felder;
  // Steps by pairs; a name left without a value at the end is dropped, so five pieces give two
  // fields.
  for (std::size_t i = 0; i + 1 < teile->size(); i += 2) felder[(*teile)[i]] = (*teile)[i + 1];
  return felder;
}

AbgleichRepository::AbgleichRepository(db::Connection& c) : _c(c) {}

// The same few statements run for every row of a snapshot: each is prepared once.
db::Statement& AbgleichRepository::_anweisung(const std::string& sql) {
  // The exact SQL text is the key. Values must therefore go in as parameters: written into the
  // text, each new value would prepare and keep another statement.
  auto it = _anweisungen.find(sql);
  if (it == _anweisungen.end()) it = _anweisungen.emplace(sql, _c.prepare(sql)).first;
  return it->second;
}

db::Rows AbgleichRepository::_abfrage(const std::string& sql, const std::vector<db::Value>& werte) {
  return _anweisung(sql).query(werte);
}

void AbgleichRepository::_ausfuehren(const std::string& sql, const std::vector<db::Value>& werte) {
  _anweisung(sql).execute(werte);
}

// A key that was never set gives nullopt, so the caller can tell it from a stored empty text.
std::optional<std::string> AbgleichRepository::eigenerWert(const std::string& schluessel) {
  const auto z = _abfrage("SELECT wert FROM AbgleichEigen WHERE schluessel = ?", {schluessel});
  if (z.empty()) return std::nullopt;
  return z.at(0).optText("wert");
}

void AbgleichRepository::setzeEigenenWert(const std::string& schluessel, const std::string& wert) {
  _ausfuehren("INSERT OR REPLACE INTO AbgleichEigen (schluessel, wert) VALUES (?, ?)",
              {schluessel, wert});
}

// The first call reads the layout of all tables from SQLite and keeps it; a column added later
// while this object lives is not noticed. Two passes are needed, because a column can point at a
// table that comes later in the list, and the number columns of all tables must be known before
// references can be found.
const AbgleichRepository::Tabelle& AbgleichRepository::_tabelle(Table table) {
  if (_tabellen.empty()) {
    // First which tables are keyed by an identity, and the names of their numbers.
    std::map<std::string, Table> nummern;
    for (Table t : kJedeTabelle) {
      Tabelle info{t, tableName(t), false, "", {}};
      for (const db::Row& z :
           _abfrage("SELECT name, type, pk FROM pragma_table_info(?)", {info.name})) {
        if (z.text("name") == "uuid") info.mitUuid = true;
        // pk counts the columns of the primary key from 1 and is 0 outside it. In a table with a
        // uuid this column is its local number.
        if (z.integer("pk") == 1 && z.text("type") == "INTEGER") info.nrSpalte = z.text("name");
      }
      // Only tables with a uuid can be pointed at, since a reference is sent as the uuid of its
      // target.
      if (info.mitUuid) nummern[info.nrSpalte] = t;
      _tabellen[t] = info;
    }
    for (auto& [t, info] : _tabellen) {
      for (const db::Row& z :
           _abfrage("SELECT name, type, pk FROM pragma_table_info(?)", {info.name})) {
        const std::string name = z.text("name");
        // The uuid travels as the row's key and the number holds on this computer only, so neither
        // is a field. Tables without a uuid keep all their columns, those of the key included.
        if (name == "uuid" || (info.mitUuid && name == info.nrSpalte)) continue;
        std::string typ = z.text("type");
        for (char& ch : typ) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // Tested in this order, so BIGINT is 'i'. A declared type with none of the three words,
        // such as DATE, gets '?', and _wert then accepts integers, reals and text for it.
        const char art = typ.find("INT") != std::string::npos    ? 'i'
                         : typ.find("TEXT") != std::string::npos ? 't'
                         : typ.find("REAL") != std::string::npos ? 'r'
                                                                 : '?';
        Spalte s{name, art, z.integer("pk") > 0, std::nullopt};
        // A reference is recognised by its name alone: a column called like the number column of a
        // uuid table points at that table. Renaming such a column would send bare local numbers.
        if (auto it = nummern.find(name); it != nummern.end()) s.ziel = it->second;
        info.spalten.push_back(s);
      }
    }
  }
  return _tabellen.at(table);
}

// A name from a received record becomes SQL only after it matched a known table; otherwise the
// result is nullptr.
const AbgleichRepository::Tabelle* AbgleichRepository::_tabelleNamens(const std::string& name) {
  const auto t = tableNamed(name);
  if (!t) return nullptr;
  return &_tabelle(*t);
}

// The target can depend on another column of the same row, so werte must already hold the tokens
// of the whole row, or at least of art.
std::optional<Table> AbgleichRepository::_ziel(const Tabelle& t, const Spalte& s,
                                               const std::map<std::string, std::string>& werte) {
  // A learned word points at an employer or a pay-rate item, as its kind says.
  if (t.table == Table::KalenderRegel && s.name == "ziel_id") {
    const auto art = werte.find("art");
    if (art == werte.end()) return std::nullopt;
    // werte holds tokens, not plain values, hence the "t" in front of the kind.
    if (art->second == std::string("t") + KalenderRegel::kGemeinde) return Table::Gemeinde;
    if (art->second == std::string("t") + KalenderRegel::kEntgelt) return Table::EntgeltTabelle;
    return std::nullopt;
  }
  return s.ziel;
}

// Turns a local number into a name that holds on all computers: row 7 with the uuid ab becomes
// "@ab". A number that has neither a living row nor a shadow goes out as null.
std::string AbgleichRepository::_verweis(Table ziel, std::int64_t nr) {
  const Tabelle& z = _tabelle(ziel);
  const auto live = _abfrage(
      "SELECT uuid FROM " + bezeichner(z.name) + " WHERE " + bezeichner(z.nrSpalte) + " = ?", {nr});
  if (!live.empty() && live.at(0).optText("uuid")) return "@" + *live.at(0).optText("uuid");
  // A row that is gone (a calendar origin outlives its service) is named as it was.
  if (const auto s = _schatten(z, nr)) return "@" + s->schluessel;
  return "n";
}

// Gives nullopt when the row does not exist. The result also holds "uuid" for tables that have
// one; _schluessel needs it, while callers that go through the fields skip or erase it.
std::optional<std::map<std::string, std::string>> AbgleichRepository::_leseZeile(const Tabelle& t,
                                                                                 std::int64_t nr) {
  const auto zeilen = _abfrage("SELECT * FROM " + bezeichner(t.name) + " WHERE rowid = ?", {nr});
  if (zeilen.empty()) return std::nullopt;
  std::map<std::string, std::string> werte;
  const db::Row& z = zeilen.at(0);
  for (const Spalte& s : t.spalten) werte[s.name] = token(z.at(s.name));
  // A second pass, because _ziel may look at the token of a column that comes after the reference.
  for (const Spalte& s : t.spalten) {
    const auto ziel = _ziel(t, s, werte);
    const Value& v = z.at(s.name);
    if (ziel && std::holds_alternative<std::int64_t>(v)) {
      werte[s.name] = _verweis(*ziel, std::get<std::int64_t>(v));
    }
  }
  if (t.mitUuid) werte["uuid"] = token(z.at("uuid"));
  return werte;
}

// The same row gets the same key on each computer: its uuid, or its key columns with references
// already turned into uuids. Key tokens "@ab" and "i3" become "@ab", the separator and "i3".
std::string AbgleichRepository::_schluessel(const Tabelle& t, std::int64_t,
                                            const std::map<std::string, std::string>& werte) {
  if (t.mitUuid) {
    const std::string& u = werte.at("uuid");
    // Cuts off the type letter. A null uuid is the token "n" and gives an empty key, which
    // anwenden refuses.
    return u.size() > 1 ? u.substr(1) : std::string();
  }
  std::string s;
  bool erstes = true;
  for (const Spalte& sp : t.spalten) {
    if (!sp.schluessel) continue;
    if (!erstes) s += kSchluesselTrenner;
    erstes = false;
    s += werte.at(sp.name);
  }
  return s;
}

// Shadows are found by local number. geloescht is empty while the row lives and holds the clock of
// the delete afterwards.
std::optional<AbgleichRepository::Schatten> AbgleichRepository::_schatten(const Tabelle& t,
                                                                          std::int64_t zeile) {
  const auto z = _abfrage(
      "SELECT zeile, schluessel, werte, uhren, geloescht FROM AbgleichZeile WHERE tabelle = ? AND "
      "zeile = ?",
      {t.name, zeile});
  if (z.empty()) return std::nullopt;
  const db::Row& r = z.at(0);
  return Schatten{r.integer("zeile"), r.text("schluessel"), entpacke(r.text("werte")),
                  entpacke(r.text("uhren")), r.optText("geloescht")};
}

std::optional<AbgleichRepository::Schatten> AbgleichRepository::_grab(
    const Tabelle& t, const std::string& schluessel) {
  // By the index of the keys: a row has one shadow, or a few after deletes and returns.
  const auto z = _abfrage(
      "SELECT zeile FROM AbgleichZeile WHERE tabelle = ? AND schluessel = ? AND geloescht IS NOT "
      "NULL",
      {t.name, schluessel});
  if (z.empty()) return std::nullopt;
  std::int64_t letzte = 0;
  // Of several deleted shadows with one key, the highest row number wins: with 4 and 9, the shadow
  // of 9 is returned.
  for (const db::Row& r : z) letzte = std::max(letzte, r.integer("zeile"));
  return _schatten(t, letzte);
}

// Replaces the whole entry, so pass a complete shadow: load it, change it, store it. Fields left
// out of the maps are forgotten.
void AbgleichRepository::_merke(const Tabelle& t, const Schatten& s) {
  _ausfuehren(
      "INSERT OR REPLACE INTO AbgleichZeile (tabelle, zeile, schluessel, werte, uhren, geloescht) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      {t.name, s.zeile, s.schluessel, packe(s.werte), packe(s.uhren),
       s.geloescht ? Value{*s.geloescht} : Value{}});
}

// entfernt runs alongside rows and needs an entry for each of them. A row is compared token by
// token with its shadow and only the differing fields go out. If the shadow has a = i1 at clock K1
// and the row now has i2, the record carries a with clock uhr, basis K1 and value i2.
std::vector<abgleich::Zeile> AbgleichRepository::aenderungen(
    const std::vector<std::pair<Table, std::int64_t>>& rows, const std::vector<bool>& entfernt,
    const std::string& uhr) {
  std::vector<abgleich::Zeile> aus;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Tabelle& t = _tabelle(rows[i].first);
    const std::int64_t nr = rows[i].second;
    auto schatten = _schatten(t, nr);
    // A row that is not flagged as removed but can no longer be read is treated as removed too.
    const auto werte = entfernt[i] ? std::nullopt : _leseZeile(t, nr);
    if (!werte) {
      // Gone: what the others knew of it is in its shadow; a row never sent is nothing to them.
      if (!schatten || schatten->geloescht) continue;
      // The basis is the latest clock known here. The receiver compares it with its own latest
      // clock and keeps the row if that one is later, because then an edit was unknown to the
      // deleter.
      aus.push_back({t.name, schatten->schluessel, true, uhr, hoechste(schatten->uhren), {}});
      schatten->geloescht = uhr;
      _merke(t, *schatten);
      continue;
    }
    const std::string schluessel = _schluessel(t, nr, *werte);
    // A shadow with this number but another key describes a different row. Its values must not be
    // compared with this one, or fields that happen to be equal would not be sent.
    if (schatten && schatten->schluessel != schluessel) schatten.reset();
    // After a delete, the values start empty, so each field counts as changed and the whole row
    // goes out again.
    Schatten neu =
        schatten && !schatten->geloescht ? *schatten : Schatten{nr, schluessel, {}, {}, {}};
    abgleich::Zeile z{t.name, schluessel, false, uhr, "", {}};
    // A row deleted here and brought back (an undo): the others know of the delete, so its
    // return is no edit against it.
    if (schatten && schatten->geloescht) {
      z.basis = *schatten->geloescht;
      neu.uhren = schatten->uhren;
    }
    for (const auto& [spalte, wert] : *werte) {
      if (spalte == "uuid") continue;
      const auto alt = neu.werte.find(spalte);
      if (alt != neu.werte.end() && alt->second == wert) continue;
      // A field without a clock so far gets the basis "", meaning that nothing earlier was known
      // of it.
      z.felder.push_back({spalte, uhr, neu.uhren.count(spalte) ? neu.uhren[spalte] : "", wert});
      neu.werte[spalte] = wert;
      neu.uhren[spalte] = uhr;
    }
    // Nothing differs from the shadow, as with a row whose merged values anwenden has just
    // recorded, so nothing is sent and the shadow stays as it is.
    if (z.felder.empty()) continue;
    _merke(t, neu);
    aus.push_back(std::move(z));
  }
  return aus;
}

// Sends each row with all its fields, changed or not, and brings the shadows up to date, so that a
// later aenderungen reports only what changed after this snapshot.
std::vector<abgleich::Zeile> AbgleichRepository::alles(const std::string& uhr) {
  std::vector<abgleich::Zeile> aus;
  for (Table table : kJedeTabelle) {
    const Tabelle& t = _tabelle(table);
    std::vector<std::int64_t> nummern;
    for (const db::Row& z : _abfrage("SELECT rowid AS nr FROM " + bezeichner(t.name))) {
      nummern.push_back(z.integer("nr"));
    }
    for (std::int64_t nr : nummern) {
      const auto werte = _leseZeile(t, nr);
      if (!werte) continue;
      const std::string schluessel = _schluessel(t, nr, *werte);
      auto schatten = _schatten(t, nr);
      // A deleted shadow, or one with another key, is not carried on: all fields of the row then
      // get the clock of now.
      Schatten neu = schatten && !schatten->geloescht && schatten->schluessel == schluessel
                         ? *schatten
                         : Schatten{nr, schluessel, {}, {}, {}};
      // Its fields of this moment say so in one sign each (the row's clock and basis).
      abgleich::Zeile z{t.name, schluessel, false, uhr, uhr, {}};
      for (const auto& [spalte, wert] : *werte) {
        if (spalte == "uuid") continue;
        // A field unchanged since it was last sent keeps its clock; anything else is new now.
        const bool gleich = neu.werte.count(spalte) && neu.werte[spalte] == wert;
        // Giving an unchanged field the new clock would let the snapshot win over edits made
        // elsewhere since it was last sent.
        const std::string feldUhr = gleich && neu.uhren.count(spalte) ? neu.uhren[spalte] : uhr;
        z.felder.push_back({spalte, feldUhr, feldUhr, wert});
        neu.werte[spalte] = wert;
        neu.uhren[spalte] = feldUhr;
      }
      _merke(t, neu);
      aus.push_back(std::move(z));
    }
  }
  return aus;
}

// Finds deletes that nobody reported: shadows still marked as living whose key no longer leads to
// a row. Each becomes a delete record and its shadow is marked, so a second call does not report
// it again. The tables run in the opposite order to alles.
std::vector<abgleich::Zeile> AbgleichRepository::weggefallen(const std::string& uhr) {
  std::vector<abgleich::Zeile> aus;
  for (auto it = kJedeTabelle.rbegin(); it != kJedeTabelle.rend(); ++it) {
    const Tabelle& t = _tabelle(*it);
    std::vector<Schatten> schatten;
    for (const db::Row& z : _abfrage(
             "SELECT zeile FROM AbgleichZeile WHERE tabelle = ? AND geloescht IS NULL", {t.name})) {
      if (auto s = _schatten(t, z.integer("zeile"))) schatten.push_back(std::move(*s));
    }
    for (Schatten& s : schatten) {
      std::optional<std::int64_t> nr;
      try {
        // Looked up by key and not by number, so a row that now has another number still counts as
        // present.
        nr = _findeLokal(t, s.schluessel);
      } catch (const AbgleichPruefFehler&) {
        // It names a row that is gone as well: so is this one.
      }
      if (nr) continue;
      aus.push_back({t.name, s.schluessel, true, uhr, hoechste(s.uhren), {}});
      s.geloescht = uhr;
      _merke(t, s);
    }
  }
  return aus;
}

// Finds the local number for a uuid, from the living row or else from its deleted shadow. Without
// wiederholen, that second number belongs to a row that is not there at the moment. nullopt means
// the uuid was never seen here.
std::optional<std::int64_t> AbgleichRepository::_lokaleNr(Table ziel, const std::string& uuid,
                                                          bool wiederholen) {
  const Tabelle& z = _tabelle(ziel);
  const auto live = _abfrage(
      "SELECT " + bezeichner(z.nrSpalte) + " AS nr FROM " + bezeichner(z.name) + " WHERE uuid = ?",
      {uuid});
  if (!live.empty()) return live.at(0).integer("nr");
  const auto grab = _grab(z, uuid);
  if (!grab) return std::nullopt;
  // A service edited there whose user, employer or item was deleted here: the row it needs
  // comes back as it was, since an edit wins over a delete.
  if (wiederholen) {
    Schatten s = *grab;
    // The old number is given back, so whatever still holds that number locally fits again.
    _einfuegen(z, uuid, s.werte, s.zeile);
    s.geloescht.reset();
    _merke(z, s);
  }
  return grab->zeile;
}

// Turns a received token into a value for this column and throws AbgleichPruefFehler if it does
// not fit. An integer is accepted in a REAL column, but a real is refused in an integer one.
// wiederholen is passed on to _lokaleNr and lets a deleted target come back.
db::Value AbgleichRepository::_wert(const Tabelle& t, const Spalte& s, const std::string& tok,
                                    const std::map<std::string, std::string>& werte,
                                    bool wiederholen) {
  if (tok.size() > kGroessterWert) throw AbgleichPruefFehler(t.name + "." + s.name + ": zu lang");
  if (tok == "n") return Value{};
  // An empty token gets a letter that matches no case, so it ends in one of the errors below.
  const char art = tok.empty() ? ' ' : tok[0];
  const std::string rest = tok.size() > 1 ? tok.substr(1) : std::string();
  if (art == '@') {
    const auto ziel = _ziel(t, s, werte);
    if (!ziel) throw AbgleichPruefFehler(t.name + "." + s.name + ": kein Verweis");
    const auto nr = _lokaleNr(*ziel, rest, wiederholen);
    if (!nr) throw AbgleichPruefFehler(t.name + "." + s.name + ": Verweis auf Unbekanntes");
    return *nr;
  }
  // A plain number in a reference column is a row number of the other computer and would point at
  // some unrelated row here.
  if (_ziel(t, s, werte)) throw AbgleichPruefFehler(t.name + "." + s.name + ": Verweis erwartet");
  // stoll and stod throw when there are no digits or the number is out of range. The catch lets
  // these cases fall through to the same error as a wrong type.
  try {
    std::size_t gelesen = 0;
    if (art == 'i' && (s.typ == 'i' || s.typ == 'r' || s.typ == '?')) {
      const long long v = std::stoll(rest, &gelesen);
      // Both functions stop at the first character they cannot use: for "i12x" two characters are
      // read out of three, and the value is refused.
      if (gelesen == rest.size()) return std::int64_t{v};
    } else if (art == 'r' && (s.typ == 'r' || s.typ == '?')) {
      const double v = std::stod(rest, &gelesen);
      if (gelesen == rest.size()) return v;
    } else if (art == 't' && (s.typ == 't' || s.typ == '?')) {
      return rest;
    }
  } catch (const std::exception&) {
  }
  throw AbgleichPruefFehler(t.name + "." + s.name + ": falscher Typ");
}

// Returns the row number of the new row. nr asks for a certain number and counts only for tables
// with a uuid. Columns missing from werte are left out of the statement, so the database fills in
// their defaults.
std::int64_t AbgleichRepository::_einfuegen(const Tabelle& t, const std::string& schluessel,
                                            const std::map<std::string, std::string>& werte,
                                            std::optional<std::int64_t> nr) {
  std::string spalten, fragen;
  std::vector<Value> v;
  // Adds to the column list, the question marks and the values together, so the three stay in
  // step.
  const auto dazu = [&](const std::string& name, Value wert) {
    spalten += (spalten.empty() ? "" : ", ") + bezeichner(name);
    fragen += fragen.empty() ? "?" : ", ?";
    v.push_back(std::move(wert));
  };
  if (t.mitUuid) dazu("uuid", schluessel);
  if (nr && t.mitUuid) dazu(t.nrSpalte, *nr);
  for (const Spalte& s : t.spalten) {
    const auto it = werte.find(s.name);
    if (it == werte.end()) continue;
    // Only a service brings back the deleted rows it points at. Those inserts happen here, before
    // the service's own.
    dazu(s.name, _wert(t, s, it->second, werte, t.table == Table::Dienste));
  }
  // Checked before the INSERT: a field this database does not have refuses the row and is not lost
  // silently.
  for (const auto& [name, wert] : werte) {
    bool bekannt = name == "uuid";
    for (const Spalte& s : t.spalten) bekannt = bekannt || s.name == name;
    if (!bekannt) throw AbgleichPruefFehler(t.name + "." + name + ": unbekannte Spalte");
  }
  _ausfuehren("INSERT INTO " + bezeichner(t.name) + " (" + spalten + ") VALUES (" + fragen + ")",
              v);
  return _c.lastInsertRowId();
}

// Gives nullopt when no row has this key, but throws when the key itself cannot be read: too few
// parts, or a reference to something unknown. Callers treat the two cases differently.
std::optional<std::int64_t> AbgleichRepository::_findeLokal(const Tabelle& t,
                                                            const std::string& schluessel) {
  if (t.mitUuid) {
    const auto z =
        _abfrage("SELECT rowid AS nr FROM " + bezeichner(t.name) + " WHERE uuid = ?", {schluessel});
    if (z.empty()) return std::nullopt;
    return z.at(0).integer("nr");
  }
  std::vector<std::string> teile;
  aufSpalten(schluessel, teile, kSchluesselTrenner);
  std::map<std::string, std::string> werte;
  std::string bedingung;
  std::vector<Value> v;
  std::size_t i = 0;
  // All parts are collected before any is converted, since _wert may need one key column to find
  // the target of another. The parts follow the column order that _schluessel used.
  for (const Spalte& s : t.spalten) {
    if (!s.schluessel) continue;
    if (i >= teile.size()) throw AbgleichPruefFehler(t.name + ": Schlüssel unvollständig");
    werte[s.name] = teile[i++];
  }
  for (const Spalte& s : t.spalten) {
    if (!s.schluessel) continue;
    const Value wert = _wert(t, s, werte[s.name], werte, false);
    // IS also matches null with null; with = a key that has an empty column would never be found.
    bedingung += (bedingung.empty() ? "" : " AND ") + bezeichner(s.name) + " IS ?";
    v.push_back(wert);
  }
  const auto z =
      _abfrage("SELECT rowid AS nr FROM " + bezeichner(t.name) + " WHERE " + bedingung, v);
  if (z.empty()) return std::nullopt;
  return z.at(0).integer("nr");
}

// Stores both versions for the user to choose from. An empty map stands for the deleted version,
// which is how fassungBehalten reads it.
void AbgleichRepository::_konflikt(const Tabelle& t, const std::string& schluessel,
                                   std::optional<std::int64_t> zeile, const char* art,
                                   const std::map<std::string, std::string>& hier,
                                   const std::map<std::string, std::string>& dort,
                                   const std::string& rechner, std::int64_t jetzt) {
  _ausfuehren(
      "INSERT INTO AbgleichKonflikt (tabelle, schluessel, zeile, art, hier, dort, rechner, "
      "zeitpunkt) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {t.name, schluessel, zeile ? Value{*zeile} : Value{}, std::string(art), packe(hier),
       packe(dort), rechner, jetzt});
}

// The merge of one row: each field the later clock wins. A field changed on both sides while
// apart (the writer's field was not the one here) keeps the losing version as a conflict. A
// delete against an edit here keeps the edit, and an edit against a delete here brings the row
// back; either way the conflict says so. A snapshot fills in and never removes.
void AbgleichRepository::anwenden(const abgleich::Zeile& zeile, bool schnappschuss,
                                  const std::string& rechner, std::int64_t jetzt, bool behalten) {
  const Tabelle* tp = _tabelleNamens(zeile.tabelle);
  if (tp == nullptr) throw AbgleichPruefFehler("unbekannte Tabelle " + zeile.tabelle);
  const Tabelle& t = *tp;
  if (zeile.schluessel.empty()) throw AbgleichPruefFehler(t.name + ": ohne Schlüssel");
  std::optional<std::int64_t> nr;
  try {
    nr = _findeLokal(t, zeile.schluessel);
  } catch (const AbgleichPruefFehler&) {
    // A key naming a row that is neither here nor gone: a removal of it is nothing.
    if (zeile.geloescht) return;
    // An edit with such a key cannot be placed, so the error goes on to the caller.
    throw;
  }

  if (zeile.geloescht) {
    if (schnappschuss) return;
    if (!nr) return;
    auto s = _schatten(t, *nr);
    const auto werte = _leseZeile(t, *nr);
    const std::string hier = s ? hoechste(s->uhren) : std::string();
    // Looks through each column of Dienste that points at this table; a row that a service still
    // uses must not go.
    bool benutzt = false;
    if (t.mitUuid && t.table != Table::Dienste) {
      const Tabelle& d = _tabelle(Table::Dienste);
      for (const Spalte& sp : d.spalten) {
        if (sp.ziel == t.table) {
          benutzt = benutzt || !_abfrage("SELECT 1 AS ja FROM Dienste WHERE " +
                                             bezeichner(sp.name) + " = ? LIMIT 1",
                                         {*nr})
                                    .empty();
        }
      }
    }
    // hier later than the basis means an edit here that the deleter did not know of. With basis K5
    // and a latest clock K7 here the row stays; with K5 on both sides it goes.
    if (hier > zeile.basis || benutzt || behalten) {
      _konflikt(t, zeile.schluessel, nr, "loeschung_dort", *werte, {}, rechner, jetzt);
      return;
    }
    _ausfuehren("DELETE FROM " + bezeichner(t.name) + " WHERE rowid = ?", {*nr});
    // The values are kept with the delete, so a later edit or a service that needs the row can
    // bring it back. A row without a shadow gets one from what was just read.
    Schatten grab = s ? *s : Schatten{*nr, zeile.schluessel, *werte, {}, {}};
    grab.geloescht = zeile.uhr;
    _merke(t, grab);
    return;
  }

  if (nr) {
    auto werte = *_leseZeile(t, *nr);
    Schatten s = _schatten(t, *nr).value_or(Schatten{*nr, zeile.schluessel, werte, {}, {}});
    // The comparison uses the row as it stands now; only the clocks come from the shadow.
    s.werte = werte;
    s.werte.erase("uuid");
    std::map<std::string, std::string> neu;
    bool konflikt = false;
    auto dort = s.werte;
    for (const abgleich::Feld& f : zeile.felder) {
      const std::string hier = s.uhren.count(f.spalte) ? s.uhren[f.spalte] : std::string();
      const std::string lokal = s.werte.count(f.spalte) ? s.werte[f.spalte] : std::string("n");
      // The same clock means the same edit, already here, so receiving a record twice changes
      // nothing.
      if (f.uhr == hier) continue;
      const bool nehmen = f.uhr > hier;
      // Suppose the field here has clock K5. An incoming K7 with basis K5 simply follows it. K7
      // with basis K3 was written without knowing K5: it still wins, but the version here is kept
      // as a conflict. An incoming K4 loses and is kept as well. Equal values, or a field without
      // a clock here, make no conflict.
      if (!schnappschuss && lokal != f.wert && !hier.empty() && (!nehmen || f.basis != hier)) {
        konflikt = true;
      }
      // Also filled with fields that lose, so the conflict shows the other side's version of the
      // row laid over this one.
      dort[f.spalte] = f.wert;
      if (nehmen) {
        neu[f.spalte] = f.wert;
        s.uhren[f.spalte] = f.uhr;
      }
    }
    // Must come before the update below, while s.werte still holds the version from here.
    if (konflikt) _konflikt(t, zeile.schluessel, nr, "felder", s.werte, dort, rechner, jetzt);
    if (neu.empty()) return;
    std::string setzen;
    std::vector<Value> v;
    // All new values are put in first, because a reference can depend on another field that
    // changes in the same record, as ziel_id does on art.
    auto alle = s.werte;
    for (const auto& [spalte, wert] : neu) alle[spalte] = wert;
    for (const auto& [spalte, wert] : neu) {
      const Spalte* sp = nullptr;
      for (const Spalte& x : t.spalten) sp = x.name == spalte ? &x : sp;
      if (sp == nullptr) throw AbgleichPruefFehler(t.name + "." + spalte + ": unbekannte Spalte");
      setzen += (setzen.empty() ? "" : ", ") + bezeichner(spalte) + " = ?";
      v.push_back(_wert(t, *sp, wert, alle, t.table == Table::Dienste));
      s.werte[spalte] = wert;
    }
    v.push_back(*nr);
    _ausfuehren("UPDATE " + bezeichner(t.name) + " SET " + setzen + " WHERE rowid = ?", v);
    _merke(t, s);
    return;
  }

  std::map<std::string, std::string> werte;
  std::map<std::string, std::string> uhren;
  std::optional<std::int64_t> alteNr;
  const auto grab = _grab(t, zeile.schluessel);
  std::string neueste;
  for (const abgleich::Feld& f : zeile.felder) neueste = std::max(neueste, f.uhr);
  if (grab) {
    // A snapshot's row deleted here after it was taken stays deleted.
    if (schnappschuss && neueste <= *grab->geloescht) return;
    // The received fields are laid over the values kept at the delete, so an edit of a single
    // field brings back the entire row.
    werte = grab->werte;
    uhren = grab->uhren;
    alteNr = grab->zeile;
  }
  for (const abgleich::Feld& f : zeile.felder) {
    werte[f.spalte] = f.wert;
    uhren[f.spalte] = f.uhr;
  }
  // The rules that span rows: one learned word per kind, one calendar origin per user and
  // occurrence. Of two made apart, the later stays, on both computers alike.
  if (const auto andereNr = _nebenbuhler(t, werte)) {
    auto s = _schatten(t, *andereNr);
    const std::string ihre = s ? hoechste(s->uhren) : std::string();
    // The row here is later, so the received one is dropped without a conflict. With equal clocks
    // the received one stays.
    if (ihre > neueste) return;
    _ausfuehren("DELETE FROM " + bezeichner(t.name) + " WHERE rowid = ?", {*andereNr});
    if (s) {
      s->geloescht = neueste;
      _merke(t, *s);
    }
  }
  const std::int64_t neu = _einfuegen(t, zeile.schluessel, werte, alteNr);
  // aenderungen sets the basis to the clock of the delete when a row is brought back on purpose.
  // Any other basis means the writer did not know of this delete.
  if (grab && !schnappschuss && zeile.basis != *grab->geloescht) {
    _konflikt(t, zeile.schluessel, neu, "loeschung_hier", {}, werte, rechner, jetzt);
  }
  // The row may have got a new number, and then the old deleted shadow can remain beside this one;
  // _grab copes with several.
  _merke(t, Schatten{neu, zeile.schluessel, werte, uhren, {}});
}

// Returns the number of a row that may not exist beside the one about to be inserted, or nullopt;
// tables other than the two below have no such rule. anwenden deletes by this number as rowid, so
// nr must be the row number of the table. The new row must not be inserted yet, or a learned word
// would find itself.
std::optional<std::int64_t> AbgleichRepository::_nebenbuhler(
    const Tabelle& t, const std::map<std::string, std::string>& werte) {
  const auto wert = [&](const char* name) {
    for (const Spalte& s : t.spalten) {
      if (s.name == name && werte.count(name)) return _wert(t, s, werte.at(name), werte, false);
    }
    throw AbgleichPruefFehler(t.name + "." + name + ": fehlt");
  };
  db::Rows andere;
  if (t.table == Table::KalenderRegel) {
    andere = _abfrage("SELECT regel_id AS nr FROM KalenderRegel WHERE art = ? AND wort = ?",
                      {wert("art"), wert("wort")});
  } else if (t.table == Table::KalenderHerkunft) {
    const Value dienst = wert("dienste_id");
    // The user is found through the service, so the service must already be here. IS lets two
    // services without a user count as having the same one, and a missing recurrence_id is
    // searched as empty text.
    andere = _abfrage(
        "SELECT h.dienste_id AS nr FROM KalenderHerkunft h JOIN Dienste d ON d.dienste_id = "
        "h.dienste_id WHERE h.uid = ? AND h.recurrence_id = ? AND d.benutzer_id IS (SELECT "
        "benutzer_id FROM Dienste WHERE dienste_id = ?) AND h.dienste_id <> ?",
        {wert("uid"), werte.count("recurrence_id") ? wert("recurrence_id") : Value{std::string()},
         dienst, dienst});
  }
  if (andere.empty()) return std::nullopt;
  return andere.at(0).integer("nr");
}

// Merging field by field can leave two rows marked as default, one from each computer. The mark
// with the latest clock stays and the others are cleared.
void AbgleichRepository::eineMarkeJeTabelle() {
  for (const TableInfo& info : allTables()) {
    if (info.defaultColumn == nullptr) continue;
    const Tabelle& t = _tabelle(info.table);
    const auto markiert = _abfrage("SELECT rowid AS nr FROM " + bezeichner(t.name) + " WHERE " +
                                   bezeichner(info.defaultColumn) + " = 1");
    if (markiert.size() < 2) continue;
    std::int64_t behalten = 0;
    std::string spaeteste;
    for (const db::Row& z : markiert) {
      const auto s = _schatten(t, z.integer("nr"));
      const std::string uhr =
          s && s->uhren.count(info.defaultColumn) ? s->uhren.at(info.defaultColumn) : "";
      // The first row is taken in any case; after that only a strictly later clock replaces it, so
      // a mark without a clock loses to one that has a clock.
      if (behalten == 0 || uhr > spaeteste) {
        behalten = z.integer("nr");
        spaeteste = uhr;
      }
    }
    for (const db::Row& z : markiert) {
      const std::int64_t nr = z.integer("nr");
      if (nr == behalten) continue;
      _ausfuehren("UPDATE " + bezeichner(t.name) + " SET " + bezeichner(info.defaultColumn) +
                      " = 0 WHERE rowid = ?",
                  {nr});
      if (auto s = _schatten(t, nr)) {
        // The shadow is cleared along with the row, so aenderungen sees no difference and does not
        // send this as an edit.
        s->werte[info.defaultColumn] = "i0";
        _merke(t, *s);
      }
    }
  }
}

// The kind is stored as text, and a replacement goes before a snapshot: ersetztBis 12 gives
// "ersetzt:12" whatever schnappschuss says. Returns the number of the new entry.
std::int64_t AbgleichRepository::ausgangEinfuegen(bool schnappschuss, const std::string& inhalt,
                                                  std::int64_t ersetztBis) {
  const std::string art = ersetztBis > 0  ? "ersetzt:" + std::to_string(ersetztBis)
                          : schnappschuss ? "schnappschuss"
                                          : "aenderungen";
  _ausfuehren("INSERT INTO AbgleichAusgang (art, inhalt) VALUES (?, ?)", {art, inhalt});
  return _c.lastInsertRowId();
}

std::int64_t AbgleichRepository::ausgangWiederhergestellt(const std::string& inhalt) {
  _ausfuehren("INSERT INTO AbgleichAusgang (art, inhalt) VALUES ('wiederhergestellt', ?)",
              {inhalt});
  return _c.lastInsertRowId();
}

// Returns the entries after folge in ascending order, without removing them; ausgangBis does that.
std::vector<AbgleichRepository::Ausgang> AbgleichRepository::ausgangAb(std::int64_t folge) {
  std::vector<Ausgang> aus;
  for (const db::Row& z :
       _abfrage("SELECT folge, art, inhalt FROM AbgleichAusgang WHERE folge > ? ORDER BY folge",
                {folge})) {
    const std::string art = z.text("art");
    // The prefix is eight characters long, so "ersetzt:12" yields 12. Other kinds yield 0.
    const std::int64_t ersetzt = art.starts_with("ersetzt:") ? std::stoll(art.substr(8)) : 0;
    const bool wiederhergestellt = art == "wiederhergestellt";
    // A replacement is reported as a snapshot too; only plain changes and restored entries are
    // not.
    aus.push_back({z.integer("folge"), art != "aenderungen" && !wiederhergestellt, z.text("inhalt"),
                   ersetzt, wiederhergestellt});
  }
  return aus;
}

void AbgleichRepository::ausgangBis(std::int64_t folge) {
  _ausfuehren("DELETE FROM AbgleichAusgang WHERE folge <= ?", {folge});
}

// SQLite keeps this counter apart from the rows, so the answer holds even after ausgangBis has
// emptied the table. Before the first entry there is no counter, and the result is 0.
std::int64_t AbgleichRepository::hoechsteVergebeneFolge() {
  const auto z = _abfrage("SELECT seq FROM sqlite_sequence WHERE name = 'AbgleichAusgang'");
  return z.empty() ? 0 : z.at(0).integer("seq");
}

// Deleting the rows alone would let the numbering run on; with the counter gone as well, the next
// entry is 1.
void AbgleichRepository::neueFolge() {
  _ausfuehren("DELETE FROM AbgleichAusgang WHERE folge > 0");
  _ausfuehren("DELETE FROM sqlite_sequence WHERE name = 'AbgleichAusgang'");
}

// A computer nothing was read from yet gives 0, which lies below the first number, so reading
// begins at the start.
std::int64_t AbgleichRepository::gelesenBis(const std::string& rechner) {
  const auto z = _abfrage("SELECT folge FROM AbgleichGelesen WHERE rechner = ?", {rechner});
  return z.empty() ? 0 : z.at(0).integer("folge");
}

void AbgleichRepository::setzeGelesen(const std::string& rechner, std::int64_t folge) {
  _ausfuehren("INSERT OR REPLACE INTO AbgleichGelesen (rechner, folge) VALUES (?, ?)",
              {rechner, folge});
}

std::vector<AbgleichRepository::Konflikt> AbgleichRepository::offeneKonflikte() {
  std::vector<Konflikt> aus;
  for (const db::Row& z :
       _abfrage("SELECT konflikt_id, tabelle, art, hier, dort, rechner FROM AbgleichKonflikt WHERE "
                "erledigt = 0 ORDER BY konflikt_id")) {
    aus.push_back({z.integer("konflikt_id"), z.text("tabelle"), z.text("art"),
                   entpacke(z.text("hier")), entpacke(z.text("dort")), z.text("rechner")});
  }
  return aus;
}

// Writes the version the user chose into the table and closes the conflict. One that is unknown or
// already closed is left alone, so a second call does nothing.
void AbgleichRepository::fassungBehalten(std::int64_t konflikt, bool hier) {
  const auto zeilen = _abfrage(
      "SELECT tabelle, schluessel, art, hier, dort FROM AbgleichKonflikt WHERE "
      "konflikt_id = ? AND erledigt = 0",
      {konflikt});
  if (zeilen.empty()) return;
  const db::Row& k = zeilen.at(0);
  const Tabelle* t = _tabelleNamens(k.text("tabelle"));
  if (t == nullptr) return;
  const auto fassung = entpacke(k.text(hier ? "hier" : "dort"));
  const auto nr = _findeLokal(*t, k.text("schluessel"));
  if (fassung.empty()) {
    // The chosen version is the deleted one.
    if (nr) _ausfuehren("DELETE FROM " + bezeichner(t->name) + " WHERE rowid = ?", {*nr});
  } else if (!nr) {
    // No old number is asked for, so the row may come back with a different one.
    _einfuegen(*t, k.text("schluessel"), fassung, std::nullopt);
  } else {
    const auto jetzt = *_leseZeile(*t, *nr);
    std::string setzen;
    std::vector<Value> v;
    for (const Spalte& s : t->spalten) {
      const auto it = fassung.find(s.name);
      // Only columns that differ are written; if the chosen version is already in place, no UPDATE
      // runs.
      if (it == fassung.end() || (jetzt.count(s.name) && jetzt.at(s.name) == it->second)) continue;
      setzen += (setzen.empty() ? "" : ", ") + bezeichner(s.name) + " = ?";
      v.push_back(_wert(*t, s, it->second, fassung, false));
    }
    if (!setzen.empty()) {
      v.push_back(*nr);
      _ausfuehren("UPDATE " + bezeichner(t->name) + " SET " + setzen + " WHERE rowid = ?", v);
    }
  }
  // A row kept here that the other computer deleted goes to it again, as a change of now.
  if (hier && nr && k.text("art") == "loeschung_dort" && !t->spalten.empty()) {
    // With its values blanked, the shadow differs from the row in each field, so the next
    // aenderungen for this row sends it whole. The clocks stay and serve as the basis.
    _ausfuehren("UPDATE AbgleichZeile SET werte = '' WHERE tabelle = ? AND zeile = ?",
                {t->name, *nr});
    const std::string spalte = bezeichner(t->spalten.front().name);
    // Sets a column to itself: no value changes, but for SQLite it is an update of the row, so
    // triggers and update hooks see it.
    _ausfuehren(
        "UPDATE " + bezeichner(t->name) + " SET " + spalte + " = " + spalte + " WHERE rowid = ?",
        {*nr});
  }
  // Comes last, so a version that is refused with an exception leaves the conflict open.
  _ausfuehren("UPDATE AbgleichKonflikt SET erledigt = 1 WHERE konflikt_id = ?", {konflikt});
}

}  // namespace orvel::daten
