#include "sicherung/auto_sicherung.h"

namespace orvel {

AutoSicherung::AutoSicherung() {
  _zurueck.connect(sigc::mem_fun(*this, &AutoSicherung::_angekommen));
}

AutoSicherung::~AutoSicherung() {
  if (_arbeiter.joinable()) _arbeiter.join();
}

void AutoSicherung::starte(std::string datenbankPfad, std::filesystem::path ordner,
                           LocalDateTime heute,
                           std::function<void(const AutoSicherungsErgebnis&)> fertig) {
  if (_arbeiter.joinable()) return;
  _fertig = std::move(fertig);
  _arbeiter =
      std::thread([this, pfad = std::move(datenbankPfad), ordner = std::move(ordner), heute] {
        // A Database of its own on this thread, on the path the main thread resolved.
        const daten::Database quelle([pfad] { return pfad; });
        AutoSicherungsErgebnis ergebnis = automatischeSicherung(quelle, ordner, heute);
        {
          std::lock_guard<std::mutex> lock(_sperre);
          _ergebnis = std::move(ergebnis);
        }
        _zurueck.emit();
      });
}

void AutoSicherung::_angekommen() {
  std::optional<AutoSicherungsErgebnis> ergebnis;
  {
    std::lock_guard<std::mutex> lock(_sperre);
    ergebnis = std::move(_ergebnis);
    _ergebnis.reset();
  }
  if (_arbeiter.joinable()) _arbeiter.join();
  if (ergebnis && _fertig) _fertig(*ergebnis);
}

}  // namespace orvel
