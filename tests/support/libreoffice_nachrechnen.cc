#include "libreoffice_nachrechnen.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace orvel::test {

std::map<std::string, NachgerechnetesBlatt> nachrechnen(
    const std::vector<std::filesystem::path>& mappen, const std::filesystem::path& ordner) {
  std::string befehl =
      std::string("/usr/bin/python3 '") + ORVEL_SOURCE_DIR + "/tests/support/xlsx_nachrechnen.py'";
  for (const auto& mappe : mappen) befehl += " '" + mappe.string() + "'";
  befehl += " '" + ordner.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> rohr(popen(befehl.c_str(), "r"), &pclose);
  std::string ausgabe;
  char puffer[4096];
  while (rohr && fgets(puffer, sizeof puffer, rohr.get())) ausgabe += puffer;
  std::map<std::string, NachgerechnetesBlatt> blaetter;
  std::istringstream zeilen(ausgabe);
  std::string zeile;
  while (std::getline(zeilen, zeile)) {
    std::istringstream felder(zeile);
    std::string name;
    NachgerechnetesBlatt b;
    std::getline(felder, name, '\t');
    // "nan" is read field by field: the stream's number reading takes no "nan".
    double* ziele[] = {&b.anzahl, &b.stunden, &b.betrag,  &b.km,
                       &b.summe,  &b.kmSatz,  &b.kmWerte, &b.kmGeld};
    std::string feld;
    for (double* ziel : ziele) {
      if (!std::getline(felder, feld, '\t')) break;
      *ziel = std::strtod(feld.c_str(), nullptr);
    }
    blaetter[name] = b;
  }
  return blaetter;
}

}  // namespace orvel::test
