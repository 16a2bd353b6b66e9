#include "kirchenjahr/tradition.h"

namespace orvel::kirchenjahr {

std::string_view traditionWort(Tradition tradition) {
  switch (tradition) {
    case Tradition::evangelisch:
      return "evangelisch";
    case Tradition::katholisch:
      return "katholisch";
    case Tradition::keines:
      break;
  }
  return "keines";
}

std::string_view traditionText(Tradition tradition) {
  switch (tradition) {
    case Tradition::evangelisch:
      return "Evangelisch";
    case Tradition::katholisch:
      return "Katholisch";
    case Tradition::keines:
      break;
  }
  return "Keines";
}

std::optional<Tradition> traditionAusWort(std::string_view wort) {
  for (Tradition t : kJedeTradition) {
    if (traditionWort(t) == wort) return t;
  }
  return std::nullopt;
}

}  // namespace orvel::kirchenjahr
