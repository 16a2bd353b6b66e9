#include "screens/export/abrechnungs_buch.h"

#include <map>
#include <utility>

#include "reports/kilometergeld.h"
#include "screens/fehler_grund.h"
#include "util/deutsche_datumsformate.h"
#include "util/zeit.h"

namespace orvel {

std::string AbrechnungsBuch::doppeltText(const std::vector<daten::AbgerechneterDienst>& treffer) {
  std::set<std::int64_t> dienste;
  std::set<std::int64_t> abrechnungen;
  for (const daten::AbgerechneterDienst& t : treffer) {
    dienste.insert(t.diensteId);
    abrechnungen.insert(t.abrechnungId);
  }
  if (dienste.empty()) return {};
  const std::string anzahl = std::to_string(dienste.size());
  std::string text = dienste.size() == 1 ? "1 Diensteinsatz ist bereits in "
                                         : anzahl + " der Diensteinsätze sind bereits in ";
  if (abrechnungen.size() == 1) {
    text += "der Abrechnung vom " + mittleresDatum(treffer.front().erstelltAm) + " an " +
            treffer.front().gemeindeName;
  } else {
    text += std::to_string(abrechnungen.size()) + " Abrechnungen";
  }
  return text + " enthalten.";
}

std::vector<AbrechnungsBuch::Teil> AbrechnungsBuch::teileLaden(
    const daten::ExportRepository& daten, std::int64_t benutzerId,
    const std::vector<daten::ExportGemeinde>& gemeinden, const std::vector<bool>& angehakt,
    std::optional<std::int64_t> von, std::optional<std::int64_t> bis) {
  std::vector<Teil> teile;
  for (std::size_t i = 0; i < gemeinden.size() && i < angehakt.size(); ++i) {
    if (!angehakt[i]) continue;
    teile.push_back(
        {gemeinden[i], daten.abrechnungsDienste(benutzerId, gemeinden[i].gemeindeId, von, bis)});
  }
  return teile;
}

void AbrechnungsBuch::vorDerAbrechnung(ScreenHost& host, daten::Database& database,
                                       const std::vector<Teil>& teile,
                                       std::function<void(std::set<std::int64_t>)> weiter) {
  std::vector<std::int64_t> ids;
  for (const Teil& teil : teile) {
    for (const daten::AbrechnungsDienst& e : teil.eintraege) ids.push_back(e.diensteId);
  }
  vorDerAbrechnung(host, database, ids, std::move(weiter));
}

void AbrechnungsBuch::vorDerAbrechnung(ScreenHost& host, daten::Database& database,
                                       const std::vector<std::int64_t>& ids,
                                       std::function<void(std::set<std::int64_t>)> weiter) {
  const std::vector<daten::AbgerechneterDienst> treffer =
      daten::AbrechnungRepository(database).bereitsAbgerechnet(ids);
  if (treffer.empty()) {
    weiter({});
    return;
  }
  std::set<std::int64_t> schonDa;
  for (const daten::AbgerechneterDienst& t : treffer) schonDa.insert(t.diensteId);
  const bool nichtsNeu = schonDa.size() == std::set<std::int64_t>(ids.begin(), ids.end()).size();
  ScreenHost* h = &host;
  host.ask(kFrageTitel, doppeltText(treffer), {kNurNeue, kAlleErneut, kAbbrechen},
           [h, nichtsNeu, schonDa = std::move(schonDa), weiter = std::move(weiter)](int antwort) {
             if (antwort == 0) {
               if (nichtsNeu) {
                 h->showSnackBar(kNichtsNeues);
                 return;
               }
               weiter(schonDa);
             } else if (antwort == 1) {
               weiter({});
             } else {
               h->showSnackBar(kAbgebrochen);
             }
           });
}

std::string AbrechnungsBuch::verbuchen(AppZustand& app, daten::AbrechnungsArt art,
                                       const daten::Benutzer& benutzer,
                                       const std::vector<Teil>& teile,
                                       const AbrechnungsRahmen& rahmen, const std::string& pfad) {
  std::vector<daten::ExportGemeinde> gemeinden;
  for (const Teil& teil : teile) gemeinden.push_back(teil.gemeinde);
  std::size_t naechster = 0;
  return verbuchen(
      app, art, benutzer, gemeinden,
      [&](const daten::ExportGemeinde&, const auto& eintrag) {
        for (const daten::AbrechnungsDienst& e : teile[naechster].eintraege) eintrag(e);
        ++naechster;
      },
      rahmen, pfad);
}

std::string AbrechnungsBuch::verbuchen(AppZustand& app, daten::AbrechnungsArt art,
                                       const daten::Benutzer& benutzer,
                                       const std::vector<daten::ExportGemeinde>& gemeinden,
                                       const AbrechnungsEintraegeLesen& lesen,
                                       const AbrechnungsRahmen& rahmen, const std::string& pfad) {
  try {
    std::vector<daten::AbrechnungRepository::Neu> neue;
    const std::int64_t heute = tagesAnfang(app.uhr().jetztMs());
    for (const daten::ExportGemeinde& gemeinde : gemeinden) {
      // Summed as the services come, the way the statement sums them.
      AbrechnungsBetragSammler betrag(benutzer, rahmen);
      FahrtkostenSammler fahrten(KilometerErstattung::von(gemeinde));
      std::vector<std::int64_t> ids;
      lesen(gemeinde, [&](const daten::AbrechnungsDienst& e) {
        betrag.dazu(e);
        fahrten.dazu({e.datumVon, e.km});
        ids.push_back(e.diensteId);
      });
      daten::Abrechnung a;
      a.art = art;
      a.benutzerId = benutzer.benutzerId;
      a.gemeindeId = gemeinde.gemeindeId;
      a.gemeindeName = gemeinde.name.value_or("");
      a.von = rahmen.von;
      a.bis = rahmen.bis;
      a.datei = pfad;
      a.erstelltAm = heute;
      a.betrag = betrag.betrag().value_or(Geld());
      a.kmGeld = fahrten.ergebnis().betrag.value_or(Geld());
      neue.push_back({std::move(a), std::move(ids)});
    }
    daten::AbrechnungRepository(app.database()).einfuegen(neue);
    return {};
  } catch (const std::exception& e) {
    return kVermerkFehlt + fehlerGrund(e);
  }
}

}  // namespace orvel
