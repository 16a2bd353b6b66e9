#include "kirchenjahr/kirchenjahr.h"

#include <array>
#include <cstddef>

#include "util/datum_text.h"

// Where the names come from
// -------------------------
// Protestant: the "Ordnung gottesdienstlicher Texte und Lieder" of the EKD, the UEK and the
// VELKD, in force since the first Sunday of Advent 2018, and the yearly "Das Kirchenjahr.
// Evangelischer Sonn- und Feiertagskalender" of the Liturgische Konferenz that applies it.
// Catholic: the "Grundordnung des Kirchenjahres und des Neuen Römischen Generalkalenders" with
// its table of liturgical days by rank, the regional calendar of the German-speaking dioceses
// (Epiphany stays on 6 January) and the Congregation for Divine Worship's rulings on
// solemnities that fall in Holy Week.
//
// Hours of services (the hour a service starts, 0-23)
// ---------------------------------------------------
// 24 December: before 14:00 the day's own name (the 4th Sunday of Advent when the 24th is a
//   Sunday, else Heiligabend / Heiliger Abend); 14:00-21:59 Christvesper / Heiliger Abend (the
//   Christmas vigil); from 22:00 Christnacht / Heilige Nacht.
// 31 December on a Sunday (Protestant): before 14:00 the 1st Sunday after Christmas, from 14:00
//   Altjahrsabend.
// Holy Saturday from 18:00 and Easter Sunday before 7:00: Osternacht (the vigil is kept after
//   nightfall or before sunrise), both traditions.
//
// Protestant precedence where two names meet on one day
// ------------------------------------------------------
// - 24-26 December, 31 December, 1 and 6 January are kept on whatever weekday they fall; on a
//   Sunday they take its place (24 December by the hour, see above; 31 December likewise).
// - Johannistag (24.6.), Michaelis (29.9.) and Reformationstag (31.10.) are kept on the Sunday
//   they fall on, in place of that Sunday's proper.
// - Lichtmess (2.2.), the Annunciation (25.3.), Peter and Paul (29.6.) and the Visitation
//   (2.7.) give way to the Sunday, and the Annunciation to Maundy Thursday, Good Friday, Holy
//   Saturday and Easter Monday.
// - Erntedank is the first Sunday in October and replaces that Sunday after Trinity; it never
//   meets Michaelis (29.9.) on one day.
// - Christmastide runs to 2 February: the Last Sunday after Epiphany is the Sunday of the week
//   in which 2 February lies (the Sunday on or before it), the Sundays between 6 January and
//   it are the 1st to 3rd after Epiphany (so 3 or 4 such Sundays, the 3rd missing when
//   6 January is a Sunday). The Sundays from then to Ash Wednesday are counted back from
//   Estomihi (Sexagesimae, Septuagesimae, 4th and 5th before the Passion time), so in a year
//   with an early Easter the first of them drop out. In the rare year when the week of
//   2 February reaches Estomihi itself (Easter on 22 March, or 23 March in a common year:
//   1913, 2285), Estomihi keeps its Sunday and the Sunday before it is the Last after
//   Epiphany, so that both of them are kept every year.
// - Sundays after Trinity are counted up to the third-last Sunday of the church year; the last
//   three are named as such, Buß- und Bettag is the Wednesday before the last.
//
// Catholic precedence (table of liturgical days by rank) and transfers
// --------------------------------------------------------------------
// - Sundays of Advent, Lent and Easter outrank every solemnity; solemnities, All Souls and the
//   feasts of the Lord (Presentation 2.2., Transfiguration 6.8., Exaltation of the Cross
//   14.9., Dedication of the Lateran Basilica 9.11.) outrank a Sunday in Ordinary Time and
//   take its place.
// - St Joseph (19.3.) on a Sunday of Lent moves to the Monday after; in Holy Week (Palm Sunday
//   included) it is kept on the Saturday before Palm Sunday.
// - The Annunciation (25.3.) on a Sunday of Lent moves to the Monday after; in Holy Week or
//   the octave of Easter to the Monday after the 2nd Sunday of Easter.
// - The Immaculate Conception (8.12.) on a Sunday of Advent moves to the Monday after.
// - The Nativity of John the Baptist (24.6.) and Peter and Paul (29.6.) meeting Corpus Christi
//   or the Sacred Heart move to the nearest free day; of the two equally near ones the day
//   before, as the Congregation ruled for 2022.
// - Holy Family is the Sunday within the octave of Christmas, 30 December when there is none.
//   The Baptism of the Lord is the Sunday after 6 January and the first Sunday in Ordinary
//   Time; the Sundays after Pentecost are numbered back from Christ the King, the 34th.

