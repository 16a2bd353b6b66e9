#include "reports/kilometergeld.h"

#include <cstdio>
#include <string_view>

#include "util/zeit.h"

namespace orvel {

std::optional<Geld> kilometerSatzAusText(const std::string& text) {
  std::string_view rest(text);
  const auto blanks = [&] {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  };
  blanks();
  constexpr std::string_view kEuro = "€";
  if (rest.size() >= kEuro.size() && rest.substr(rest.size() - kEuro.size()) == kEuro) {
    rest.remove_suffix(kEuro.size());
    blanks();
  }
  std::int64_t cent = 0;
  std::size_t i = 0, ganze = 0;
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && ganze < 6; ++i, ++ganze) {
    cent = cent * 10 + (rest[i] - '0');
  }
  cent *= 100;
  std::size_t nachkomma = 0;
  if (i < rest.size() && (rest[i] == ',' || rest[i] == '.')) {
    for (++i; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && nachkomma < 2;
         ++i, ++nachkomma) {
      cent += (rest[i] - '0') * (nachkomma == 0 ? 10 : 1);
    }
  }
  if (i != rest.size() || ganze + nachkomma == 0) return std::nullopt;
  return Geld::ausCent(cent);
}

Fahrtkosten& Fahrtkosten::operator+=(const Fahrtkosten& andere) {
  dienste += andere.dienste;
  kilometer += andere.kilometer;
  if (andere.betrag) betrag = betrag.value_or(Geld()) + *andere.betrag;
  keineZahl.insert(keineZahl.end(), andere.keineZahl.begin(), andere.keineZahl.end());
  return *this;
}

void FahrtkostenSammler::dazu(const FahrtDienst& dienst) {
  if (!dienst.km) return;
  const std::optional<double>& km = dienst.km->wert();
  if (!km) {
    _stand.keineZahl.push_back(dienst);
    return;
  }
  if (*km > 0) ++_stand.dienste;
  _stand.kilometer += _erstattung.gefahren(*km);
}

Fahrtkosten FahrtkostenSammler::ergebnis() const {
  Fahrtkosten ergebnis = _stand;
  if (_erstattung.satz) {
    ergebnis.betrag = Geld::ausEuro(ergebnis.kilometer * _erstattung.satz->euro());
  }
  return ergebnis;
}

Fahrtkosten fahrtkostenBerechnen(const KilometerErstattung& erstattung,
                                 const std::vector<FahrtDienst>& dienste) {
  FahrtkostenSammler sammler(erstattung);
  for (const FahrtDienst& dienst : dienste) sammler.dazu(dienst);
  return sammler.ergebnis();
}

Fahrtkosten fahrtkostenBerechnen(const daten::ExportGemeinde& gemeinde,
                                 const std::vector<daten::AbrechnungsDienst>& dienste) {
  std::vector<FahrtDienst> fahrten;
  fahrten.reserve(dienste.size());
  for (const daten::AbrechnungsDienst& dienst : dienste) {
    fahrten.push_back({dienst.datumVon, dienst.km});
  }
  return fahrtkostenBerechnen(KilometerErstattung::von(gemeinde), fahrten);
}

std::string kilometerKeineZahlText(const std::string& kmText, std::int64_t beginn,
                                   const std::string& gemeindeName) {
  std::string tag = "?";
  if (const std::optional<LocalDateTime> zeit = fromEpochMillis(beginn)) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", zeit->day, zeit->month, zeit->year);
    tag = text;
  }
  return "Die Kilometerangabe „" + kmText + "“ beim Dienst vom " + tag + " für „" + gemeindeName +
         "“ ist keine Zahl.";
}

}  // namespace orvel
