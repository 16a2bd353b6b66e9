#include "util/leerraum.h"

namespace orvel {

namespace {

bool istLeerraum(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string_view ohneLeerraumRand(std::string_view text) {
  while (!text.empty() && istLeerraum(text.front())) text.remove_prefix(1);
  while (!text.empty() && istLeerraum(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace orvel
