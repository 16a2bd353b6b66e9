#pragma once

// Reading PDF files back with the poppler command-line tools, for the PDF tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_home.h"

namespace orvel::test {

// Runs a shell command and returns its standard output; stderr is dropped because
// poppler warns about harmless details of libharu's files there.
inline std::string ausgabeVon(const std::string& befehl) {
  std::string ergebnis;
  FILE* rohr = popen((befehl + " 2>/dev/null").c_str(), "r");
  if (rohr == nullptr) {
    ADD_FAILURE() << "cannot run " << befehl;
    return ergebnis;
  }
  char puffer[4096];
  std::size_t n;
  while ((n = fread(puffer, 1, sizeof puffer, rohr)) > 0) ergebnis.append(puffer, n);
  int status = pclose(rohr);
  EXPECT_EQ(status, 0) << befehl;
  return ergebnis;
}

inline std::string inAnfuehrung(const std::filesystem::path& pfad) {
  return "'" + pfad.string() + "'";
}

inline std::filesystem::path schreibePdf(const std::vector<unsigned char>& bytes,
                                         const std::string& name = "test") {
  auto datei = freshDir(name) / (name + ".pdf");
  std::ofstream aus(datei, std::ios::binary);
  aus.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return datei;
}

// Text of the whole file (or of one page) with the layout kept; pages end in '\f'.
inline std::string pdfText(const std::filesystem::path& datei, int seite = 0) {
  std::string seiten =
      seite > 0 ? " -f " + std::to_string(seite) + " -l " + std::to_string(seite) : "";
  return ausgabeVon("pdftotext -layout" + seiten + " " + inAnfuehrung(datei) + " -");
}

inline std::vector<std::string> pdfSeiten(const std::filesystem::path& datei) {
  std::string text = pdfText(datei);
  std::vector<std::string> seiten;
  std::size_t anfang = 0;
  for (std::size_t ende; (ende = text.find('\f', anfang)) != std::string::npos; anfang = ende + 1) {
    seiten.push_back(text.substr(anfang, ende - anfang));
  }
  return seiten;
}

inline std::string pdfInfo(const std::filesystem::path& datei) {
  return ausgabeVon("pdfinfo " + inAnfuehrung(datei));
}

inline std::string pdfFonts(const std::filesystem::path& datei) {
  return ausgabeVon("pdffonts " + inAnfuehrung(datei));
}

// Collapses runs of spaces, so that texts can be compared without their layout columns.
inline std::string einfacheLeerzeichen(const std::string& text) {
  std::string ergebnis;
  for (char zeichen : text) {
    if (zeichen == ' ' && !ergebnis.empty() && ergebnis.back() == ' ') continue;
    ergebnis.push_back(zeichen);
  }
  return ergebnis;
}

// One word as pdftotext -bbox reports it; y grows downwards from the top of the page.
struct PdfWort {
  int seite = 0;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};

inline std::vector<PdfWort> pdfWoerter(const std::filesystem::path& datei) {
  std::string html = ausgabeVon("pdftotext -bbox " + inAnfuehrung(datei) + " -");
  std::vector<PdfWort> woerter;
  int seite = 0;
  auto zahl = [&](std::size_t stelle, const char* name) {
    std::size_t anfang = html.find(std::string(name) + "=\"", stelle) + std::strlen(name) + 2;
    return std::stod(html.substr(anfang, html.find('"', anfang) - anfang));
  };
  for (std::size_t stelle = 0; (stelle = html.find('<', stelle)) != std::string::npos; ++stelle) {
    if (html.compare(stelle, 6, "<page ") == 0) ++seite;
    if (html.compare(stelle, 6, "<word ") != 0) continue;
    PdfWort wort;
    wort.seite = seite;
    wort.xMin = zahl(stelle, "xMin");
    wort.yMin = zahl(stelle, "yMin");
    wort.xMax = zahl(stelle, "xMax");
    wort.yMax = zahl(stelle, "yMax");
    std::size_t anfang = html.find('>', stelle) + 1;
    wort.text = html.substr(anfang, html.find("</word>", anfang) - anfang);
    woerter.push_back(wort);
  }
  return woerter;
}

inline std::filesystem::path datenVerzeichnis() { return ORVEL_SOURCE_DIR; }

inline std::filesystem::path schriftVerzeichnis() {
  return datenVerzeichnis() / "assets" / "fonts";
}

}  // namespace orvel::test
