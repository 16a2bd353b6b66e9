#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screen.h"
#include "ui_host.h"
#include "widgets/datum_zeit_feld.h"

namespace orvel {

// What the spreadsheet and the PDF export screens show alike: the user, one check box per
// employer, the optional period and the button. State is ExcelExportState or
// PdfWendholmExportState; the two screens differ only in their state and in a hint line.
template <class State>
class ExportSeiteBase : public Screen {
 public:
  void onShown() override;

 protected:
  // hinweis: a line of plain text above the button; empty for none.
  ExportSeiteBase(UiHost& host, const std::string& hinweis);

 private:
  void _baueSpalte(const std::string& hinweis);
  // Builds the employer rows anew only when the employers themselves changed, so that a
  // redraw keeps the keyboard focus on the check box that was just toggled.
  void _zeichneGemeinden();
  void _redraw();

  UiHost& _host;
  State _state;
  bool _zeichnet = false;

  Gtk::Label _keineDaten;
  // The scrolling content above the bar with the screen's main buttons, which stays in view.
  Gtk::Box _aktionen{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Box _knoepfe{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::ScrolledWindow _scroller;
  Gtk::Box _spalte{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Label _fuer;
  Gtk::Box _anschrift{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label _name, _strasse, _ort;
  Gtk::Separator _trennerOben, _trennerUnten;
  Gtk::Label _anDienstgeber;
  Gtk::Box _gemeinden{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<std::unique_ptr<Gtk::CheckButton>> _haken;
  std::vector<std::string> _gezeigteGemeinden;
  DatumZeitFeld _von{State::kExportAb, "media-playback-start-symbolic"};
  DatumZeitFeld _bis{State::kExportBis, "go-last-symbolic"};
  Gtk::Label _hinweis;
  Gtk::Label _satzWechsel;
  Gtk::Button _exportieren{State::kDatenExportieren};
  // Only on a screen whose state can print what it saved, and only once there is a file.
  Gtk::Button _drucken;
};

}  // namespace orvel
