#include "kalender/kalender_export.h"

#include <libical/ical.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kalender_bibliothek.h"

namespace orvel::kalender {

namespace {

// Germany's rule since 1996. Written out instead of taken from the system's zone data, whose
// generated block carries a private prefix in its TZID that some calendars do not resolve.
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

icalproperty* ortszeit(icalproperty* (*neu)(struct icaltimetype), std::int64_t ms,
                       icaltimezone* berlin) {
  icaltimetype t = icaltime_from_timet_with_zone(static_cast<time_t>(ms / 1000), 0, berlin);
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
  icalcomponent_add_component(kalender.get(), icalparser_parse_string(kBerlinVtimezone));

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
