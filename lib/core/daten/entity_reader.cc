#include "daten/entity_reader.h"

#include <sqlite3.h>

#include "daten/pflicht.h"
#include "kirchenjahr/tradition.h"

namespace orvel::daten {

void throwMissing(const char* column, const char* type) {
  // Worded as the row's own type check words it.
  throw db::DbError(SQLITE_MISMATCH,
                    std::string("Spalte ") + column + ": " + type + " erwartet, NULL gefunden");
}

Benutzer readBenutzer(const db::Row& row) {
  Benutzer b;
  b.benutzerId = row.integer("benutzer_id");
  b.name = row.optText("name");
  b.vorname = row.optText("vorname");
  b.nachname = row.optText("nachname");
  b.strasse = row.optText("strasse");
  b.ort = row.optText("ort");
  b.chorleiter = row.optInteger("chorleiter");
  b.organist = row.optInteger("organist");
  b.pruefung = row.optText("pruefung");
  b.stufe = row.optInteger("stufe");
  b.stundenSatz = row.optReal("stundenSatz");
  b.pruefungsjahr = row.optInteger("pruefungsjahr");
  b.berufstart = row.optInteger("berufstart");
  b.telefon = row.optText("telefon");
  b.email = row.optText("email");
  b.bemerkung = row.optText("bemerkung");
  b.sonstiges = row.optText("sonstiges");
  b.benutzerDefault = row.optInteger("benutzer_default");
  return b;
}

Gemeinde readGemeinde(const db::Row& row) {
  Gemeinde g;
  g.gemeindeId = row.integer("gemeinde_id");
  g.name = row.optText("name");
  g.strasse = row.optText("strasse");
  g.ort = row.optText("ort");
  g.km = row.optText("km");
  g.telefon = row.optText("telefon");
  g.mobilfunk = row.optText("mobilfunk");
  g.email = row.optText("email");
  g.taetigseit = row.optInteger("taetigseit");
  g.taetigals = row.optText("taetigals");
  g.vereinbarung = row.optText("vereinbarung");
  g.bemerkung = row.optText("bemerkung");
  g.sonstiges = row.optText("sonstiges");
  g.gemeindedefault = row.optInteger("gemeindedefault");
  // A file this program may only read can be of a version before the column; a word it does
  // not know means the default, as for a parish that never chose.
  if (row.has("kirchenjahr")) {
    if (const auto wort = row.optText("kirchenjahr")) {
      g.tradition = kirchenjahr::traditionAusWort(*wort).value_or(g.tradition);
    }
  }
  if (row.has("nicht_mehr_taetig")) g.nichtMehrTaetig = row.optInteger("nicht_mehr_taetig");
  if (row.has("km_satz_cent")) {
    if (const auto cent = row.optInteger("km_satz_cent")) g.kmSatz = Geld::ausCent(*cent);
  }
  if (row.has("hin_und_zurueck")) {
    g.hinUndZurueck = row.optInteger("hin_und_zurueck").value_or(1) != 0;
  }
  return g;
}

Entgelt readEntgelt(const db::Row& row) {
  Entgelt e;
  e.entgeltId = row.integer("entgelt_id");
  e.gruppe = row.optText("gruppe");
  e.artDesDienstes = row.optText("artDesDienstes");
  e.stundenFaktor = row.optReal("stundenFaktor");
  e.backgroundcolor = row.optInteger("backgroundcolor");
  e.textcolor = row.optInteger("textcolor");
  e.entgeltDefault = row.optInteger("entgeltDefault");
  return e;
}

Dienst readDienst(const db::Row& row) {
  Dienst d;
  d.diensteId = row.integer("dienste_id");
  d.benutzerId = row.optInteger("benutzer_id");
  d.gemeindeId = row.optInteger("gemeinde_id");
  d.entgeltId = row.optInteger("entgelt_id");
  d.datumVon = row.optInteger("datum_von");
  d.datumBis = row.optInteger("datum_bis");
  d.stundenGenau = row.optInteger("stundenGenau");
  d.km = row.optText("km");
  d.bemerkung = row.optText("bemerkung");
  return d;
}

}  // namespace orvel::daten
