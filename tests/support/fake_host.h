#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screens/screen_host.h"

namespace orvel::test {

// Records what a screen state asks of its window, and answers dialogs from queues the test
// fills beforehand.
class FakeHost : public ScreenHost {
 public:
  void redraw() override { ++redraws; }
  void showSnackBar(const std::string& text) override {
    if (mounted) snacks.push_back(text);
  }
  void showSnackBarWithAction(const std::string& text, SnackBarAction action) override {
    if (!mounted) return;
    snacks.push_back(text);
    actions.push_back(std::move(action));
  }
  void push(const std::string& route, std::function<void()> onClosed) override {
    pushed.push_back(route);
    closeCallbacks.push_back(std::move(onClosed));
  }
  void pop() override {
    ++pops;
    mounted = false;
  }
  void popAndPush(const std::string& route) override {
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

  // Simulates closing the most recently pushed screen.
  void closePushed() {
    auto cb = std::move(closeCallbacks.back());
    closeCallbacks.pop_back();
    if (cb) cb();
  }

  bool mounted = true;
  int redraws = 0;
  int pops = 0;
  int helpShown = 0;
  std::optional<std::string> replacedBy;
  std::vector<std::string> snacks, pushed, dialogTitles, dialogContents, saveTitles, saveNames,
      launched, opened, printed, printTitles;
  // What the print dialog answers.
  PrintResult printAnswer;
  // The buttons offered with short messages, in order.
  std::vector<SnackBarAction> actions;
  // What openFile answers: nullopt for success, else the reason.
  std::optional<std::string> openFailure;
  std::vector<std::function<void()>> closeCallbacks;
  std::deque<bool> confirmAnswers;
  std::deque<std::optional<std::string>> saveAnswers;
};

}  // namespace orvel::test
