#include "screens/sicherung_am_host.h"

#include <utility>

namespace orvel {

SicherungsOberflaeche sicherungAmHost(ScreenHost& host) {
  SicherungsOberflaeche o;
  o.speicherortWaehlen = [&host](const std::string& titel, const std::string& vorschlag,
                                 SicherungsOberflaeche::PfadAntwort fertig) {
    host.chooseSavePath(titel, vorschlag, std::move(fertig));
  };
  o.dateiWaehlen = [&host](const std::string& titel, const std::string& filterName,
                           const std::string& muster, SicherungsOberflaeche::PfadAntwort fertig) {
    host.chooseOpenPath(titel, filterName, muster, std::move(fertig));
  };
  o.fragen = [&host](const std::string& titel, const std::string& text,
                     const std::vector<std::string>& knoepfe, std::function<void(int)> fertig) {
    host.ask(titel, text, knoepfe, std::move(fertig));
  };
  o.melden = [&host](const std::string& text) { host.showSnackBar(text); };
  o.meldenMitKnopf = [&host](const std::string& text, const std::string& knopf) {
    host.showSnackBarWithAction(text, SnackBarAction{knopf, {}});
  };
  o.imHintergrund = [&host](WorkerJob job) { host.runOnWorker(std::move(job)); };
  return o;
}

}  // namespace orvel
