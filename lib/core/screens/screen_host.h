#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/routen.h"
#include "util/worker_job.h"

namespace orvel {

// The one button a short message may offer ("Öffnen", later perhaps "Rückgängig").
struct SnackBarAction {
  std::string label;
  std::function<void()> onActivate;
};

// How a print job ended: cancelled in the dialog, sent to `printer`, or failed with `error`.
struct PrintResult {
  bool cancelled = false;
  std::string printer;
  std::optional<std::string> error;
};

// What a screen's state may ask of the window it lives in. The view layer implements it once
// per open screen; tests drive states with a fake. Callbacks normally arrive later on the main
// loop; a test double may answer at once, so states must not rely on either.
class ScreenHost {
 public:
  virtual ~ScreenHost() = default;

  // The state changed: the view redraws from it.
  virtual void redraw() = 0;
  // A short message at the bottom of the window; dropped when this screen has closed.
  virtual void showSnackBar(const std::string& text) = 0;
  // The same with a button; the button goes away when the message does or this screen closes.
  virtual void showSnackBarWithAction(const std::string& text, SnackBarAction action) = 0;
  // Opens a route; onClosed runs when that screen has been closed again. The argument names
  // the record a screen works on (the form edits it; without one the form adds a record).
  virtual void push(Route route, std::function<void()> onClosed = {},
                    std::optional<std::int64_t> argument = std::nullopt) = 0;
  // Like push, for a screen that may close with a result: onClosed gets the record that
  // screen closed with (popWithResult), or none when it was closed any other way.
  virtual void pushForResult(Route route, std::function<void(std::optional<std::int64_t>)> onClosed,
                             std::optional<std::int64_t> argument = std::nullopt) = 0;
  // Closes this screen.
  virtual void pop() = 0;
  // Closes this screen and hands the record to the screen that opened it.
  virtual void popWithResult(std::int64_t result) = 0;
  // Closes this screen and opens the route in its place, in one step.
  virtual void popAndPush(Route route) = 0;
  // True while this screen is still open.
  virtual bool isMounted() const = 0;
  // The delete confirmation: done(true) only for "Löschen".
  virtual void confirmDelete(const std::string& title, const std::string& content,
                             std::function<void(bool)> done) = 0;
  // The desktop's save dialog; done(path) or done(nullopt) when the user cancelled.
  virtual void chooseSavePath(const std::string& title, const std::string& suggestedName,
                              std::function<void(std::optional<std::string>)> done) = 0;
  // Hands an address to the desktop (mail program, browser).
  virtual void launchUrl(const std::string& uri) = 0;
  // The desktop's open dialog for one kind of file (pattern "*.db", shown as filterName);
  // done(path) or done(nullopt) when the user cancelled.
  virtual void chooseOpenPath(const std::string& title, const std::string& filterName,
                              const std::string& pattern,
                              std::function<void(std::optional<std::string>)> done) = 0;
  // The desktop's folder chooser, opened at `start`.
  virtual void chooseFolder(const std::string& title, const std::string& start,
                            std::function<void(std::optional<std::string>)> done) = 0;
  // The program's in-window dialog with the given buttons; done(index of the pressed button),
  // or done(-1) when it was dismissed.
  virtual void ask(const std::string& title, const std::string& content,
                   const std::vector<std::string>& buttons, std::function<void(int)> done) = 0;
  // The desktop's print dialog for a PDF file, which then goes to the chosen printer as it is.
  virtual void printPdf(const std::string& path, const std::string& jobTitle,
                        std::function<void(PrintResult)> done) = 0;
  // The program's help.
  virtual void showHelp() = 0;
  // Opens a file with the desktop's default program for its type. done(nullopt) once it is
  // handed over, done(reason) with a short German reason when that failed.
  virtual void openFile(const std::string& path,
                        std::function<void(std::optional<std::string>)> done) = 0;
  // A message with a file attached, handed to the desktop's mail program for the user to
  // send. done(nullopt) once a mail program took it, done(reason) with a short German reason
  // when none would take a file.
  virtual void composeEmail(const std::string& address, const std::string& subject,
                            const std::string& body, const std::string& attachment,
                            std::function<void(std::optional<std::string>)> done) = 0;
  // Runs the job on the window's worker, one job after the other, with a progress strip and
  // "Abbrechen" once it takes longer than a moment. Without a worker (a test double, a
  // measured run) the work runs at once on this thread, then done.
  virtual void runOnWorker(WorkerJob job) { runAtOnce(std::move(job)); }
};

}  // namespace orvel
