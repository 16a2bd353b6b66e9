#include "daten/abrechnung_repository.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvel::daten {

namespace {

constexpr const char* kEinfuegen =
    "INSERT INTO Abrechnungen (art, benutzer_id, gemeinde_id, gemeinde_name, von, bis, datei, "
    "erstellt_am, betrag, km_geld, status, status_am, erinnerung_aus, geaendert) VALUES (?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)";
// The services' values as stored at this moment, in the order of the list of their ids (a JSON
// array): one statement for all of them, where one per service was most of the record's cost.
constexpr const char* kDiensteEinfuegen =
    "INSERT INTO AbrechnungsDienste (abrechnung_id, dienste_id, gemeinde_id, entgelt_id, "
    "datum_von, datum_bis, stundenGenau, km, bemerkung) SELECT ?, d.dienste_id, d.gemeinde_id, "
    "d.entgelt_id, d.datum_von, d.datum_bis, d.stundenGenau, d.km, d.bemerkung FROM "
    "json_each(?) AS j JOIN Dienste d ON d.dienste_id = j.value ORDER BY j.key";
constexpr const char* kSpalten =
    "SELECT a.abrechnung_id, a.art, a.benutzer_id, a.gemeinde_id, a.gemeinde_name, a.von, a.bis, "
    "a.datei, a.erstellt_am, a.betrag, a.km_geld, a.status, a.status_am, a.erinnerung_aus, "
    "a.geaendert, (SELECT count(*) FROM AbrechnungsDienste x WHERE x.abrechnung_id = "
    "a.abrechnung_id) AS anzahl, (SELECT min(x.datum_von) FROM AbrechnungsDienste x WHERE "
    "x.abrechnung_id = a.abrechnung_id) AS erster FROM Abrechnungen a";
constexpr const char* kNeuesteZuerst = " ORDER BY a.erstellt_am DESC, a.abrechnung_id DESC";
constexpr const char* kDiensteDer =
    "SELECT dienste_id FROM AbrechnungsDienste WHERE abrechnung_id = ? ORDER BY datum_von, "
    "dienste_id";
constexpr const char* kStatus =
    "UPDATE Abrechnungen SET status = ?, status_am = ? WHERE abrechnung_id = ?";
constexpr const char* kErinnerungAus =
    "UPDATE Abrechnungen SET erinnerung_aus = 1 WHERE abrechnung_id = ?";
constexpr const char* kAbgerechnet =
    "SELECT x.dienste_id, a.abrechnung_id, a.erstellt_am, a.gemeinde_name FROM "
    "AbrechnungsDienste x JOIN Abrechnungen a ON a.abrechnung_id = x.abrechnung_id WHERE "
    "a.art = 'abrechnung' AND a.status <> 'storniert'";
constexpr const char* kAnzahlGebucht = "SELECT count(*) AS n FROM AbrechnungsDienste";
constexpr const char* kAnzahlFuerGemeinde =
    "SELECT count(*) AS n FROM Abrechnungen WHERE gemeinde_id = ?";
// A service counts as changed when any column the statement was made of differs, or when it is
// gone; writing the same values again changes nothing.
constexpr const char* kMarkieren =
    "UPDATE Abrechnungen SET geaendert = 1 WHERE geaendert = 0 AND status <> 'storniert' AND "
    "abrechnung_id IN (SELECT x.abrechnung_id FROM AbrechnungsDienste x LEFT JOIN Dienste d ON "
    "d.dienste_id = x.dienste_id WHERE (? IS NULL OR x.dienste_id = ?) AND (d.dienste_id IS NULL "
    "OR d.gemeinde_id IS NOT x.gemeinde_id OR d.entgelt_id IS NOT x.entgelt_id OR d.datum_von IS "
    "NOT x.datum_von OR d.datum_bis IS NOT x.datum_bis OR d.stundenGenau IS NOT x.stundenGenau OR "
    "d.km IS NOT x.km OR d.bemerkung IS NOT x.bemerkung))";

db::Value wert(const std::optional<std::int64_t>& v) { return v ? db::Value(*v) : db::Value(); }

Abrechnung abrechnungAus(const db::Row& z) {
  Abrechnung a;
  a.abrechnungId = z.integer("abrechnung_id");
  a.art = z.text("art") == "mitteilung" ? AbrechnungsArt::mitteilung : AbrechnungsArt::abrechnung;
  a.benutzerId = z.optInteger("benutzer_id");
  a.gemeindeId = z.optInteger("gemeinde_id");
  a.gemeindeName = z.optText("gemeinde_name").value_or("");
  a.von = z.optInteger("von");
  a.bis = z.optInteger("bis");
  a.datei = z.optText("datei").value_or("");
  a.erstelltAm = z.integer("erstellt_am");
  a.betrag = Geld::ausCent(z.integer("betrag"));
  a.kmGeld = Geld::ausCent(z.integer("km_geld"));
  a.status = AbrechnungRepository::statusAus(z.text("status"));
  a.statusAm = z.optInteger("status_am");
  a.erinnerungAus = z.integer("erinnerung_aus") != 0;
  a.geaendert = z.integer("geaendert") != 0;
  a.anzahlDienste = z.integer("anzahl");
  a.ersterDienst = z.optInteger("erster");
  return a;
}

std::vector<AbgerechneterDienst> abgerechnetAus(const db::Rows& zeilen) {
  std::vector<AbgerechneterDienst> ergebnis;
  ergebnis.reserve(zeilen.size());
  for (const db::Row& z : zeilen) {
    ergebnis.push_back({z.integer("dienste_id"), z.integer("abrechnung_id"),
                        z.integer("erstellt_am"), z.optText("gemeinde_name").value_or("")});
  }
  return ergebnis;
}

}  // namespace

