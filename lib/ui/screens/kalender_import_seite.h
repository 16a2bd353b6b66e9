#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
// The preview is a list whose cells are drawn from the state only for the rows in view, so
// that a calendar of many thousand occurrences opens at once.
class KalenderImportSeite : public Screen {
 public:
  KalenderImportSeite(UiHost& host, const std::string& title);
  void onShown() override;

 private:
  void _redraw();
  // Fills the list anew only when the occurrences changed, so that a redraw after a tick
  // keeps the cursor where it was; otherwise the rows in view are drawn again.
  void _zeichneZeilen();
  void _zeitraumGeaendert();
  void _baueVorschau();
  // The state's row behind a path of the list; none for a path that holds no row.
  std::optional<std::size_t> _zeile(const Glib::ustring& pfad) const;
  std::optional<std::size_t> _zeile(const Gtk::TreeModel::const_iterator& iter) const;
  // A column whose cells show the text `text` makes of the row.
  void _textSpalte(const char* titel, int breite, std::function<std::string(std::size_t)> text);
  // A column that offers the employers or items as a choice in its cells.
  void _auswahlSpalte(const char* titel, int breite, Glib::RefPtr<Gtk::ListStore> eintraege,
                      const std::map<std::int64_t, std::string>& namen,
                      std::function<std::optional<std::int64_t>(std::size_t)> gewaehlt,
                      std::function<void(std::size_t, std::int64_t)> waehlen);
  static void _fuelle(const Glib::RefPtr<Gtk::ListStore>& liste,
                      const std::vector<std::pair<std::int64_t, std::string>>& eintraege);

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
  // The list holds only the state's row numbers; the cells read the rest from the state.
  struct Nummer : Gtk::TreeModel::ColumnRecord {
    Nummer() { add(nr); }
    Gtk::TreeModelColumn<int> nr;
  } _nummer;
  struct Eintrag : Gtk::TreeModel::ColumnRecord {
    Eintrag() {
      add(id);
      add(name);
    }
    Gtk::TreeModelColumn<gint64> id;
    Gtk::TreeModelColumn<Glib::ustring> name;
  } _eintrag;
  Glib::RefPtr<Gtk::ListStore> _zeilen;
  Glib::RefPtr<Gtk::ListStore> _gemeindeListe, _entgeltListe;
  std::map<std::int64_t, std::string> _gemeindeNamen, _entgeltNamen;
  Gtk::ScrolledWindow _vorschauRahmen;
  Gtk::TreeView _vorschau;
  std::vector<std::string> _gezeigt;
  Gtk::Box _aktionen{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Button _uebernehmen;
};

}  // namespace orvel
