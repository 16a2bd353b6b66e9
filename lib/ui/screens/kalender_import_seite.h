#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "screen.h"
#include "screens/kalender/kalender_import_state.h"
#include "ui_host.h"
#include "widgets/datum_zeit_feld.h"

namespace orvel {

// "Dienste aus Kalender übernehmen": the source (file or subscription), the period, and the
// preview, one row per occurrence with its tick, employer and pay-rate item, then "Übernehmen".
class KalenderImportSeite : public Screen {
 public:
  KalenderImportSeite(UiHost& host, const std::string& title);
  void onShown() override;

 private:
  void _redraw();
  // Builds the rows anew only when the occurrences changed, so that a redraw after a tick
  // keeps the focus where it was.
  void _zeichneZeilen();
  void _zeitraumGeaendert();
  // A choice list of the row's employer or item in the table's cell.
  Gtk::ComboBoxText* _auswahl(const std::vector<std::pair<std::int64_t, std::string>>& eintraege,
                              int spalte, int reihe, std::function<void(std::int64_t)> gewaehlt);

  UiHost& _host;
  KalenderImportState _state;
  bool _zeichnet = false;

  Gtk::ScrolledWindow _scroller;
  Gtk::Box _spalte{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Button _datei;
  Gtk::Label _abonnementText;
  Gtk::Box _abonnementZeile{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Entry _adresse;
  Gtk::Button _abonnement;
  Gtk::Box _zeitraum{Gtk::ORIENTATION_HORIZONTAL, 12};
  DatumZeitFeld _von{KalenderImportState::kZeitraumVon, "media-playback-start-symbolic"};
  DatumZeitFeld _bis{KalenderImportState::kZeitraumBis, "go-last-symbolic"};
  Gtk::Label _hinweise;
  Gtk::Grid _tabelle;
  std::vector<std::unique_ptr<Gtk::Widget>> _zellen;
  std::vector<Gtk::CheckButton*> _haken;
  std::vector<Gtk::ComboBoxText*> _gemeindeWahl, _entgeltWahl;
  std::vector<std::string> _gezeigt;
  Gtk::Box _aktionen{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Button _uebernehmen;
};

}  // namespace orvel
