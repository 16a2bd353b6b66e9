#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screens/screen_host.h"
#include "util/alive_guard.h"
#include "util/atomare_datei.h"

namespace orvel {

// The one way an export reaches the user's disk: the content is made first (a failure is
// reported at once and no dialog opens for nothing), then the save dialog asks where, the file
// appears there complete or not at all, and the message offers "Öffnen". A PDF that was saved
// can then be printed with "Drucken…".
//
// The file is written also when the screen has closed while the dialog was open; only the
// message has nowhere to go then. A screen owns one DateiExport for all its exports.
class DateiExport {
 public:
  static constexpr const char* kDialogTitel = "Dateinamen auswählen:";
  static constexpr const char* kOeffnen = "Öffnen";
  static constexpr const char* kNichtGeoeffnet = "Die Datei konnte nicht geöffnet werden: ";
  static constexpr const char* kDrucken = "Drucken…";
  static constexpr const char* kNichtGedruckt = "Das PDF konnte nicht gedruckt werden: ";

  // The finished content: writes itself into the file that is about to take the target's
  // place (its bytes, or a library's file at datei.temporaererPfad()).
  using Inhalt = std::function<void(AtomareDatei& datei)>;
  static Inhalt ausBytes(std::vector<unsigned char> bytes);

  // What one kind of export says; each text is that export's own.
  struct Art {
    std::string dateiName;  // the name the dialog suggests
    std::string abbruch;    // the dialog was cancelled
    std::function<std::string(const std::string& pfad)> gespeichert;
    // The content could not be made, or the file not written.
    std::function<std::string(const std::exception&)> nichtErstellt;
    std::function<std::string(const std::exception&)> nichtGespeichert;
  };
  // A PDF document: "PDF-Datei in … gespeichert.", "Abbruch", "Das PDF wurde nicht erstellt: …".
  static Art pdf(std::string dateiName);

  explicit DateiExport(ScreenHost& host);
  DateiExport(const DateiExport&) = delete;
  DateiExport& operator=(const DateiExport&) = delete;

  // erstellen makes the content before the dialog opens; what it throws ends the export with
  // art.nichtErstellt. gespeichert runs with the path once the file is in place, before the
  // message, and only while this object lives.
  void speichern(const Art& art, const std::function<Inhalt()>& erstellen,
                 std::function<void(const std::string& pfad)> gespeichert = {});
  // What the export keeps of a file once it is in place (the record of a statement): runs
  // right after the file was written, also when the screen has closed meanwhile, never when
  // it was not written. Its text, when not empty, is added to the message.
  using Verbuchen = std::function<std::string(const std::string& pfad)>;
  void speichern(const Art& art, const std::function<Inhalt()>& erstellen,
                 std::function<void(const std::string& pfad)> gespeichert, Verbuchen verbuchen);

  // The file saved last by this object; "Drucken…" prints it.
  const std::optional<std::string>& letzteDatei() const { return _letzteDatei; }
  // The print dialog, then the saved file goes to the chosen printer as it is.
  void drucken();

 private:
  ScreenHost& _host;
  std::optional<std::string> _letzteDatei;
  // Dialogs may answer after the screen has closed and its host is gone.
  AliveGuard _alive;
};

}  // namespace orvel
