#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_zustand.h"
#include "screens/routen.h"
#include "screens/screen_host.h"

namespace orvel::test {

// Records what a screen state asks of its window, and answers dialogs from queues the test
// fills beforehand. It also carries the app's context, as the window hands it to states: by
// default on the program's own paths inside the private test HOME, or on a folder of its own.
class FakeHost : public ScreenHost {
 public:
  // Both constructors subscribe in the body, when `app` and its database already exist.
  FakeHost() { _zaehleErsetzungen(); }
  explicit FakeHost(const std::filesystem::path& ordner) : app(ordner) { _zaehleErsetzungen(); }

  void redraw() override { ++redraws; }
  void showSnackBar(const std::string& text) override {
    if (mounted) snacks.push_back(text);
  }
  void showSnackBarWithAction(const std::string& text, SnackBarAction action) override {
    if (!mounted) return;
    snacks.push_back(text);
    actions.push_back(std::move(action));
  }
  void push(Route route, std::function<void()> onClosed,
            std::optional<std::int64_t> argument) override {
    pushed.push_back(route);
    pushedArguments.push_back(argument);
    closeCallbacks.push_back([f = std::move(onClosed)](std::optional<std::int64_t>) {
      if (f) f();
    });
  }
  void pushForResult(Route route, std::function<void(std::optional<std::int64_t>)> onClosed,
                     std::optional<std::int64_t> argument) override {
    pushed.push_back(route);
    pushedArguments.push_back(argument);
    closeCallbacks.push_back(std::move(onClosed));
  }
  void pop() override {
    ++pops;
    mounted = false;
  }
  void popWithResult(std::int64_t result) override {
    ++pops;
    poppedWith = result;
    mounted = false;
  }
  void popAndPush(Route route) override {
    replacedBy = route;
    mounted = false;
  }
  bool isMounted() const override { return mounted; }
  void confirmDelete(const std::string& title, const std::string& content,
                     std::function<void(bool)> done) override {
    dialogTitles.push_back(title);
    dialogContents.push_back(content);
    bool answer = false;
    if (!confirmAnswers.empty()) {
      answer = confirmAnswers.front();
      confirmAnswers.pop_front();
    }
    done(answer);
  }
  void chooseSavePath(const std::string& title, const std::string& suggestedName,
                      std::function<void(std::optional<std::string>)> done) override {
    saveTitles.push_back(title);
    saveNames.push_back(suggestedName);
    std::optional<std::string> answer;
    if (!saveAnswers.empty()) {
      answer = saveAnswers.front();
      saveAnswers.pop_front();
    }
    done(answer);
  }
  void launchUrl(const std::string& uri) override { launched.push_back(uri); }
  void chooseOpenPath(const std::string& title, const std::string&, const std::string& pattern,
                      std::function<void(std::optional<std::string>)> done) override {
    openTitles.push_back(title);
    openPatterns.push_back(pattern);
    done(naechste(openAnswers));
  }
  void chooseFolder(const std::string& title, const std::string&,
                    std::function<void(std::optional<std::string>)> done) override {
    openTitles.push_back(title);
    done(naechste(folderAnswers));
  }
  void ask(const std::string& title, const std::string& content,
           const std::vector<std::string>& buttons, std::function<void(int)> done) override {
    dialogTitles.push_back(title);
    dialogContents.push_back(content);
    askButtons.push_back(buttons);
    int answer = -1;
    if (!askAnswers.empty()) {
      answer = askAnswers.front();
      askAnswers.pop_front();
    }
    done(answer);
  }
  void showHelp() override { ++helpShown; }
  void printPdf(const std::string& path, const std::string& jobTitle,
                std::function<void(PrintResult)> done) override {
    printed.push_back(path);
    printTitles.push_back(jobTitle);
    done(printAnswer);
  }
  void openFile(const std::string& path,
                std::function<void(std::optional<std::string>)> done) override {
    opened.push_back(path);
    done(openFailure);
  }

  struct Email {
    std::string address, subject, body, attachment;
  };
  void composeEmail(const std::string& address, const std::string& subject, const std::string& body,
                    const std::string& attachment,
                    std::function<void(std::optional<std::string>)> done) override {
    emails.push_back({address, subject, body, attachment});
    done(emailFailure);
  }

  // With haltArbeit, jobs for the worker wait in `arbeit` until the test runs them, so that
  // it can look at the screen meanwhile or cancel them; otherwise they run at once.
  void runOnWorker(WorkerJob job) override {
    if (!job.progress) job.progress = std::make_shared<Progress>();
    ++workerJobs;
    workerLabels.push_back(job.label);
    if (haltArbeit) {
      arbeit.push_back(std::move(job));
    } else {
      ScreenHost::runOnWorker(std::move(job));
    }
  }
  // Runs the first waiting job (its work, then its done), as the window's worker would.
  void arbeiteEinenAuftrag() {
    WorkerJob job = std::move(arbeit.front());
    arbeit.pop_front();
    ScreenHost::runOnWorker(std::move(job));
  }

  // Simulates closing the most recently pushed screen, with the result it closed with.
  void closePushed(std::optional<std::int64_t> result = std::nullopt) {
    // Taken off the stack before it runs, because the callback may push another screen and so
    // change the vector. At least one pushed screen must still be open. After pushing "a" and then
    // "b", the first call closes "b".
    auto cb = std::move(closeCallbacks.back());
    closeCallbacks.pop_back();
    if (cb) cb(result);
  }

  AppZustand app;
  bool mounted = true;
  int redraws = 0;
  int pops = 0;
  std::optional<std::int64_t> poppedWith;
  int helpShown = 0;
  std::optional<Route> replacedBy;
  // The routes opened, in order.
  std::vector<Route> pushed;
  std::vector<std::string> snacks, dialogTitles, dialogContents, saveTitles, saveNames, launched,
      opened, printed, printTitles;
  std::vector<std::optional<std::int64_t>> pushedArguments;
  // What the print dialog answers.
  PrintResult printAnswer;
  // The buttons offered with short messages, in order.
  std::vector<SnackBarAction> actions;
  // What openFile answers: nullopt for success, else the reason.
  std::optional<std::string> openFailure;
  // The messages handed to the mail program, and what it answers (nullopt: taken).
  std::vector<Email> emails;
  std::optional<std::string> emailFailure;
  std::vector<std::function<void(std::optional<std::int64_t>)>> closeCallbacks;
  std::deque<bool> confirmAnswers;
  std::deque<std::optional<std::string>> saveAnswers;
  std::vector<std::string> openTitles, openPatterns;
  std::vector<std::vector<std::string>> askButtons;
  std::deque<std::optional<std::string>> openAnswers, folderAnswers;
  std::deque<int> askAnswers;
  // How often the database was announced as replaced as a whole (a restore).
  int replacements = 0;
  bool haltArbeit = false;
  std::deque<WorkerJob> arbeit;
  int workerJobs = 0;
  std::vector<std::string> workerLabels;

 private:
  void _zaehleErsetzungen() {
    _ersetzungen = app.database().changes().subscribe([this](const daten::Change& c) {
      if (c.everything()) ++replacements;
    });
  }
  static std::optional<std::string> naechste(std::deque<std::optional<std::string>>& antworten) {
    std::optional<std::string> a;
    if (!antworten.empty()) {
      a = antworten.front();
      antworten.pop_front();
    }
    return a;
  }

  // Declared after `app` and the counter, so it is destroyed before both.
  Subscription _ersetzungen;
};

}  // namespace orvel::test
