#include "einstellungen/einstellungen.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "kirchenjahr/tradition.h"

namespace fs = std::filesystem;

namespace orvel {

namespace {

constexpr const char* kGruppeSicherung = "Datensicherung";
constexpr const char* kGruppeDarstellung = "Darstellung";
constexpr const char* kAutomatisch = "automatisch";
constexpr const char* kOrdner = "ordner";
constexpr const char* kThema = "thema";
constexpr const char* kGruppeFreibetrag = "Freibetrag";
constexpr const char* kGruppeDienstgeber = "Dienstgeber";
constexpr const char* kKirchenjahr = "kirchenjahr";
constexpr const char* kGruppeAbgleich = "Abgleich";
constexpr const char* kAbgleichOrdner = "Ordner";

struct KeyFileFrei {
  void operator()(GKeyFile* k) const { g_key_file_free(k); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileFrei>;

// Has to stay the inverse of themaAusText, otherwise laden rejects a theme that aendern has
// written.
const char* themaText(Thema t) {
  switch (t) {
    case Thema::hell:
      return "hell";
    case Thema::dunkel:
      return "dunkel";
    case Thema::system:
      break;
  }
  return "system";
}

std::optional<Thema> themaAusText(const std::string& s) {
  if (s == "hell") return Thema::hell;
  if (s == "dunkel") return Thema::dunkel;
  if (s == "system") return Thema::system;
  return std::nullopt;
}

// Takes over the error: the text is copied first, then the error is freed. Only the local pointer
// is reset, so the caller must not use its own afterwards.
std::string glibMeldung(GError* fehler) {
  std::string text = fehler ? fehler->message : "unbekannter Fehler";
  g_clear_error(&fehler);
  return text;
}

}  // namespace

fs::path EinstellungenSpeicher::dateiPfad() {
  fs::path basis;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // An empty or relative XDG_CONFIG_HOME is ignored, and the path falls back to .config in the
  // home directory.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    basis = xdg;
  } else {
    const char* home = std::getenv("HOME");
    basis = fs::path(home && *home ? home : g_get_home_dir()) / ".config";
  }
  return basis / "orvel-dienst" / "einstellungen.ini";
}

EinstellungenSpeicher::EinstellungenSpeicher(fs::path datei,
                                             std::function<fs::path()> standardOrdner)
    : _datei(std::move(datei)), _standardOrdner(std::move(standardOrdner)) {}

void EinstellungenSpeicher::laden() {
  _werte = Einstellungen{};
  _ladeFehler.reset();
  _dateiUnbrauchbar = false;
  const fs::path& pfad = _datei;
  std::error_code fehlerCode;
  if (!fs::exists(pfad, fehlerCode)) return;

  KeyFile datei(g_key_file_new());
  GError* fehler = nullptr;
  if (!g_key_file_load_from_file(datei.get(), pfad.c_str(), G_KEY_FILE_KEEP_COMMENTS, &fehler)) {
    g_clear_error(&fehler);
    _ladeFehler = kNichtLesbar;
    _dateiUnbrauchbar = true;
    return;
  }
  // A key that is missing keeps its default; one that is there but wrong keeps it as well, and
  // the person is told which one. The other settings are not suspect for it.
  std::string verworfen;
  const auto verwerfen = [&](const char* name) {
    verworfen += (verworfen.empty() ? "" : ", ") + std::string(name);
  };
  if (g_key_file_has_key(datei.get(), kGruppeSicherung, kAutomatisch, nullptr)) {
    const gboolean an =
        g_key_file_get_boolean(datei.get(), kGruppeSicherung, kAutomatisch, &fehler);
    if (fehler) {
      g_clear_error(&fehler);
      verwerfen("automatische Datensicherung");
    } else {
      _werte.automatischeSicherung = an;
    }
  }
  if (g_key_file_has_key(datei.get(), kGruppeSicherung, kOrdner, nullptr)) {
    gchar* ordner = g_key_file_get_string(datei.get(), kGruppeSicherung, kOrdner, &fehler);
    if (fehler || !ordner || (*ordner && ordnerUngeeignet(ordner))) {
      g_clear_error(&fehler);
      verwerfen("Sicherungsordner");
    } else {
      _werte.sicherungsOrdner = ordner;
    }
    g_free(ordner);
  }
  if (g_key_file_has_key(datei.get(), kGruppeAbgleich, kAbgleichOrdner, nullptr)) {
    gchar* ordner = g_key_file_get_string(datei.get(), kGruppeAbgleich, kAbgleichOrdner, &fehler);
    if (fehler || !ordner || (*ordner && (ordnerUngeeignet(ordner) || *ordner != '/'))) {
      g_clear_error(&fehler);
      verwerfen("Abgleichsordner");
    } else {
      _werte.abgleichOrdner = ordner;
    }
    g_free(ordner);
  }
  if (g_key_file_has_key(datei.get(), kGruppeDarstellung, kThema, nullptr)) {
    gchar* thema = g_key_file_get_string(datei.get(), kGruppeDarstellung, kThema, &fehler);
    const auto t = thema ? themaAusText(thema) : std::nullopt;
    g_clear_error(&fehler);
    g_free(thema);
    if (t) {
      _werte.thema = *t;
    } else {
      verwerfen("Darstellung");
    }
  }
  if (g_key_file_has_group(datei.get(), kGruppeFreibetrag)) {
    gchar** jahre = g_key_file_get_keys(datei.get(), kGruppeFreibetrag, nullptr, nullptr);
    bool falsch = false;
    for (gchar** jahr = jahre; jahr && *jahr; ++jahr) {
      char* ende = nullptr;
      const long j = std::strtol(*jahr, &ende, 10);
      const gint64 cent = g_key_file_get_int64(datei.get(), kGruppeFreibetrag, *jahr, &fehler);
      if (fehler || *ende != '\0' || j < 1900 || j > 9999 || cent < 0) {
        g_clear_error(&fehler);
        falsch = true;
        continue;
      }
      _werte.freibetraege[static_cast<int>(j)] = Geld::ausCent(cent);
    }
    g_strfreev(jahre);
    if (falsch) verwerfen("Übungsleiterfreibetrag");
  }
  if (g_key_file_has_key(datei.get(), kGruppeDienstgeber, kKirchenjahr, nullptr)) {
    gchar* wort = g_key_file_get_string(datei.get(), kGruppeDienstgeber, kKirchenjahr, &fehler);
    const auto t = wort ? kirchenjahr::traditionAusWort(wort) : std::nullopt;
    g_clear_error(&fehler);
    g_free(wort);
    if (t) {
      _werte.kirchenjahrVorgabe = *t;
    } else {
      verwerfen("Kirchenjahr");
    }
  }
  if (!verworfen.empty()) _ladeFehler = std::string(kTeilweiseNichtLesbar) + verworfen + ".";
}

// An empty name is refused as well, because it is not an absolute path. A caller for whom empty
// means the default has to test for that first, as laden does.
std::optional<std::string> EinstellungenSpeicher::ordnerUngeeignet(const std::string& ordner) {
  // The key file holds UTF-8 text only; a name in another encoding would make the file
  // unreadable for the next start.
  if (!g_utf8_validate(ordner.data(), static_cast<gssize>(ordner.size()), nullptr) ||
      ordner.find('\0') != std::string::npos || !g_path_is_absolute(ordner.c_str())) {
    return std::string(kOrdnerNameUngeeignet);
  }
  return std::nullopt;
}

std::optional<std::string> EinstellungenSpeicher::aendern(
    const std::function<void(Einstellungen&)>& aenderung) {
  aenderung(_werte);
  _melden();

  const fs::path& pfad = _datei;
  // Comments and keys of other versions survive when the file itself is sound.
  KeyFile datei(g_key_file_new());
  if (!_dateiUnbrauchbar) {
    g_key_file_load_from_file(datei.get(), pfad.c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
  }
  g_key_file_set_boolean(datei.get(), kGruppeSicherung, kAutomatisch, _werte.automatischeSicherung);
  g_key_file_set_string(datei.get(), kGruppeSicherung, kOrdner, _werte.sicherungsOrdner.c_str());
  g_key_file_set_string(datei.get(), kGruppeDarstellung, kThema, themaText(_werte.thema));
  g_key_file_set_string(datei.get(), kGruppeDienstgeber, kKirchenjahr,
                        std::string(kirchenjahr::traditionWort(_werte.kirchenjahrVorgabe)).c_str());
  // Without a folder the file stays as it always was.
  if (_werte.abgleichOrdner.empty()) {
    g_key_file_remove_group(datei.get(), kGruppeAbgleich, nullptr);
  } else {
    g_key_file_set_string(datei.get(), kGruppeAbgleich, kAbgleichOrdner,
                          _werte.abgleichOrdner.c_str());
  }
  g_key_file_remove_group(datei.get(), kGruppeFreibetrag, nullptr);
  for (const auto& [jahr, betrag] : _werte.freibetraege) {
    g_key_file_set_int64(datei.get(), kGruppeFreibetrag, std::to_string(jahr).c_str(),
                         betrag.cent());
  }

  if (g_mkdir_with_parents(pfad.parent_path().c_str(), 0700) != 0) {
    return std::string(kNichtGespeichert) + g_strerror(errno);
  }
  gsize laenge = 0;
  gchar* text = g_key_file_to_data(datei.get(), &laenge, nullptr);
  GError* fehler = nullptr;
  // g_file_set_contents writes a temporary file, syncs it and renames it into place.
  const gboolean ok = g_file_set_contents(pfad.c_str(), text, static_cast<gssize>(laenge), &fehler);
  g_free(text);
  if (!ok) return std::string(kNichtGespeichert) + glibMeldung(fehler);
  _ladeFehler.reset();
  _dateiUnbrauchbar = false;
  return std::nullopt;
}

fs::path EinstellungenSpeicher::sicherungsOrdner() const {
  if (!_werte.sicherungsOrdner.empty()) return _werte.sicherungsOrdner;
  return _standardOrdner();
}

void EinstellungenSpeicher::setSystemIstDunkel(bool dunkel) {
  if (_systemDunkel == dunkel) return;
  _systemDunkel = dunkel;
  // With a fixed theme the preference is only remembered, and takes effect once the system theme
  // is chosen.
  if (_werte.thema == Thema::system) _melden();
}

bool EinstellungenSpeicher::dunkel() const {
  switch (_werte.thema) {
    case Thema::hell:
      return false;
    case Thema::dunkel:
      return true;
    case Thema::system:
      break;
  }
  return _systemDunkel;
}

std::optional<std::string> EinstellungenSpeicher::hellDunkelUmschalten() {
  // Toggles what is shown, not what is stored: the system theme on a dark desktop becomes hell,
  // and from then on no longer follows the desktop.
  const bool warDunkel = dunkel();
  return aendern(
      [warDunkel](Einstellungen& e) { e.thema = warDunkel ? Thema::hell : Thema::dunkel; });
}

Subscription EinstellungenSpeicher::beobachte(std::function<void()> beobachter) {
  return _geaendert.subscribe(std::move(beobachter));
}

void EinstellungenSpeicher::_melden() { _geaendert.emit(); }

}  // namespace orvel
