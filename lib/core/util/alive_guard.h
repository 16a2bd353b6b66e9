#pragma once

#include <memory>
#include <utility>

namespace orvel {

// Answers that may arrive after their owner is gone (a dialog, a closed screen, a save
// dialog) ask this guard first. It lives and dies with its owner; copies of a watch or a
// wrapped callback only observe it.
class AliveGuard {
 public:
  class Watch {
   public:
    bool alive() const { return !_token.expired(); }

   private:
    friend class AliveGuard;
    explicit Watch(std::weak_ptr<const int> token) : _token(std::move(token)) {}
    std::weak_ptr<const int> _token;
  };

  AliveGuard() = default;
  // A moved or copied owner is another owner: it gets a guard of its own.
  AliveGuard(const AliveGuard&) : AliveGuard() {}
  AliveGuard& operator=(const AliveGuard&) { return *this; }

  Watch watch() const { return Watch(_token); }

  // f, called only while the owner lives; afterwards a call does nothing.
  template <typename F>
  auto wrap(F f) const {
    return [watch = watch(), f = std::move(f)](auto&&... args) {
      if (watch.alive()) f(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<const int> _token = std::make_shared<const int>(0);
};

}  // namespace orvel
