#pragma once

#include <string>

#include "screens/app_texte.h"
#include "screens/screen_host.h"

namespace orvel {

// The about page: name, version and developer of the program, and a prepared feedback mail.
// It reads nothing from the database.
class UeberMichState {
 public:
  static constexpr const char* kAppName = "Orvel-Dienste";
  static constexpr const char* kVersion = kVersionText;
  static constexpr const char* kRechteHinweis = "© Mai 2024 Ansgar B. Quarnbeck";
  static constexpr const char* kBeschreibung =
      "Kirchenmusikalische Dienste erfassen und verwalten nach den Vereinbarungen mit der "
      "UVKS\n„Union Vereinter Kantoreien Sandmark“";
  static constexpr const char* kEntwickeltVon = "Entwickelt von: \nAnsgar B. Quarnbeck";
  static constexpr const char* kMailTooltip = "Mail über Standardmailprogramm verfassen.";
  static constexpr const char* kMailBetreff = "App für „Kirchenmusikalische Dienste“ in der UVKS";
  static constexpr const char* kMailText =
      "Sehr geehrter Herr Quarnbeck,\nich benutze die App „orveldienste“ Version: 1.0.0-pre.2 "
      "Beta in Linux.\nDazu habe ich folgende\nFragen:\nVorschläge:\nFehlermeldungen:\n";

  explicit UeberMichState(ScreenHost& host) : _host(host) {}

  // The developer's work address, shown as the link.
  static std::string mailLinkText();
  // mailto: work address, support address, then subject and body as query parameters.
  static std::string feedbackMailUri();
  // Side of the square application icon: a tenth of the window width.
  static double iconSide(double windowWidth) { return windowWidth / 10.0; }

  // Tapping the link: hands the feedback mail to the desktop's mail program.
  void launchEmail();

 private:
  ScreenHost& _host;
};

}  // namespace orvel
