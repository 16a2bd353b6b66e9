#pragma once

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "widgets/fokus_merker.h"

namespace orvel {

// A navigation drawer that slides in over the screen from the left or the right edge, with a
// header, items (some disabled), dividers and a footer. A click beside it or Escape closes it.
class Drawer : public Gtk::Overlay {
 public:
  enum class Seite { Links, Rechts };

  struct Kopf {
    std::string bild;      // picture file; empty for none
    int bildGroesse = 70;  // diameter of the round picture
    std::string name;
    std::string mail;
  };

  struct Eintrag {
    std::string text;
    std::string icon;               // icon name or picture file (ending .png)
    std::string hervorgehobenIcon;  // icon name while highlighted
    bool aktiv = true;
    bool trennerDavor = false;
  };

  // The screen's content goes into this overlay's main child; the drawers lie above it.
  explicit Drawer(Gtk::Widget& inhalt);

  // Once per side. The drawer's widgets (with the header picture) are made when it first
  // opens; a program start that never opens it does not pay for them.
  void setzeLeiste(Seite seite, const Kopf& kopf, const std::vector<Eintrag>& eintraege,
                   const std::string& fuss, std::function<void(int index)> gewaehlt);
  void oeffne(Seite seite);
  void schliesse(Seite seite);
  bool istOffen(Seite seite) const;
  bool schliesseOffene();
  void hebeHervor(Seite seite, int index);
  // Called when the person closed a drawer by a click beside it.
  std::function<void()> beiSchliessen;

 private:
  struct Leiste {
    Gtk::Revealer revealer;
    Gtk::Box box{Gtk::ORIENTATION_VERTICAL, 0};
    Gtk::ListBox liste;
    std::vector<Eintrag> eintraege;
    std::vector<Gtk::Image*> icons;
    Gtk::Image* kopfBild = nullptr;
    std::function<void(int)> gewaehlt;
    int hervorgehoben = 0;
    Kopf kopf;
    std::string fuss;
    bool gebaut = false;
  };

  Leiste& _leiste(Seite seite) { return seite == Seite::Links ? _links : _rechts; }
  const Leiste& _leiste(Seite seite) const { return seite == Seite::Links ? _links : _rechts; }
  void _aktualisiereBarriere();
  void _setzeIcon(Leiste& l, int index);
  void _baue(Seite seite);
  // Pictures again at the window's new scale (moved to a screen with another density).
  void _bilderNeu();
  // The keyboard focus goes back where it was before a drawer opened: a hidden drawer must
  // not keep it, or the window's keys (F9, Tab) would reach nothing.
  void _gibFokusZurueck();

  Gtk::EventBox _barriere;
  Leiste _links, _rechts;
  FokusMerker _fokusVorher;
};

}  // namespace orvel
