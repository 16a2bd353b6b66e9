#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daten/benutzer.h"
#include "daten/export_repository.h"

namespace orvel {

// The musician: the user's own row (roles, exam, start of work, the document's author) and the
// sender block as the user's first service reads it, empty when there is none.
struct PdfBenutzer {
  daten::Benutzer nutzer;
  daten::ExportDienst absender;
};

// The counts of one employer's copy of the form.
struct PdfZaehlung {
  std::string anzahlA, anzahlB, anzahlC, anzahlD, leerFeld;
  std::optional<double> minimum;
  // The group-D services that took longer than the shortest group-D item.
  std::vector<daten::KasualienDienst> kasualien;
};

struct PdfExemplar {
  daten::ExportGemeinde gemeinde;
  PdfZaehlung zaehlung;
};

}  // namespace orvel
