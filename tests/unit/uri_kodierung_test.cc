/*
 * Tests the percent encoding of single URI components and of whole query strings. Expected
 * encodings are compared literally, and the feedback mail is also encoded, split and decoded again
 * to show that nothing is lost on the way.
 */
#include "util/uri_kodierung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace orvel {
namespace {

// Decodes %XX escapes, as a mail program reads the query; enough for these tests.
std::string dekodiert(const std::string& text) {
  std::string klar;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      // Reads the two hex digits as one byte; characters such as „ come back together from several
      // escapes in a row.
      klar += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      klar += text[i];
    }
  }
  return klar;
}

TEST(UriKodierungTest, EncodeUriComponent) {
  struct Fall {
    const char* klar;
    const char* kodiert;
  };
  // Letters, digits and a few marks stay as they are, while characters with a meaning in a URI are
  // escaped. Text beyond ASCII is escaped byte by byte, so ü gives %C3%BC.
  const Fall faelle[] = {
      {"", ""},
      {"AZaz09-_.!~*'()", "AZaz09-_.!~*'()"},
      {" ", "%20"},
      {"\n", "%0A"},
      {"„", "%E2%80%9E"},
      {"für", "f%C3%BCr"},
      {"a&b=c", "a%26b%3Dc"},
      {"/?#[]@:,;+$%", "%2F%3F%23%5B%5D%40%3A%2C%3B%2B%24%25"},
      {"\x7F", "%7F"},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(encodeUriComponent(fall.klar), fall.kodiert) << fall.klar;
  }
}

TEST(UriKodierungTest, RueckmeldungsmailBehaeltBetreffUndTextUnverfaelscht) {
  const std::string betreff = "App für „Kirchenmusikalische Dienste“ in der UVKS";
  const std::string text =
      "Sehr geehrter Herr Quarnbeck,\nich benutze die App „orveldienste“ Version: 1.0.0-pre.2 "
      "Beta in Linux.\nDazu habe ich folgende\nFragen:\nVorschläge:\nFehlermeldungen:\n";
  const std::string query = encodeQueryParameters({{"subject", betreff}, {"body", text}});

  ASSERT_EQ(std::count(query.begin(), query.end(), '&'), 1);
  const std::size_t und = query.find('&');
  const std::string erster = query.substr(0, und);
  const std::string zweiter = query.substr(und + 1);
  ASSERT_EQ(erster.rfind("subject=", 0), 0u);
  ASSERT_EQ(zweiter.rfind("body=", 0), 0u);
  EXPECT_EQ(dekodiert(erster.substr(8)), betreff);
  EXPECT_EQ(dekodiert(zweiter.substr(5)), text);
  // Nothing that a mail program could take apart: only ASCII, no blanks or line breaks.
  EXPECT_TRUE(std::all_of(query.begin(), query.end(), [](char c) {
    // The cast matters where char is signed: a byte from 0x80 upwards would be negative there.
    return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F;
  }));
}

TEST(UriKodierungTest, EncodeQueryParametersBehaeltDieReihenfolge) {
  EXPECT_EQ(encodeQueryParameters({}), "");
  // Keys are encoded like values, so the equals sign in c=d cannot be taken for the separator. The
  // fields keep the given order, unsorted.
  EXPECT_EQ(encodeQueryParameters({{"b", "2"}, {"a", "1 & 2"}, {"c=d", ""}}),
            "b=2&a=1%20%26%202&c%3Dd=");
}

}  // namespace
}  // namespace orvel
