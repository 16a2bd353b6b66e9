#include <algorithm>
#include <unordered_set>

#include "daten/change_notifier.h"

namespace orvel::daten {

Change::Change(Table table, std::vector<std::int64_t> ids) {
  addTable(table);
  for (std::int64_t id : ids) add(table, ChangeKind::update, id);
}

Change Change::everythingReplaced() {
  Change c;
  c._everything = true;
  return c;
}

void Change::addTable(Table table) {
  if (std::find(_tables.begin(), _tables.end(), table) == _tables.end()) _tables.push_back(table);
}

void Change::add(Table table, ChangeKind kind, std::int64_t id) {
  addTable(table);
  _rows.push_back({table, kind, id});
}

void Change::addAll(const Change& other) {
  _everything = _everything || other._everything;
  for (Table t : other._tables) addTable(t);
  _rows.insert(_rows.end(), other._rows.begin(), other._rows.end());
}

bool Change::touches(Table t) const {
  return _everything || std::find(_tables.begin(), _tables.end(), t) != _tables.end();
}

namespace {

// A master-data delete or an import names tens of thousands of rows: each id once, in one pass.
template <typename Passt>
std::vector<std::int64_t> einmalJe(const std::vector<Change::Row>& rows, Passt passt) {
  std::vector<std::int64_t> ergebnis;
  std::unordered_set<std::int64_t> gesehen;
  for (const Change::Row& r : rows) {
    if (passt(r) && gesehen.insert(r.id).second) ergebnis.push_back(r.id);
  }
  return ergebnis;
}

}  // namespace

std::vector<std::int64_t> Change::ids(Table table) const {
  return einmalJe(_rows, [table](const Row& r) { return r.table == table; });
}

std::vector<std::int64_t> Change::ids(Table table, ChangeKind kind) const {
  return einmalJe(_rows,
                  [table, kind](const Row& r) { return r.table == table && r.kind == kind; });
}

std::vector<Table> Change::tables() const {
  std::vector<Table> ergebnis;
  for (Table t : kJedeTabelle) {
    if (touches(t)) ergebnis.push_back(t);
  }
  return ergebnis;
}

}  // namespace orvel::daten
