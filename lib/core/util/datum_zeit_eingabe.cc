#include "util/datum_zeit_eingabe.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "util/datum_text.h"
#include "util/leerraum.h"

namespace orvel {

namespace {

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// Digits only, one to `hoechstens` of them.
std::optional<int> zahl(std::string_view teil, std::size_t hoechstens) {
  if (teil.empty() || teil.size() > hoechstens) return std::nullopt;
  int wert = 0;
  for (char c : teil) {
    if (!istZiffer(c)) return std::nullopt;
    wert = wert * 10 + (c - '0');
  }
  return wert;
}

std::vector<std::string_view> teile(std::string_view text, char trenner) {
  std::vector<std::string_view> ergebnis;
  std::size_t von = 0;
  for (;;) {
    const std::size_t bis = text.find(trenner, von);
    ergebnis.push_back(text.substr(von, bis == std::string_view::npos ? bis : bis - von));
    if (bis == std::string_view::npos) return ergebnis;
    von = bis + 1;
  }
}

struct Tag {
  int jahr, monat, tag;
};

// "24.12.2026", "24.12.26", "24.12." and "24.12"; the year is today's when it is missing.
std::optional<Tag> leseTag(std::string_view text, int diesesJahr) {
  std::vector<std::string_view> t = teile(text, '.');
  if (t.size() == 3 && t[2].empty()) t.pop_back();
  if (t.size() != 2 && t.size() != 3) return std::nullopt;
  const auto tag = zahl(t[0], 2);
  const auto monat = zahl(t[1], 2);
  if (!tag || !monat) return std::nullopt;
  int jahr = diesesJahr;
  if (t.size() == 3) {
    if (t[2].size() != 2 && t[2].size() != 4) return std::nullopt;
    const auto j = zahl(t[2], 4);
    if (!j) return std::nullopt;
    jahr = t[2].size() == 2 ? 2000 + *j : *j;
  }
  if (!istTag(jahr, *monat, *tag)) {
    return std::nullopt;
  }
  return Tag{jahr, *monat, *tag};
}

// "17:00", "9:30", "17" and "17 Uhr".
std::optional<std::pair<int, int>> leseZeit(std::string_view text) {
  if (text.size() > 3 && text.substr(text.size() - 3) == "Uhr") {
    text.remove_suffix(3);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  }
  const std::vector<std::string_view> t = teile(text, ':');
  if (t.size() > 2) return std::nullopt;
  const auto stunde = zahl(t[0], 2);
  std::optional<int> minute = 0;
  if (t.size() == 2) {
    if (t[1].size() != 2) return std::nullopt;
    minute = zahl(t[1], 2);
  }
  if (!stunde || !minute || *stunde > 23 || *minute > 59) return std::nullopt;
  return std::pair{*stunde, *minute};
}

bool imBereich(const Tag& t) { return t.jahr >= 1900 && t.jahr <= 2100; }

DatumZeitEingabe::Ergebnis fehler(const char* text) { return {std::nullopt, std::string(text)}; }

}  // namespace

DatumZeitEingabe::Ergebnis DatumZeitEingabe::datumMitZeit(const std::string& eingabe,
                                                          const Bezug& bezug) {
  const std::string_view text = ohneLeerraumRand(eingabe);
  if (text.empty()) return {};
  // The date is what comes before the first blank (or comma); the rest is the time.
  const std::size_t luecke = text.find_first_of(" ,");
  const bool mitDatum = text.find('.') != std::string_view::npos &&
                        (luecke == std::string_view::npos || text.find('.') < luecke);
  std::optional<Tag> tag;
  std::string_view zeitText = text;
  if (mitDatum) {
    if (luecke == std::string_view::npos) return fehler(kKeinDatumMitZeit);
    tag = leseTag(text.substr(0, luecke), bezug.heute.year);
    zeitText = ohneLeerraumRand(text.substr(luecke + 1));
    if (!zeitText.empty() && zeitText.front() == ',')
      zeitText = ohneLeerraumRand(zeitText.substr(1));
    if (!tag) return fehler(kKeinDatumMitZeit);
  }
  const auto zeit = leseZeit(zeitText);
  if (!zeit) return fehler(kKeinDatumMitZeit);

  LocalDateTime ergebnis{};
  if (tag) {
    ergebnis = {tag->jahr, tag->monat, tag->tag, zeit->first, zeit->second};
  } else {
    const std::optional<LocalDateTime> beginn =
        bezug.beginn ? fromEpochMillis(*bezug.beginn) : std::nullopt;
    const LocalDateTime& tagDavon = beginn ? *beginn : bezug.heute;
    ergebnis = {tagDavon.year, tagDavon.month, tagDavon.day, zeit->first, zeit->second};
    if (beginn && std::pair(zeit->first, zeit->second) < std::pair(beginn->hour, beginn->minute)) {
      // The next day; toEpochMillis carries day 32 over into the next month.
      ++ergebnis.day;
      ergebnis = *fromEpochMillis(toEpochMillis(ergebnis));
      ergebnis.hour = zeit->first;
      ergebnis.minute = zeit->second;
    }
  }
  if (!imBereich({ergebnis.year, ergebnis.month, ergebnis.day})) return fehler(kAusserhalb);
  return {toEpochMillis(ergebnis), std::nullopt};
}

DatumZeitEingabe::Ergebnis DatumZeitEingabe::nurDatum(const std::string& eingabe,
                                                      const Bezug& bezug) {
  const std::string_view text = ohneLeerraumRand(eingabe);
  if (text.empty()) return {};
  const std::optional<Tag> tag = leseTag(text, bezug.heute.year);
  if (!tag) return fehler(kKeinDatum);
  if (!imBereich(*tag)) return fehler(kAusserhalb);
  return {toEpochMillis({tag->jahr, tag->monat, tag->tag, 12, 0}), std::nullopt};
}

std::string DatumZeitEingabe::text(std::int64_t millis, bool nurDatum) {
  const std::optional<LocalDateTime> z = fromEpochMillis(millis);
  if (!z) return {};
  char puffer[32];
  if (nurDatum) {
    std::snprintf(puffer, sizeof puffer, "%02d.%02d.%04d", z->day, z->month, z->year);
  } else {
    std::snprintf(puffer, sizeof puffer, "%02d.%02d.%04d %02d:%02d", z->day, z->month, z->year,
                  z->hour, z->minute);
  }
  return puffer;
}

}  // namespace orvel
