/*
 * Tests the help bubble and the linked text it can hold. A bubble is built from styled paragraphs
 * or around a given widget, opens at a click on its icon and closes with Escape. LinkText turns
 * web addresses into links and hands a clicked one to its handler, which the tests check by
 * clicking on the words themselves and by comparing the markup.
 */
#include "widgets/hilfe_blase.h"

#include <gdk/gdkkeysyms.h>

#include <memory>
#include <string>
#include <vector>

#include "widget_fenster.h"
#include "widgets/link_text.h"

namespace orvel::test {
namespace {

class HilfeBlaseTest : public WidgetTest {};

TEST_F(HilfeBlaseTest, OeffnetSichAmIconUndSchliesstMitEscape) {
  HilfeBlase blase("Hilfe Pauschalvergütungen",
                   {{"Pauschalvergütungen\n", AbsatzStil::ueberschrift},
                    {"Beispiel:\n", AbsatzStil::text},
                    {"A | Hauptgottesdienst mit Taufe, 3,0h\n", AbsatzStil::monospace},
                    {"etc. <bitte> & so", AbsatzStil::text}});
  zeige({&blase});
  // The paragraphs run together in one label, and "<bitte> &" must appear as written instead of
  // being read as markup.
  const std::string text =
      "Pauschalvergütungen\nBeispiel:\nA | Hauptgottesdienst mit Taufe, 3,0h\netc. <bitte> & so";
  EXPECT_FALSE(sichtbar(text));

  klicke("Hilfe Pauschalvergütungen");
  EXPECT_TRUE(warteBis([&] { return sichtbar(text); })) << sichtbareTexte();
  EXPECT_TRUE(blase.istOffen());

  taste(*findeTyp<Gtk::Label>(text), GDK_KEY_Escape);
  EXPECT_TRUE(warteBis([&] { return !blase.istOffen(); }));
  EXPECT_FALSE(sichtbar(text));
}

TEST_F(HilfeBlaseTest, LinkGehtAnDenHandlerUndNichtAnGtk) {
  std::vector<std::string> geoeffnet;
  const std::string text =
      "TV-L 9: Mit A oder B-Prüfung <Stand 2024>\nWeitere Infos unter: "
      "https://example.org/tv-l?stufe=9&gruppe=a.";
  auto link = std::make_unique<LinkText>(
      text, [&](const std::string& adresse) { geoeffnet.push_back(adresse); });
  // The bubble is given a reference, so link and the list its handler fills are declared earlier
  // and outlive it.
  HilfeBlase blase("Hilfe Prüfung", *link);
  zeige({&blase});
  klicke("Hilfe Prüfung");
  ASSERT_TRUE(warteBis([&] { return sichtbar(text); })) << sichtbareTexte();

  // The label shows the text as given, the sentence's full stop outside the link.
  EXPECT_EQ(link->get_text(), text);
  auto* label = findeTyp<Gtk::Label>(text);
  ASSERT_NE(label, nullptr);

  // Clicks where a person sees the given words.
  auto klickeAuf = [&](const Glib::ustring& worte) {
    const Glib::ustring gezeigt = label->get_text();
    const auto zeichen = gezeigt.find(worte);
    ASSERT_LT(zeichen, gezeigt.size()) << worte;
    // Pango counts bytes where find() counts characters: "Weitere Infos" starts at character 42
    // but at byte 43, as the ü before it takes two bytes in UTF-8.
    const int byte = static_cast<int>(gezeigt.substr(0, zeichen).bytes());
    const Pango::Rectangle stelle = label->get_layout()->index_to_pos(byte);
    int x = 0;
    int y = 0;
    label->get_layout_offsets(x, y);
    const auto a = label->get_allocation();
    // Pango positions are divided by PANGO_SCALE to get pixels. The layout offsets include the
    // label's own position, which is subtracted; 4 pixels and half the line height then lead into
    // the first letter.
    klickeBei(*label, x - a.get_x() + stelle.get_x() / PANGO_SCALE + 4,
              y - a.get_y() + (stelle.get_y() + stelle.get_height() / 2) / PANGO_SCALE);
  };
  klickeAuf("Weitere Infos");
  // Gives a link opened by mistake time to show up before the list is checked.
  pump(50);
  EXPECT_TRUE(geoeffnet.empty());
  klickeAuf("example.org");
  EXPECT_TRUE(warteBis([&] { return !geoeffnet.empty(); }));
  EXPECT_EQ(geoeffnet, (std::vector<std::string>{"https://example.org/tv-l?stufe=9&gruppe=a"}));
}

TEST_F(HilfeBlaseTest, LinkTextMarkiertNurWebadressen) {
  struct Fall {
    std::string text, markup;
  };
  for (const auto& fall : {
           Fall{"ohne Adresse <b> & 'x'", "ohne Adresse &lt;b&gt; &amp; &apos;x&apos;"},
           Fall{"siehe www.example.org.",
                "siehe <a href=\"https://www.example.org\">www.example.org</a>."},
           Fall{"(http://a.de/x?y=1&z=2)",
                "(<a href=\"http://a.de/x?y=1&amp;z=2\">http://a.de/x?y=1&amp;z=2</a>)"},
           Fall{"nur https:// allein", "nur https:// allein"},
       }) {
    EXPECT_EQ(LinkText::markup(fall.text), fall.markup) << fall.text;
  }
}

}  // namespace
}  // namespace orvel::test
