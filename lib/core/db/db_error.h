#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace orvel::db {

// A failed database operation. Carries SQLite's result code so callers can tell a busy
// or read-only database from a broken statement when they word the message for the user.
class DbError : public std::runtime_error {
 public:
  DbError(int code, const std::string& message) : std::runtime_error(message), _code(code) {}
  // A failure that SQLite's code alone does not explain, with its German explanation.
  DbError(int code, const std::string& message, std::string germanReason)
      : std::runtime_error(message), _code(code), _germanReason(std::move(germanReason)) {}
  int code() const { return _code; }

  // Short German explanation of what went wrong, fit for a message at the bottom of the window.
  std::string germanReason() const;

 private:
  int _code;
  std::string _germanReason;
};

}  // namespace orvel::db
