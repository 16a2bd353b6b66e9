#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "daten/entgelt.h"
#include "daten/gemeinde.h"
#include "daten/kalender_repository.h"
#include "kalender/kalender_termin.h"

namespace orvel::kalender {

// The minutes a pay-rate item stands for, from its description ("bis 30 Min.", "mehr als 45
// Min.", "mind. 90 Min.", "weniger als 60 Min."), else up to its hours.
struct EntgeltSpanne {
  double ab = 0;  // exclusive when abOffen
  bool abOffen = true;
  double bis = std::numeric_limits<double>::infinity();  // exclusive when bisOffen
  bool bisOffen = false;

  bool enthaelt(double minuten) const {
    const bool unten = abOffen ? minuten > ab : minuten >= ab;
    const bool oben = bisOffen ? minuten < bis : minuten <= bis;
    return unten && oben;
  }
  double abstand(double minuten) const {
    if (minuten <= ab) return ab - minuten;
    if (minuten >= bis) return minuten - bis;
    return 0;
  }
};

// Proposes the employer and the pay-rate item of an event. A rule the user taught wins.
// Then the employer whose name, street or town stands in the event's place or the calendar's
// name (the title only when they name none): whole words, German case folding, a whole field
// counting double, words that several employers share not at all. Then the items whose
// description shares a word with the title, the most words first, and among those the one
// whose minutes ("bis 30 Min.", "mehr als 45 Min.") or else hours fit the event: the shortest
// that is not shorter than it. Only then the default marks.
//
// Each distinct text of the events (a title, a place, the calendar's name) is folded and cut
// into words once, however many events share it; so one object serves one thread.
class KalenderZuordnung {
 public:
  KalenderZuordnung(std::vector<daten::Gemeinde> gemeinden, std::vector<daten::Entgelt> entgelte,
                    std::vector<daten::KalenderRegel> regeln);

  std::optional<std::int64_t> gemeindeFuer(const KalenderTermin& termin) const;
  std::optional<std::int64_t> entgeltFuer(const KalenderTermin& termin) const;

  // The word a choice in the preview is remembered under: the place (else the title) for an
  // employer, the title for an item; lower case, without surrounding blanks.
  static std::string wortFuerGemeinde(const KalenderTermin& termin);
  static std::string wortFuerEntgelt(const KalenderTermin& termin);

 private:
  std::optional<std::int64_t> _regel(const char* art, const std::string& text) const;
  const std::string& _klein(const std::string& text) const;
  const std::vector<std::string>& _woerter(const std::string& text) const;

  std::vector<daten::Gemeinde> _gemeinden;
  std::vector<daten::Entgelt> _entgelte;
  std::vector<daten::KalenderRegel> _regeln;
  // By position in _gemeinden: the words of name, street and town, and those of them that
  // tell this employer apart from the others.
  struct GemeindeWoerter {
    std::vector<std::vector<std::string>> felder;
    std::set<std::string> eigene;
  };
  std::vector<GemeindeWoerter> _gemeindeWoerter;
  // By position in _entgelte: the words of the description, and the minutes it stands for.
  std::vector<std::set<std::string>> _entgeltWoerter;
  std::vector<EntgeltSpanne> _entgeltSpannen;
  mutable std::unordered_map<std::string, std::string> _kleinVon;
  mutable std::unordered_map<std::string, std::vector<std::string>> _woerterVon;
};

}  // namespace orvel::kalender
