#pragma once

#include <exception>
#include <string>

namespace orvel {

// The edge of a module (export, calendar): nothing is thrown across it. Runs `arbeit` and hands
// back `ok`, `fachlich` with the sentence of a `Fachfehler` (the one the user reads), or
// `anderer` with the text of any other failure.
template <class Fachfehler, class Ergebnis, class Arbeit>
Ergebnis ohneAusnahmen(std::string& fehler, Ergebnis ok, Ergebnis fachlich, Ergebnis anderer,
                       Arbeit&& arbeit) {
  try {
    arbeit();
    return ok;
  } catch (const Fachfehler& f) {
    fehler = f.what();
    return fachlich;
  } catch (const std::exception& f) {
    fehler = f.what();
  } catch (...) {
    fehler = "unbekannter Fehler";
  }
  return anderer;
}

}  // namespace orvel
