#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "daten/benutzer.h"
#include "daten/benutzer_repository.h"
#include "daten/stundensatz_verlauf.h"
#include "screens/stammdaten/stammdaten_form_state.h"
#include "util/uhr.h"
#include "vars_und_consts.h"

namespace orvel {

// The text fields of the user form, in the order in which the screen shows them.
enum class BenutzerFeld {
  name,
  vorname,
  nachname,
  strasse,
  ort,
  pruefungsjahr,
  berufstart,
  telefon,
  email,
  stundenSatz,
  stufe,
  bemerkung,
  anzahl
};

// The user form ("/add_benutzer", "/edit_benutzer"): adds a user or edits the one named by
// the route's argument. Its reset texts are those of the last redraw: opening, loading, a change of
// a check box and the rewrite of the hourly rate during saving each mark them anew.
class BenutzerAddSeiteState : public StammdatenFormState {
 public:
  static constexpr const char* kTitelHinzufuegen = "Benutzer hinzufügen";
  static constexpr const char* kTitelBearbeiten = "Benutzer bearbeiten";

  static constexpr std::array<FeldBeschreibung, static_cast<std::size_t>(BenutzerFeld::anzahl)>
      kFelder{{
          {"Benutzername", 100, nullptr, 1},
          {"Vorname", 100, nullptr, 1},
          {"Nachname", 100, nullptr, 1},
          {"Straße Hausnummer", 70, nullptr, 1},
          {"PLZ Ort", 70, nullptr, 1},
          {"Prüfungsdatum", 0, "tt.mm.jjjj", 1},
          {"Berufsbeginn", 0, "tt.mm.jjjj", 1},
          {"Telefon", 0, nullptr, 1},
          {"E-Mail", 0, nullptr, 1},
          {"Stundensatz", 0, nullptr, 1},
          {"Entwicklungsstufe", 0, nullptr, 1},
          {"Bemerkungen", 0, nullptr, 3},
      }};

  static constexpr const char* kOrganistText = "Organist";
  static constexpr const char* kChorleiterText = "Chorleiter";

  static constexpr const char* kPruefungLabel = "Kirchenmusikalische Prüfung";
  static constexpr const char* kPruefungHinweis = "Prüfung: ohne, D, C, B oder A";
  static constexpr const char* kPruefungHilfeAdresse =
      "https://de.wikipedia.org/wiki/Kirchenmusiker";
  // The exam help ends with kPruefungHilfeAdresse, which the view shows as a link.
  static std::string pruefungHilfe();
  static constexpr const char* kStufeHilfe =
      "Die aktuelle Stufe findet man in der Gehaltsmitteilung in der Spalte |Stf|\n\nIn der "
      "Regel ist es ein Wert von\n1 bis 6";

  static constexpr const char* kFehlerBenutzername = "Bitte einen Benutzernamen eingeben";
  static constexpr const char* kFehlerVorname = "Bitte einen Vornamen eingeben";
  static constexpr const char* kFehlerNachname = "Bitte einen Nachnamen eingeben";
  static constexpr const char* kFehlerPruefung = "Art der Prüfung";
  static constexpr const char* kFehlerPruefungsdatum = "Das Prüfungsdatum ist ungültig!";
  static constexpr const char* kFehlerBerufsbeginn = "Das Datum des Berufbeginns ist ungültig!";
  static constexpr const char* kFehlerStundensatz =
      "Numerische Eingabe, z.B.: `19,20` bzw. `19.20`";
  static constexpr const char* kFehlerStufe = "Stufe muss numerisch sein, z.B.: 4";
  static constexpr const char* kSatzAbLabel = "Neuer Stundensatz gilt ab";
  static constexpr const char* kSatzAbHinweis =
      "Ältere Dienste behalten den Stundensatz, der an ihrem Tag galt.";
  static constexpr const char* kFehlerSatzAb = "Ab welchem Tag? Bitte ein Datum tt.mm.jjjj";

  // The date a new rate applies from starts as today by `uhr`.
  BenutzerAddSeiteState(ScreenHost& host, daten::Database& database, const Uhr& uhr,
                        std::optional<std::int64_t> benutzerId = std::nullopt);

  static const FeldBeschreibung& beschreibung(BenutzerFeld feld) {
    return kFelder.at(static_cast<std::size_t>(feld));
  }
  const std::string& text(BenutzerFeld feld) const { return _text(_nr(feld)); }
  // The view hands over every change of a field's text.
  void setText(BenutzerFeld feld, std::string text) { _setText(_nr(feld), std::move(text)); }
  const std::optional<std::string>& fehler(BenutzerFeld feld) const { return _fehler(_nr(feld)); }

  bool organist() const { return _organist; }
  bool chorleiter() const { return _chorleiter; }
  void setOrganist(bool wert);
  void setChorleiter(bool wert);

  const std::array<std::string, 5>& pruefungItems() const { return abcdItems; }
  // None while nothing is chosen: the view then shows kPruefungHinweis.
  const std::optional<std::string>& pruefungAuswahl() const { return _pruefungAuswahl; }
  // Only the texts of pruefungItems() can be chosen.
  void waehlePruefung(const std::string& pruefung);
  const std::optional<std::string>& pruefungFehler() const { return _pruefungFehler; }

  // Editing a user whose typed rate differs from the stored one: the form asks from which day
  // the new rate applies (the day as "tt.mm.jjjj", today until changed). A first rate of a
  // user who never had one applies to every service, and is not asked about.
  bool satzGeaendert() const;
  const std::string& satzAbText() const { return _satzAb; }
  void setSatzAbText(std::string text) { _satzAb = std::move(text); }
  const std::optional<std::string>& satzAbFehler() const { return _satzAbFehler; }

  // A tap on a link in a help text.
  void hilfeAdresseOeffnen(const std::string& adresse) { _host.launchUrl(adresse); }

 private:
  static constexpr std::size_t _nr(BenutzerFeld feld) { return static_cast<std::size_t>(feld); }

  void _vorDemLaden() override;
  std::optional<std::string> _laden(std::int64_t id) override;
  bool _pruefen() override;
  void _nachDemPruefen() override;
  void _einfuegen() override { _repository.einfuegen(_alsBenutzer()); }
  int _aendern(std::int64_t) override;
  daten::Benutzer _alsBenutzer() const;
  void _resetStandMerken() override { _resetPruefungAuswahl = _pruefungAuswahl; }
  void _resetStandHerstellen() override;
  void _setzeAuswahl(const std::optional<std::string>& pruefung);

  bool _organist = false;
  bool _chorleiter = false;
  // The exam as saved into the statement; the selection hands it over when saving.
  std::string _pruefung;
  std::optional<std::string> _pruefungAuswahl;
  std::optional<std::string> _resetPruefungAuswahl;
  std::optional<std::string> _pruefungFehler;
  // No field shows it; an edited user keeps what is stored.
  std::string _sonstiges;
  // The rate as stored when the form was loaded.
  std::optional<double> _geladenerSatz;
  bool _hatteSatz = false;
  std::string _satzAb;
  std::optional<std::string> _satzAbFehler;
  daten::BenutzerRepository _repository;
  daten::StundenSatzVerlauf _verlauf;
};

}  // namespace orvel
