#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screens/screen_host.h"

namespace orvel {

// How the view builds one text field of a master-data form.
struct FeldBeschreibung {
  const char* label;
  // Most characters that can be typed; 0 for no limit.
  int maxLaenge;
  // Shown while the field is empty; null for none.
  const char* hinweis;
  int zeilen;
};

// The state of a master-data form that edits the record named by the route's argument, or
// adds one when there is none. It owns the texts of its fields, the messages of their checks
// and the texts that "Zurücksetzen" brings back. Saving checks all fields, writes, and closes the
// screen only after the write succeeded; a failed write keeps everything typed.
class StammdatenFormState {
 public:
  static constexpr const char* kZuruecksetzenText = "Zurücksetzen";
  static constexpr const char* kCopyright = "© 2026 Ansgar B. Quarnbeck";

  virtual ~StammdatenFormState() = default;
  StammdatenFormState(const StammdatenFormState&) = delete;
  StammdatenFormState& operator=(const StammdatenFormState&) = delete;

  // What failed, put in front of the reason in the message at the bottom of the window.
  struct Texte {
    const char* ladeFehler;
    const char* speicherFehler;
  };

  // The creation step: loads the record to edit. The view calls it once its widgets exist.
  void initState();

  // Decides the save button's label, the icons and which statement saving uses.
  bool editModus() const { return _editModus; }
  const char* speichernText() const { return _editModus ? "Aktualisieren" : "Speichern"; }

  // The save button. True when the record was written and the screen closed.
  bool speichern();
  // "Zurücksetzen": every field back to its reset text, all check messages gone.
  void zuruecksetzen();

 protected:
  StammdatenFormState(ScreenHost& host, std::optional<std::int64_t> id, const Texte& texte,
                      std::size_t feldAnzahl);

  const std::string& _text(std::size_t feld) const { return _felder.at(feld).text; }
  void _setText(std::size_t feld, std::string text) { _felder.at(feld).text = std::move(text); }
  const std::optional<std::string>& _fehler(std::size_t feld) const {
    return _felder.at(feld).fehler;
  }
  void _setFehler(std::size_t feld, std::optional<std::string> fehler) {
    _felder.at(feld).fehler = std::move(fehler);
  }
  // The texts of this moment become the reset texts: what the form does whenever the
  // screen is redrawn.
  void _markiereResetStand();

  // The record being edited, fixed when the form was opened; none when it adds one.
  const std::optional<std::int64_t>& _editId() const { return _id; }

  ScreenHost& _host;

 private:
  // Steps that differ between the forms.
  virtual void _vorDemLaden() {}
  // Loads the record through the repository and fills the fields from it, reading every value
  // before it changes anything. Returns what names the record in the message after an update
  // (its name or group); none when no row has this identifier.
  virtual std::optional<std::string> _laden(std::int64_t id) = 0;
  virtual void _vorDemPruefen() {}
  // Sets the messages of the fields that fail; true when all pass.
  virtual bool _pruefen() = 0;
  virtual void _nachDemPruefen() {}
  // The writes through the repository; _aendern returns how many rows changed.
  virtual void _einfuegen() = 0;
  virtual int _aendern(std::int64_t id) = 0;
  // Parts of the reset state that are not text fields.
  virtual void _resetStandMerken() {}
  virtual void _resetStandHerstellen() {}

  struct Feld {
    std::string text;
    std::string resetText;
    std::optional<std::string> fehler;
  };

  const Texte& _texte;
  std::vector<Feld> _felder;
  const std::optional<std::int64_t> _id;
  bool _editModus = false;
  // The name (or group) of the record as loaded, for the message after an update.
  std::optional<std::string> _altName;
};

}  // namespace orvel
