#include "kalender/kalender_zuordnung.h"

#include <sstream>
#include <utility>

#include "util/kleinbuchstaben.h"

namespace orvel::kalender {

namespace {

// Words shorter than this ("St.", "mit", "der") say nothing about an item.
constexpr std::size_t kKuerzestesWort = 4;

std::string getrimmt(const std::string& text) {
  const auto a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const auto b = text.find_last_not_of(" \t\r\n");
  return text.substr(a, b - a + 1);
}

bool enthaelt(const std::string& text, const std::string& wort) {
  return !wort.empty() && text.find(wort) != std::string::npos;
}

// Keeps the candidate with the longest hit; an equal hit keeps the earlier one.
struct Bester {
  std::optional<std::int64_t> id;
  std::size_t laenge = 0;
  void pruefe(std::int64_t kandidat, std::size_t treffer) {
    if (treffer > laenge) {
      id = kandidat;
      laenge = treffer;
    }
  }
};

}  // namespace

KalenderZuordnung::KalenderZuordnung(std::vector<daten::Gemeinde> gemeinden,
                                     std::vector<daten::Entgelt> entgelte,
                                     std::vector<daten::KalenderRegel> regeln)
    : _gemeinden(std::move(gemeinden)),
      _entgelte(std::move(entgelte)),
      _regeln(std::move(regeln)) {}

std::optional<std::int64_t> KalenderZuordnung::_regel(const char* art,
                                                      const std::string& text) const {
  Bester bester;
  for (const daten::KalenderRegel& r : _regeln) {
    if (r.art == art && enthaelt(text, r.wort)) bester.pruefe(r.zielId, r.wort.size());
  }
  return bester.id;
}

std::optional<std::int64_t> KalenderZuordnung::gemeindeFuer(const KalenderTermin& t) const {
  const std::string text = kleinbuchstaben(t.ort + "\n" + t.titel);
  const auto regel = _regel(daten::KalenderRegel::kGemeinde, text);
  bool regelGiltNoch = false;
  for (const daten::Gemeinde& g : _gemeinden) regelGiltNoch |= regel && g.gemeindeId == *regel;
  if (regelGiltNoch) return regel;
  Bester bester;
  for (const daten::Gemeinde& g : _gemeinden) {
    for (const auto& feld : {g.name, g.ort}) {
      const std::string wort = kleinbuchstaben(getrimmt(feld.value_or("")));
      if (wort.size() >= kKuerzestesWort && enthaelt(text, wort)) {
        bester.pruefe(g.gemeindeId, wort.size());
      }
    }
  }
  if (bester.id) return bester.id;
  for (const daten::Gemeinde& g : _gemeinden) {
    if (g.gemeindedefault.value_or(0) != 0) return g.gemeindeId;
  }
  return std::nullopt;
}

std::optional<std::int64_t> KalenderZuordnung::entgeltFuer(const KalenderTermin& t) const {
  const std::string text = kleinbuchstaben(t.titel);
  const auto regel = _regel(daten::KalenderRegel::kEntgelt, text);
  bool regelGiltNoch = false;
  for (const daten::Entgelt& e : _entgelte) regelGiltNoch |= regel && e.entgeltId == *regel;
  if (regelGiltNoch) return regel;
  Bester bester;
  for (const daten::Entgelt& e : _entgelte) {
    const std::string name = kleinbuchstaben(getrimmt(e.artDesDienstes.value_or("")));
    // The whole name counts more than any single word of it.
    if (enthaelt(text, name)) bester.pruefe(e.entgeltId, name.size() * 2);
    std::istringstream woerter(name);
    for (std::string wort; woerter >> wort;) {
      if (wort.size() >= kKuerzestesWort && enthaelt(text, wort)) {
        bester.pruefe(e.entgeltId, wort.size());
      }
    }
  }
  if (bester.id) return bester.id;
  for (const daten::Entgelt& e : _entgelte) {
    if (e.entgeltDefault.value_or(0) != 0) return e.entgeltId;
  }
  return std::nullopt;
}

std::string KalenderZuordnung::wortFuerGemeinde(const KalenderTermin& t) {
  const std::string ort = getrimmt(t.ort);
  return kleinbuchstaben(ort.empty() ? getrimmt(t.titel) : ort);
}

std::string KalenderZuordnung::wortFuerEntgelt(const KalenderTermin& t) {
  return kleinbuchstaben(getrimmt(t.titel));
}

}  // namespace orvel::kalender
