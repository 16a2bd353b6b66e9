#include "mallard_seite.h"

#include <glibmm.h>

#include <algorithm>
#include <optional>

#include "util/deutsche_sortierung.h"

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

// Where a link begins and ends in the raw text of a block; the marks survive the folding of
// blanks and are taken out again once the text is final.
constexpr char kVerweisAnfang = '\x01';
constexpr char kVerweisEnde = '\x02';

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
    if (name == "link") {
      _linkBeginnt(attribute);
      return;
    }
    if (name == "section") {
      auto id = attribute.find("id");
      _abschnitte.push_back(id != attribute.end() ? std::string(id->second) : std::string());
    }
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
    if (name == "p" || name == "title" || name == "desc") {
      _text = std::string();
      _ziele.clear();
    }
  }

  void _linkBeginnt(const AttributeMap& attribute) {
    auto xref = attribute.find("xref");
    if (xref == attribute.end()) return;
    if (_in("info")) {
      auto typ = attribute.find("type");
      if (typ != attribute.end() && typ->second == "seealso")
        _seite.sieheAuch.push_back(xref->second);
      return;
    }
    if (!_text) return;
    *_text += kVerweisAnfang;
    _ziele.push_back(xref->second);
    _imVerweis = true;
  }

  void on_end_element(Glib::Markup::ParseContext&, const Glib::ustring& name) override {
    if (name == "link" && _imVerweis) {
      if (_text) *_text += kVerweisEnde;
      _imVerweis = false;
    }
    if (name == "section" && !_abschnitte.empty()) _abschnitte.pop_back();
    if (name == "steps" && !_schritte.empty()) _schritte.pop_back();
    if ((name == "p" || name == "title" || name == "desc") && _text) {
      _ende(name);
      _text.reset();
    }
    _stapel.pop_back();
  }

  // The block's text without the link marks, and where each link stands in it.
  MallardSeite::Block _block(Art art, int nummer = 0) const {
    MallardSeite::Block block{art, {}, nummer, {}};
    std::size_t naechstes = 0;
    for (char c : einfacherText(*_text)) {
      if (c == kVerweisAnfang) {
        block.verweise.push_back(
            {block.text.size(), 0, naechstes < _ziele.size() ? _ziele[naechstes] : std::string()});
        ++naechstes;
      } else if (c == kVerweisEnde) {
        if (!block.verweise.empty()) {
          block.verweise.back().laenge = block.text.size() - block.verweise.back().anfang;
        }
      } else {
        block.text.push_back(c);
      }
    }
    return block;
  }

  void _ende(const std::string& name) {
    MallardSeite::Block block = _block(Art::absatz);
    const std::string& text = block.text;
    if (_in("info")) {
      if (name == "desc") _seite.beschreibung = text;
      if (name == "title" && _infoTitel == "sort") _seite.sortierung = text;
      return;
    }
    if (name == "title") {
      if (_eltern() == "page") {
        _seite.titel = text;
        return;
      }
      if (_eltern() == "section" && !_abschnitte.empty() && !_abschnitte.back().empty()) {
        _seite.abschnitte[_abschnitte.back()] = text;
      }
      block.art = _eltern() == "item" && _in("terms") ? Art::begriff : Art::ueberschrift;
      _seite.bloecke.push_back(std::move(block));
      return;
    }
    if (name != "p") return;
    if (_in("note")) {
      block.art = Art::hinweis;
    } else if (_in("steps") && !_schritte.empty()) {
      block.art = Art::schritt;
      block.nummer = _schritte.back();
    } else if (_in("list")) {
      block.art = Art::aufzaehlung;
    }
    _seite.bloecke.push_back(std::move(block));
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
  std::vector<std::string> _abschnitte;
  // The targets of the links of the block being read, in order.
  std::vector<std::string> _ziele;
  bool _imVerweis = false;
};

// The title of what `ziel` leads to, or empty when there is no such page or section.
std::string zielTitel(const std::vector<MallardSeite>& seiten, const std::string& ziel) {
  const std::string id = MallardSeite::seitenId(ziel);
  for (const MallardSeite& seite : seiten) {
    if (seite.id != id) continue;
    if (id.size() == ziel.size()) return seite.titel;
    auto abschnitt = seite.abschnitte.find(ziel.substr(id.size() + 1));
    return abschnitt == seite.abschnitte.end() ? std::string() : abschnitt->second;
  }
  return {};
}

// Links without text of their own get the title they lead to; the related pages follow last.
void verweiseBenennen(std::vector<MallardSeite>& seiten) {
  for (MallardSeite& seite : seiten) {
    for (MallardSeite::Block& block : seite.bloecke) {
      std::size_t verschoben = 0;
      for (MallardSeite::Verweis& verweis : block.verweise) {
        verweis.anfang += verschoben;
        if (verweis.laenge > 0) continue;
        const std::string titel = zielTitel(seiten, verweis.ziel);
        block.text.insert(verweis.anfang, titel);
        verweis.laenge = titel.size();
        verschoben += titel.size();
      }
    }
    if (seite.sieheAuch.empty()) continue;
    MallardSeite::Block siehe{MallardSeite::Block::Art::absatz, "Siehe auch: ", 0, {}};
    for (const std::string& ziel : seite.sieheAuch) {
      if (siehe.verweise.size() > 0) siehe.text += ", ";
      const std::string titel = zielTitel(seiten, ziel);
      siehe.verweise.push_back({siehe.text.size(), titel.size(), ziel});
      siehe.text += titel;
    }
    seite.bloecke.push_back(std::move(siehe));
  }
}

}  // namespace

std::string MallardSeite::seitenId(const std::string& ziel) {
  return ziel.substr(0, ziel.find('#'));
}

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
    if (a.sortierung != b.sortierung) return a.sortierung < b.sortierung;
    return deutschVor(a.titel, b.titel);
  });
  verweiseBenennen(seiten);
  return seiten;
}

}  // namespace orvel