const char* AbrechnungRepository::statusWort(AbrechnungsStatus status) {
  switch (status) {
    case AbrechnungsStatus::erstellt:
      return "erstellt";
    case AbrechnungsStatus::versendet:
      return "versendet";
    case AbrechnungsStatus::bezahlt:
      return "bezahlt";
    case AbrechnungsStatus::storniert:
      return "storniert";
  }
  return "erstellt";
}

AbrechnungsStatus AbrechnungRepository::statusAus(const std::string& wort) {
  if (wort == "versendet") return AbrechnungsStatus::versendet;
  if (wort == "bezahlt") return AbrechnungsStatus::bezahlt;
  if (wort == "storniert") return AbrechnungsStatus::storniert;
  return AbrechnungsStatus::erstellt;
}

std::int64_t AbrechnungRepository::einfuegen(WriteTransaction& t, const Abrechnung& a,
                                             const std::vector<std::int64_t>& diensteIds) {
  auto& c = t.connection();
  c.execute(kEinfuegen,
            {std::string(a.art == AbrechnungsArt::mitteilung ? "mitteilung" : "abrechnung"),
             wert(a.benutzerId), wert(a.gemeindeId), a.gemeindeName, wert(a.von), wert(a.bis),
             a.datei, a.erstelltAm, a.betrag.cent(), a.kmGeld.cent(),
             std::string(statusWort(a.status)), wert(a.statusAm)});
  const std::int64_t id = c.lastInsertRowId();
  if (diensteIds.empty()) return id;
  std::string liste = "[";
  for (std::int64_t d : diensteIds) {
    if (liste.size() > 1) liste += ',';
    liste += std::to_string(d);
  }
  liste += ']';
  c.execute(kDiensteEinfuegen, {id, liste});
  return id;
}

std::vector<std::int64_t> AbrechnungRepository::einfuegen(const std::vector<Neu>& neue) {
  WriteTransaction t(_database);
  std::vector<std::int64_t> ids;
  for (const Neu& n : neue) ids.push_back(einfuegen(t, n.abrechnung, n.diensteIds));
  t.commit();
  return ids;
}

std::vector<Abrechnung> AbrechnungRepository::alle(std::optional<std::int64_t> benutzerId) const {
  const db::Rows zeilen =
      benutzerId
          ? _database.open().select(
                std::string(kSpalten) + " WHERE a.benutzer_id = ?" + kNeuesteZuerst, {*benutzerId})
          : _database.open().select(std::string(kSpalten) + kNeuesteZuerst);
  std::vector<Abrechnung> ergebnis;
  ergebnis.reserve(zeilen.size());
  for (const db::Row& z : zeilen) ergebnis.push_back(abrechnungAus(z));
  return ergebnis;
}

