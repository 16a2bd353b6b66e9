#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daten/database.h"
#include "daten/deleted_rows.h"
#include "daten/dienst_zaehlung.h"
#include "screens/routen.h"
#include "screens/screen_host.h"
#include "util/alive_guard.h"

namespace orvel {

// The state of a master-data list: one card per row with a default check box, a pen and a
// bin, and a plus button. Keeps at most one default row, deletes a row together with its
// service entries, and reloads after each of its actions and after every write to its table
// (the form it opened saved, a restore). What differs between users,
// employers and pay-rate items (their repository and their texts) the derived class gives
// through the hooks below.
class StammdatenListeState {
 public:
  // The default box is a three-state check box that shows only cleared or ticked; a click
  // moves it one step along cleared -> ticked -> undetermined -> cleared.
  enum class Kasten { geloescht, angehakt, unbestimmt };
  static Kasten naechsterKastenZustand(Kasten zustand);

  // The constant texts and routes of one list.
  struct Texte {
    const char* seitenTitel;
    // The employer list shows its cards with the compact row height.
    bool dichteKarten;
    // The form opens on addRoute without an argument, on editRoute with the row's identifier.
    Route addRoute;
    Route editRoute;
    // What failed, put in front of the reason in the message at the bottom of the window.
    const char* ladeFehler;
    const char* defaultFehler;
    const char* loeschFehler;
    // The table the cards show; a write to it from anywhere loads them again.
    daten::Table tabelle;
    // Shown instead of the cards while there are none: what is missing and what the plus
    // button does.
    const char* leerText;
  };

  virtual ~StammdatenListeState() = default;
  StammdatenListeState(const StammdatenListeState&) = delete;
  StammdatenListeState& operator=(const StammdatenListeState&) = delete;

  // The creation step: loads the list and from then on follows its table. The view calls it
  // once its widgets exist.
  void initState();

  const char* seitenTitel() const { return _texte.seitenTitel; }
  bool dichteKarten() const { return _texte.dichteKarten; }

  // The sentence in place of the cards while the list is empty; nothing otherwise.
  std::optional<std::string> leerText() const;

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
  // The plus button: opens the empty form.
  void hinzufuegen();
  // The pen: opens the form for the card's row.
  void bearbeiten(std::size_t index);
  // The bin: counts the row's entries, asks, and on "Löschen" deletes entries and row
  // together; the message that says so offers to undo it. Reloads whether or not anything
  // was deleted.
  void loeschen(std::size_t index);

 protected:
  struct Karte {
    std::int64_t id;
    std::string titel;
    std::string untertitel;
    bool istDefault;
  };

  StammdatenListeState(ScreenHost& host, daten::Database& database, const Texte& texte)
      : _host(host), _database(database), _texte(texte) {}

  // The question before a delete, with the texts below; the delete confirmation unless a list
  // offers more than deleting.
  virtual void _loeschDialog(std::int64_t id, const daten::DienstZaehlung& zahl,
                             const std::string& titel, const std::string& inhalt,
                             const std::string& bezeichnung);
  void _updateList();
  void _loeschenBestaetigt(std::int64_t id, const std::string& bezeichnung);

  ScreenHost& _host;
  // Callbacks from dialogs and closed forms ask it, so that a state that is gone is left
  // alone.
  AliveGuard _alive;

 private:
  // Reads every row and keeps them for the texts below; returns the cards in the same order.
  // Throws, and keeps what it had, when the read fails.
  virtual std::vector<Karte> _laden() = 0;
  // Texts about the loaded row at `index`.
  virtual std::string _defaultMeldung(std::size_t index) const = 0;
  virtual std::string _loeschTitel(std::size_t index) const = 0;
  virtual std::string _loeschInhalt(std::size_t index, const daten::DienstZaehlung& zahl) const = 0;
  // The writes and the count, through the repository.
  virtual void _setzeDefault(std::int64_t id, bool flag) = 0;
  virtual daten::DienstZaehlung _zaehleDienste(std::int64_t id) const = 0;
  // Hands back what went, for the undo button of the message that follows.
  virtual daten::DeletedRows _loescheMitDiensten(std::int64_t id) = 0;
  // The row at `index` as the delete's message names it ("Der Benutzer „Kantor“").
  virtual std::string _bezeichnung(std::size_t index) const = 0;

  const Karte& _karte(std::size_t index) const;

  daten::Database& _database;
  const Texte& _texte;
  std::vector<Karte> _karten;
  Subscription _aenderungen;
};

}  // namespace orvel
