#include "util/email_pruefung.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "util/code_points.h"

namespace orvel {

namespace {

constexpr std::size_t kMaxAdresse = 254;
constexpr std::size_t kMaxLokalerTeil = 64;
constexpr std::size_t kMaxLabel = 63;

bool istAsciiBuchstabe(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool istAsciiZiffer(char32_t c) { return c >= '0' && c <= '9'; }
bool istHexZiffer(char c) {
  return istAsciiZiffer(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f') ||
         (c >= 'A' && c <= 'F');
}
bool istNichtAscii(char32_t c) { return c >= 0x80; }

bool istAtomZeichen(char32_t c) {
  if (istAsciiBuchstabe(c) || istAsciiZiffer(c) || istNichtAscii(c)) return true;
  return std::u32string_view(U"!#$%&'*+-/=?^_`{|}~").find(c) != std::u32string_view::npos;
}

bool istLabelZeichen(char32_t c) {
  return istAsciiBuchstabe(c) || istAsciiZiffer(c) || istNichtAscii(c);
}

// Walks a code-point sequence; each step either consumes what it expects or reports false.
class Leser {
 public:
  explicit Leser(std::vector<char32_t> zeichen) : _zeichen(std::move(zeichen)) {}

  bool amEnde() const { return _pos == _zeichen.size(); }
  std::size_t position() const { return _pos; }
  char32_t aktuell() const { return amEnde() ? 0 : _zeichen[_pos]; }
  bool nimm(char32_t c) {
    if (amEnde() || _zeichen[_pos] != c) return false;
    ++_pos;
    return true;
  }

  bool lokalerTeil() { return aktuell() == '"' ? _zitat() : _punktAtome(); }

  // Stops after the last label; the caller checks that nothing follows.
  bool domain() {
    std::size_t labels = 0;
    std::size_t letztesLabel = 0;
    do {
      const std::size_t anfang = _pos;
      if (!_label()) return false;
      letztesLabel = _pos - anfang;
      ++labels;
    } while (nimm('.'));
    return labels >= 2 && letztesLabel >= 2 && !istAsciiZiffer(_zeichen[_pos - 1]);
  }

  // The rest of the text between '[' and a final ']' as ASCII, or nothing.
  bool literalInhalt(std::string& inhalt) {
    if (!nimm('[') || _zeichen.empty() || _zeichen.back() != ']') return false;
    for (; _pos + 1 < _zeichen.size(); ++_pos) {
      if (istNichtAscii(_zeichen[_pos])) return false;
      inhalt += static_cast<char>(_zeichen[_pos]);
    }
    return nimm(']');
  }

 private:
  bool _zitat() {
    if (!nimm('"')) return false;
    while (!amEnde()) {
      const char32_t c = _zeichen[_pos++];
      if (c == '"') return true;
      if (c == '\\') {
        if (amEnde()) return false;
        ++_pos;
      }
    }
    return false;
  }

  bool _atom() {
    const std::size_t anfang = _pos;
    while (!amEnde() && istAtomZeichen(_zeichen[_pos])) ++_pos;
    return _pos > anfang;
  }

  bool _punktAtome() {
    if (!_atom()) return false;
    while (nimm('.')) {
      if (!_atom()) return false;
    }
    return true;
  }

  bool _label() {
    const std::size_t anfang = _pos;
    if (amEnde() || !istLabelZeichen(_zeichen[_pos])) return false;
    ++_pos;
    while (!amEnde() && (istLabelZeichen(_zeichen[_pos]) || _zeichen[_pos] == '-')) ++_pos;
    return _pos - anfang <= kMaxLabel && _zeichen[_pos - 1] != '-';
  }

  std::vector<char32_t> _zeichen;
  std::size_t _pos = 0;
};

std::vector<std::string_view> teile(std::string_view text, char trenner) {
  std::vector<std::string_view> teile;
  std::size_t anfang = 0;
  while (true) {
    const std::size_t ende = text.find(trenner, anfang);
    if (ende == std::string_view::npos) {
      teile.push_back(text.substr(anfang));
      return teile;
    }
    teile.push_back(text.substr(anfang, ende - anfang));
    anfang = ende + 1;
  }
}

// Four decimal numbers 0-255 of one to three digits, separated by dots.
bool istIpv4(std::string_view text) {
  const auto gruppen = teile(text, '.');
  if (gruppen.size() != 4) return false;
  for (std::string_view gruppe : gruppen) {
    if (gruppe.empty() || gruppe.size() > 3) return false;
    int wert = 0;
    for (char c : gruppe) {
      if (!istAsciiZiffer(static_cast<unsigned char>(c))) return false;
      wert = wert * 10 + (c - '0');
    }
    if (wert > 255) return false;
  }
  return true;
}

// Number of 16-bit groups in a colon-separated run of hex groups, of which the last may be
// an IPv4 address (worth two groups); -1 when malformed. The empty run has no groups.
int ipv6Gruppen(std::string_view text, bool ipv4AmEndeErlaubt) {
  if (text.empty()) return 0;
  const auto gruppen = teile(text, ':');
  int anzahl = 0;
  for (std::size_t i = 0; i < gruppen.size(); ++i) {
    const std::string_view gruppe = gruppen[i];
    if (ipv4AmEndeErlaubt && i + 1 == gruppen.size() &&
        gruppe.find('.') != std::string_view::npos) {
      if (!istIpv4(gruppe)) return -1;
      anzahl += 2;
      continue;
    }
    if (gruppe.empty() || gruppe.size() > 4) return -1;
    for (char c : gruppe) {
      if (!istHexZiffer(c)) return -1;
    }
    ++anzahl;
  }
  return anzahl;
}

// Eight groups, or fewer with one "::" standing for at least one group of zeros.
bool istIpv6(std::string_view text) {
  const std::size_t auslassung = text.find("::");
  if (auslassung == std::string_view::npos) return ipv6Gruppen(text, true) == 8;
  if (text.find("::", auslassung + 1) != std::string_view::npos) return false;
  const int vorne = ipv6Gruppen(text.substr(0, auslassung), false);
  const int hinten = ipv6Gruppen(text.substr(auslassung + 2), true);
  return vorne >= 0 && hinten >= 0 && vorne + hinten <= 7;
}

bool istAdressLiteral(const std::string& inhalt) {
  constexpr std::string_view kPraefix = "ipv6:";
  if (inhalt.size() >= kPraefix.size()) {
    bool istPraefix = true;
    for (std::size_t i = 0; i < kPraefix.size(); ++i) {
      char c = inhalt[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      istPraefix = istPraefix && c == kPraefix[i];
    }
    if (istPraefix) return istIpv6(std::string_view(inhalt).substr(kPraefix.size()));
  }
  return istIpv4(inhalt);
}

}  // namespace

bool istGueltigeEmail(const std::string& address) {
  std::vector<char32_t> zeichen;
  for (const CodePoint& z : splitUtf8(address)) {
    if (!z.wellFormed) return false;
    zeichen.push_back(z.value);
  }
  if (zeichen.size() > kMaxAdresse) return false;

  Leser leser(std::move(zeichen));
  if (!leser.lokalerTeil() || leser.position() > kMaxLokalerTeil || !leser.nimm('@')) {
    return false;
  }
  if (leser.aktuell() == '[') {
    std::string inhalt;
    return leser.literalInhalt(inhalt) && leser.amEnde() && istAdressLiteral(inhalt);
  }
  return leser.domain() && leser.amEnde();
}

}  // namespace orvel
