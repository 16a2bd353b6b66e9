#pragma once

#include <cstdint>
#include <string>

#include "db/row.h"

namespace orvel {

// What one master-data list (users, employers, pay-rate items) does differently from the
// others: its table and statements, the texts of its cards, messages and delete dialog, and
// the shared variables it sets before it opens the form. The mechanism itself lives once, in
// StammdatenListeState.
struct StammdatenListe {
  const char* seitenTitel;
  // The employer list shows its cards with the compact row height.
  bool dichteKarten;

  const char* listenAbfrage;
  const char* idSpalte;
  const char* defaultSpalte;
  // First clears the mark of every row (parameter 0), then sets the chosen row's flag.
  const char* defaultAlleLoeschen;
  const char* defaultSetzen;

  // The count query is the constant start, the row's identifier in digits, the constant end.
  const char* zaehlAnfang;
  const char* zaehlEnde;
  // The column holding the number of entries, and the one holding the number of different
  // users among them (none for the user list, which does not ask).
  const char* anzahlSpalte;
  const char* benutzerAnzahlSpalte;
  const char* dienstLoeschen;
  const char* zeileLoeschen;

  const char* addRoute;
  const char* editRoute;

  // Texts. Each reads the loaded row; kartenTitel and kartenUntertitel run while loading, so
  // a row of unexpected types fails the load instead of a later action.
  std::string (*kartenTitel)(const db::Row& zeile);
  std::string (*kartenUntertitel)(const db::Row& zeile);
  std::string (*defaultMeldung)(const db::Row& zeile);
  std::string (*loeschTitel)(const db::Row& zeile);
  std::string (*loeschInhalt)(const db::Row& zeile, std::int64_t anzahl,
                              std::int64_t benutzerAnzahl);

  // The shared variables that tell the form what to show, set before the form opens.
  void (*vorHinzufuegen)();
  void (*vorBearbeiten)(const db::Row& zeile);
  // Runs when the bin is tapped; may be null.
  void (*vorLoeschen)(std::int64_t id);

  // What failed, put in front of the reason in the message at the bottom of the window.
  const char* ladeFehler;
  const char* defaultFehler;
  const char* loeschFehler;
};

}  // namespace orvel
