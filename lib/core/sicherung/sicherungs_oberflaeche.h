#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/worker_job.h"

namespace orvel {

// What the backup actions ask of the window they run in: two file dialogs, the question before a
// restore and the messages. The backup code knows no screen; a screen fills this from its host
// (screens/sicherung_am_host.h). Answers may come at once or later on the main loop.
struct SicherungsOberflaeche {
  // done(path), or done(nullopt) when the person cancelled.
  using PfadAntwort = std::function<void(std::optional<std::string>)>;

  // The save dialog, with a suggested file name.
  std::function<void(const std::string& titel, const std::string& vorschlag, PfadAntwort fertig)>
      speicherortWaehlen;
  // The open dialog for one kind of file ("*.db", shown as filterName).
  std::function<void(const std::string& titel, const std::string& filterName,
                     const std::string& muster, PfadAntwort fertig)>
      dateiWaehlen;
  // A question with the given buttons: fertig(index of the pressed one), or fertig(-1) when it
  // was dismissed.
  std::function<void(const std::string& titel, const std::string& text,
                     const std::vector<std::string>& knoepfe, std::function<void(int)> fertig)>
      fragen;
  // A short message.
  std::function<void(const std::string& text)> melden;
  // A message that stays until it is closed with its button `knopf`.
  std::function<void(const std::string& text, const std::string& knopf)> meldenMitKnopf;
  // Long work on the window's worker; unset, it runs at once.
  std::function<void(WorkerJob job)> imHintergrund;
};

}  // namespace orvel
