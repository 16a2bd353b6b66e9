#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen.h"
#include "screens/jahres_uebersicht_state.h"
#include "ui_host.h"
#include "widgets/gruppen_diagramm.h"
#include "widgets/monats_diagramm.h"

namespace orvel {

// "Jahresübersicht": the period chooser, the numbers per employer, and the two charts.
class JahresUebersichtSeite : public Screen {
 public:
  JahresUebersichtSeite(UiHost& host, const std::string& title);
  void onShown() override;

 private:
  void _baue();
  void _redraw();
  // The table is built anew only when the period changed; stepping through the months
  // keeps it, with the focus on the chart.
  void _baueTabelle();

  UiHost& _host;
  JahresUebersichtState _state;
  bool _zeichnet = false;
  std::optional<std::size_t> _gezeigterZeitraum;

  Gtk::ScrolledWindow _scroller;
  Gtk::Box _spalte{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Box _kopf{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label _zeitraumLabel;
  Gtk::ComboBoxText _zeitraum;
  Gtk::Button _pdf;
  Gtk::Button _drucken;
  Gtk::Label _leer;
  Gtk::Label _satzHinweis;
  Gtk::Box _inhalt{Gtk::ORIENTATION_HORIZONTAL, 24};
  Gtk::Box _links{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Grid _tabelle;
  Gtk::Label _kmHinweise;
  std::vector<std::unique_ptr<Gtk::Widget>> _zellen;
  Gtk::Box _rechts{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Label _abschnitteTitel;
  MonatsDiagramm _monate;
  Gtk::FlowBox _legende;
  std::vector<std::unique_ptr<Gtk::Widget>> _legendenEintraege;
  Gtk::Label _abschnittText;
  Gtk::Label _gruppenTitel;
  GruppenDiagramm _gruppen;
};

}  // namespace orvel
