#include "util/heimordner_text.h"

#include <gtest/gtest.h>

namespace orvel {
namespace {

TEST(HeimordnerText, PfadeImHeimordnerBeginnenMitTilde) {
  struct Fall {
    const char* text;
    const char* home;
    const char* erwartet;
  };
  for (const Fall& f : {
           Fall{"PDF-Datei in /home/anna/Dokumente/a.pdf gespeichert.", "/home/anna",
                "PDF-Datei in ~/Dokumente/a.pdf gespeichert."},
           Fall{"/home/anna/a.pdf und /home/anna/b.pdf", "/home/anna/", "~/a.pdf und ~/b.pdf"},
           // Another folder that only starts alike, the folder alone, a path inside a word.
           Fall{"in /home/annabel/a.pdf", "/home/anna", "in /home/annabel/a.pdf"},
           Fall{"in /home/anna", "/home/anna", "in /home/anna"},
           Fall{"x/home/anna/a.pdf", "/home/anna", "x/home/anna/a.pdf"},
           // The root as home changes nothing.
           Fall{"in /etc/a", "/", "in /etc/a"},
       }) {
    EXPECT_EQ(heimordnerAlsTilde(f.text, f.home), f.erwartet) << f.text;
  }
}

}  // namespace
}  // namespace orvel
