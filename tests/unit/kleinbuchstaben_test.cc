/*
 * Compares kleinbuchstaben with expected German lower-case forms, including umlauts and capital ẞ.
 */
#include "util/kleinbuchstaben.h"

#include <gtest/gtest.h>

namespace orvel {
namespace {

TEST(Kleinbuchstaben, FolgtDenDeutschenRegeln) {
  // The last pair holds an invalid UTF-8 byte, which becomes U+FFFD.
  const std::pair<const char*, const char*> faelle[] = {
      {"St. Jakob/SÜD", "st. jakob/süd"},
      {"ÄÖÜ äöü", "äöü äöü"},
      {"GROẞE STRASSE", "große strasse"},
      {"Kirche 12", "kirche 12"},
      {"", ""},
      {"A\xFF", "a\uFFFD"},
  };
  for (const auto& [text, klein] : faelle) EXPECT_EQ(kleinbuchstaben(text), klein) << text;
}

}  // namespace
}  // namespace orvel
