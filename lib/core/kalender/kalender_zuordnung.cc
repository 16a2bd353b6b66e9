#include "kalender/kalender_zuordnung.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "util/kleinbuchstaben.h"
#include "util/leerraum.h"

namespace orvel::kalender {

namespace {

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

// Lower case the German way. Text of ASCII alone, most of a calendar, needs no ICU.
std::string klein(std::string_view text) {
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string ergebnis(text);
    for (char& c : ergebnis) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ergebnis;
  }
  return kleinbuchstaben(text);
}

// German case folding: lower case, and "ß" as "ss", so that "STRASSE" finds "Straße".
std::string gefaltet(const std::string& text) {
  std::string klein = orvel::kalender::klein(text);
  std::string ergebnis;
  ergebnis.reserve(klein.size());
  for (std::size_t i = 0; i < klein.size(); ++i) {
    if (klein.compare(i, 2, "\xC3\x9F") == 0) {
      ergebnis += "ss";
      ++i;
    } else {
      ergebnis += klein[i];
    }
  }
  return ergebnis;
}

// The words of a text: runs of letters and digits (any byte beyond ASCII counts as a letter,
// which keeps umlauts inside their words).
std::vector<std::string> woerter(const std::string& text) {
  std::vector<std::string> ergebnis;
  std::string wort;
  for (const char c : gefaltet(text)) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || std::isalnum(u)) {
      wort += c;
    } else if (!wort.empty()) {
      ergebnis.push_back(std::move(wort));
      wort.clear();
    }
  }
  if (!wort.empty()) ergebnis.push_back(std::move(wort));
  return ergebnis;
}

// Words that many parishes and services share, and that name none of them.
bool nichtssagend(const std::string& wort) {
  static const std::set<std::string> kWoerter = {"und",
                                                 "mit",
                                                 "ohne",
                                                 "bis",
                                                 "der",
                                                 "die",
                                                 "das",
                                                 "den",
                                                 "dem",
                                                 "des",
                                                 "für",
                                                 "von",
                                                 "vom",
                                                 "zum",
                                                 "zur",
                                                 "min",
                                                 "mehr",
                                                 "als",
                                                 "mind",
                                                 "mindestens",
                                                 "weniger",
                                                 "über",
                                                 "sankt",
                                                 "evang",
                                                 "luth",
                                                 "kath",
                                                 "evangelisch",
                                                 "kirche",
                                                 "gemeinde",
                                                 "pfarrei",
                                                 "pfarramt",
                                                 "evangelische",
                                                 "katholische",
                                                 "kirchengemeinde",
                                                 "evangelisch-lutherische",
                                                 "familie"};
  return wort.size() < 3 || kWoerter.contains(wort);
}

// The words that say how long an item is, not what it is.
bool sagtDauer(const std::string& wort) {
  static const std::set<std::string> kWoerter = {"bis",  "mehr",       "als",     "min", "mind",
                                                 "über", "mindestens", "weniger", "ab"};
  return kWoerter.contains(wort) || wort.find_first_not_of("0123456789") == std::string::npos;
}

bool folgeIn(const std::vector<std::string>& text, const std::vector<std::string>& folge) {
  if (folge.empty() || folge.size() > text.size()) return false;
  return std::search(text.begin(), text.end(), folge.begin(), folge.end()) != text.end();
}

EntgeltSpanne spanneVon(const daten::Entgelt& e) {
  const std::vector<std::string> w = woerter(e.artDesDienstes.value_or(""));
  for (std::size_t i = 0; i + 1 < w.size(); ++i) {
    if (w[i + 1] != "min" || w[i].find_first_not_of("0123456789") != std::string::npos) continue;
    const double n = std::stod(w[i]);
    const std::string vor = i > 0 ? w[i - 1] : "";
    const std::string vorvor = i > 1 ? w[i - 2] : "";
    EntgeltSpanne s;
    if (vor == "bis") {
      s.bis = n;
    } else if (vor == "als" && vorvor == "weniger") {
      s.ab = 0;
      s.abOffen = false;
      s.bis = n;
      s.bisOffen = true;
    } else if ((vor == "als" && vorvor == "mehr") || vor == "über") {
      s.ab = n;
    } else if (vor == "mind" || vor == "mindestens" || vor == "ab") {
      s.ab = n;
      s.abOffen = false;
    } else {
      continue;
    }
    return s;
  }
  EntgeltSpanne s;
  if (e.stundenFaktor && *e.stundenFaktor > 0) s.bis = *e.stundenFaktor * 60;
  return s;
}

}  // namespace

