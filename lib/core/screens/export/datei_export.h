#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screens/screen_host.h"
#include "util/alive_guard.h"
#include "util/atomare_datei.h"
#include "util/progress.h"

namespace orvel {

// The one way an export reaches the user's disk: the content is made first (a failure is
// reported at once and no dialog opens for nothing), then the save dialog asks where, the file
// appears there complete or not at all, and the message offers "Öffnen". A PDF that was saved
// can then be printed with "Drucken…".
//
// Making the content and writing the file run on the host's worker, each with the progress
// strip and "Abbrechen": a cancel while the content is made ends the export with the cancel
// text and no dialog; a cancel while the file is written leaves no file (nor a temporary one)
// and an existing file as it was.
//
// The file is written also when the screen has closed while the dialog was open or the file
// was being written; only the message has nowhere to go then. A screen that closes while its
// content is being made cancels that. A screen owns one DateiExport for all its exports.
class DateiExport {
 public:
  static constexpr const char* kDialogTitel = "Dateinamen auswählen:";
  static constexpr const char* kOeffnen = "Öffnen";
  static constexpr const char* kNichtGeoeffnet = "Die Datei konnte nicht geöffnet werden: ";
  static constexpr const char* kDrucken = "Drucken…";
  static constexpr const char* kNichtGedruckt = "Das PDF konnte nicht gedruckt werden: ";
  static constexpr const char* kErstellen = "Export wird erstellt …";
  static constexpr const char* kSchreiben = "Datei wird geschrieben …";

  // The finished content: writes itself into the file that is about to take the target's
  // place (its bytes, or a library's file at datei.temporaererPfad()), reporting how far it
  // is and stopping with Cancelled when asked to.
  using Inhalt = std::function<void(AtomareDatei& datei, Progress& progress)>;
  static Inhalt ausBytes(std::vector<unsigned char> bytes);
  // Makes the content on the worker, from what it was handed (copies of the screen's data, a
  // Database of its own), reporting rows done of rows in all and stopping when cancelled.
  using Erstellen = std::function<Inhalt(Progress& progress)>;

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
  ~DateiExport();
  DateiExport(const DateiExport&) = delete;
  DateiExport& operator=(const DateiExport&) = delete;

  // erstellen makes the content before the dialog opens; what it throws ends the export with
  // art.nichtErstellt, a cancel with art.abbruch. gespeichert runs on the main loop with the
  // path once the file is in place, before the message, and only while this object lives.
  // What the export keeps of a file once it is in place (the record of a statement): runs on
  // the main loop right after the file was written, also when the screen has closed
  // meanwhile, never when it was not written. Its text, when not empty, is added to the message.
  using Verbuchen = std::function<std::string(const std::string& pfad)>;
  void speichern(const Art& art, Erstellen erstellen,
                 std::function<void(const std::string& pfad)> gespeichert = {},
                 Verbuchen verbuchen = {});
  // Whether an export of this object is being made or written.
  bool laeuft() const { return _laeufe > 0; }

  // The file saved last by this object; "Drucken…" prints it.
  const std::optional<std::string>& letzteDatei() const { return _letzteDatei; }
  // The print dialog, then the saved file goes to the chosen printer as it is.
  void drucken();

 private:
  void _fragenUndSchreiben(const Art& art, Inhalt inhalt,
                           std::function<void(const std::string& pfad)> gespeichert,
                           Verbuchen verbuchen);

  ScreenHost& _host;
  std::optional<std::string> _letzteDatei;
  int _laeufe = 0;
  // The content being made now; cancelled when the screen goes.
  std::shared_ptr<Progress> _erstellung;
  // Dialogs may answer after the screen has closed and its host is gone.
  AliveGuard _alive;
};

}  // namespace orvel
