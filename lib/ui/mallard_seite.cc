#include "mallard_seite.h"

#include <glibmm.h>

#include <algorithm>
#include <optional>
#include <tuple>

namespace orvel {

namespace {

// Text as the reader sees it: line breaks and indentation of the source are one space.
std::string einfacherText(const std::string& roh) {
  std::string text;
  bool leer = false;
  for (char c : roh) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      leer = true;
      continue;
    }
    if (leer && !text.empty()) text.push_back(' ');
    leer = false;
    text.push_back(c);
  }
  return text;
}

class Leser : public Glib::Markup::Parser {
 public:
  explicit Leser(MallardSeite& seite) : _seite(seite) {}

 private:
  using Art = MallardSeite::Block::Art;

  bool _in(const char* name) const {
    return std::find(_stapel.begin(), _stapel.end(), name) != _stapel.end();
  }
  const std::string& _eltern() const {
    static const std::string keins;
    return _stapel.size() >= 2 ? _stapel[_stapel.size() - 2] : keins;
  }

  void on_start_element(Glib::Markup::ParseContext&, const Glib::ustring& name,
                        const AttributeMap& attribute) override {
    _stapel.push_back(name);
    if (name == "page") {
      auto id = attribute.find("id");
      auto typ = attribute.find("type");
      if (id != attribute.end()) _seite.id = id->second;
      _seite.istUebersicht = typ != attribute.end() && typ->second == "guide";
    } else if (name == "steps") {
      _schritte.push_back(0);
    } else if (name == "item" && _eltern() == "steps" && !_schritte.empty()) {
      ++_schritte.back();
    } else if (name == "title" && _in("info")) {
      auto typ = attribute.find("type");
      _infoTitel = typ != attribute.end() ? typ->second : "";
    } else if (name == "keyseq") {
      _tastenInFolge = 0;
    } else if (name == "key" && _eltern() == "keyseq") {
      if (_tastenInFolge++ > 0 && _text) *_text += "+";
    }
    if (name == "p" || name == "title" || name == "desc") _text = std::string();
  }

  void on_end_element(Glib::Markup::ParseContext&, const Glib::ustring& name) override {
    if (name == "steps" && !_schritte.empty()) _schritte.pop_back();
    if ((name == "p" || name == "title" || name == "desc") && _text) {
      _ende(name);
      _text.reset();
    }
    _stapel.pop_back();
  }

  void _ende(const std::string& name) {
    const std::string text = einfacherText(*_text);
    if (_in("info")) {
      if (name == "desc") _seite.beschreibung = text;
      if (name == "title" && _infoTitel == "sort") _seite.sortierung = text;
      return;
    }
    if (name == "title") {
      if (_eltern() == "page") {
        _seite.titel = text;
      } else if (_eltern() == "item" && _in("terms")) {
        _seite.bloecke.push_back({Art::begriff, text});
      } else {
        _seite.bloecke.push_back({Art::ueberschrift, text});
      }
      return;
    }
    if (name != "p") return;
    if (_in("note")) {
      _seite.bloecke.push_back({Art::hinweis, text});
    } else if (_in("steps") && !_schritte.empty()) {
      _seite.bloecke.push_back({Art::schritt, text, _schritte.back()});
    } else if (_in("list")) {
      _seite.bloecke.push_back({Art::aufzaehlung, text});
    } else {
      _seite.bloecke.push_back({Art::absatz, text});
    }
  }

  void on_text(Glib::Markup::ParseContext&, const Glib::ustring& text) override {
    if (_text) *_text += text;
  }

  MallardSeite& _seite;
  std::vector<std::string> _stapel;
  std::vector<int> _schritte;
  std::optional<std::string> _text;
  std::string _infoTitel;
  int _tastenInFolge = 0;
};

}  // namespace

MallardSeite MallardSeite::lesen(const std::filesystem::path& datei) {
  MallardSeite seite;
  Leser leser(seite);
  Glib::Markup::ParseContext kontext(leser);
  kontext.parse(Glib::file_get_contents(datei.string()));
  kontext.end_parse();
  return seite;
}

std::vector<MallardSeite> MallardSeite::alleLesen(const std::filesystem::path& ordner) {
  std::vector<MallardSeite> seiten;
  std::error_code fehler;
  for (const auto& eintrag : std::filesystem::directory_iterator(ordner, fehler)) {
    if (eintrag.path().extension() == ".page") seiten.push_back(lesen(eintrag.path()));
  }
  std::sort(seiten.begin(), seiten.end(), [](const MallardSeite& a, const MallardSeite& b) {
    if (a.istUebersicht != b.istUebersicht) return a.istUebersicht;
    return std::tie(a.sortierung, a.titel) < std::tie(b.sortierung, b.titel);
  });
  return seiten;
}

}  // namespace orvel
