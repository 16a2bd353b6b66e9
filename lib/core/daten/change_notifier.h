#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "daten/tables.h"

namespace orvel::daten {

// One write that went through: which table, and which rows. No ids means rows that are not
// named one by one (a mark cleared on every row, an import).
struct Change {
  Table table;
  std::vector<std::int64_t> ids;
};

// Tells whoever listens that a repository wrote, so that an open screen can load again.
// Listeners run on the caller's thread, in the order they subscribed, after the write has
// been committed. A listener may subscribe or unsubscribe while it runs.
class ChangeNotifier {
 public:
  using Listener = std::function<void(const Change&)>;

  // Keeps a listener subscribed for as long as it lives.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();
    void reset();

   private:
    friend class ChangeNotifier;
    struct Listeners;
    Subscription(std::weak_ptr<Listeners> listeners, int id)
        : _listeners(std::move(listeners)), _id(id) {}
    std::weak_ptr<Listeners> _listeners;
    int _id = 0;
  };

  ChangeNotifier();
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;

  [[nodiscard]] Subscription subscribe(Listener listener);
  void notify(const Change& change) const;

 private:
  std::shared_ptr<Subscription::Listeners> _listeners;
};

}  // namespace orvel::daten
