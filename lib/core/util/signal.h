#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace orvel {

// Keeps one listener of a Signal connected for as long as it lives; a state holds it as a
// member, so that its listener goes with it. Outliving the signal is harmless.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : _cancel(std::exchange(other._cancel, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      _cancel = std::exchange(other._cancel, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (auto cancel = std::exchange(_cancel, nullptr)) cancel();
  }

 private:
  std::function<void()> _cancel;
};

// Tells its listeners, in the order they subscribed, on the caller's thread. A listener may
// subscribe or unsubscribe others (or itself) while it runs.
template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Subscription subscribe(Listener listener) {
    const int id = _listeners->nextId++;
    _listeners->byId.emplace(id, std::move(listener));
    return Subscription([weak = std::weak_ptr<Listeners>(_listeners), id] {
      if (auto listeners = weak.lock()) listeners->byId.erase(id);
    });
  }

  void emit(Args... args) const {
    // A listener that unsubscribes another must not leave this loop with a dangling entry,
    // so it walks the ids and looks each one up again. The list itself stays alive even if a
    // listener destroys the owner of the signal.
    const auto listeners = _listeners;
    std::vector<int> ids;
    ids.reserve(listeners->byId.size());
    for (const auto& entry : listeners->byId) ids.push_back(entry.first);
    for (int id : ids) {
      auto it = listeners->byId.find(id);
      if (it == listeners->byId.end()) continue;
      Listener listener = it->second;
      listener(args...);
    }
  }

 private:
  struct Listeners {
    std::map<int, Listener> byId;
    int nextId = 1;
  };
  std::shared_ptr<Listeners> _listeners = std::make_shared<Listeners>();
};

}  // namespace orvel
