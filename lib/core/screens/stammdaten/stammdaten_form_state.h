#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/row.h"
#include "db/value.h"
#include "screens/screen_host.h"
#include "screens/stammdaten/stammdaten_form.h"

namespace orvel {

// The state of a master-data form that adds a record or edits one, as the shared edit
// variable says. It owns the texts of its fields, the messages of their checks and the
// texts that "Zurücksetzen" brings back. Saving checks all fields, writes, and closes the
// screen only after the write succeeded; a failed write keeps everything typed.
class StammdatenFormState {
 public:
  static constexpr const char* kZuruecksetzenText = "Zurücksetzen";
  static constexpr const char* kCopyright = "© 2026 Ansgar B. Quarnbeck";

  virtual ~StammdatenFormState() = default;
  StammdatenFormState(const StammdatenFormState&) = delete;
  StammdatenFormState& operator=(const StammdatenFormState&) = delete;

  // The creation step: decides add or edit from the shared variable and loads the record to
  // edit. The view calls it once its widgets exist.
  void initState();

  // Decides the save button's label, the icons and which statement saving uses.
  bool editModus() const { return _editModus; }
  const char* speichernText() const { return _editModus ? "Aktualisieren" : "Speichern"; }

  // The save button. True when the record was written and the screen closed.
  bool speichern();
  // "Zurücksetzen": every field back to its reset text, all check messages gone.
  void zuruecksetzen();

 protected:
  StammdatenFormState(ScreenHost& host, const StammdatenForm& form, std::size_t feldAnzahl);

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

  // The record being edited, fixed when the form was opened.
  std::int64_t _editId() const { return _id; }
  // Update parameters of the user and employer forms: the insert's, then the identifier.
  std::vector<db::Value> _insertWerteUndId() const;

  ScreenHost& _host;

 private:
  // Steps that differ between the forms.
  virtual void _vorDemLaden() {}
  // Fills the fields from the loaded row; reads every value before it changes anything.
  virtual void _initController(const db::Row& zeile) = 0;
  virtual void _vorDemPruefen() {}
  // Sets the messages of the fields that fail; true when all pass.
  virtual bool _pruefen() = 0;
  virtual void _nachDemPruefen() {}
  virtual std::vector<db::Value> _insertWerte() const = 0;
  virtual std::vector<db::Value> _updateWerte() const = 0;
  // Parts of the reset state that are not text fields.
  virtual void _resetStandMerken() {}
  virtual void _resetStandHerstellen() {}

  struct Feld {
    std::string text;
    std::string resetText;
    std::optional<std::string> fehler;
  };

  const StammdatenForm& _form;
  std::vector<Feld> _felder;
  bool _editModus = false;
  std::int64_t _id = 0;
  // The name (or group) of the record as loaded, for the message after an update.
  std::optional<std::string> _altName;
};

}  // namespace orvel
