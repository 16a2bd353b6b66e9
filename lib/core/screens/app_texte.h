#pragma once

namespace orvel {

// Texts that several screens show the same way.

inline constexpr const char* kEntwicklerName = "Ansgar B. Quarnbeck";
inline constexpr const char* kVersionText = "Version: 1.0.0-pre.2 Beta";

// The app's support address: mail line of the left drawer, second recipient of the feedback mail.
inline constexpr const char* kSupportMail = "support@orvel-dienst.example";
// The developer's work address: link on the about page, first recipient of the feedback mail.
inline constexpr const char* kEntwicklerMail = "ansgar.quarnbeck@orvel-dienst.example";
// The developer's private address: mail line of the right drawer.
inline constexpr const char* kEntwicklerPrivatMail = "ansgar@quarnbeck.example";

// Validator texts of the two date-time fields of an entry.
inline constexpr const char* kDienstbeginnFehlt = "Dienstbeginn festlegen!";
inline constexpr const char* kDienstendeFehlt = "Irgendwann muss auch einmal Schluss sein😎";
// A service that would end before it begins would count negative hours.
inline constexpr const char* kDienstendeVorBeginn =
    "Das Dienstende liegt vor dem Dienstbeginn. Bitte ein Ende nach dem Beginn wählen.";

}  // namespace orvel
