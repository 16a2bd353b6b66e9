#include "gelesene_mappe.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace orvel::test {

namespace {

std::vector<std::string> felder(const std::string& zeile) {
  std::vector<std::string> ergebnis(1);
  for (std::size_t i = 0; i < zeile.size(); ++i) {
    char c = zeile[i];
    if (c == '\t') {
      ergebnis.emplace_back();
    } else if (c == '\\' && i + 1 < zeile.size()) {
      char n = zeile[++i];
      ergebnis.back() += n == 'n' ? '\n' : n == 't' ? '\t' : n;
    } else {
      ergebnis.back() += c;
    }
  }
  return ergebnis;
}

}  // namespace

double GeleseneZelle::zahl() const {
  std::size_t gelesen = 0;
  double z = std::stod(wert, &gelesen);
  if (gelesen != wert.size()) throw std::runtime_error("keine Zahl: " + wert);
  return z;
}

const GeleseneZelle& GelesenesBlatt::zelle(const std::string& name) const {
  auto it = zellen.find(name);
  if (it == zellen.end()) throw std::out_of_range("Zelle fehlt: " + this->name + "!" + name);
  return it->second;
}

const GelesenesBlatt& GeleseneMappe::blatt(const std::string& name) const {
  for (const auto& b : blaetter) {
    if (b.name == name) return b;
  }
  throw std::out_of_range("Blatt fehlt: " + name);
}

std::vector<std::string> GeleseneMappe::blattNamen() const {
  std::vector<std::string> namen;
  for (const auto& b : blaetter) namen.push_back(b.name);
  return namen;
}

GeleseneMappe GeleseneMappe::lesen(const std::filesystem::path& datei) {
  const std::string befehl = std::string("/usr/bin/python3 '") + ORVEL_SOURCE_DIR +
                             "/tests/support/xlsx_auslesen.py' '" + datei.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> rohr(popen(befehl.c_str(), "r"), &pclose);
  if (!rohr) throw std::runtime_error("python3 ließ sich nicht starten");
  std::string ausgabe;
  char puffer[65536];
  std::size_t n;
  while ((n = std::fread(puffer, 1, sizeof puffer, rohr.get())) > 0) ausgabe.append(puffer, n);
  if (pclose(rohr.release()) != 0) throw std::runtime_error("openpyxl las die Datei nicht");

  GeleseneMappe mappe;
  std::istringstream zeilen(ausgabe);
  std::string zeile;
  while (std::getline(zeilen, zeile)) {
    std::vector<std::string> f = felder(zeile);
    if (f[0] == "B" && f.size() == 2) {
      GelesenesBlatt blatt;
      blatt.name = f[1];
      mappe.blaetter.push_back(std::move(blatt));
    } else if (f[0] == "Z" && f.size() == 11 && !mappe.blaetter.empty()) {
      mappe.blaetter.back().zellen[f[1]] =
          GeleseneZelle{f[2], f[3], f[4], std::stoi(f[5]), f[6], f[7], f[8], f[9] == "1", f[10]};
    } else if (f[0] == "M" && f.size() == 2 && !mappe.blaetter.empty()) {
      mappe.blaetter.back().verbunden.push_back(f[1]);
    } else if (f[0] == "W" && f.size() == 3 && !mappe.blaetter.empty()) {
      mappe.blaetter.back().breiten[f[1]] = std::stod(f[2]);
    } else if (f[0] == "P" && f.size() >= 7 && !mappe.blaetter.empty()) {
      f.resize(8);
      GelesenesBlatt& b = mappe.blaetter.back();
      b.papier = f[1];
      b.ausrichtung = f[2];
      b.seitenAnpassen = f[3];
      b.seitenBreit = f[4];
      b.seitenHoch = f[5];
      b.wiederholt = f[6];
      b.umbrueche = f[7];
    } else {
      throw std::runtime_error("unerwartete Zeile: " + zeile);
    }
  }
  return mappe;
}

double gespeicherteBreite(double breite) {
  return std::floor((std::floor(breite * 7 + 0.5) + 5) / 7 * 256) / 256;
}

}  // namespace orvel::test
