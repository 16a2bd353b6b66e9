#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "daten/tables.h"
#include "util/signal.h"

namespace orvel::daten {

// One write that went through: which table, and which rows. No ids means rows that are not
// named one by one (a mark cleared on every row, an import). A restore replaces the whole
// file: then every table changed, and `table` names none of them in particular.
struct Change {
  Table table;
  std::vector<std::int64_t> ids;
  bool everything = false;

  static Change everythingReplaced() { return {Table::Benutzer, {}, true}; }
  // Whether what a listener shows from this table may be out of date now.
  bool touches(Table t) const { return everything || table == t; }
};

// Tells whoever listens that a repository wrote, so that an open screen can load again.
// Listeners run on the caller's thread, in the order they subscribed, after the write has
// been committed. A listener may subscribe or unsubscribe while it runs.
class ChangeNotifier {
 public:
  using Listener = std::function<void(const Change&)>;
  using Subscription = orvel::Subscription;

  ChangeNotifier() = default;
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;

  [[nodiscard]] Subscription subscribe(Listener listener) {
    return _signal.subscribe(std::move(listener));
  }
  void notify(const Change& change) const { _signal.emit(change); }

 private:
  Signal<const Change&> _signal;
};

}  // namespace orvel::daten
