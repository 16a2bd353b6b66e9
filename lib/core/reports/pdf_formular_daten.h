#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

// The musician: the first service-entry row merged with the user's own row.
struct PdfBenutzer {
  std::optional<std::string> vorname, nachname, nutzerName, nutzerStrasse, nutzerOrt;
  std::optional<std::int64_t> pruefungsjahr;
  std::optional<std::int64_t> organist, chorleiter, berufstart;
  std::optional<std::string> pruefung;
  std::optional<std::string> name;  // the document's author
};

struct PdfGemeinde {
  std::int64_t gemeindeId = 0;
  std::optional<std::string> name;
  std::optional<std::int64_t> taetigseit;
  std::optional<std::string> km;
  std::optional<std::string> vereinbarung;
};

// A group-D service that took longer than the shortest group-D item.
struct Kasualie {
  std::string dienstart;
  std::optional<double> stundenFaktor;
  std::int64_t datumVon = 0;
  std::int64_t datumBis = 0;
};

// The counts of one employer's copy of the form.
struct PdfZaehlung {
  std::string anzahlA, anzahlB, anzahlC, anzahlD, leerFeld;
  std::optional<double> minimum;
  std::vector<Kasualie> kasualien;
};

struct PdfExemplar {
  PdfGemeinde gemeinde;
  PdfZaehlung zaehlung;
};

}  // namespace orvel
