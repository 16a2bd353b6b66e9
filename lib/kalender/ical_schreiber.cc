#include "kalender/kalender_export.h"

#include <libical/ical.h>
#include <unicode/unistr.h>
#include <unicode/vtzone.h>

#include <algorithm>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kalender_bibliothek.h"

namespace orvel::kalender {

namespace {

// Germany's rule since 1996, for a file without services. Written out instead of taken from
// libical's zone data, whose generated block carries a private prefix in its TZID that some
// calendars do not resolve.
constexpr const char* kBerlinVtimezone =
    "BEGIN:VTIMEZONE\r\n"
    "TZID:Europe/Berlin\r\n"
    "BEGIN:DAYLIGHT\r\n"
    "TZOFFSETFROM:+0100\r\n"
    "TZOFFSETTO:+0200\r\n"
    "TZNAME:CEST\r\n"
    "DTSTART:19700329T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "END:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\n"
    "TZOFFSETFROM:+0200\r\n"
    "TZOFFSETTO:+0100\r\n"
    "TZNAME:CET\r\n"
    "DTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
    "END:STANDARD\r\n"
    "END:VTIMEZONE\r\n";

struct KomponenteFrei {
  void operator()(icalcomponent* k) const { icalcomponent_free(k); }
};

std::string text(icalcomponent* k) {
  char* roh = icalcomponent_as_ical_string_r(k);
  std::string ergebnis(roh);
  free(roh);
  return ergebnis;
}

// The zone block that is true for every date from the earliest service on, from ICU's zone
// data: Germany's rules changed (summer time ended in September until 1995, none from 1950 to
// 1979), and a block with today's rule from 1970 on puts older services an hour off.
std::string berlinVtimezone(const std::vector<KalenderEintrag>& eintraege) {
  if (eintraege.empty()) return kBerlinVtimezone;
  std::int64_t erster = eintraege.front().beginnMs;
  for (const KalenderEintrag& e : eintraege) erster = std::min(erster, e.beginnMs);
  std::unique_ptr<icu::VTimeZone> zone(icu::VTimeZone::createVTimeZoneByID(KalenderExport::kZone));
  if (!zone) return kBerlinVtimezone;
  icu::UnicodeString block;
  UErrorCode status = U_ZERO_ERROR;
  zone->write(static_cast<UDate>(erster), block, status);
  if (U_FAILURE(status) || block.isEmpty()) return kBerlinVtimezone;
  std::string text;
  block.toUTF8String(text);
  return text;
}

// The local wall time of an instant, as the file writes it.
bool gleicheOrtszeit(time_t a, time_t b, icaltimezone* berlin) {
  const icaltimetype x = icaltime_from_timet_with_zone(a, 0, berlin);
  const icaltimetype y = icaltime_from_timet_with_zone(b, 0, berlin);
  return x.year == y.year && x.month == y.month && x.day == y.day && x.hour == y.hour &&
         x.minute == y.minute && x.second == y.second;
}

icalproperty* ortszeit(icalproperty* (*neu)(struct icaltimetype), std::int64_t ms,
                       icaltimezone* berlin) {
  const auto sekunden = static_cast<time_t>(ms / 1000);
  // A local time of the autumn change's doubled hour (02:00 to 03:00) names two instants, and
  // readers pick either: such a time is written in UTC, so that a service across the change
  // neither ends before it begins nor moves by an hour.
  if (gleicheOrtszeit(sekunden, sekunden - 3600, berlin) ||
      gleicheOrtszeit(sekunden, sekunden + 3600, berlin)) {
    return neu(icaltime_from_timet_with_zone(sekunden, 0, icaltimezone_get_utc_timezone()));
  }
  icaltimetype t = icaltime_from_timet_with_zone(sekunden, 0, berlin);
  t.zone = nullptr;  // written as local time with the TZID parameter below
  icalproperty* p = neu(t);
  icalproperty_add_parameter(p, icalparameter_new_tzid(KalenderExport::kZone));
  return p;
}

}  // namespace

std::string icalSchreiben(const std::vector<KalenderEintrag>& eintraege, std::int64_t jetztMs) {
  icaltimezone* berlin = icaltimezone_get_builtin_timezone(KalenderExport::kZone);
  if (berlin == nullptr) throw std::runtime_error("Zeitzone Europe/Berlin fehlt");
  std::unique_ptr<icalcomponent, KomponenteFrei> kalender(
      icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  icalcomponent_add_property(kalender.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(kalender.get(), icalproperty_new_prodid("-//Orvel Dienst//DE"));
  icalcomponent_add_property(kalender.get(), icalproperty_new_calscale("GREGORIAN"));
  icalcomponent* zone = icalparser_parse_string(berlinVtimezone(eintraege).c_str());
  if (zone == nullptr || icalcomponent_isa(zone) != ICAL_VTIMEZONE_COMPONENT) {
    if (zone != nullptr) icalcomponent_free(zone);
    zone = icalparser_parse_string(kBerlinVtimezone);
  }
  icalcomponent_add_component(kalender.get(), zone);

  // Each event is written on its own and freed at once: one tree of 20,000 events cost
  // libical most of its time in growing and copying the text of the whole.
  std::string ergebnis = text(kalender.get());
  const std::string ende = "END:VCALENDAR\r\n";
  if (!ergebnis.ends_with(ende)) throw std::runtime_error("Kalenderkopf unvollständig");
  ergebnis.resize(ergebnis.size() - ende.size());
  ergebnis.reserve(ergebnis.size() + eintraege.size() * 512);

  const icaltimetype stempel = icaltime_from_timet_with_zone(static_cast<time_t>(jetztMs / 1000), 0,
                                                             icaltimezone_get_utc_timezone());
  for (const KalenderEintrag& e : eintraege) {
    std::unique_ptr<icalcomponent, KomponenteFrei> ereignis(
        icalcomponent_new(ICAL_VEVENT_COMPONENT));
    icalcomponent* k = ereignis.get();
    icalcomponent_add_property(k, icalproperty_new_uid(e.uid.c_str()));
    icalcomponent_add_property(k, icalproperty_new_dtstamp(stempel));
    icalcomponent_add_property(k, icalproperty_new_lastmodified(stempel));
    icalcomponent_add_property(k, ortszeit(icalproperty_new_dtstart, e.beginnMs, berlin));
    icalcomponent_add_property(k, ortszeit(icalproperty_new_dtend, e.endeMs, berlin));
    icalcomponent_add_property(k, icalproperty_new_summary(e.titel.c_str()));
    if (!e.ort.empty()) icalcomponent_add_property(k, icalproperty_new_location(e.ort.c_str()));
    if (!e.beschreibung.empty()) {
      icalcomponent_add_property(k, icalproperty_new_description(e.beschreibung.c_str()));
    }
    ergebnis += text(k);
  }
  return ergebnis + ende;
}

}  // namespace orvel::kalender
