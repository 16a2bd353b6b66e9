#pragma once

#include <cstdint>
#include <string>

namespace orvel {

// How the view builds one text field of a master-data form.
struct FeldBeschreibung {
  const char* label;
  // Most characters that can be typed; 0 for no limit.
  int maxLaenge;
  // Shown while the field is empty; null for none.
  const char* hinweis;
  int zeilen;
};

// What one master-data form (user, employer, pay-rate item) does differently from the others
// in loading and writing; the mechanism lives once, in StammdatenFormState.
struct StammdatenForm {
  // The shared variable naming the record to edit; greater than 0 means edit.
  const std::int64_t* editNr;
  std::string (*ladeAbfrage)(std::int64_t id);
  const char* insertAnweisung;
  const char* updateAnweisung;
  // The column whose loaded value names the record in the message after an update.
  const char* altNameSpalte;
  // What failed, put in front of the reason in the message at the bottom of the window.
  const char* ladeFehler;
  const char* speicherFehler;
};

}  // namespace orvel
