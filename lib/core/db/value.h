#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace orvel::db {

// One value of a result row or a bound parameter. monostate stands for NULL.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// Name of the value's storage class, for error messages.
const char* typeName(const Value& v);

}  // namespace orvel::db
