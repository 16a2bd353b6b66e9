#pragma once

#include <map>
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
  // The allowance of the chosen year; built anew when its figures changed.
  void _baueFreibetrag();
  void _zeigeFreibetrag();
  // Paid and open per employer, from the records of the statements.
  void _zeigeAbrechnungen();
  // Scrolls the page back to its top.
  void zumAnfang();

  UiHost& _host;
  JahresUebersichtState _state;
  bool _zeichnet = false;
  bool _fokusNachLaden = false;
  std::optional<std::size_t> _gezeigterStand;
  // The periods the list holds; they arrive with the worker's figures.
  std::vector<std::string> _gezeigteZeitraeume;

  Gtk::ScrolledWindow _scroller;
  Gtk::Box _spalte{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Box _kopf{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box _aktionen{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Label _zeitraumLabel;
  Gtk::ComboBoxText _zeitraum;
  Gtk::Button _pdf;
  Gtk::Button _drucken;
  Gtk::Label _leer;
  Gtk::Label _satzHinweis;
  Gtk::Box _freibetrag{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Label _freibetragTitel;
  Gtk::Label _einnahmen;
  Gtk::Label _genutzt;
  Gtk::DrawingArea _balken;
  Gtk::Label _ausgeschoepft;
  Gtk::Label _grenzen;
  Gtk::Grid _anteile;
  std::vector<std::unique_ptr<Gtk::Widget>> _anteilZellen;
  std::map<std::int64_t, Gtk::Entry*> _aufteilung;
  std::string _gezeigteAnteile;
  Gtk::Box _freibetragKnoepfe{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button _uebernehmen;
  Gtk::Button _nachReihenfolge;
  Gtk::Button _jahresMappe;
  Gtk::Box _inhalt{Gtk::ORIENTATION_HORIZONTAL, 24};
  Gtk::Box _links{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Grid _tabelle;
  Gtk::Label _kmHinweise;
  // Services with km, km driven and kilometre money, per employer and in total.
  Gtk::Label _fahrten;
  Gtk::Label _abrechnungenTitel;
  Gtk::Grid _abrechnungen;
  std::vector<std::unique_ptr<Gtk::Widget>> _abrechnungsZellen;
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
