#include "util/kurz_namen.h"

#include <map>

#include "util/code_points.h"

namespace orvel {

namespace {

constexpr const char* kAuslassung = "…";

std::string ausschnitt(const std::vector<CodePoint>& zeichen, std::size_t von, std::size_t bis) {
  std::string text;
  for (std::size_t i = von; i < bis; ++i) text += zeichen[i].bytes;
  return text;
}

// The name with as many characters kept as fit, the front getting one more than the end.
std::string inDerMitteGekuerzt(const std::string& name, double hoechstens,
                               const std::function<double(const std::string&)>& breite) {
  if (breite(name) <= hoechstens) return name;
  const std::vector<CodePoint> zeichen = splitUtf8(name);
  std::string bestes = kAuslassung;
  for (std::size_t behalten = 1; behalten < zeichen.size(); ++behalten) {
    const std::size_t vorne = (behalten + 1) / 2;
    const std::size_t hinten = behalten - vorne;
    const std::string kandidat = ausschnitt(zeichen, 0, vorne) + kAuslassung +
                                 ausschnitt(zeichen, zeichen.size() - hinten, zeichen.size());
    if (breite(kandidat) > hoechstens) break;
    bestes = kandidat;
  }
  return bestes;
}

}  // namespace

double zeichenAnzahl(const std::string& text) {
  return static_cast<double>(splitUtf8(text).size());
}

std::vector<std::string> eindeutigeKurzNamen(
    const std::vector<std::string>& namen, double hoechstens,
    const std::function<double(const std::string&)>& breite) {
  // Names alike in full: the second and later get their number in the list of alike ones.
  std::vector<std::string> voll;
  std::map<std::string, int> gesehen;
  for (const std::string& name : namen) {
    const int n = ++gesehen[name];
    voll.push_back(n == 1 ? name : name + " (" + std::to_string(n) + ")");
  }
  // The number must survive shortening: alike names keep it at their end, which the middle
  // cut leaves.
  std::vector<double> grenze(voll.size(), hoechstens);
  std::vector<std::string> kurz(voll.size());
  for (std::size_t i = 0; i < voll.size(); ++i) {
    kurz[i] = inDerMitteGekuerzt(voll[i], grenze[i], breite);
  }
  // Labels that clash widen together until they differ; each round widens by a tenth, and a
  // label that shows its whole name cannot clash with another whole name any more.
  for (bool geaendert = true; geaendert;) {
    geaendert = false;
    std::map<std::string, std::vector<std::size_t>> gleich;
    for (std::size_t i = 0; i < kurz.size(); ++i) gleich[kurz[i]].push_back(i);
    for (const auto& [text, stellen] : gleich) {
      if (stellen.size() < 2) continue;
      for (std::size_t i : stellen) {
        if (kurz[i] == voll[i]) continue;
        grenze[i] += hoechstens / 10;
        kurz[i] = inDerMitteGekuerzt(voll[i], grenze[i], breite);
        geaendert = true;
      }
    }
  }
  return kurz;
}

}  // namespace orvel
