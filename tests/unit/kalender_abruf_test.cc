#include "kalender/kalender_abruf.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace orvel::kalender {
namespace {

struct Ergebnis {
  bool fertig = false;
  std::optional<std::string> text;
  std::string fehler;
};

Ergebnis holen(const std::string& adresse, int zeitlimit = 10) {
  auto ergebnis = std::make_shared<Ergebnis>();
  KalenderAbruf::holen(
      adresse,
      [ergebnis](std::optional<std::string> text, std::string fehler) {
        ergebnis->text = std::move(text);
        ergebnis->fehler = std::move(fehler);
        ergebnis->fertig = true;
      },
      zeitlimit);
  while (!ergebnis->fertig) g_main_context_iteration(nullptr, TRUE);
  return *ergebnis;
}

// The fixtures' folder served on 127.0.0.1 by a small Python server of the tests.
class TestServer {
 public:
  TestServer()
      : _rohr(popen(("exec python3 '" + std::string(ORVEL_SOURCE_DIR) +
                     "/tests/kalender/testserver.py'")
                        .c_str(),
                    "r"),
              &pclose) {
    if (_rohr) std::fscanf(_rohr.get(), "%d %d", &_port, &_pid);
  }
  ~TestServer() {
    if (_pid > 0) kill(_pid, SIGTERM);
  }
  std::string adresse(const std::string& pfad) const {
    return "http://127.0.0.1:" + std::to_string(_port) + pfad;
  }
  bool laeuft() const { return _port > 0; }

 private:
  std::unique_ptr<FILE, int (*)(FILE*)> _rohr;
  int _port = 0, _pid = 0;
};

TEST(KalenderAbruf, AdressenWerdenZuHttps) {
  struct {
    const char* eingabe;
    const char* erwartet;
  } const faelle[] = {
      {"webcal://kalender.example/plan.ics", "https://kalender.example/plan.ics"},
      {"  WEBCAL://kalender.example/p  ", "https://kalender.example/p"},
      {"https://kalender.example/p", "https://kalender.example/p"},
      {"http://127.0.0.1:8080/p", "http://127.0.0.1:8080/p"},
      {"http://localhost/p", "http://localhost/p"},
      {"http://kalender.example/p", ""},
      {"http://127.0.0.1.kalender.example/p", ""},
      {"http://ich:geheim@kalender.example/p", ""},
      {"ftp://kalender.example/p", ""},
      {"kalender.example/p", ""},
  };
  for (const auto& f : faelle) EXPECT_EQ(KalenderAbruf::abrufAdresse(f.eingabe), f.erwartet);
}

TEST(KalenderAbruf, JederFehlschlagHatSeinenSatz) {
  TestServer server;
  ASSERT_TRUE(server.laeuft());
  std::ifstream in(std::string(ORVEL_SOURCE_DIR) + "/tests/kalender/google_utc.ics",
                   std::ios::binary);
  std::stringstream datei;
  datei << in.rdbuf();

  const Ergebnis gut = holen(server.adresse("/google_utc.ics"));
  EXPECT_EQ(gut.text, std::optional<std::string>(datei.str()));
  EXPECT_EQ(gut.fehler, "");

  struct {
    std::string adresse;
    int zeitlimit;
    const char* satz;
  } const faelle[] = {
      {server.adresse("/gibt_es_nicht.ics"), 10, KalenderAbruf::kNichtGefunden},
      {server.adresse("/stumm"), 1, KalenderAbruf::kZeitueberschreitung},
      {"http://127.0.0.1:1/plan.ics", 10, KalenderAbruf::kNichtErreichbar},
      {"ftp://127.0.0.1/plan.ics", 10, KalenderAbruf::kUngueltig},
  };
  for (const auto& f : faelle) {
    const Ergebnis e = holen(f.adresse, f.zeitlimit);
    EXPECT_EQ(e.text, std::nullopt) << f.adresse;
    EXPECT_EQ(e.fehler, f.satz) << f.adresse;
  }
}

// Plain http:// to another computer is refused before any connection, with a sentence that
// names https://: the password in the address would cross the network in clear.
TEST(KalenderAbruf, UnverschluesseltesHttpWirdAbgelehnt) {
  for (const char* adresse :
       {"http://kalender.example/plan.ics", "HTTP://ich:geheim@kalender.example/plan.ics",
        "http://192.168.1.5:8080/plan.ics"}) {
    SCOPED_TRACE(adresse);
    bool sofort = false;
    std::string fehler;
    KalenderAbruf::holen(adresse, [&](std::optional<std::string> text, std::string f) {
      EXPECT_EQ(text, std::nullopt);
      fehler = std::move(f);
      sofort = true;
    });
    // Answered at once, without the main loop: no request was made.
    EXPECT_TRUE(sofort);
    EXPECT_EQ(fehler, KalenderAbruf::kUnverschluesselt);
    EXPECT_NE(fehler.find("https://"), std::string::npos);
  }
}

// Hostile answers of the test's own server: each ends with its sentence, none is read whole,
// a gzip body is counted as it unpacks, and a drip-fed answer ends at the one deadline.
TEST(KalenderAbruf, FeindlicheAntwortenEndenMitSatz) {
  TestServer server;
  ASSERT_TRUE(server.laeuft());
  struct {
    const char* pfad;
    int zeitlimit;
    const char* satz;
  } const faelle[] = {
      {"/bombe", 30, KalenderAbruf::kZuGross},
      {"/riesig", 30, KalenderAbruf::kZuGross},
      {"/riesig_angesagt", 30, KalenderAbruf::kZuGross},
      {"/tropfen", 2, KalenderAbruf::kZuLangsam},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.pfad);
    const Ergebnis e = holen(server.adresse(f.pfad), f.zeitlimit);
    EXPECT_EQ(e.text, std::nullopt);
    EXPECT_EQ(e.fehler, f.satz);
  }
}

}  // namespace
}  // namespace orvel::kalender
