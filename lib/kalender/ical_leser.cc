#include "kalender/kalender_leser.h"

#include <glib.h>
#include <libical/ical.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <utility>

#include "kalender_bibliothek.h"
#include "util/deutsche_datumsformate.h"
#include "util/deutsche_zahlen.h"

namespace orvel::kalender {

namespace {

// A repetition without end stops here even when the period reaches further: a safety net
// against rules that would run for centuries, far beyond any service plan.
constexpr int kHoechstensWiederholungen = 100000;

struct KomponenteFrei {
  void operator()(icalcomponent* k) const { icalcomponent_free(k); }
};

// The initializer runs once, on the first call, and also changes a libical setting for the whole
// process. icalLesen therefore calls this before it parses anything.
icaltimezone* berlin() {
  static icaltimezone* zone = [] {
    // A broken property is the file's fault, not a reason to end the program.
    icalerror_set_errors_are_fatal(0);
    return icaltimezone_get_builtin_timezone("Europe/Berlin");
  }();
  return zone;
}

std::string text(const char* wert) { return wert == nullptr ? std::string() : std::string(wert); }

// The zone a time of property p is meant in. `ohne` serves a time without TZID that is not
// UTC: the event's own zone for EXDATE and RDATE, German local time for a floating DTSTART.
// The TZIDs read as `ohne` because neither the file nor the zone tables know them go into
// `unbekannt`; the reader says so in its notes.
icaltimezone* zoneVon(icalcomponent* kalender, icalproperty* p, const icaltimetype& t,
                      icaltimezone* ohne, std::set<std::string>& unbekannt) {
  if (icaltime_is_utc(t)) return icaltimezone_get_utc_timezone();
  icalparameter* parameter = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
  if (parameter == nullptr) return ohne;
  const char* tzid = icalparameter_get_tzid(parameter);
  if (tzid == nullptr) return ohne;
  // A zone the system knows by that name is read from the system's data for every date: some
  // exporters trim their VTIMEZONE block to the years of the newest events, and the file's
  // block then misplaces the older ones.
  if (icaltimezone* z = icaltimezone_get_builtin_timezone(tzid)) return z;
  const std::string iana = KalenderLeser::ianaFuerWindows(tzid);
  if (!iana.empty()) {
    if (icaltimezone* z = icaltimezone_get_builtin_timezone(iana.c_str())) return z;
  }
  if (icaltimezone* z = icalcomponent_get_timezone(kalender, tzid)) return z;
  if (icaltimezone* z = icaltimezone_get_builtin_timezone_from_tzid(tzid)) return z;
  unbekannt.insert(tzid);
  return ohne;
}

// A pure date counts as midnight in its zone: 1 July 2025 in Berlin becomes 30 June, 22:00 UTC.
// Clearing is_date makes libical apply the zone offset at all.
std::int64_t sekunden(icaltimetype t, icaltimezone* zone) {
  t.is_date = 0;
  return static_cast<std::int64_t>(icaltime_as_timet_with_zone(t, zone));
}

// Gives the UTC form used as recurrenceId, for example 0 becomes 19700101T000000Z. The _r call
// hands over a malloc'ed buffer, hence the free.
std::string utcText(std::int64_t sek) {
  const icaltimetype t =
      icaltime_from_timet_with_zone(static_cast<time_t>(sek), 0, icaltimezone_get_utc_timezone());
  char* s = icaltime_as_ical_string_r(t);
  std::string ergebnis(s);
  free(s);
  return ergebnis;
}

// Packs a calendar day into one comparable number: 9 March 2025 becomes 20250309.
int tagesSchluessel(const icaltimetype& t) { return t.year * 10000 + t.month * 100 + t.day; }

// The placeholder is for notices only; termin() passes an empty title on as it is.
std::string titelVon(icalcomponent* ereignis) {
  const std::string titel = text(icalcomponent_get_summary(ereignis));
  return titel.empty() ? std::string("(ohne Titel)") : titel;
}

struct Ereignis {
  icalcomponent* komponente = nullptr;
  icalproperty* beginnEigenschaft = nullptr;
  icaltimetype beginn{};
  icaltimezone* zone = nullptr;
  std::int64_t beginnSek = 0;
  std::int64_t dauerSek = 0;
  // DTEND lay before DTSTART (or DURATION was negative).
  bool endeVorBeginn = false;
  bool ohneEnde = false;
};

// Reads DTSTART and DTEND or DURATION; false when the start cannot be read.
bool zeitenLesen(icalcomponent* kalender, icalcomponent* k, Ereignis& e,
                 std::set<std::string>& unbekannt) {
  e.komponente = k;
  e.beginnEigenschaft = icalcomponent_get_first_property(k, ICAL_DTSTART_PROPERTY);
  if (e.beginnEigenschaft == nullptr) return false;
  e.beginn = icalproperty_get_dtstart(e.beginnEigenschaft);
  if (icaltime_is_null_time(e.beginn) || !icaltime_is_valid_time(e.beginn)) return false;
  e.zone = zoneVon(kalender, e.beginnEigenschaft, e.beginn, berlin(), unbekannt);
  e.beginnSek = sekunden(e.beginn, e.zone);
  e.dauerSek = 3600;
  e.ohneEnde = false;
  if (icalproperty* ende = icalcomponent_get_first_property(k, ICAL_DTEND_PROPERTY)) {
    const icaltimetype t = icalproperty_get_dtend(ende);
    if (!icaltime_is_null_time(t)) {
      e.dauerSek = sekunden(t, zoneVon(kalender, ende, t, e.zone, unbekannt)) - e.beginnSek;
    }
  } else if (icalproperty* dauer = icalcomponent_get_first_property(k, ICAL_DURATION_PROPERTY)) {
    e.dauerSek = icaldurationtype_as_int(icalproperty_get_duration(dauer));
  } else {
    e.ohneEnde = true;
  }
  // An end before the begin stays as the file has it: the import refuses such a row and says
  // which one, instead of taking it over as a service of no length; the notes name it too.
  e.endeVorBeginn = e.dauerSek < 0;
  return true;
}

// An event without UID (RFC 5545 asks for one, some exports leave it out) gets one made of
// its start, title and place, so that reading the same file again names it alike.
std::string ersatzUid(const Ereignis& e) {
  // The line breaks keep the fields apart, so that moving a letter from title to place changes the
  // text. Changing fields, separators or constants would rename every such event on the next
  // reading.
  const std::string inhalt = std::to_string(e.beginnSek) + "\n" +
                             text(icalcomponent_get_summary(e.komponente)) + "\n" +
                             text(icalcomponent_get_location(e.komponente));
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a: the same on every machine and build
  for (const unsigned char c : inhalt) h = (h ^ c) * 1099511628211ULL;
  char puffer[40];
  std::snprintf(puffer, sizeof puffer, "ohne-uid-%016llx", static_cast<unsigned long long>(h));
  return puffer;
}

// An occurrence in the period before it becomes a row: its begin, its event and how its
// occurrence is named (none, its own begin, or an override's RECURRENCE-ID).
struct Vorkommen {
  std::int64_t sek = 0;
  std::size_t ereignis = 0;
  enum class Name { keiner, beginn, ersetzt } name = Name::keiner;
  std::int64_t ridSek = 0;
  // An RDATE given as a period brings its own length.
  std::optional<std::int64_t> dauerSek;
  bool operator<(const Vorkommen& o) const {
    return std::tie(sek, ereignis) < std::tie(o.sek, o.ereignis);
  }
};

KalenderTermin termin(const Ereignis& e, std::int64_t beginnSek, std::string recurrenceId) {
  KalenderTermin t;
  t.uid = text(icalcomponent_get_uid(e.komponente));
  if (t.uid.empty()) t.uid = ersatzUid(e);
  t.recurrenceId = std::move(recurrenceId);
  t.beginnMs = beginnSek * 1000;
  t.endeMs = (beginnSek + e.dauerSek) * 1000;
  t.ohneEnde = e.ohneEnde;
  t.titel = text(icalcomponent_get_summary(e.komponente));
  t.ort = text(icalcomponent_get_location(e.komponente));
  t.beschreibung = text(icalcomponent_get_description(e.komponente));
  return t;
}

}  // namespace

KalenderInhalt icalLesen(std::string_view eingabe, std::int64_t vonMs, std::int64_t bisMs) {
  berlin();
  if (eingabe.starts_with("\xEF\xBB\xBF")) eingabe.remove_prefix(3);
  const auto anfang = eingabe.find_first_not_of(" \t\r\n");
  constexpr std::string_view kAnfang = "BEGIN:VCALENDAR";
  if (anfang == std::string_view::npos || eingabe.size() - anfang < kAnfang.size() ||
      g_ascii_strncasecmp(eingabe.data() + anfang, kAnfang.data(), kAnfang.size()) != 0) {
    throw KalenderFehler(KalenderLeser::kKeinKalender);
  }
  std::string kopie(eingabe);
  std::string gross = kopie;
  std::transform(gross.begin(), gross.end(), gross.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (gross.find("END:VCALENDAR") == std::string::npos) {
    throw KalenderFehler(KalenderLeser::kBeschaedigt);
  }

  std::unique_ptr<icalcomponent, KomponenteFrei> wurzel(icalparser_parse_string(kopie.c_str()));
  if (!wurzel) throw KalenderFehler(KalenderLeser::kBeschaedigt);
  icalcomponent* kalender = wurzel.get();
  if (icalcomponent_isa(kalender) != ICAL_VCALENDAR_COMPONENT) {
    kalender = icalcomponent_get_first_component(wurzel.get(), ICAL_VCALENDAR_COMPONENT);
    if (kalender == nullptr) throw KalenderFehler(KalenderLeser::kBeschaedigt);
  }

  KalenderInhalt inhalt;
  std::set<std::string> unbekannt;
  const std::int64_t vonSek = vonMs / 1000;
  const std::int64_t bisSek = bisMs / 1000;
  auto imZeitraum = [&](std::int64_t sek) { return sek >= vonSek && sek < bisSek; };
  auto hinweis = [&](const char* was, icalcomponent* k, std::int64_t sek) {
    inhalt.hinweise.push_back(std::string(was) + ": „" + titelVon(k) + "“ am " +
                              kurzesDatum(sek * 1000) + ".");
  };

  // The earliest occurrences of the file in the period, at most kHoechstensTermine of them
  // (the latest on top, to be dropped first); the rest is only counted.
  std::vector<Ereignis> gelesen;
  std::priority_queue<Vorkommen> fruehste;
  std::uint64_t ausgelassen = 0;
  auto aufnehmen = [&](const Ereignis& e, std::int64_t sek, Vorkommen::Name name,
                       std::int64_t ridSek, std::optional<std::int64_t> dauerSek = std::nullopt) {
    if (gelesen.empty() || gelesen.back().komponente != e.komponente) {
      gelesen.push_back(e);
      if (e.endeVorBeginn) {
        hinweis("Ende vor dem Beginn", e.komponente, sek);
      }
    }
    const Vorkommen v{sek, gelesen.size() - 1, name, ridSek, dauerSek};
    if (fruehste.size() < static_cast<std::size_t>(KalenderLeser::kHoechstensTermine)) {
      fruehste.push(v);
    } else {
      ++ausgelassen;
      if (v < fruehste.top()) {
        fruehste.pop();
        fruehste.push(v);
      }
    }
  };

  // The occurrences that RECURRENCE-ID blocks replace, per UID.
  std::map<std::string, std::set<std::int64_t>> ersetzt;
  std::vector<icalcomponent*> ereignisse;
  for (icalcomponent* k = icalcomponent_get_first_component(kalender, ICAL_VEVENT_COMPONENT);
       k != nullptr; k = icalcomponent_get_next_component(kalender, ICAL_VEVENT_COMPONENT)) {
    ereignisse.push_back(k);
    if (icalproperty* rid = icalcomponent_get_first_property(k, ICAL_RECURRENCEID_PROPERTY)) {
      const icaltimetype t = icalproperty_get_recurrenceid(rid);
      if (icaltime_is_null_time(t)) continue;
      Ereignis e;
      icaltimezone* ohne = zeitenLesen(kalender, k, e, unbekannt) ? e.zone : berlin();
      ersetzt[text(icalcomponent_get_uid(k))].insert(
          sekunden(t, zoneVon(kalender, rid, t, ohne, unbekannt)));
    }
  }

  // An END: that does not match its BEGIN: makes the parser drop the events it cuts off, and
  // without a word: count the event blocks of the text against those read.
  std::size_t bloecke = 0;
  for (std::size_t pos = gross.find("BEGIN:VEVENT"); pos != std::string::npos;
       pos = gross.find("BEGIN:VEVENT", pos + 1)) {
    if (pos == 0 || gross[pos - 1] == '\n') ++bloecke;
  }
  if (bloecke > ereignisse.size()) {
    const std::size_t fehlen = bloecke - ereignisse.size();
    inhalt.hinweise.push_back(
        fehlen == 1 ? std::string("1 Termin der Datei ist beschädigt (ein END: passt nicht zu "
                                  "seinem BEGIN:) und fehlt in der Liste.")
                    : std::to_string(fehlen) +
                          " Termine der Datei sind beschädigt (ein END: passt nicht zu seinem "
                          "BEGIN:) und fehlen in der Liste.");
  }

  for (icalcomponent* k : ereignisse) {
    Ereignis e;
    if (!zeitenLesen(kalender, k, e, unbekannt)) {
      inhalt.hinweise.push_back("Ein Termin ohne lesbare Anfangszeit wurde übersprungen: „" +
                                titelVon(k) + "“.");
      continue;
    }
    const bool abgesagt = icalcomponent_get_status(k) == ICAL_STATUS_CANCELLED;
    const bool ganztags = e.beginn.is_date != 0;

    if (icalproperty* rid = icalcomponent_get_first_property(k, ICAL_RECURRENCEID_PROPERTY)) {
      if (!imZeitraum(e.beginnSek)) continue;
      if (abgesagt) {
        hinweis("Abgesagt, nicht übernommen", k, e.beginnSek);
      } else if (ganztags) {
        hinweis("Ganztägig, nicht übernommen", k, e.beginnSek);
      } else {
        const icaltimetype t = icalproperty_get_recurrenceid(rid);
        aufnehmen(e, e.beginnSek, Vorkommen::Name::ersetzt,
                  sekunden(t, zoneVon(kalender, rid, t, e.zone, unbekannt)));
      }
      continue;
    }

    std::vector<std::int64_t> beginne;
    std::map<std::int64_t, std::int64_t> periodenDauer;
    const bool wiederholt = icalcomponent_get_first_property(k, ICAL_RRULE_PROPERTY) != nullptr ||
                            icalcomponent_get_first_property(k, ICAL_RDATE_PROPERTY) != nullptr;
    if (!wiederholt) {
      beginne.push_back(e.beginnSek);
    } else {
      icaltimetype start = e.beginn;
      if (!icaltime_is_utc(start)) start.zone = e.zone;
      for (icalproperty* p = icalcomponent_get_first_property(k, ICAL_RRULE_PROPERTY); p != nullptr;
           p = icalcomponent_get_next_property(k, ICAL_RRULE_PROPERTY)) {
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(p), start);
        if (it == nullptr) continue;
        int n = 0;
        for (icaltimetype t = icalrecur_iterator_next(it);
             !icaltime_is_null_time(t) && n < kHoechstensWiederholungen;
             t = icalrecur_iterator_next(it), ++n) {
          const std::int64_t sek = sekunden(t, e.zone);
          if (sek >= bisSek) break;
          // Before the period: nothing to keep (EXDATE and overrides only remove).
          if (sek >= vonSek) beginne.push_back(sek);
        }
        icalrecur_iterator_free(it);
      }
      if (icalcomponent_get_first_property(k, ICAL_RRULE_PROPERTY) == nullptr) {
        beginne.push_back(e.beginnSek);
      }
      for (icalproperty* p = icalcomponent_get_first_property(k, ICAL_RDATE_PROPERTY); p != nullptr;
           p = icalcomponent_get_next_property(k, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype r = icalproperty_get_rdate(p);
        const bool periode = icaltime_is_null_time(r.time);
        const icaltimetype t = periode ? r.period.start : r.time;
        if (!icaltime_is_null_time(t) && !t.is_date) {
          const std::int64_t sek = sekunden(t, zoneVon(kalender, p, t, e.zone, unbekannt));
          beginne.push_back(sek);
          // A period (start/end or start/duration) gives this occurrence its own length.
          if (periode && !icaltime_is_null_time(r.period.end)) {
            periodenDauer[sek] =
                sekunden(r.period.end, zoneVon(kalender, p, r.period.end, e.zone, unbekannt)) - sek;
          } else if (periode && !icaldurationtype_is_null_duration(r.period.duration)) {
            periodenDauer[sek] = icaldurationtype_as_int(r.period.duration);
          }
        }
      }
      std::set<std::int64_t> ausgenommen;
      std::set<int> ausgenommeneTage;
      for (icalproperty* p = icalcomponent_get_first_property(k, ICAL_EXDATE_PROPERTY);
           p != nullptr; p = icalcomponent_get_next_property(k, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype t = icalproperty_get_exdate(p);
        if (icaltime_is_null_time(t)) continue;
        if (t.is_date) {
          ausgenommeneTage.insert(tagesSchluessel(t));
        } else {
          ausgenommen.insert(sekunden(t, zoneVon(kalender, p, t, e.zone, unbekannt)));
        }
      }
      std::sort(beginne.begin(), beginne.end());
      beginne.erase(std::unique(beginne.begin(), beginne.end()), beginne.end());
      std::erase_if(beginne, [&](std::int64_t sek) {
        if (ausgenommen.contains(sek)) return true;
        if (ausgenommeneTage.empty()) return false;
        const icaltimetype lokal =
            icaltime_from_timet_with_zone(static_cast<time_t>(sek), 0, e.zone);
        return ausgenommeneTage.contains(tagesSchluessel(lokal));
      });
    }

    const auto& ersetzte = ersetzt[text(icalcomponent_get_uid(k))];
    bool gemeldet = false;
    for (const std::int64_t sek : beginne) {
      if (!imZeitraum(sek) || ersetzte.contains(sek)) continue;
      if (abgesagt || ganztags) {
        // One sentence per event, not one per week of a whole year.
        if (!gemeldet) {
          hinweis(abgesagt ? "Abgesagt, nicht übernommen" : "Ganztägig, nicht übernommen", k, sek);
        }
        gemeldet = true;
        continue;
      }
      std::optional<std::int64_t> eigeneDauer;
      if (const auto dauer = periodenDauer.find(sek); dauer != periodenDauer.end()) {
        eigeneDauer = std::max<std::int64_t>(dauer->second, 0);
      }
      aufnehmen(e, sek, wiederholt ? Vorkommen::Name::beginn : Vorkommen::Name::keiner, sek,
                eigeneDauer);
    }
  }
  inhalt.termine.reserve(fruehste.size());
  for (; !fruehste.empty(); fruehste.pop()) {
    const Vorkommen& v = fruehste.top();
    inhalt.termine.push_back(
        termin(gelesen[v.ereignis], v.sek,
               v.name == Vorkommen::Name::keiner ? std::string() : utcText(v.ridSek)));
    if (v.dauerSek) inhalt.termine.back().endeMs = (v.sek + *v.dauerSek) * 1000;
  }
  for (const std::string& zone : unbekannt) {
    inhalt.hinweise.push_back("Unbekannte Zeitzone „" + zone +
                              "“: ihre Zeiten wurden als deutsche Ortszeit gelesen.");
  }
  if (ausgelassen > 0) {
    inhalt.hinweise.push_back(
        "Im Zeitraum liegen mehr als " +
        deutscheZahl(static_cast<double>(KalenderLeser::kHoechstensTermine), 0) +
        " Termine. Gelesen wurden die " +
        deutscheZahl(static_cast<double>(KalenderLeser::kHoechstensTermine), 0) + " frühesten; " +
        deutscheZahl(static_cast<double>(ausgelassen), 0) +
        (ausgelassen == 1 ? " späterer wurde" : " spätere wurden") +
        " ausgelassen. Ein kürzerer Zeitraum liest sie.");
  }
  std::string kalenderName;
  for (icalproperty* p = icalcomponent_get_first_property(kalender, ICAL_X_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(kalender, ICAL_X_PROPERTY)) {
    const char* name = icalproperty_get_x_name(p);
    if (name != nullptr && g_ascii_strcasecmp(name, "X-WR-CALNAME") == 0) {
      kalenderName = text(icalproperty_get_x(p));
      break;
    }
  }
  for (KalenderTermin& t : inhalt.termine) t.kalenderName = kalenderName;
  std::sort(inhalt.termine.begin(), inhalt.termine.end(),
            [](const KalenderTermin& a, const KalenderTermin& b) {
              return std::tie(a.beginnMs, a.uid) < std::tie(b.beginnMs, b.uid);
            });
  return inhalt;
}

}  // namespace orvel::kalender
