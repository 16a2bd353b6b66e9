#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/row.h"
#include "screens/screen_host.h"
#include "screens/stammdaten/stammdaten_liste.h"

namespace orvel {

// The state of a master-data list: one card per row with a default check box, a pen and a
// bin, and a plus button. Keeps at most one default row, deletes a row together with its
// service entries, and reloads after each of its actions. What differs between users,
// employers and pay-rate items comes from the StammdatenListe it is built with.
class StammdatenListeState {
 public:
  // The default box is a three-state check box that shows only cleared or ticked; a click
  // moves it one step along cleared -> ticked -> undetermined -> cleared.
  enum class Kasten { geloescht, angehakt, unbestimmt };
  static Kasten naechsterKastenZustand(Kasten zustand);

  StammdatenListeState(ScreenHost& host, const StammdatenListe& liste);
  virtual ~StammdatenListeState() = default;
  StammdatenListeState(const StammdatenListeState&) = delete;
  StammdatenListeState& operator=(const StammdatenListeState&) = delete;

  // The creation step: loads the list. The view calls it once its widgets exist.
  void initState();

  const char* seitenTitel() const { return _liste.seitenTitel; }
  bool dichteKarten() const { return _liste.dichteKarten; }

  // The cards, in the order of the loaded rows.
  std::size_t anzahl() const { return _karten.size(); }
  std::int64_t id(std::size_t index) const;
  const std::string& kartenTitel(std::size_t index) const;
  const std::string& kartenUntertitel(std::size_t index) const;
  // True only when the row's default flag is 1; NULL and anything else give false.
  bool istDefault(std::size_t index) const;
  Kasten kastenZustand(std::size_t index) const;

  // A click on a card's default box: the new flag is true when the box reports ticked.
  void kastenGeklickt(std::size_t index);
  // Clears the mark of every row, then sets the flag on the row `id`; when set, says so
  // with the card's texts. Reloads afterwards.
  void changeDefault(std::size_t index, std::int64_t id, bool flag);
  // The plus button: opens the empty form, reloads when it closes.
  void hinzufuegen();
  // The pen: opens the form for the card's row, reloads when it closes.
  void bearbeiten(std::size_t index);
  // The bin: counts the row's entries, asks, and on "Löschen" deletes entries and row
  // together. Reloads whether or not anything was deleted.
  void loeschen(std::size_t index);

 protected:
  const db::Row& _zeile(std::size_t index) const;

 private:
  struct Karte {
    db::Row zeile;
    std::int64_t id;
    std::string titel;
    std::string untertitel;
    bool istDefault;
  };

  void _updateList();
  void _loeschenBestaetigt(std::int64_t id);
  const Karte& _karte(std::size_t index) const;

  ScreenHost& _host;
  const StammdatenListe& _liste;
  std::vector<Karte> _karten;
  // Callbacks from dialogs and closed forms check it, so that a state that is gone is left
  // alone.
  std::shared_ptr<int> _lebt = std::make_shared<int>(0);
};

}  // namespace orvel
