#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "screen.h"
#include "screens/stammdaten/stammdaten_form_state.h"
#include "ui_host.h"
#include "widgets/text_feld.h"
#include "widgets/text_input_formatter.h"

namespace orvel {

// The view shared by the three master-data forms: one text field per description of the
// form's kFelder, in a centred scrolling column, the buttons "Zurücksetzen" and the green save
// button under them, optionally the copyright line. A form adds its own widgets between the
// fields. Enter in a one-line field moves on to the next control; in the last one, and Ctrl+S
// anywhere, it saves.
class StammdatenFormSeite : public Screen {
 public:
  // What a field needs beyond its description.
  struct FeldArt {
    explicit FeldArt(const char* icon, Gtk::InputPurpose zweck = Gtk::INPUT_PURPOSE_FREE_FORM,
                     Gtk::InputHints hinweise = Gtk::INPUT_HINT_NONE)
        : icon(icon), zweck(zweck), hinweise(hinweise) {}
    // The icon while an existing record is edited.
    FeldArt& beimBearbeiten(const char* anderesIcon) {
      iconBearbeiten = anderesIcon;
      return *this;
    }
    FeldArt& mitFormatierer(std::shared_ptr<const TextInputFormatter> f) {
      formatierer = std::move(f);
      return *this;
    }
    FeldArt& nurZiffernErlaubt() {
      nurZiffern = true;
      return *this;
    }

    const char* icon;
    const char* iconBearbeiten = nullptr;
    Gtk::InputPurpose zweck;
    Gtk::InputHints hinweise;
    bool nurZiffern = false;
    std::shared_ptr<const TextInputFormatter> formatierer;
  };

  void onShown() override;

 protected:
  StammdatenFormSeite(UiHost& host, const std::string& titel);

  // Builds one field per description; `arten` holds one entry per description.
  void _baueFelder(StammdatenFormState& state, std::span<const FeldBeschreibung> felder,
                   std::vector<FeldArt> arten);
  // Adds the fields [von, bis) to the column, in order.
  void _packeFelder(std::size_t von, std::size_t bis);
  // Adds a widget of the form's own to the column; `fokus` puts the control that Enter moves
  // to into the chain of fields (none: Enter passes it by).
  void _packe(Gtk::Widget& widget, std::function<void()> fokus = {});
  // Adds the buttons (and the copyright line); the column is complete afterwards.
  void _packeKnoepfe(bool mitCopyright);
  // Connects the state and shows it; the form's last step of construction.
  void _starte();

  TextFeld& _feld(std::size_t index) { return *_felder.at(index); }

  // The form's texts, by the position of the field's description.
  virtual std::string _feldText(std::size_t index) const = 0;
  virtual void _setFeldText(std::size_t index, std::string text) = 0;
  virtual std::optional<std::string> _feldFehler(std::size_t index) const = 0;
  // The form's own widgets, redrawn after the fields.
  virtual void _redrawZusatz() {}

  UiHost& _host;
  // Set while the view writes the state into its widgets, so that nothing flows back.
  bool _zeichnet = false;

 private:
  void _redraw();
  void _speichern();
  void _weiter(std::size_t position);
  bool _onKey(GdkEventKey* event);

  StammdatenFormState* _state = nullptr;
  std::vector<FeldArt> _arten;
  std::vector<std::unique_ptr<TextFeld>> _felder;
  // The controls in the order in which Enter walks through them.
  std::vector<std::function<void()>> _fokusFolge;

  // The bar under the scrolling fields with the form's buttons, which stays in view.
  Gtk::Box _aktionen{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::ScrolledWindow _scroller;
  Gtk::Box _spalte{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Box _knoepfe{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Button _zuruecksetzen{StammdatenFormState::kZuruecksetzenText};
  Gtk::Button _speichernKnopf;
  Gtk::Label _copyright{StammdatenFormState::kCopyright};
};

}  // namespace orvel
