#include "kirchenjahr/kirchenjahr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

namespace orvel::kirchenjahr {
namespace {

// Easter Sundays as the published tables list them.
TEST(KirchenjahrTest, OsternFaelltAufDieBekanntenSonntage) {
  const KalenderDatum kOstern[] = {
      {1818, 3, 22}, {1900, 4, 15}, {1913, 3, 23}, {1943, 4, 25}, {2000, 4, 23}, {2001, 4, 15},
      {2002, 3, 31}, {2003, 4, 20}, {2004, 4, 11}, {2005, 3, 27}, {2006, 4, 16}, {2007, 4, 8},
      {2008, 3, 23}, {2009, 4, 12}, {2010, 4, 4},  {2011, 4, 24}, {2012, 4, 8},  {2013, 3, 31},
      {2014, 4, 20}, {2015, 4, 5},  {2016, 3, 27}, {2017, 4, 16}, {2018, 4, 1},  {2019, 4, 21},
      {2020, 4, 12}, {2021, 4, 4},  {2022, 4, 17}, {2023, 4, 9},  {2024, 3, 31}, {2025, 4, 20},
      {2026, 4, 5},  {2027, 3, 28}, {2028, 4, 16}, {2029, 4, 1},  {2030, 4, 21}, {2031, 4, 13},
      {2032, 3, 28}, {2033, 4, 17}, {2034, 4, 9},  {2035, 3, 25}, {2036, 4, 13}, {2037, 4, 5},
      {2038, 4, 25}, {2039, 4, 10}, {2040, 4, 1},  {2160, 3, 23}, {2285, 3, 22},
  };
  for (const KalenderDatum& ostern : kOstern) {
    EXPECT_EQ(ostersonntag(ostern.jahr), ostern) << ostern.jahr;
  }
  EXPECT_EQ(ostersonntag(1582), std::nullopt);
  EXPECT_EQ(ostersonntag(10000), std::nullopt);
}

struct Fall {
  int jahr;
  int monat;
  int tag;
  int stunde;
  const char* name;  // nullptr: the day has no name
};

void pruefe(Tradition tradition, const Fall& fall) {
  SCOPED_TRACE(std::to_string(fall.tag) + "." + std::to_string(fall.monat) + "." +
               std::to_string(fall.jahr) + " " + std::to_string(fall.stunde) + " Uhr");
  const auto tag = kirchenjahrTag(tradition, fall.jahr, fall.monat, fall.tag, fall.stunde);
  const auto name = kirchenjahrName(tradition, fall.jahr, fall.monat, fall.tag, fall.stunde);
  if (fall.name == nullptr) {
    EXPECT_EQ(tag, std::nullopt);
    EXPECT_EQ(name, std::nullopt);
  } else {
    EXPECT_EQ(tag, std::string_view(fall.name));
    EXPECT_EQ(name, std::string(fall.name));
  }
}

// Easter dates from the table above; the Sundays are counted from them by hand.
const Fall kEvangelisch[] = {
    // 2008, Easter 23 March (leap year): the earliest Easter in a long time.
    {2008, 1, 6, 10, "Epiphanias"},  // a Sunday
    {2008, 1, 13, 10, "1. Sonntag nach Epiphanias"},
    // Septuagesimae would be 20 January, before the week of 2 February ends Christmastide: it
    // and Sexagesimae drop out, the Sundays after Epiphany go on.
    {2008, 1, 20, 10, "2. Sonntag nach Epiphanias"},
    {2008, 1, 27, 10, "Letzter Sonntag nach Epiphanias"},  // 2 February is a Saturday
    {2008, 2, 3, 10, "Estomihi"},
    {2008, 2, 6, 19, "Aschermittwoch"},
    {2008, 2, 10, 10, "Invokavit"},
    {2008, 3, 16, 10, "Palmarum"},
    {2008, 3, 20, 19, "Gründonnerstag"},
    {2008, 3, 21, 15, "Karfreitag"},
    {2008, 3, 23, 10, "Ostersonntag"},
    {2008, 5, 1, 10, "Christi Himmelfahrt"},
    {2008, 5, 11, 10, "Pfingstsonntag"},
    {2008, 5, 12, 10, "Pfingstmontag"},
    {2008, 5, 18, 10, "Trinitatis"},
    {2008, 9, 28, 10, "19. Sonntag nach Trinitatis"},
    {2008, 9, 29, 18, "Michaelis"},  // a Monday
    {2008, 10, 5, 10, "Erntedankfest"},
    {2008, 10, 26, 10, "23. Sonntag nach Trinitatis"},
    {2008, 10, 31, 19, "Reformationstag"},             // a Friday
    {2008, 11, 2, 10, "24. Sonntag nach Trinitatis"},  // only with an Easter this early
    {2008, 11, 9, 10, "Drittletzter Sonntag des Kirchenjahres"},
    {2008, 11, 16, 10, "Vorletzter Sonntag des Kirchenjahres"},
    {2008, 11, 19, 19, "Buß- und Bettag"},
    {2008, 11, 23, 10, "Letzter Sonntag des Kirchenjahres (Ewigkeitssonntag)"},
    {2008, 11, 30, 10, "1. Advent"},
    // 2011, Easter 24 April: every Sunday before the Passion time is there.
    {2011, 1, 9, 10, "1. Sonntag nach Epiphanias"},
    {2011, 1, 23, 10, "3. Sonntag nach Epiphanias"},
    {2011, 1, 30, 10, "Letzter Sonntag nach Epiphanias"},
    {2011, 2, 6, 10, "5. Sonntag vor der Passionszeit"},
    {2011, 2, 13, 10, "4. Sonntag vor der Passionszeit"},
    {2011, 2, 20, 10, "Septuagesimae"},
    {2011, 2, 27, 10, "Sexagesimae"},
    {2011, 3, 6, 10, "Estomihi"},
    {2011, 3, 9, 19, "Aschermittwoch"},
    {2011, 5, 1, 10, "Quasimodogeniti"},
    {2011, 5, 8, 10, "Miserikordias Domini"},
    {2011, 5, 15, 10, "Jubilate"},
    {2011, 5, 22, 10, "Kantate"},
    {2011, 5, 29, 10, "Rogate"},
    {2011, 6, 2, 10, "Christi Himmelfahrt"},
    {2011, 6, 5, 10, "Exaudi"},
    {2011, 6, 19, 10, "Trinitatis"},
    {2011, 6, 24, 19, "Johannistag"},  // a Friday
    {2011, 6, 26, 10, "1. Sonntag nach Trinitatis"},
    {2011, 6, 29, 19, "Tag der Apostel Petrus und Paulus"},  // a Wednesday
    {2011, 10, 30, 10, "19. Sonntag nach Trinitatis"},       // late Easter: no 20th to 24th
    {2011, 11, 6, 10, "Drittletzter Sonntag des Kirchenjahres"},
    {2011, 11, 16, 19, "Buß- und Bettag"},
    // 2019, 6 January a Sunday: the 3rd Sunday after Epiphany drops out; Easter 21 April
    // leaves room for the 5th and 4th Sunday before the Passion time.
    {2019, 1, 6, 10, "Epiphanias"},
    {2019, 1, 13, 10, "1. Sonntag nach Epiphanias"},
    {2019, 1, 20, 10, "2. Sonntag nach Epiphanias"},
    {2019, 1, 27, 10, "Letzter Sonntag nach Epiphanias"},
    {2019, 2, 3, 10, "5. Sonntag vor der Passionszeit"},
    {2019, 2, 10, 10, "4. Sonntag vor der Passionszeit"},
    {2019, 2, 17, 10, "Septuagesimae"},
    {2019, 3, 3, 10, "Estomihi"},
    // 2021, Easter 4 April: Septuagesimae would be 31 January, the week of 2 February.
    {2021, 1, 31, 10, "Letzter Sonntag nach Epiphanias"},
    {2021, 2, 7, 10, "Sexagesimae"},
    {2021, 2, 14, 10, "Estomihi"},
    {2021, 10, 3, 10, "Erntedankfest"},
    {2021, 10, 24, 10, "21. Sonntag nach Trinitatis"},
    {2021, 10, 31, 10, "Reformationstag"},  // a Sunday: in place of the 22nd after Trinity
    {2021, 11, 17, 19, "Buß- und Bettag"},
    // Christmas 2022 on a Sunday, so New Year 2023 too: no Sunday after Christmas at all.
    {2022, 11, 27, 10, "1. Advent"},
    {2022, 12, 18, 10, "4. Advent"},
    {2022, 12, 24, 10, "Heiligabend"},
    {2022, 12, 24, 17, "Heiligabend (Christvesper)"},
    {2022, 12, 25, 10, "Christfest I"},
    {2022, 12, 26, 10, "Christfest II"},
    {2022, 12, 31, 17, "Altjahrsabend"},
    {2023, 1, 1, 10, "Neujahr"},
    {2023, 1, 6, 19, "Epiphanias"},
    {2023, 1, 8, 10, "1. Sonntag nach Epiphanias"},
    {2023, 1, 22, 10, "3. Sonntag nach Epiphanias"},
    {2023, 1, 29, 10, "Letzter Sonntag nach Epiphanias"},
    {2023, 2, 5, 10, "Septuagesimae"},  // Easter 9 April: no 5th or 4th before the Passion time
    {2023, 2, 19, 10, "Estomihi"},
    // 24 December 2023 is the 4th Sunday of Advent: the morning keeps the Sunday.
    {2023, 12, 3, 10, "1. Advent"},
    {2023, 12, 24, 10, "4. Advent"},
    {2023, 12, 24, 13, "4. Advent"},
    {2023, 12, 24, 14, "Heiligabend (Christvesper)"},
    {2023, 12, 24, 21, "Heiligabend (Christvesper)"},
    {2023, 12, 24, 22, "Heiligabend (Christnacht)"},
    // 31 December 2023, a Sunday: the morning keeps the Sunday, the evening is Altjahrsabend.
    {2023, 12, 31, 10, "1. Sonntag nach dem Christfest"},
    {2023, 12, 31, 18, "Altjahrsabend"},
    {2024, 2, 2, 18, "Darstellung des Herrn (Lichtmess)"},  // a Friday
    {2024, 9, 29, 10, "Michaelis"},                         // a Sunday
    {2024, 10, 6, 10, "Erntedankfest"},  // the first Sunday in October, a week after Michaelis
    {2024, 11, 3, 10, "23. Sonntag nach Trinitatis"},  // Easter 31 March: a 23rd, no 24th
    {2024, 11, 10, 10, "Drittletzter Sonntag des Kirchenjahres"},
    {2024, 12, 29, 10, "1. Sonntag nach dem Christfest"},
    {2025, 1, 5, 10, "2. Sonntag nach dem Christfest"},
    // 2025: 2 February a Sunday; Easter 20 April has room for the 4th but not the 5th.
    {2025, 2, 2, 10, "Letzter Sonntag nach Epiphanias"},
    {2025, 2, 9, 10, "4. Sonntag vor der Passionszeit"},
    {2025, 2, 16, 10, "Septuagesimae"},
    {2025, 3, 12, 19, nullptr},  // a Wednesday in Lent
    {2025, 3, 25, 19, "Ankündigung der Geburt des Herrn"},
    {2025, 4, 19, 10, "Karsamstag"},
    {2025, 4, 19, 21, "Osternacht"},
    {2025, 4, 20, 5, "Osternacht"},
    {2025, 4, 20, 10, "Ostersonntag"},
    {2025, 4, 21, 10, "Ostermontag"},
    {2025, 6, 14, 18, nullptr},                       // a Saturday
    {2025, 6, 29, 10, "2. Sonntag nach Trinitatis"},  // Peter and Paul gives way to the Sunday
    {2025, 7, 2, 19, "Mariä Heimsuchung"},
    {2025, 11, 9, 10, "Drittletzter Sonntag des Kirchenjahres"},
    {2025, 12, 24, 10, "Heiligabend"},
    {2025, 12, 24, 23, "Heiligabend (Christnacht)"},
    {2027, 3, 25, 19, "Gründonnerstag"},    // the Annunciation gives way
    {2027, 10, 31, 10, "Reformationstag"},  // a Sunday
    {2027, 11, 7, 10, "Drittletzter Sonntag des Kirchenjahres"},
    {2029, 6, 24, 10, "Johannistag"},  // a Sunday: in place of the Sunday after Trinity
    {2030, 1, 6, 10, "Epiphanias"},    // a Sunday
    {2030, 1, 27, 10, "Letzter Sonntag nach Epiphanias"},
    // 2035, Easter 25 March: 6 January a Saturday gives four Sundays after Epiphany, and of
    // the Sundays before the Passion time only Estomihi is left.
    {2035, 1, 7, 10, "1. Sonntag nach Epiphanias"},
    {2035, 1, 21, 10, "3. Sonntag nach Epiphanias"},
    {2035, 1, 28, 10, "Letzter Sonntag nach Epiphanias"},
    {2035, 2, 4, 10, "Estomihi"},
    {2035, 3, 25, 10, "Ostersonntag"},  // the Annunciation gives way
    {2035, 10, 7, 10, "Erntedankfest"},
    {2035, 11, 4, 10, "24. Sonntag nach Trinitatis"},
    // 2038, Easter 25 April, the latest possible.
    {2038, 1, 31, 10, "Letzter Sonntag nach Epiphanias"},
    {2038, 2, 7, 10, "5. Sonntag vor der Passionszeit"},
    {2038, 3, 7, 10, "Estomihi"},
    {2038, 4, 25, 10, "Ostersonntag"},
    {2038, 10, 24, 10, "18. Sonntag nach Trinitatis"},
    {2038, 10, 31, 10, "Reformationstag"},
    // 1913, Easter 23 March in a common year: the week of 2 February reaches Estomihi; both
    // Sundays are kept, the Last after Epiphany a week earlier.
    {1913, 1, 26, 10, "Letzter Sonntag nach Epiphanias"},
    {1913, 2, 2, 10, "Estomihi"},
};

const Fall kKatholisch[] = {
    // 2008, Easter 23 March.
    {2008, 1, 6, 10, "Erscheinung des Herrn"},  // a Sunday; in Germany it stays on the 6th
    {2008, 1, 13, 10, "Taufe des Herrn"},
    {2008, 1, 20, 10, "2. Sonntag im Jahreskreis"},
    {2008, 2, 2, 18, "Darstellung des Herrn"},  // a Saturday
    {2008, 2, 3, 10, "4. Sonntag im Jahreskreis"},
    {2008, 2, 6, 19, "Aschermittwoch"},
    {2008, 2, 10, 10, "1. Fastensonntag"},
    {2008, 3, 2, 10, "4. Fastensonntag (Laetare)"},
    // 19 March is the Wednesday of Holy Week: St Joseph on the Saturday before Palm Sunday.
    {2008, 3, 15, 18, "Hl. Josef, Bräutigam der Gottesmutter Maria"},
    {2008, 3, 16, 10, "Palmsonntag"},
    {2008, 3, 19, 18, nullptr},
    {2008, 3, 22, 10, "Karsamstag"},
    // 25 March is in the octave of Easter: the Annunciation moves past Divine Mercy Sunday.
    {2008, 3, 25, 18, nullptr},
    {2008, 3, 30, 10, "2. Sonntag der Osterzeit (Weißer Sonntag)"},
    {2008, 3, 31, 18, "Verkündigung des Herrn"},
    {2008, 5, 22, 10, "Fronleichnam"},
    {2008, 5, 25, 10, "8. Sonntag im Jahreskreis"},  // 26 weeks before Christ the King
    {2008, 5, 30, 18, "Heiligstes Herz Jesu"},
    {2008, 6, 29, 10, "Hl. Petrus und hl. Paulus"},     // a Sunday in Ordinary Time gives way
    {2008, 11, 2, 10, "Allerseelen"},                   // a Sunday
    {2008, 11, 9, 10, "Weihetag der Lateranbasilika"},  // a Sunday
    {2008, 11, 23, 10, "Christkönigssonntag"},
    {2008, 12, 8, 18, "Mariä Empfängnis"},  // a Monday, on its own day
    // 2011, Easter 24 April: the most Sundays in Ordinary Time before Lent.
    {2011, 1, 9, 10, "Taufe des Herrn"},
    {2011, 3, 6, 10, "9. Sonntag im Jahreskreis"},
    {2011, 3, 19, 18, "Hl. Josef, Bräutigam der Gottesmutter Maria"},  // a Saturday
    {2011, 3, 25, 18, "Verkündigung des Herrn"},                       // a Friday
    {2011, 4, 24, 10, "Ostersonntag"},
    {2011, 6, 2, 10, "Christi Himmelfahrt"},
    {2011, 6, 19, 10, "Dreifaltigkeitssonntag"},
    {2011, 6, 23, 10, "Fronleichnam"},
    {2011, 6, 24, 18, "Geburt des hl. Johannes des Täufers"},
    {2011, 6, 26, 10, "13. Sonntag im Jahreskreis"},
    {2011, 7, 1, 18, "Heiligstes Herz Jesu"},
    // 2019: 6 January a Sunday.
    {2019, 1, 6, 10, "Erscheinung des Herrn"},
    {2019, 1, 13, 10, "Taufe des Herrn"},
    {2019, 2, 3, 10, "4. Sonntag im Jahreskreis"},
    {2021, 10, 31, 10, "31. Sonntag im Jahreskreis"},
    {2021, 11, 1, 10, "Allerheiligen"},
    // 2022: the Sacred Heart on 24 June; John the Baptist on the day before.
    {2022, 6, 23, 18, "Geburt des hl. Johannes des Täufers"},
    {2022, 6, 24, 18, "Heiligstes Herz Jesu"},
    // Christmas 2022 a Sunday: no Sunday in the octave, Holy Family on 30 December.
    {2022, 12, 24, 10, "Heiliger Abend"},
    {2022, 12, 25, 10, "Hochfest der Geburt des Herrn (Weihnachten)"},
    {2022, 12, 26, 10, "2. Weihnachtstag (hl. Stephanus)"},
    {2022, 12, 30, 18, "Fest der Heiligen Familie"},
    {2023, 1, 1, 10, "Hochfest der Gottesmutter Maria"},
    {2023, 1, 8, 10, "Taufe des Herrn"},
    // 19 March 2023 is the 4th Sunday of Lent: St Joseph on the Monday.
    {2023, 3, 19, 10, "4. Fastensonntag (Laetare)"},
    {2023, 3, 20, 18, "Hl. Josef, Bräutigam der Gottesmutter Maria"},
    {2023, 12, 24, 10, "4. Adventssonntag"},
    {2023, 12, 24, 18, "Heiliger Abend"},
    {2023, 12, 24, 23, "Heilige Nacht"},
    {2023, 12, 31, 10, "Fest der Heiligen Familie"},
    // 2024: the Annunciation falls on the Monday of Holy Week and moves to 8 April.
    {2024, 3, 19, 18, "Hl. Josef, Bräutigam der Gottesmutter Maria"},
    {2024, 3, 24, 10, "Palmsonntag"},
    {2024, 3, 25, 18, nullptr},
    {2024, 4, 7, 10, "2. Sonntag der Osterzeit (Weißer Sonntag)"},
    {2024, 4, 8, 18, "Verkündigung des Herrn"},
    {2024, 11, 17, 10, "33. Sonntag im Jahreskreis"},
    {2024, 11, 24, 10, "Christkönigssonntag"},
    {2024, 12, 1, 10, "1. Adventssonntag"},
    // 8 December 2024 is the 2nd Sunday of Advent: the Immaculate Conception on the Monday.
    {2024, 12, 8, 10, "2. Adventssonntag"},
    {2024, 12, 9, 18, "Mariä Empfängnis"},
    {2024, 12, 29, 10, "Fest der Heiligen Familie"},
    // 2025, Easter 20 April.
    {2025, 1, 5, 10, "2. Sonntag nach Weihnachten"},
    {2025, 1, 12, 10, "Taufe des Herrn"},
    {2025, 1, 19, 10, "2. Sonntag im Jahreskreis"},
    {2025, 2, 2, 10, "Darstellung des Herrn"},  // a feast of the Lord takes the 4th Sunday
    {2025, 2, 9, 10, "5. Sonntag im Jahreskreis"},
    {2025, 3, 5, 19, "Aschermittwoch"},
    {2025, 3, 12, 19, nullptr},
    {2025, 3, 30, 10, "4. Fastensonntag (Laetare)"},
    {2025, 4, 13, 10, "Palmsonntag"},
    {2025, 4, 17, 19, "Gründonnerstag"},
    {2025, 4, 18, 15, "Karfreitag"},
    {2025, 4, 19, 10, "Karsamstag"},
    {2025, 4, 19, 21, "Osternacht"},
    {2025, 4, 20, 10, "Ostersonntag"},
    {2025, 4, 21, 10, "Ostermontag"},
    {2025, 4, 27, 10, "2. Sonntag der Osterzeit (Weißer Sonntag)"},
    {2025, 5, 4, 10, "3. Sonntag der Osterzeit"},
    {2025, 5, 29, 10, "Christi Himmelfahrt"},
    {2025, 6, 1, 10, "7. Sonntag der Osterzeit"},
    {2025, 6, 8, 10, "Pfingstsonntag"},
    {2025, 6, 9, 10, "Pfingstmontag"},
    {2025, 6, 15, 10, "Dreifaltigkeitssonntag"},
    {2025, 6, 19, 10, "Fronleichnam"},
    {2025, 6, 24, 18, "Geburt des hl. Johannes des Täufers"},
    {2025, 6, 27, 18, "Heiligstes Herz Jesu"},
    {2025, 6, 29, 10, "Hl. Petrus und hl. Paulus"},  // a Sunday
    {2025, 7, 15, 18, nullptr},
    {2025, 8, 6, 18, "Verklärung des Herrn"},
    {2025, 8, 15, 10, "Mariä Aufnahme in den Himmel"},
    {2025, 9, 14, 10, "Kreuzerhöhung"},  // a Sunday
    {2025, 10, 26, 10, "30. Sonntag im Jahreskreis"},
    {2025, 11, 2, 10, "Allerseelen"},                   // a Sunday
    {2025, 11, 9, 10, "Weihetag der Lateranbasilika"},  // a Sunday
    {2025, 11, 23, 10, "Christkönigssonntag"},
    {2025, 11, 30, 10, "1. Adventssonntag"},
    // 2027: 25 March is Maundy Thursday; the Annunciation moves to the Monday after the 2nd
    // Sunday of Easter. 19 March is the Friday before Palm Sunday and stays.
    {2027, 3, 19, 18, "Hl. Josef, Bräutigam der Gottesmutter Maria"},
    {2027, 3, 25, 19, "Gründonnerstag"},
    {2027, 4, 5, 18, "Verkündigung des Herrn"},
    {2029, 6, 24, 10, "Geburt des hl. Johannes des Täufers"},  // a Sunday
    // 2035, Easter 25 March: St Joseph falls on the Monday of Holy Week, the Annunciation on
    // Easter Sunday.
    {2035, 3, 17, 18, "Hl. Josef, Bräutigam der Gottesmutter Maria"},
    {2035, 3, 18, 10, "Palmsonntag"},
    {2035, 3, 19, 18, nullptr},
    {2035, 3, 25, 5, "Osternacht"},
    {2035, 3, 25, 10, "Ostersonntag"},
    {2035, 4, 2, 18, "Verkündigung des Herrn"},
    // 2038, Easter 25 April: Corpus Christi on 24 June, John the Baptist on the day before.
    {2038, 3, 7, 10, "9. Sonntag im Jahreskreis"},
    {2038, 6, 23, 18, "Geburt des hl. Johannes des Täufers"},
    {2038, 6, 24, 10, "Fronleichnam"},
    {2038, 6, 27, 10, "13. Sonntag im Jahreskreis"},
    {2038, 7, 2, 18, "Heiligstes Herz Jesu"},
};

TEST(KirchenjahrTest, EvangelischeNamenNachDerOrdnungSeit2018) {
  for (const Fall& fall : kEvangelisch) pruefe(Tradition::evangelisch, fall);
}

TEST(KirchenjahrTest, KatholischeNamenNachDemRegionalkalender) {
  for (const Fall& fall : kKatholisch) pruefe(Tradition::katholisch, fall);
}

// A service's local start carries its day and its hour.
TEST(KirchenjahrTest, BeginnEinesDienstesGibtTagUndStunde) {
  EXPECT_EQ(kirchenjahrTag(Tradition::evangelisch, LocalDateTime{2023, 12, 24, 9, 30}),
            "4. Advent");
  EXPECT_EQ(kirchenjahrTag(Tradition::evangelisch, LocalDateTime{2023, 12, 24, 22, 30}),
            "Heiligabend (Christnacht)");
  EXPECT_EQ(kirchenjahrTag(Tradition::katholisch, LocalDateTime{2023, 12, 24, 16, 0}),
            "Heiliger Abend");
  EXPECT_EQ(kirchenjahrTag(Tradition::keines, LocalDateTime{2023, 12, 24, 16, 0}), std::nullopt);
}

TEST(KirchenjahrTest, OhneTraditionUndOhneGueltigesDatumKeinName) {
  const Fall kOhne[] = {
      {2025, 4, 20, 10, nullptr},  {2025, 12, 25, 10, nullptr}, {2025, 12, 24, 23, nullptr},
      {2025, 11, 23, 10, nullptr}, {2024, 6, 29, 10, nullptr},
  };
  for (const Fall& fall : kOhne) pruefe(Tradition::keines, fall);

  const Fall kUngueltig[] = {
      {2023, 2, 29, 10, nullptr}, {2024, 2, 30, 10, nullptr}, {2024, 13, 1, 10, nullptr},
      {2024, 0, 10, 10, nullptr}, {2024, 4, 31, 10, nullptr}, {1500, 4, 1, 10, nullptr},
  };
  for (const Fall& fall : kUngueltig) {
    pruefe(Tradition::evangelisch, fall);
    pruefe(Tradition::katholisch, fall);
  }
  // A leap day is a day like any other: 29 February 2032 is Okuli, 28 days before Easter
  // (28 March).
  EXPECT_EQ(kirchenjahrTag(Tradition::evangelisch, 2032, 2, 29), "Okuli");
  EXPECT_EQ(kirchenjahrTag(Tradition::katholisch, 2032, 2, 29), "3. Fastensonntag");
  EXPECT_EQ(kirchenjahrTag(Tradition::katholisch, 2024, 2, 29), std::nullopt);
}

TEST(KirchenjahrTest, LesejahrWechseltAmErstenAdvent) {
  struct LesejahrFall {
    int jahr;
    int monat;
    int tag;
    char lesejahr;
  };
  const LesejahrFall kFaelle[] = {
      {2000, 12, 2, 'B'},  {2000, 12, 3, 'C'},  {2022, 12, 25, 'A'}, {2024, 11, 30, 'B'},
      {2024, 12, 1, 'C'},  {2025, 11, 29, 'C'}, {2025, 11, 30, 'A'}, {2026, 1, 1, 'A'},
      {2026, 11, 28, 'A'}, {2026, 11, 29, 'B'}, {2027, 11, 28, 'C'}, {2023, 2, 29, '\0'},
  };
  for (const LesejahrFall& fall : kFaelle) {
    EXPECT_EQ(lesejahr(fall.jahr, fall.monat, fall.tag), fall.lesejahr)
        << fall.tag << "." << fall.monat << "." << fall.jahr;
  }
}

// Every Sunday of three centuries has a name, and the names that the orders give once a year
// are there once in every year, whatever the dates of Easter and Christmas.
TEST(KirchenjahrTest, JederSonntagHatEinenNamenUndJedesJahrSeineFestenSonntage) {
  using namespace std::chrono;
  const std::string kEinmal[] = {
      "Letzter Sonntag nach Epiphanias",
      "Estomihi",
      "Invokavit",
      "Palmarum",
      "Ostersonntag",
      "Trinitatis",
      "Erntedankfest",
      "Drittletzter Sonntag des Kirchenjahres",
      "Vorletzter Sonntag des Kirchenjahres",
      "Letzter Sonntag des Kirchenjahres (Ewigkeitssonntag)",
      "1. Advent",
      "3. Advent",
  };
  for (int j = 1900; j <= 2199; ++j) {
    SCOPED_TRACE(j);
    std::map<std::string, int> evangelisch;
    std::map<std::string, int> katholisch;
    int letzteJahreskreisNummer = 0;
    sys_days letzterJahreskreisSonntag{};
    for (sys_days d = sys_days{year{j} / January / 1}; d <= sys_days{year{j} / December / 31};
         d += days{1}) {
      if (weekday{d} != Sunday) continue;
      const year_month_day t{d};
      const int m = static_cast<int>(unsigned{t.month()});
      const int tag = static_cast<int>(unsigned{t.day()});
      const auto ev = kirchenjahrTag(Tradition::evangelisch, j, m, tag, 10);
      const auto kat = kirchenjahrTag(Tradition::katholisch, j, m, tag, 10);
      ASSERT_TRUE(ev.has_value() && !ev->empty()) << m << "/" << tag;
      ASSERT_TRUE(kat.has_value() && !kat->empty()) << m << "/" << tag;
      ++evangelisch[std::string(*ev)];
      ++katholisch[std::string(*kat)];
      // Sundays in Ordinary Time a week apart are numbered one apart, before Lent (counted
      // from the Baptism of the Lord) as after Pentecost (counted back from Christ the King).
      const std::string kJahreskreis = ". Sonntag im Jahreskreis";
      if (kat->ends_with(kJahreskreis)) {
        const int nummer = std::stoi(std::string(*kat));
        if (d - letzterJahreskreisSonntag == days{7}) {
          EXPECT_EQ(nummer, letzteJahreskreisNummer + 1) << m << "/" << tag;
        }
        letzteJahreskreisNummer = nummer;
        letzterJahreskreisSonntag = d;
      }
    }
    for (const std::string& name : kEinmal) EXPECT_EQ(evangelisch[name], 1) << name;
    EXPECT_EQ(katholisch["Taufe des Herrn"], 1);
    EXPECT_EQ(katholisch["Palmsonntag"], 1);
    EXPECT_EQ(katholisch["Dreifaltigkeitssonntag"], 1);
    EXPECT_EQ(katholisch["Christkönigssonntag"], 1);
    EXPECT_EQ(katholisch["1. Adventssonntag"], 1);
  }
}

}  // namespace
}  // namespace orvel::kirchenjahr
