#include "screens/export/datei_vorschlag.h"

#include <cstdio>

#include "util/zeit.h"

namespace orvel {

namespace {

std::string monat(const LocalDateTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", t.year, t.month);
  return text;
}

std::string zeitraum(std::optional<std::int64_t> vonMs, std::optional<std::int64_t> bisMs) {
  LocalDateTime von{}, bis{};
  const bool mitVon = vonMs && fromEpochMillis(*vonMs).has_value();
  const bool mitBis = bisMs && fromEpochMillis(*bisMs).has_value();
  if (mitVon) von = *fromEpochMillis(*vonMs);
  if (mitBis) bis = *fromEpochMillis(*bisMs);
  if (mitVon && mitBis) {
    if (von.year == bis.year && von.month == bis.month) return monat(von);
    if (von.year == bis.year && von.month == 1 && von.day == 1 && bis.month == 12 &&
        bis.day == 31) {
      return std::to_string(von.year);
    }
    return monat(von) + " bis " + monat(bis);
  }
  if (mitVon) return "ab " + monat(von);
  if (mitBis) return "bis " + monat(bis);
  return {};
}

}  // namespace

std::string exportDateiVorschlag(const std::string& art, const std::vector<std::string>& gemeinden,
                                 std::optional<std::int64_t> von, std::optional<std::int64_t> bis,
                                 const std::string& endung) {
  std::string name = art;
  const auto anhaengen = [&](const std::string& teil) {
    if (!teil.empty()) name += " " + teil;
  };
  if (gemeinden.size() == 1) anhaengen(gemeinden.front());
  anhaengen(zeitraum(von, bis));
  if (gemeinden.size() > 1) anhaengen("(" + std::to_string(gemeinden.size()) + " Dienstgeber)");
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  return name + endung;
}

}  // namespace orvel