KalenderZuordnung::KalenderZuordnung(std::vector<daten::Gemeinde> gemeinden,
                                     std::vector<daten::Entgelt> entgelte,
                                     std::vector<daten::KalenderRegel> regeln)
    : _gemeinden(std::move(gemeinden)), _entgelte(std::move(entgelte)), _regeln(std::move(regeln)) {
  // The words of the master data, once for all events of a calendar.
  std::map<std::string, int> verbreitung;
  for (const daten::Gemeinde& g : _gemeinden) {
    GemeindeWoerter gw;
    for (const auto& feld : {g.name, g.strasse, g.ort}) {
      gw.felder.push_back(woerter(feld.value_or("")));
      for (const std::string& w : gw.felder.back()) gw.eigene.insert(w);
    }
    for (const std::string& w : gw.eigene) ++verbreitung[w];
    _gemeindeWoerter.push_back(std::move(gw));
  }
  // A word that stands in the fields of several employers tells none of them apart.
  for (GemeindeWoerter& gw : _gemeindeWoerter) {
    std::erase_if(gw.eigene,
                  [&](const std::string& w) { return nichtssagend(w) || verbreitung[w] != 1; });
  }
  for (const daten::Entgelt& e : _entgelte) {
    const std::vector<std::string> w = woerter(e.artDesDienstes.value_or(""));
    _entgeltWoerter.emplace_back(w.begin(), w.end());
    _entgeltSpannen.push_back(spanneVon(e));
  }
}

std::optional<std::int64_t> KalenderZuordnung::_regel(const char* art,
                                                      const std::string& text) const {
  Bester bester;
  for (const daten::KalenderRegel& r : _regeln) {
    if (r.art == art && enthaelt(text, r.wort)) bester.pruefe(r.zielId, r.wort.size());
  }
  return bester.id;
}

const std::string& KalenderZuordnung::_klein(const std::string& text) const {
  auto [it, neu] = _kleinVon.try_emplace(text);
  if (neu) it->second = klein(text);
  return it->second;
}

const std::vector<std::string>& KalenderZuordnung::_woerter(const std::string& text) const {
  auto [it, neu] = _woerterVon.try_emplace(text);
  if (neu) it->second = woerter(text);
  return it->second;
}

std::optional<std::int64_t> KalenderZuordnung::gemeindeFuer(const KalenderTermin& t) const {
  const std::string text = _klein(t.ort) + "\n" + _klein(t.kalenderName) + "\n" + _klein(t.titel);
  const auto regel = _regel(daten::KalenderRegel::kGemeinde, text);
  bool regelGiltNoch = false;
  for (const daten::Gemeinde& g : _gemeinden) regelGiltNoch |= regel && g.gemeindeId == *regel;
  if (regelGiltNoch) return regel;

  // The place and the calendar's name first; the title only when they name no employer.
  for (const std::vector<std::string>& quellen :
       {std::vector<std::string>{t.ort, t.kalenderName}, std::vector<std::string>{t.titel}}) {
    std::vector<std::vector<std::string>> texte;
    std::vector<std::set<std::string>> mengen;
    for (const std::string& quelle : quellen) {
      texte.push_back(_woerter(quelle));
      mengen.emplace_back(texte.back().begin(), texte.back().end());
    }
    Bester bester;
    for (std::size_t i = 0; i < _gemeinden.size(); ++i) {
      const GemeindeWoerter& gw = _gemeindeWoerter[i];
      std::size_t punkte = 0;
      for (std::size_t q = 0; q < texte.size(); ++q) {
        // A whole field ("St. Marien", "Kirchstraße 5", "Bovenden") counts double.
        for (const std::vector<std::string>& folge : gw.felder) {
          if (folgeIn(texte[q], folge)) {
            for (const std::string& w : folge) punkte += 2 * w.size();
          }
        }
        for (const std::string& w : gw.eigene) {
          if (mengen[q].contains(w)) punkte += w.size();
        }
      }
      if (punkte > 0) bester.pruefe(_gemeinden[i].gemeindeId, punkte);
    }
    if (bester.id) return bester.id;
  }
  for (const daten::Gemeinde& g : _gemeinden) {
    if (g.gemeindedefault.value_or(0) != 0) return g.gemeindeId;
  }
  return std::nullopt;
}

