/*
 * Takes apart the mailto link that UeberMichState passes to its host and decodes subject and body
 * back to plain text. FakeHost records the link in launched, where the test finds it. A second,
 * small test fixes the icon size relative to the window width.
 */
#include "screens/ueber_mich_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fake_host.h"

namespace orvel {
namespace {

std::string prozentDekodiert(const std::string& text) {
  std::string klar;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two more characters; a percent sign too close to the end is copied as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      klar.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      klar.push_back(text[i]);
    }
  }
  return klar;
}

TEST(UeberMichState, FeedbackMailHatBeideEmpfaengerBetreffUndText) {
  test::FakeHost host;
  UeberMichState s(host);
  s.launchEmail();
  ASSERT_EQ(host.launched.size(), 1u);
  const std::string& uri = host.launched[0];

  const std::string kopf =
      "mailto:ansgar.quarnbeck@orvel-dienst.example,support@orvel-dienst.example?";
  ASSERT_EQ(uri.rfind(kopf, 0), 0u) << uri;
  const std::string query = uri.substr(kopf.size());
  // A single ampersand proves that there are two fields and that none of the values contains an
  // unescaped one, so splitting at the first is enough.
  ASSERT_EQ(std::count(query.begin(), query.end(), '&'), 1) << query;
  const std::string betreff = query.substr(0, query.find('&'));
  const std::string text = query.substr(query.find('&') + 1);

  ASSERT_EQ(betreff.rfind("subject=", 0), 0u);
  EXPECT_EQ(prozentDekodiert(betreff.substr(8)),
            "App für „Kirchenmusikalische Dienste“ in der UVKS");
  // The opening quotation mark „ is three bytes in UTF-8, each escaped on its own with capital hex
  // digits.
  EXPECT_NE(betreff.find("%E2%80%9E"), std::string::npos);
  EXPECT_EQ(betreff.find(' '), std::string::npos);

  ASSERT_EQ(text.rfind("body=", 0), 0u);
  const std::string klarText = prozentDekodiert(text.substr(5));
  EXPECT_EQ(klarText.rfind("Sehr geehrter Herr Quarnbeck,\nich benutze die App „orveldienste“ "
                           "Version: 1.0.0-pre.2 Beta in Linux.\n",
                           0),
            0u);
  EXPECT_EQ(std::count(klarText.begin(), klarText.end(), '\n'), 6);
  EXPECT_EQ(klarText.back(), '\n');
  // The six line breaks of the decoded body may appear in the link only as escapes.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 0);
}

TEST(UeberMichState, IconSeiteIstEinZehntelDerFensterbreite) {
  EXPECT_DOUBLE_EQ(UeberMichState::iconSide(1280), 128.0);
  EXPECT_DOUBLE_EQ(UeberMichState::iconSide(800), 80.0);
}

}  // namespace
}  // namespace orvel
