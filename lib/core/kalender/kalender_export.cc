#include "kalender/kalender_export.h"

#include <cstdlib>
#include <string>

namespace orvel::kalender {

namespace {

constexpr std::string_view kUidVorsatz = "orvel-dienst-";
constexpr std::string_view kUidDomain = "@orvel-dienst.example";
constexpr std::string_view kKmVorsatz = "km: ";
constexpr std::string_view kKirchenjahrVorsatz = "Kirchenjahr: ";

}  // namespace

std::string KalenderExport::uidFuer(std::int64_t benutzerId, std::int64_t diensteId) {
  return std::string(kUidVorsatz) + std::to_string(benutzerId) + "-" + std::to_string(diensteId) +
         std::string(kUidDomain);
}

std::int64_t KalenderExport::diensteIdAus(std::string_view uid) {
  if (!uid.starts_with(kUidVorsatz) || !uid.ends_with(kUidDomain)) return 0;
  uid.remove_prefix(kUidVorsatz.size());
  uid.remove_suffix(kUidDomain.size());
  const auto strich = uid.find('-');
  if (strich == std::string_view::npos) return 0;
  const std::string nr(uid.substr(strich + 1));
  if (nr.empty() || nr.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::strtoll(nr.c_str(), nullptr, 10);
}

std::string KalenderExport::beschreibung(std::string_view kirchenjahr, const std::string& bemerkung,
                                         const std::string& km) {
  std::string text;
  const auto zeile = [&](std::string_view vorsatz, std::string_view inhalt) {
    if (inhalt.empty()) return;
    if (!text.empty()) text += '\n';
    text.append(vorsatz).append(inhalt);
  };
  zeile(kKirchenjahrVorsatz, kirchenjahr);
  zeile({}, bemerkung);
  zeile(kKmVorsatz, km);
  return text;
}

void KalenderExport::ausBeschreibung(const std::string& ganz, std::string& bemerkung,
                                     std::string& km) {
  std::string text = ganz;
  if (text.starts_with(kKirchenjahrVorsatz)) {
    const auto ende = text.find('\n');
    text = ende == std::string::npos ? std::string() : text.substr(ende + 1);
  }
  const auto zeile = text.rfind('\n');
  const std::string letzte = zeile == std::string::npos ? text : text.substr(zeile + 1);
  if (letzte.starts_with(kKmVorsatz)) {
    km = letzte.substr(kKmVorsatz.size());
    bemerkung = zeile == std::string::npos ? std::string() : text.substr(0, zeile);
  } else {
    km.clear();
    bemerkung = text;
  }
}

}  // namespace orvel::kalender
