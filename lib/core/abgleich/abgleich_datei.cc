/*
 * Turns row changes into the text of an exchange file and back. Rows go through zeilenText, then
 * dateiText puts a head before them and a checksum line after; lies goes the other way and checks
 * the sum before it parses a single line. Joined fields are escaped by one function and split by
 * its counterpart, so a raw tab or newline in the text can only be a separator. The functions keep
 * no state between calls, and what they refuse comes back as a result value.
 */
#include "abgleich/abgleich_datei.h"

#include <glib.h>

#include <cstdio>
#include <string_view>

namespace orvel::abgleich {

namespace {

// Holds a raw tab, so dateiText appends it as it stands instead of through the escaping. lies
// compares the whole line: any change here makes files already written ungueltig.
constexpr std::string_view kKennung = "ORVEL-ABGLEICH\t1";
constexpr std::string_view kEndung = ".orvel";

// Tabs separate the fields of a line, newlines the lines: a value's own are escaped.
void anhaengen(std::string& aus, std::string_view text) {
  for (char z : text) {
    switch (z) {
      // The backslash needs escaping too, or a value holding a backslash followed by t would come
      // back as a tab.
      case '\\':
        aus += "\\\\";
        break;
      case '\t':
        aus += "\\t";
        break;
      case '\n':
        aus += "\\n";
        break;
      case '\r':
        aus += "\\r";
        break;
      default:
        aus += z;
    }
  }
}

std::optional<std::vector<std::string>> felderDerZeile(std::string_view zeile) {
  // Starting with one empty field makes empty text give one empty field, and "a" followed by a tab
  // give two.
  std::vector<std::string> felder(1);
  for (std::size_t i = 0; i < zeile.size(); ++i) {
    const char z = zeile[i];
    if (z == '\t') {
      felder.emplace_back();
    } else if (z == '\\') {
      // Steps onto the escaped character so that the loop does not read it again; a backslash at
      // the very end has none and spoils the line.
      if (++i >= zeile.size()) return std::nullopt;
      const char n = zeile[i];
      if (n == '\\')
        felder.back() += '\\';
      else if (n == 't')
        felder.back() += '\t';
      else if (n == 'n')
        felder.back() += '\n';
      else if (n == 'r')
        felder.back() += '\r';
      else
        return std::nullopt;
    } else {
      felder.back() += z;
    }
  }
  return felder;
}

std::string pruefsumme(std::string_view text) {
  gchar* summe = g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(text.data()), text.size());
  // GLib hands over an allocated hex string, so it is copied before it is freed.
  std::string ergebnis = summe;
  g_free(summe);
  return ergebnis;
}

void zeile(std::string& aus, std::initializer_list<std::string_view> felder) {
  bool erstes = true;
  for (std::string_view f : felder) {
    if (!erstes) aus += '\t';
    erstes = false;
    anhaengen(aus, f);
  }
  aus += '\n';
}

}  // namespace

std::string zeilenText(const std::vector<Zeile>& zeilen) {
  std::string aus;
  for (const Zeile& z : zeilen) {
    aus += z.geloescht ? "L" : "A";
    for (std::string_view f : {std::string_view(z.tabelle), std::string_view(z.schluessel),
                               std::string_view(z.uhr), std::string_view(z.basis)}) {
      aus += '\t';
      anhaengen(aus, f);
    }
    // A field of the row's own clock and basis (every field of a commit) says so in one sign.
    static const std::string kWieZeile = "=";
    for (const Feld& f : z.felder) {
      // A row with clock 5 and basis 4 and a field of clock 5 and basis 3 writes that field's
      // clock as "=" and its basis as 3. No clock may itself be "=", since lies would replace it
      // with the row's.
      for (const std::string* teil : {&f.spalte, f.uhr == z.uhr ? &kWieZeile : &f.uhr,
                                      f.basis == z.basis ? &kWieZeile : &f.basis, &f.wert}) {
        aus += '\t';
        anhaengen(aus, *teil);
      }
    }
    aus += '\n';
  }
  return aus;
}

std::string dateiText(const Datei& kopf, const std::string& zeilen) {
  std::string aus(kKennung);
  aus += '\n';
  zeile(aus, {"rechner", kopf.rechner});
  zeile(aus, {"name", kopf.rechnerName});
  zeile(aus, {"folge", std::to_string(kopf.folge)});
  zeile(aus, {"schema", std::to_string(kopf.schema)});
  zeile(aus, {"art", kopf.schnappschuss ? "schnappschuss" : "aenderungen"});
  if (kopf.ersetztBis > 0) zeile(aus, {"ersetzt", std::to_string(kopf.ersetztBis)});
  if (kopf.wiederhergestellt) zeile(aus, {"stand", "wiederhergestellt"});
  // Appended raw: the rows must already be escaped and end in a newline, as zeilenText leaves
  // them.
  aus += zeilen;
  const std::string summe = pruefsumme(aus);
  zeile(aus, {"ende", summe});
  return aus;
}