std::optional<std::int64_t> KalenderZuordnung::entgeltFuer(const KalenderTermin& t) const {
  const std::string& text = _klein(t.titel);
  const auto regel = _regel(daten::KalenderRegel::kEntgelt, text);
  bool regelGiltNoch = false;
  for (const daten::Entgelt& e : _entgelte) regelGiltNoch |= regel && e.entgeltId == *regel;
  if (regelGiltNoch) return regel;

  // The items whose description shares a word with the title; the most words shared first
  // (then the most small ones: "mit Abendmahl" is not "ohne Abendmahl"), then the one whose
  // minutes (or hours) fit the event: the shortest that is not shorter.
  std::set<std::string> titel, alleImTitel;
  for (const std::string& w : _woerter(t.titel)) {
    if (!nichtssagend(w)) titel.insert(w);
    alleImTitel.insert(w);
  }
  const double minuten = static_cast<double>(t.endeMs - t.beginnMs) / 60'000.0;
  struct Kandidat {
    std::int64_t id;
    std::pair<std::size_t, std::size_t> geteilt;
    EntgeltSpanne spanne;
  };
  std::vector<Kandidat> kandidaten;
  std::pair<std::size_t, std::size_t> meiste{0, 0};
  for (std::size_t i = 0; i < _entgelte.size(); ++i) {
    std::pair<std::size_t, std::size_t> geteilt{0, 0};
    for (const std::string& wort : _entgeltWoerter[i]) {
      if (titel.contains(wort)) {
        ++geteilt.first;
      } else if (!sagtDauer(wort) && alleImTitel.contains(wort)) {
        ++geteilt.second;
      }
    }
    if (geteilt.first == 0) continue;
    meiste = std::max(meiste, geteilt);
    kandidaten.push_back({_entgelte[i].entgeltId, geteilt, _entgeltSpannen[i]});
  }
  const Kandidat* bester = nullptr;
  const auto besser = [&](const Kandidat& a, const Kandidat& b) {
    const bool passtA = a.spanne.enthaelt(minuten), passtB = b.spanne.enthaelt(minuten);
    if (passtA != passtB) return passtA;
    if (!passtA) return a.spanne.abstand(minuten) < b.spanne.abstand(minuten);
    if (a.spanne.bis != b.spanne.bis) return a.spanne.bis < b.spanne.bis;
    return a.spanne.ab > b.spanne.ab;
  };
  for (const Kandidat& k : kandidaten) {
    if (k.geteilt == meiste && (!bester || besser(k, *bester))) bester = &k;
  }
  if (bester) return bester->id;
  for (const daten::Entgelt& e : _entgelte) {
    if (e.entgeltDefault.value_or(0) != 0) return e.entgeltId;
  }
  return std::nullopt;
}

std::string KalenderZuordnung::wortFuerGemeinde(const KalenderTermin& t) {
  const std::string ort(ohneLeerraumRand(t.ort));
  return kleinbuchstaben(ort.empty() ? std::string(ohneLeerraumRand(t.titel)) : ort);
}

std::string KalenderZuordnung::wortFuerEntgelt(const KalenderTermin& t) {
  return kleinbuchstaben(std::string(ohneLeerraumRand(t.titel)));
}

}  // namespace orvel::kalender
