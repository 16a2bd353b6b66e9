#include "daten/dienst_repository.h"

#include <unordered_map>

#include "daten/entity_reader.h"
#include "daten/kalender_repository.h"
#include "daten/stammdaten_schreiben.h"
#include "kirchenjahr/tradition.h"

namespace orvel::daten {

namespace {

constexpr const char* kEinfuegen =
    "INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis "
    ",stundenGenau, km, bemerkung ) VALUES (?, ?, ?, ?, ?, ?, ?, ? )";
constexpr const char* kAendern =
    "UPDATE Dienste SET gemeinde_id = ?, entgelt_id = ?, datum_von = ?, datum_bis = ?, "
    "stundenGenau = ?, km = ?, bemerkung = ?  WHERE dienste_id = ?; ";
constexpr const char* kLoeschen = "DELETE FROM Dienste WHERE dienste_id = ?";
constexpr const char* kZeitenSetzen =
    "UPDATE Dienste SET datum_von = ?, datum_bis = ?, stundenGenau = ? WHERE dienste_id = ?";
constexpr const char* kZurueckschreiben =
    "INSERT INTO Dienste (dienste_id, benutzer_id, gemeinde_id, entgelt_id, datum_von, "
    "datum_bis, stundenGenau, km, bemerkung, uuid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

struct BezugsAnweisungen {
  const char* lesen;
  const char* loeschen;
};

BezugsAnweisungen anweisungenFuer(DienstRepository::Bezug bezug) {
  switch (bezug) {
    case DienstRepository::Bezug::benutzer:
      return {"SELECT * FROM Dienste WHERE benutzer_id = ?",
              "DELETE FROM Dienste WHERE benutzer_id = ?"};
    case DienstRepository::Bezug::gemeinde:
      return {"SELECT * FROM Dienste WHERE gemeinde_id = ?",
              "DELETE FROM Dienste WHERE gemeinde_id = ?"};
    case DienstRepository::Bezug::entgelt:
      break;
  }
  return {"SELECT * FROM Dienste WHERE entgelt_id = ?", "DELETE FROM Dienste WHERE entgelt_id = ?"};
}
constexpr const char* kDienstMitNr = "SELECT * FROM Dienste WHERE dienste_id = ?";
constexpr const char* kLetzter = "SELECT max(dienste_id) AS nr FROM Dienste WHERE benutzer_id = ?";

std::vector<db::Value> einfuegeWerte(const Dienst& d) {
  return {bindOptional(d.benutzerId), bindOptional(d.gemeindeId), bindOptional(d.entgeltId),
          bindOptional(d.datumVon),   bindOptional(d.datumBis),   bindOptional(d.stundenGenau),
          bindOptional(d.km),         bindOptional(d.bemerkung)};
}

constexpr const char* kZaehlen = "SELECT count(*) AS anzahl FROM Dienste WHERE benutzer_id = ?";

// The user's services from the index alone, in its order; the names they point to are read
// once each, not joined to every row.
constexpr const char* kListe =
    "SELECT d.dienste_id, d.datum_von, d.datum_bis, d.gemeinde_id, d.entgelt_id"
    "\n  FROM Dienste d WHERE d.benutzer_id = ? AND (d.datum_von, d.dienste_id) < (?, ?)"
    "\n  ORDER BY d.datum_von DESC, d.dienste_id DESC LIMIT ?";
constexpr const char* kListeNutzer =
    "SELECT name AS NutzerName FROM Benutzer WHERE benutzer_id = ?";
constexpr const char* kListeGemeinden =
    "SELECT gemeinde_id, name AS GemeindeName, kirchenjahr FROM Gemeinde";
constexpr const char* kListeArten =
    "SELECT entgelt_id, artDesDienstes AS Dienstart, gruppe FROM EntgeltTabelle";

constexpr const char* kEintrag =
    "            SELECT b.benutzer_id, d.dienste_id, d.datum_von AS datum_von, d.datum_bis "
    "AS datum_bis, d.km, d.bemerkung,\n            b.name AS NutzerName, d.benutzer_id, "
    "g.name AS GemeindeName, g.gemeinde_id as gemeinde_id,\n            e.entgelt_id, "
    "e.artDesDienstes AS Dienstart, e.gruppe\n            FROM Dienste d, Benutzer b, "
    "Gemeinde g, EntgeltTabelle e\n            WHERE d.dienste_id = ?"
    "\n              AND d.benutzer_id = b.benutzer_id\n              AND d.entgelt_id  = "
    "e.entgelt_id\n              AND d.gemeinde_id = g.gemeinde_id";

}  // namespace

std::int64_t DienstRepository::einfuegen(WriteTransaction& t, const Dienst& d) {
  t.connection().prepare(kEinfuegen).execute(einfuegeWerte(d));
  return t.connection().lastInsertRowId();
}

int DienstRepository::aendern(WriteTransaction& t, const Dienst& d) {
  t.connection().execute(
      kAendern, {bindOptional(d.gemeindeId), bindOptional(d.entgeltId), bindOptional(d.datumVon),
                 bindOptional(d.datumBis), bindOptional(d.stundenGenau), bindOptional(d.km),
                 bindOptional(d.bemerkung), d.diensteId});
  return t.connection().changes();
}

void DienstRepository::zeitenSetzen(WriteTransaction& t, std::int64_t diensteId,
                                    std::optional<std::int64_t> von,
                                    std::optional<std::int64_t> bis,
                                    std::optional<std::int64_t> dauer) {
  t.connection().execute(kZeitenSetzen,
                         {bindOptional(von), bindOptional(bis), bindOptional(dauer), diensteId});
}

void DienstRepository::loeschen(WriteTransaction& t, const std::vector<std::int64_t>& diensteIds,
                                DeletedRows& geloescht) {
  db::Statement lesen = t.connection().prepare(kDienstMitNr);
  db::Statement loeschen = t.connection().prepare(kLoeschen);
  db::Rows zeilen;
  for (std::int64_t id : diensteIds) {
    for (db::Row& zeile : lesen.query({id})) zeilen.push_back(std::move(zeile));
    loeschen.execute({id});
  }
  if (!zeilen.empty()) geloescht.parts.push_back({Table::Dienste, std::move(zeilen)});
  // The origin goes with its service: a later service gets another id anyway, and the undo
  // brings both back.
  KalenderRepository::herkunftLoeschen(t, diensteIds, geloescht);
}

void DienstRepository::loeschenFuer(WriteTransaction& t, Bezug bezug, std::int64_t nr,
                                    DeletedRows& geloescht) {
  const BezugsAnweisungen anweisungen = anweisungenFuer(bezug);
  db::Rows zeilen = t.connection().prepare(anweisungen.lesen).query({nr});
  std::vector<std::int64_t> ids;
  ids.reserve(zeilen.size());
  for (const db::Row& zeile : zeilen) ids.push_back(zeile.integer("dienste_id"));
  t.connection().execute(anweisungen.loeschen, {nr});
  if (!zeilen.empty()) geloescht.parts.push_back({Table::Dienste, std::move(zeilen)});
  KalenderRepository::herkunftLoeschen(t, ids, geloescht);
}

void DienstRepository::zurueckschreiben(WriteTransaction& t, const db::Rows& zeilen) {
  schreibeZeilenZurueck(t, Table::Dienste, kZurueckschreiben, zeilen);
}

std::optional<Dienst> DienstRepository::lies(db::Connection& c, std::int64_t diensteId) {
  const db::Rows rows = c.prepare(kDienstMitNr).query({diensteId});
  if (rows.empty()) return std::nullopt;
  return readDienst(rows.front());
}

std::int64_t DienstRepository::einfuegen(const Dienst& d) {
  WriteTransaction t(_database);
  const std::int64_t id = einfuegen(t, d);
  t.commit();
  return id;
}

std::vector<std::int64_t> DienstRepository::alleEinfuegen(const std::vector<Dienst>& dienste) {
  std::vector<std::int64_t> ids;
  ids.reserve(dienste.size());
  WriteTransaction t(_database);
  db::Statement einfuegen = t.connection().prepare(kEinfuegen);
  for (const Dienst& d : dienste) {
    einfuegen.execute(einfuegeWerte(d));
    ids.push_back(t.connection().lastInsertRowId());
  }
  t.commit();
  return ids;
}

int DienstRepository::aendern(const Dienst& d) {
  WriteTransaction t(_database);
  const int geaendert = aendern(t, d);
  t.commit();
  return geaendert;
}

DeletedRows DienstRepository::loeschen(std::int64_t diensteId) {
  WriteTransaction t(_database);
  DeletedRows geloescht;
  loeschen(t, {diensteId}, geloescht);
  t.commit();
  return geloescht;
}

std::int64_t DienstRepository::anzahlFuerBenutzer(std::int64_t benutzerId) const {
  return _database.open().select(kZaehlen, {benutzerId}).at(0).integer("anzahl");
}

DienstListe DienstRepository::listeFuerBenutzer(std::int64_t benutzerId) const {
  DienstListe liste = listeBeginnen(benutzerId, 0);
  while (!liste.stand.amEnde) listeWeiterlesen(liste, 1 << 16);
  return liste;
}

DienstListe DienstRepository::listeBeginnen(std::int64_t benutzerId, std::size_t anzahl) const {
  DienstListe liste;
  liste.stand.benutzerId = benutzerId;
  auto verbindung = _database.open();
  const db::Rows nutzer = verbindung.select(kListeNutzer, {benutzerId});
  if (nutzer.empty()) return liste;
  liste.nutzerName = nutzer.front().text("NutzerName");
  for (const db::Row& row : verbindung.select(kListeGemeinden)) {
    liste.stand.alleGemeinden.emplace(
        row.integer("gemeinde_id"),
        DienstListe::Stand::Gemeinde{row.text("GemeindeName"),
                                     kirchenjahr::traditionAusWort(row.text("kirchenjahr"))
                                         .value_or(kirchenjahr::Tradition::evangelisch)});
  }
  for (const db::Row& row : verbindung.select(kListeArten)) {
    liste.stand.alleArten.emplace(row.integer("entgelt_id"),
                                  DienstListe::Art{row.text("gruppe"), row.text("Dienstart")});
  }
  liste.stand.amEnde = false;
  if (anzahl > 0) listeWeiterlesen(liste, anzahl);
  return liste;
}

std::size_t DienstRepository::listeWeiterlesen(DienstListe& liste, std::size_t anzahl) const {
  DienstListe::Stand& stand = liste.stand;
  if (stand.amEnde || anzahl == 0) return 0;
  std::size_t gelesen = 0;
  // Positions in the name tables, made when a row first names an employer or item; a service
  // whose employer or item is gone is not listed.
  _database.open().prepare(kListe).each(
      {stand.benutzerId, stand.letzterBeginn, stand.letzteId, static_cast<std::int64_t>(anzahl)},
      [&](const db::Cursor& zeile) {
        ++gelesen;
        stand.letzteId = zeile.integer(0);
        stand.letzterBeginn = zeile.integer(1);
        if (zeile.isNull(3) || zeile.isNull(4)) return;
        const auto gemeindeZeile = stand.alleGemeinden.find(zeile.integer(3));
        const auto artZeile = stand.alleArten.find(zeile.integer(4));
        if (gemeindeZeile == stand.alleGemeinden.end() || artZeile == stand.alleArten.end()) {
          return;
        }
        DienstListe::Zeile z{stand.letzteId, stand.letzterBeginn, zeile.integer(2)};
        auto [gemeinde, neueGemeinde] = stand.gemeindePositionen.try_emplace(
            gemeindeZeile->first, static_cast<std::uint32_t>(liste.gemeindeNamen.size()));
        if (neueGemeinde) {
          liste.gemeindeNamen.push_back(gemeindeZeile->second.name);
          liste.gemeindeTraditionen.push_back(gemeindeZeile->second.tradition);
        }
        auto [art, neueArt] = stand.artPositionen.try_emplace(
            artZeile->first, static_cast<std::uint32_t>(liste.arten.size()));
        if (neueArt) liste.arten.push_back(artZeile->second);
        z.gemeinde = gemeinde->second;
        z.art = art->second;
        liste.zeilen.push_back(z);
      });
  stand.gelesen += gelesen;
  if (gelesen < anzahl) stand.amEnde = true;
  return gelesen;
}

std::optional<DienstEintrag> DienstRepository::eintragMitNr(std::int64_t diensteId) const {
  const db::Rows rows = _database.open().select(kEintrag, {diensteId});
  if (rows.empty()) return std::nullopt;
  const db::Row& row = rows.front();
  return DienstEintrag{row.integer("dienste_id"), row.integer("gemeinde_id"),
                       row.integer("entgelt_id"), row.integer("datum_von"),
                       row.integer("datum_bis"),  row.text("km"),
                       row.text("bemerkung"),     row.text("NutzerName"),
                       row.text("GemeindeName"),  row.text("Dienstart")};
}

std::optional<Dienst> DienstRepository::dienstMitNr(std::int64_t diensteId) const {
  auto c = _database.open();
  return lies(c, diensteId);
}

std::optional<std::int64_t> DienstRepository::letzterFuerBenutzer(std::int64_t benutzerId) const {
  const db::Rows rows = _database.open().prepare(kLetzter).query({benutzerId});
  return rows.at(0).optInteger("nr");
}

}  // namespace orvel::daten