Lesefehler lies(const std::string& text, Datei& datei) {
  // The checksum line is the last; everything before it is what it sums.
  if (text.size() < 2 || text.back() != '\n') return Lesefehler::unvollstaendig;
  // Searching from size - 2 skips the closing newline. For "ab\nende\tX\n", 10 characters long,
  // the search starts at 8 and finds 2: the summed part is "ab\n", the last line the 6 characters
  // from 3 on.
  const std::size_t letzte = text.rfind('\n', text.size() - 2);
  if (letzte == std::string::npos) return Lesefehler::unvollstaendig;
  const std::string_view inhalt(text.data(), letzte + 1);
  const std::string_view schluss(text.data() + letzte + 1, text.size() - letzte - 2);
  if (schluss != "ende\t" + pruefsumme(inhalt)) return Lesefehler::unvollstaendig;

  std::size_t pos = 0;
  bool kennung = false;
  // Cleared only once the checksum holds, so unvollstaendig leaves the caller's object as it was.
  // After ungueltig it may be half filled and must not be used.
  datei = Datei{};
  while (pos < inhalt.size()) {
    const std::size_t ende = inhalt.find('\n', pos);
    const std::string_view roh = inhalt.substr(pos, ende - pos);
    pos = ende + 1;
    if (!kennung) {
      if (roh != kKennung) return Lesefehler::ungueltig;
      kennung = true;
      continue;
    }
    const auto felder = felderDerZeile(roh);
    if (!felder || felder->empty()) return Lesefehler::ungueltig;
    const std::vector<std::string>& f = *felder;
    try {
      if (f[0] == "A" || f[0] == "L") {
        // Five fixed fields, then groups of four: 5, 9 or 13 fields pass, 10 do not.
        if (f.size() < 5 || (f.size() - 5) % 4 != 0) return Lesefehler::ungueltig;
        Zeile z{f[1], f[2], f[0] == "L", f[3], f[4], {}};
        for (std::size_t i = 5; i < f.size(); i += 4) {
          z.felder.push_back({f[i], f[i + 1] == "=" ? z.uhr : f[i + 1],
                              f[i + 2] == "=" ? z.basis : f[i + 2], f[i + 3]});
        }
        datei.zeilen.push_back(std::move(z));
      } else if (f.size() != 2) {
        // This holds for unknown names too, so a new kind of head line can be skipped only if it
        // is one name and one value.
        return Lesefehler::ungueltig;
      } else if (f[0] == "rechner") {
        datei.rechner = f[1];
      } else if (f[0] == "name") {
        datei.rechnerName = f[1];
      } else if (f[0] == "folge") {
        datei.folge = std::stoll(f[1]);
      } else if (f[0] == "schema") {
        datei.schema = std::stoi(f[1]);
      } else if (f[0] == "ersetzt") {
        datei.ersetztBis = std::stoll(f[1]);
      } else if (f[0] == "stand") {
        datei.wiederhergestellt = f[1] == "wiederhergestellt";
      } else if (f[0] == "art") {
        datei.schnappschuss = f[1] == "schnappschuss";
      }
      // A line of a later version that this one does not know is left for it.
    } catch (const std::exception&) {
      // A number that std::stoll or std::stoi cannot read, or that does not fit, ends here.
      return Lesefehler::ungueltig;
    }
  }
  // Without a folge line the number stays 0 and the file is refused.
  return kennung && !datei.rechner.empty() && datei.folge > 0 ? Lesefehler::keiner
                                                              : Lesefehler::ungueltig;
}

std::string verbinde(const std::vector<std::string>& teile) {
  std::string aus;
  for (std::size_t i = 0; i < teile.size(); ++i) {
    if (i > 0) aus += '\t';
    anhaengen(aus, teile[i]);
  }
  return aus;
}

std::optional<std::vector<std::string>> trenne(std::string_view text) {
  return felderDerZeile(text);
}

std::string dateiName(std::int64_t folge) {
  char name[32];
  // Zero-padded so that names sort like their numbers: 42 becomes "0000000042.orvel". An eleventh
  // digit would make a name folgeAusName refuses.
  std::snprintf(name, sizeof name, "%010lld", static_cast<long long>(folge));
  return std::string(name) + std::string(kEndung);
}

std::optional<std::int64_t> folgeAusName(const std::string& name) {
  // The exact length keeps out names with anything added; ten digits cannot overflow 64 bits.
  if (name.size() != 10 + kEndung.size() || !name.ends_with(kEndung)) return std::nullopt;
  std::int64_t folge = 0;
  for (std::size_t i = 0; i < 10; ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    folge = folge * 10 + (name[i] - '0');
  }
  return folge > 0 ? std::optional(folge) : std::nullopt;
}

bool istKonfliktKopie(const std::string& name) {
  return name.find(".sync-conflict-") != std::string::npos ||
         name.find("(conflicted copy") != std::string::npos;
}

}  // namespace orvel::abgleich
