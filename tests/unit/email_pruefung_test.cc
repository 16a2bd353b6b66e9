/*
 * Feeds istGueltigeEmail one list of addresses that must pass and one that must fail, covering
 * quoting, dots, host labels, address literals in brackets, lengths and encoding. Neither test
 * keeps state or needs a database, so entries can be added anywhere in a list. Several limits are
 * held from both sides, with one entry just inside in the first list and one just past it in the
 * second.
 */
#include "util/email_pruefung.h"

#include <gtest/gtest.h>

#include <string>

namespace orvel {
namespace {

// Repeats whole strings, so calls can be nested: 60 times b plus a dot is 61 characters, and three
// of those are 183.
std::string wiederholt(const std::string& teil, int anzahl) {
  std::string text;
  for (int i = 0; i < anzahl; ++i) text += teil;
  return text;
}

TEST(EmailPruefungTest, NimmtGueltigeAdressenAn) {
  const std::string gueltig[] = {
      "max.mustermann@example.com",
      "a@bc.de",
      "kantor+dienste@kirchengemeinde-sankt-marien.de",
      "!#$%&'*+-/=?^_`{|}~@example.com",
      "\"john doe\"@example.com",
      "\"a\\\"b\"@example.com",
      "\"a@b\"@example.com",
      "\"\"@example.com",
      "jürgen@müller.de",
      "ö@ö.öö",
      "x@1a.de",
      "x@a.b.c.d.example.org",
      "x@[192.168.0.1]",
      "x@[0.0.0.0]",
      "x@[IPv6:2001:db8::1]",
      "x@[ipv6:::1]",
      "x@[IPV6:1:2:3:4:5:6:7:8]",
      "x@[IPv6:1::]",
      "x@[IPv6:::ffff:192.0.2.1]",
      "x@[IPv6:1:2:3:4:5:6:1.2.3.4]",
      wiederholt("a", 64) + "@example.com",
      wiederholt("ä", 64) + "@example.com",  // 64 characters, 128 bytes
      "x@" + wiederholt("a", 63) + ".de",
      // 254 characters in all.
      wiederholt("a", 64) + "@" + wiederholt(wiederholt("b", 60) + ".", 3) + "cccccc",
  };
  // EXPECT goes on after a failure, so one run names every address that is judged wrongly.
  for (const std::string& adresse : gueltig) {
    EXPECT_TRUE(istGueltigeEmail(adresse)) << adresse;
  }
}

TEST(EmailPruefungTest, LehntUngueltigeAdressenAb) {
  // The last entry has one c more than its valid partner: 64 + 1 + 183 + 7 = 255. In
  // 1:2:3:4:5:6:7::8 eight groups are already written out, which leaves :: nothing to stand for.
  const std::string ungueltig[] = {
      "",
      "plainaddress",
      "@example.com",
      "user@",
      "user@@example.com",
      "user@exa@mple.com",
      ".user@example.com",
      "user.@example.com",
      "us..er@example.com",
      "us er@example.com",
      "us(er@example.com",
      "user@localhost",
      "user@example.c",
      "user@example.123",
      "user@example.c1",
      "user@-example.com",
      "user@example-.com",
      "user@exa_mple.com",
      "user@example..com",
      "user@.example.com",
      "user@example.com.",
      "user@exam ple.com",
      "\"unclosed@example.com",
      "\"a\"b@example.com",
      "\"a\\\"@example.com",
      "user@[192.168.0.256]",
      "user@[192.168.0]",
      "user@[192.168.0.1.2]",
      "user@[1234.1.1.1]",
      "user@[1.2.3.4",
      "user@[1.2.3.4]x",
      "user@[]",
      "user@[::1]",
      "user@[IPv5:::1]",
      "user@[IPv6:1:2:3:4:5:6:7]",
      "user@[IPv6:1:2:3:4:5:6:7:8:9]",
      "user@[IPv6:1:2:3:4:5:6:7::8]",
      "user@[IPv6:1::2::3]",
      "user@[IPv6:1:::2]",
      "user@[IPv6:12345::1]",
      "user@[IPv6:g::1]",
      "user@[IPv6:1.2.3.4::]",
      "user@[IPv6:::1.2.3.256]",
      "j\xC3@example.com",
      "user@example.com\xFF",
      wiederholt("a", 65) + "@example.com",
      wiederholt("ä", 65) + "@example.com",
      "x@" + wiederholt("a", 64) + ".de",
      // 255 characters in all.
      wiederholt("a", 64) + "@" + wiederholt(wiederholt("b", 60) + ".", 3) + "ccccccc",
  };
  for (const std::string& adresse : ungueltig) {
    EXPECT_FALSE(istGueltigeEmail(adresse)) << adresse;
  }
}

}  // namespace
}  // namespace orvel
