#pragma once

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialoge/open_dialog.h"
#include "dialoge/save_dialog.h"
#include "my_app.h"
#include "util/zeit.h"

namespace orvel::test {

// The widget and every widget inside it, internal children such as a combo box's button too.
void sammle(Gtk::Widget& w, std::vector<Gtk::Widget*>& out);

// A save dialog that answers with a prepared path (or a cancel) instead of asking.
class FakeSaveDialog : public SaveDialog {
 public:
  void choose(Gtk::Window*, const std::string& title, const std::string& suggestedName,
              std::function<void(std::optional<std::string>)> done) override {
    titles.push_back(title);
    names.push_back(suggestedName);
    auto a = answer;
    Glib::signal_idle().connect_once([done, a] { done(a); });
  }
  std::optional<std::string> answer;
  std::vector<std::string> titles, names;
};

// The open dialog and folder chooser, answered with prepared paths (or a cancel).
class FakeOpenDialog : public OpenDialog {
 public:
  void chooseFile(Gtk::Window*, const std::string& title, const std::string&,
                  const std::string& pattern,
                  std::function<void(std::optional<std::string>)> done) override {
    titles.push_back(title);
    patterns.push_back(pattern);
    auto a = datei;
    Glib::signal_idle().connect_once([done, a] { done(a); });
  }
  void chooseFolder(Gtk::Window*, const std::string& title, const std::string&,
                    std::function<void(std::optional<std::string>)> done) override {
    titles.push_back(title);
    auto a = ordner;
    Glib::signal_idle().connect_once([done, a] { done(a); });
  }
  std::optional<std::string> datei, ordner;
  std::vector<std::string> titles, patterns;
};

// Lays out the window of `w` now. A timer or idle at the end of a pump may have queued a
// resize that only the next frame would carry out; drawing before it is refused by GTK.
void layoutJetzt(Gtk::Widget& w);

// Runs the real app root in a real window under the test display, on a fresh database.

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Whether this process has set up GTK already (for tests that need to run before that).
  static bool gtkLaeuft();

  // Builds the window; tests may prepare the database before calling it.
  void starteApp();

  // Lets GTK handle everything pending (and a little more time for timers and idles).
  void pump(int ms = 50);
  // Pumps until the condition holds; fails the test after the timeout.
  bool warteBis(const std::function<bool()>& cond, int timeoutMs = 3000);

  // Widgets are found as a person finds them: by their visible or accessible name.
  Gtk::Widget* finde(const std::string& name);
  std::vector<Gtk::Widget*> findeAlle(const std::string& name);
  Gtk::Widget* findeIn(Gtk::Widget& root, const std::string& name);
  bool sichtbar(const std::string& name);
  // The visible widget of type T with the accessible name `name`.
  template <typename T>
  T* findeTyp(const std::string& name) {
    for (auto* w : findeAlle(name)) {
      if (auto* t = dynamic_cast<T*>(w)) return t;
    }
    return nullptr;
  }
  // Clicks a button (or anything clickable) found by name.
  void klicke(const std::string& name);
  void klicke(Gtk::Widget& widget);
  // Types text into the widget with real key events, one character after the other.
  void tippe(Gtk::Widget& widget, const std::string& text);
  void taste(Gtk::Widget& widget, guint keyval, GdkModifierType mods = GdkModifierType(0));
  // A key event for the window as the display would deliver it; the caller frees it.
  GdkEvent* tastenEreignis(GdkEventType type, guint keyval,
                           GdkModifierType mods = GdkModifierType(0));
  // With ORVEL_UI_BILDER set to a folder, the window goes there as `name`.png, to be looked at.
  void bildSpeichern(const std::string& name);
  // All label texts currently visible in the window, for failure messages.
  std::string sichtbareTexte();
  // Types into the text field named `feld` (all of its text replaced) and presses Enter.
  // Fatal failures inside; call it through ASSERT_NO_FATAL_FAILURE.
  void schreibeInFeld(const std::string& feld, const std::string& text);
  // Sets a date-time field as a person does: types "14.3.2024 9:30" and Enter; as above.
  void setzeZeit(const std::string& feld, const LocalDateTime& t);
  // A day field (or the day of a date-time field) through its calendar: the calendar button,
  // the day, "OK"; as above.
  void setzeTag(const std::string& feld, int jahr, int monat, int tag);

  std::unique_ptr<Gtk::Window> fenster;
  MyApp* app = nullptr;
  std::shared_ptr<FakeSaveDialog> speichern;
  std::shared_ptr<FakeOpenDialog> oeffnen;
};

std::string zugriffsName(Gtk::Widget& w);

// What a list's text cells show, row by row, as the list draws them (a list draws only the
// rows in view; this asks every row).
std::vector<std::vector<std::string>> zellTexte(Gtk::TreeView& liste);

}  // namespace orvel::test
