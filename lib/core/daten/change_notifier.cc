#include "daten/change_notifier.h"

#include <utility>

namespace orvel::daten {

struct ChangeNotifier::Subscription::Listeners {
  std::map<int, Listener> byId;
  int nextId = 1;
};

ChangeNotifier::Subscription::Subscription(Subscription&& other) noexcept
    : _listeners(std::move(other._listeners)), _id(other._id) {
  other._listeners.reset();
}

ChangeNotifier::Subscription& ChangeNotifier::Subscription::operator=(
    Subscription&& other) noexcept {
  if (this != &other) {
    reset();
    _listeners = std::move(other._listeners);
    _id = other._id;
    other._listeners.reset();
  }
  return *this;
}

ChangeNotifier::Subscription::~Subscription() { reset(); }

void ChangeNotifier::Subscription::reset() {
  if (auto listeners = _listeners.lock()) listeners->byId.erase(_id);
  _listeners.reset();
}

ChangeNotifier::ChangeNotifier() : _listeners(std::make_shared<Subscription::Listeners>()) {}

ChangeNotifier::Subscription ChangeNotifier::subscribe(Listener listener) {
  const int id = _listeners->nextId++;
  _listeners->byId.emplace(id, std::move(listener));
  return Subscription(_listeners, id);
}

void ChangeNotifier::notify(const Change& change) const {
  // A listener that unsubscribes others (a screen closing another) must not leave this loop
  // with a dangling entry, so it walks the ids and looks each one up again.
  std::vector<int> ids;
  ids.reserve(_listeners->byId.size());
  for (const auto& [id, listener] : _listeners->byId) ids.push_back(id);
  for (int id : ids) {
    auto it = _listeners->byId.find(id);
    if (it == _listeners->byId.end()) continue;
    Listener listener = it->second;
    listener(change);
  }
}

}  // namespace orvel::daten