namespace orvel::kirchenjahr {

namespace {

// Day number since 1970-01-01 of a Gregorian date, counted in eras of 400 years.
constexpr int tagesNummer(int jahr, int monat, int tag) {
  jahr -= monat <= 2 ? 1 : 0;
  const int aera = (jahr >= 0 ? jahr : jahr - 399) / 400;
  const int jahrDerAera = jahr - aera * 400;
  const int tagDesJahres = (153 * (monat > 2 ? monat - 3 : monat + 9) + 2) / 5 + tag - 1;
  const int tagDerAera = jahrDerAera * 365 + jahrDerAera / 4 - jahrDerAera / 100 + tagDesJahres;
  return aera * 146097 + tagDerAera - 719468;
}

// 0 is Sunday, 6 Saturday; day 0 was a Thursday.
constexpr int wochentag(int nummer) {
  const int rest = (nummer + 4) % 7;
  return rest < 0 ? rest + 7 : rest;
}

// The Gregorian computus holds from its introduction on.
bool istGueltig(int jahr, int monat, int tag) {
  return jahr >= 1583 && jahr <= 9999 && istTag(jahr, monat, tag);
}

// The anonymous Gregorian algorithm (Meeus/Jones/Butcher).
constexpr KalenderDatum osterRechnung(int jahr) {
  const int a = jahr % 19;
  const int b = jahr / 100;
  const int c = jahr % 100;
  const int d = b / 4;
  const int e = b % 4;
  const int f = (b + 8) / 25;
  const int g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4;
  const int k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int summe = h + l - 7 * m + 114;
  return {jahr, summe / 31, summe % 31 + 1};
}

// The few dates of a year everything else is counted from. A handful of integer operations,
// cheaper than any cache would be.
struct Eckdaten {
  int ostern;
  int advent1;
  int advent4;
  int epiphanias;
};

Eckdaten eckdaten(int jahr) {
  const KalenderDatum ostern = osterRechnung(jahr);
  const int heiligabend = tagesNummer(jahr, 12, 24);
  const int advent4 = heiligabend - wochentag(heiligabend);
  return {tagesNummer(jahr, ostern.monat, ostern.tag), advent4 - 21, advent4,
          tagesNummer(jahr, 1, 6)};
}

using Name = std::optional<std::string_view>;

template <std::size_t N>
Name ausListe(const std::array<std::string_view, N>& liste, int index) {
  if (index < 0 || index >= static_cast<int>(N)) return std::nullopt;
  const std::string_view name = liste[static_cast<std::size_t>(index)];
  if (name.empty()) return std::nullopt;
  return name;
}

// The first Sunday after 6 January.
int ersterSonntagNachEpiphanias(const Eckdaten& e) {
  return e.epiphanias + 7 - wochentag(e.epiphanias);
}

// --- Protestant -----------------------------------------------------------------------------

constexpr std::array<std::string_view, 4> kEvAdvent = {"1. Advent", "2. Advent", "3. Advent",
                                                       "4. Advent"};

constexpr std::array<std::string_view, 3> kEvNachEpiphanias = {
    "1. Sonntag nach Epiphanias", "2. Sonntag nach Epiphanias", "3. Sonntag nach Epiphanias"};

// Counted back from Estomihi.
constexpr std::array<std::string_view, 5> kEvVorPassion = {
    "Estomihi", "Sexagesimae", "Septuagesimae", "4. Sonntag vor der Passionszeit",
    "5. Sonntag vor der Passionszeit"};

// Index: weeks after Invokavit.
constexpr std::array<std::string_view, 15> kEvOsterkreis = {
    "Invokavit",    "Reminiszere",     "Okuli",
    "Lätare",       "Judika",          "Palmarum",
    "Ostersonntag", "Quasimodogeniti", "Miserikordias Domini",
    "Jubilate",     "Kantate",         "Rogate",
    "Exaudi",       "Pfingstsonntag",  "Trinitatis"};

constexpr std::array<std::string_view, 24> kEvNachTrinitatis = {
    "1. Sonntag nach Trinitatis",  "2. Sonntag nach Trinitatis",  "3. Sonntag nach Trinitatis",
    "4. Sonntag nach Trinitatis",  "5. Sonntag nach Trinitatis",  "6. Sonntag nach Trinitatis",
    "7. Sonntag nach Trinitatis",  "8. Sonntag nach Trinitatis",  "9. Sonntag nach Trinitatis",
    "10. Sonntag nach Trinitatis", "11. Sonntag nach Trinitatis", "12. Sonntag nach Trinitatis",
    "13. Sonntag nach Trinitatis", "14. Sonntag nach Trinitatis", "15. Sonntag nach Trinitatis",
    "16. Sonntag nach Trinitatis", "17. Sonntag nach Trinitatis", "18. Sonntag nach Trinitatis",
    "19. Sonntag nach Trinitatis", "20. Sonntag nach Trinitatis", "21. Sonntag nach Trinitatis",
    "22. Sonntag nach Trinitatis", "23. Sonntag nach Trinitatis", "24. Sonntag nach Trinitatis"};

constexpr std::string_view kEvOsternacht = "Osternacht";

// The weekdays that Easter fixes and both orders name alike; only the vigil's name differs.
Name osterWerktag(int tageNachOstern, int stunde, std::string_view osternacht) {
  switch (tageNachOstern) {
    case -46:
      return "Aschermittwoch";
    case -3:
      return "Gründonnerstag";
    case -2:
      return "Karfreitag";
    case -1:
      return stunde >= 18 ? osternacht : "Karsamstag";
    case 1:
      return "Ostermontag";
    case 39:
      return "Christi Himmelfahrt";
    case 50:
      return "Pfingstmontag";
    default:
      return std::nullopt;
  }
}

Name evSonntag(int z, int monat, int tag, int stunde, const Eckdaten& e, int jahr) {
  if (z >= e.advent1) {
    if (z <= e.advent4) return ausListe(kEvAdvent, (z - e.advent1) / 7);
    return "1. Sonntag nach dem Christfest";  // 27 to 30 December
  }
  if (z < e.epiphanias) return "2. Sonntag nach dem Christfest";  // 2 to 5 January

  const int invokavit = e.ostern - 42;
  if (z < invokavit) {
    const int estomihi = e.ostern - 49;
    const int lichtmess = tagesNummer(jahr, 2, 2);
    int letzter = lichtmess - wochentag(lichtmess);
    if (letzter >= estomihi) letzter = estomihi - 7;
    if (z < letzter) return ausListe(kEvNachEpiphanias, (z - ersterSonntagNachEpiphanias(e)) / 7);
    if (z == letzter) return "Letzter Sonntag nach Epiphanias";
    return ausListe(kEvVorPassion, (estomihi - z) / 7);
  }

  const int trinitatis = e.ostern + 56;
  if (z <= trinitatis) {
    if (z == e.ostern && stunde < 7) return kEvOsternacht;
    return ausListe(kEvOsterkreis, (z - invokavit) / 7);
  }

  if (z == e.advent1 - 7) return "Letzter Sonntag des Kirchenjahres (Ewigkeitssonntag)";
  if (z == e.advent1 - 14) return "Vorletzter Sonntag des Kirchenjahres";
  if (z == e.advent1 - 21) return "Drittletzter Sonntag des Kirchenjahres";
  if (monat == 10 && tag <= 7) return "Erntedankfest";
  return ausListe(kEvNachTrinitatis, (z - trinitatis) / 7 - 1);
}

Name evangelisch(int jahr, int monat, int tag, int stunde, int z, const Eckdaten& e) {
  const bool sonntag = wochentag(z) == 0;

  // The days of Christmas and the turn of the year, on any weekday.
  if (monat == 12 && tag == 24) {
    if (stunde >= 22) return "Heiligabend (Christnacht)";
    if (stunde >= 14) return "Heiligabend (Christvesper)";
    return sonntag ? kEvAdvent[3] : "Heiligabend";
  }
  if (monat == 12 && tag == 25) return "Christfest I";
  if (monat == 12 && tag == 26) return "Christfest II";
  if (monat == 12 && tag == 31) {
    if (sonntag && stunde < 14) return "1. Sonntag nach dem Christfest";
    return "Altjahrsabend";
  }
  if (monat == 1 && tag == 1) return "Neujahr";
  if (monat == 1 && tag == 6) return "Epiphanias";

  // Feasts kept on the Sunday they fall on.
  if (monat == 6 && tag == 24) return "Johannistag";
  if (monat == 9 && tag == 29) return "Michaelis";
  if (monat == 10 && tag == 31) return "Reformationstag";

  if (sonntag) return evSonntag(z, monat, tag, stunde, e, jahr);

  if (Name werktag = osterWerktag(z - e.ostern, stunde, kEvOsternacht)) return werktag;
  if (z == e.advent1 - 11) return "Buß- und Bettag";

  // Feasts that give way to a Sunday and to the days of Holy Week and Easter above.
  if (monat == 2 && tag == 2) return "Darstellung des Herrn (Lichtmess)";
  if (monat == 3 && tag == 25) return "Ankündigung der Geburt des Herrn";
  if (monat == 6 && tag == 29) return "Tag der Apostel Petrus und Paulus";
  if (monat == 7 && tag == 2) return "Mariä Heimsuchung";
  return std::nullopt;
}

// --- Catholic -------------------------------------------------------------------------------

constexpr std::array<std::string_view, 4> kKatAdvent = {"1. Adventssonntag", "2. Adventssonntag",
                                                        "3. Adventssonntag", "4. Adventssonntag"};

// Index: the Sunday's number in Ordinary Time; the 1st is the Baptism of the Lord, the 34th
// Christ the King, both named as such.
constexpr std::array<std::string_view, 34> kKatJahreskreis = {"",
                                                              "",
                                                              "2. Sonntag im Jahreskreis",
                                                              "3. Sonntag im Jahreskreis",
                                                              "4. Sonntag im Jahreskreis",
                                                              "5. Sonntag im Jahreskreis",
                                                              "6. Sonntag im Jahreskreis",
                                                              "7. Sonntag im Jahreskreis",
                                                              "8. Sonntag im Jahreskreis",
                                                              "9. Sonntag im Jahreskreis",
                                                              "10. Sonntag im Jahreskreis",
                                                              "11. Sonntag im Jahreskreis",
                                                              "12. Sonntag im Jahreskreis",
                                                              "13. Sonntag im Jahreskreis",
                                                              "14. Sonntag im Jahreskreis",
                                                              "15. Sonntag im Jahreskreis",
                                                              "16. Sonntag im Jahreskreis",
                                                              "17. Sonntag im Jahreskreis",
                                                              "18. Sonntag im Jahreskreis",
                                                              "19. Sonntag im Jahreskreis",
                                                              "20. Sonntag im Jahreskreis",
                                                              "21. Sonntag im Jahreskreis",
                                                              "22. Sonntag im Jahreskreis",
                                                              "23. Sonntag im Jahreskreis",
                                                              "24. Sonntag im Jahreskreis",
                                                              "25. Sonntag im Jahreskreis",
                                                              "26. Sonntag im Jahreskreis",
                                                              "27. Sonntag im Jahreskreis",
                                                              "28. Sonntag im Jahreskreis",
                                                              "29. Sonntag im Jahreskreis",
                                                              "30. Sonntag im Jahreskreis",
                                                              "31. Sonntag im Jahreskreis",
                                                              "32. Sonntag im Jahreskreis",
                                                              "33. Sonntag im Jahreskreis"};

// Index: weeks after the 1st Sunday of Lent.
constexpr std::array<std::string_view, 15> kKatOsterkreis = {
    "1. Fastensonntag",
    "2. Fastensonntag",
    "3. Fastensonntag",
    "4. Fastensonntag (Laetare)",
    "5. Fastensonntag",
    "Palmsonntag",
    "Ostersonntag",
    "2. Sonntag der Osterzeit (Weißer Sonntag)",
    "3. Sonntag der Osterzeit",
    "4. Sonntag der Osterzeit",
    "5. Sonntag der Osterzeit",
    "6. Sonntag der Osterzeit",
    "7. Sonntag der Osterzeit",
    "Pfingstsonntag",
    "Dreifaltigkeitssonntag"};

constexpr std::string_view kKatOsternacht = "Osternacht";

// A solemnity that meets Corpus Christi or the Sacred Heart moves to the day before.
int ohneHerrenfestImJuni(int z, const Eckdaten& e) {
  return (z == e.ostern + 60 || z == e.ostern + 68) ? z - 1 : z;
}

// The fixed solemnities, All Souls and the feasts of the Lord on their days after the
// transfers; each of them outranks whatever else the day would be.
Name katFestTag(int jahr, int monat, int tag, int z, const Eckdaten& e) {
  int josef = tagesNummer(jahr, 3, 19);
  if (josef >= e.ostern - 7) {
    josef = e.ostern - 8;
  } else if (wochentag(josef) == 0) {
    josef += 1;
  }
  if (z == josef) return "Hl. Josef, Bräutigam der Gottesmutter Maria";

  int verkuendigung = tagesNummer(jahr, 3, 25);
  if (verkuendigung >= e.ostern - 7 && verkuendigung <= e.ostern + 7) {
    verkuendigung = e.ostern + 8;
  } else if (wochentag(verkuendigung) == 0) {
    verkuendigung += 1;
  }
  if (z == verkuendigung) return "Verkündigung des Herrn";

  if (z == ohneHerrenfestImJuni(tagesNummer(jahr, 6, 24), e)) {
    return "Geburt des hl. Johannes des Täufers";
  }
  if (z == ohneHerrenfestImJuni(tagesNummer(jahr, 6, 29), e)) return "Hl. Petrus und hl. Paulus";

  int empfaengnis = tagesNummer(jahr, 12, 8);
  if (wochentag(empfaengnis) == 0) empfaengnis += 1;
  if (z == empfaengnis) return "Mariä Empfängnis";

  if (monat == 2 && tag == 2) return "Darstellung des Herrn";
  if (monat == 8 && tag == 6) return "Verklärung des Herrn";
  if (monat == 8 && tag == 15) return "Mariä Aufnahme in den Himmel";
  if (monat == 9 && tag == 14) return "Kreuzerhöhung";
  if (monat == 11 && tag == 1) return "Allerheiligen";
  if (monat == 11 && tag == 2) return "Allerseelen";
  if (monat == 11 && tag == 9) return "Weihetag der Lateranbasilika";
  return std::nullopt;
}

Name katSonntag(int z, int stunde, const Eckdaten& e) {
  if (z >= e.advent1) return ausListe(kKatAdvent, (z - e.advent1) / 7);  // up to the 23rd
  if (z < e.epiphanias) return "2. Sonntag nach Weihnachten";            // 2 to 5 January

  const int taufe = ersterSonntagNachEpiphanias(e);
  if (z == taufe) return "Taufe des Herrn";
  const int fastensonntag1 = e.ostern - 42;
  if (z < fastensonntag1) return ausListe(kKatJahreskreis, (z - taufe) / 7 + 1);

  if (z <= e.ostern + 56) {
    if (z == e.ostern && stunde < 7) return kKatOsternacht;
    return ausListe(kKatOsterkreis, (z - fastensonntag1) / 7);
  }

  const int christkoenig = e.advent1 - 7;
  if (z == christkoenig) return "Christkönigssonntag";
  return ausListe(kKatJahreskreis, 34 - (christkoenig - z) / 7);
}

Name katholisch(int jahr, int monat, int tag, int stunde, int z, const Eckdaten& e) {
  const bool sonntag = wochentag(z) == 0;

  if (monat == 12 && tag == 24) {
    if (stunde >= 22) return "Heilige Nacht";
    if (stunde >= 14) return "Heiliger Abend";
    return sonntag ? kKatAdvent[3] : "Heiliger Abend";
  }
  if (monat == 12 && tag == 25) return "Hochfest der Geburt des Herrn (Weihnachten)";
  if (monat == 12 && tag > 25) {
    const int nach = tagesNummer(jahr, 12, 26);
    int heiligeFamilie = nach + (7 - wochentag(nach)) % 7;
    if (heiligeFamilie > tagesNummer(jahr, 12, 31)) heiligeFamilie = tagesNummer(jahr, 12, 30);
    if (z == heiligeFamilie) return "Fest der Heiligen Familie";
    if (tag == 26) return "2. Weihnachtstag (hl. Stephanus)";
    return std::nullopt;
  }
  if (monat == 1 && tag == 1) return "Hochfest der Gottesmutter Maria";
  if (monat == 1 && tag == 6) return "Erscheinung des Herrn";

  if (Name fest = katFestTag(jahr, monat, tag, z, e)) return fest;
  if (sonntag) return katSonntag(z, stunde, e);

  if (Name werktag = osterWerktag(z - e.ostern, stunde, kKatOsternacht)) return werktag;
  switch (z - e.ostern) {
    case 60:
      return "Fronleichnam";
    case 68:
      return "Heiligstes Herz Jesu";
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<KalenderDatum> ostersonntag(int jahr) {
  if (!istGueltig(jahr, 1, 1)) return std::nullopt;
  return osterRechnung(jahr);
}

std::optional<std::string_view> kirchenjahrTag(Tradition tradition, int jahr, int monat, int tag,
                                               int stunde) {
  if (tradition == Tradition::keines || !istGueltig(jahr, monat, tag)) return std::nullopt;
  const Eckdaten e = eckdaten(jahr);
  const int z = tagesNummer(jahr, monat, tag);
  if (tradition == Tradition::evangelisch) return evangelisch(jahr, monat, tag, stunde, z, e);
  return katholisch(jahr, monat, tag, stunde, z, e);
}

std::optional<std::string_view> kirchenjahrTag(Tradition tradition, const LocalDateTime& beginn) {
  return kirchenjahrTag(tradition, beginn.year, beginn.month, beginn.day, beginn.hour);
}

std::string_view kirchenjahrTagText(Tradition tradition, std::int64_t beginnMs) {
  const std::optional<LocalDateTime> beginn = fromEpochMillis(beginnMs);
  if (!beginn) return {};
  return kirchenjahrTag(tradition, *beginn).value_or("");
}

std::optional<std::string> kirchenjahrName(Tradition tradition, int jahr, int monat, int tag,
                                           int stunde) {
  const auto name = kirchenjahrTag(tradition, jahr, monat, tag, stunde);
  if (!name) return std::nullopt;
  return std::string(*name);
}

char lesejahr(int jahr, int monat, int tag) {
  if (!istGueltig(jahr, monat, tag)) return '\0';
  const int heiligabend = tagesNummer(jahr, 12, 24);
  const int advent1 = heiligabend - wochentag(heiligabend) - 21;
  const int beginn = tagesNummer(jahr, monat, tag) >= advent1 ? jahr : jahr - 1;
  constexpr char kJahre[] = {'C', 'A', 'B'};
  return kJahre[(beginn + 1) % 3];
}

}  // namespace orvel::kirchenjahr