std::optional<Abrechnung> AbrechnungRepository::mitNr(std::int64_t abrechnungId) const {
  const db::Rows zeilen =
      _database.open().select(std::string(kSpalten) + " WHERE a.abrechnung_id = ?", {abrechnungId});
  if (zeilen.empty()) return std::nullopt;
  return abrechnungAus(zeilen.front());
}

std::vector<std::int64_t> AbrechnungRepository::diensteDer(std::int64_t abrechnungId) const {
  std::vector<std::int64_t> ids;
  for (const db::Row& z : _database.open().select(kDiensteDer, {abrechnungId})) {
    ids.push_back(z.integer("dienste_id"));
  }
  return ids;
}

void AbrechnungRepository::setzeStatus(std::int64_t abrechnungId, AbrechnungsStatus status,
                                       std::optional<std::int64_t> tag) {
  WriteTransaction t(_database);
  t.connection().execute(kStatus, {std::string(statusWort(status)), wert(tag), abrechnungId});
  t.commit();
}

void AbrechnungRepository::erinnerungAusschalten(std::int64_t abrechnungId) {
  WriteTransaction t(_database);
  t.connection().execute(kErinnerungAus, {abrechnungId});
  t.commit();
}

std::vector<AbgerechneterDienst> AbrechnungRepository::bereitsAbgerechnet(
    const std::vector<std::int64_t>& diensteIds) const {
  std::vector<AbgerechneterDienst> ergebnis;
  if (diensteIds.empty()) return ergebnis;
  auto c = _database.open();
  // A statement of many services asks about each of them: one query per service would be most
  // of the check before its dialog. When the records hold no more services than are asked
  // about, they are read once and looked up instead, in the same order.
  const std::int64_t gebucht = c.select(kAnzahlGebucht).at(0).integer("n");
  if (gebucht == 0) return ergebnis;
  if (static_cast<std::size_t>(gebucht) <= diensteIds.size()) {
    const std::unordered_set<std::int64_t> gefragt(diensteIds.begin(), diensteIds.end());
    std::unordered_map<std::int64_t, std::vector<AbgerechneterDienst>> jeDienst;
    for (AbgerechneterDienst& a : abgerechnetAus(
             c.select(std::string(kAbgerechnet) + " ORDER BY a.erstellt_am, a.abrechnung_id"))) {
      if (gefragt.contains(a.diensteId)) jeDienst[a.diensteId].push_back(std::move(a));
    }
    for (std::int64_t id : diensteIds) {
      const auto treffer = jeDienst.find(id);
      if (treffer == jeDienst.end()) continue;
      ergebnis.insert(ergebnis.end(), treffer->second.begin(), treffer->second.end());
    }
    return ergebnis;
  }
  db::Statement abfrage = c.prepare(std::string(kAbgerechnet) +
                                    " AND x.dienste_id = ? ORDER BY a.erstellt_am, "
                                    "a.abrechnung_id");
  for (std::int64_t id : diensteIds) {
    for (AbgerechneterDienst& a : abgerechnetAus(abfrage.query({id}))) {
      ergebnis.push_back(std::move(a));
    }
  }
  return ergebnis;
}

std::vector<AbgerechneterDienst> AbrechnungRepository::abgerechneteDienste(
    std::int64_t benutzerId) const {
  return abgerechnetAus(_database.open().select(
      std::string(kAbgerechnet) + " AND a.benutzer_id = ? ORDER BY a.erstellt_am, a.abrechnung_id",
      {benutzerId}));
}

std::int64_t AbrechnungRepository::anzahlFuerGemeinde(std::int64_t gemeindeId) const {
  return _database.open().select(kAnzahlFuerGemeinde, {gemeindeId}).at(0).integer("n");
}

void AbrechnungRepository::aenderungenMarkieren(
    WriteTransaction& t, const std::optional<std::vector<std::int64_t>>& diensteIds) {
  auto& c = t.connection();
  if (!diensteIds) {
    c.execute(kMarkieren, {db::Value(), db::Value()});
    return;
  }
  db::Statement markieren = c.prepare(kMarkieren);
  for (std::int64_t id : *diensteIds) markieren.execute({id, id});
}

}  // namespace orvel::daten
