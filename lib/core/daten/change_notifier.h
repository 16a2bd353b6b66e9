#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "daten/tables.h"
#include "util/signal.h"

namespace orvel::daten {

enum class ChangeKind { insert, update, remove };

// Everything one committed write changed: for each row, its table, what happened to it and its
// id (the row's own number in SQLite; for the tax tables, whose key has several columns, an
// internal one). A write may also name a table without rows (a mark cleared on every row). A
// restore replaces the whole file: then every table changed and no row is named.
class Change {
 public:
  struct Row {
    Table table;
    ChangeKind kind;
    std::int64_t id;
    friend bool operator==(const Row&, const Row&) = default;
  };

  Change() = default;
  // The rows `ids` of `table` changed (updated), or, without ids, the table as a whole.
  Change(Table table, std::vector<std::int64_t> ids);

  static Change everythingReplaced();

  void add(Table table, ChangeKind kind, std::int64_t id);
  void addTable(Table table);
  void addAll(const Change& other);

  bool everything() const { return _everything; }
  bool empty() const { return !_everything && _tables.empty(); }
  // Whether what a listener shows from this table may be out of date now.
  bool touches(Table t) const;
  // The rows of `table` that changed, in the order of the writes, each once.
  std::vector<std::int64_t> ids(Table table) const;
  std::vector<std::int64_t> ids(Table table, ChangeKind kind) const;
  const std::vector<Row>& rows() const { return _rows; }
  // The tables touched, in the order of kJedeTabelle.
  std::vector<Table> tables() const;

 private:
  std::vector<Row> _rows;
  std::vector<Table> _tables;
  bool _everything = false;
};

// Tells whoever listens that a write was committed, so that an open screen can load again.
// Every commit of the write path is announced once, with everything it changed. Listeners run
// on the caller's thread, in the order they subscribed, after the commit. A listener may
// subscribe or unsubscribe while it runs.
class ChangeNotifier {
 public:
  using Listener = std::function<void(const Change&)>;
  using Subscription = orvel::Subscription;

  ChangeNotifier() = default;
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;

  // A listener that fails cannot make a committed write look failed, nor keep the listeners
  // after it from hearing of it: it says what went wrong itself, or nothing.
  [[nodiscard]] Subscription subscribe(Listener listener) {
    return _signal.subscribe([listener = std::move(listener)](const Change& change) {
      try {
        listener(change);
      } catch (const std::exception&) {
      }
    });
  }
  void notify(const Change& change) const { _signal.emit(change); }

 private:
  Signal<const Change&> _signal;
};

}  // namespace orvel::daten
