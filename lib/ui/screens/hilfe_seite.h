#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "screen.h"
#include "ui_host.h"

namespace orvel {

struct MallardSeite;

// The help pages inside the program, for a desktop without a help viewer: the pages' titles
// on the left, the chosen page's text on the right. The arrows move through the list without
// changing the page; Enter or a click opens one, and Tab goes on to the page's text.
// Links in the text open the page they name.
class HilfeSeite : public Screen {
 public:
  static constexpr const char* kTitel = "Hilfe";
  static constexpr const char* kFehlt = "Die Hilfeseiten sind nicht installiert.";

  HilfeSeite(UiHost& host, const std::string& title);
  void onShown() override;

  // Shows the page a link names ("datensicherung", "datensicherung#wiederherstellen"); false
  // when there is no such page. With `fokus`, the focus goes to the page's title or the
  // section's heading, scrolled into view, so that reading goes on there.
  bool zeige(const std::string& ziel, bool fokus = false);
  // The id of the page shown.
  std::string gezeigteSeite() const;

 private:
  Gtk::Widget* _seitenInhalt(const MallardSeite& seite);

  Gtk::Box _inhalt{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::ScrolledWindow _listeRollen;
  Gtk::ListBox _seitenliste;
  Gtk::Stack _seiten;
  Gtk::Label _fehlt;
  // Per row of the list: the page's id and the label that names it.
  std::vector<std::string> _ids;
  std::vector<Gtk::Label*> _namen;
  std::vector<std::string> _titel;
  // The title of each page and the heading of each section, by link target.
  std::map<std::string, Gtk::Label*> _anker;
};

}  // namespace orvel
