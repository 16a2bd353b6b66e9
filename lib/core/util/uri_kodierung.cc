#include "util/uri_kodierung.h"

#include <string_view>

namespace orvel {

namespace {

bool bleibtUnkodiert(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string encodeUriComponent(const std::string& utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string kodiert;
  kodiert.reserve(utf8.size() * 3);
  for (char zeichen : utf8) {
    const auto c = static_cast<unsigned char>(zeichen);
    if (bleibtUnkodiert(c)) {
      kodiert += zeichen;
    } else {
      kodiert += '%';
      kodiert += kHex[c >> 4];
      kodiert += kHex[c & 0x0F];
    }
  }
  return kodiert;
}

std::string encodeQueryParameters(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string query;
  for (const auto& [key, value] : entries) {
    if (!query.empty()) query += '&';
    query += encodeUriComponent(key);
    query += '=';
    query += encodeUriComponent(value);
  }
  return query;
}

}  // namespace orvel
