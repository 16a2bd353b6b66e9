#include <algorithm>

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

std::vector<std::int64_t> Change::ids(Table table) const {
  std::vector<std::int64_t> ergebnis;
  for (const Row& r : _rows) {
    if (r.table == table && std::find(ergebnis.begin(), ergebnis.end(), r.id) == ergebnis.end()) {
      ergebnis.push_back(r.id);
    }
  }
  return ergebnis;
}

std::vector<std::int64_t> Change::ids(Table table, ChangeKind kind) const {
  std::vector<std::int64_t> ergebnis;
  for (const Row& r : _rows) {
    if (r.table == table && r.kind == kind &&
        std::find(ergebnis.begin(), ergebnis.end(), r.id) == ergebnis.end()) {
      ergebnis.push_back(r.id);
    }
  }
  return ergebnis;
}

std::vector<Table> Change::tables() const {
  std::vector<Table> ergebnis;
  for (Table t : kJedeTabelle) {
    if (touches(t)) ergebnis.push_back(t);
  }
  return ergebnis;
}

}  // namespace orvel::daten
