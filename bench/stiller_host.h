#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screens/screen_host.h"

namespace orvel {

// A window for measured work: it keeps the last short message and answers the save dialog
// with a fixed path (none: the dialog is cancelled). The measured work never reaches another
// dialog, the message's button, the print dialog or the help.
class StillerHost : public ScreenHost {
 public:
  StillerHost() = default;
  explicit StillerHost(std::filesystem::path ziel) : _ziel(std::move(ziel)) {}

  void redraw() override {}
  void showSnackBar(const std::string& text) override { meldung = text; }
  void showSnackBarWithAction(const std::string& text, SnackBarAction) override { meldung = text; }
  void push(Route, std::function<void()>, std::optional<std::int64_t>) override {}
  void pushForResult(Route, std::function<void(std::optional<std::int64_t>)>,
                     std::optional<std::int64_t>) override {}
  void pop() override {}
  void popWithResult(std::int64_t) override {}
  void popAndPush(Route) override {}
  bool isMounted() const override { return true; }
  void confirmDelete(const std::string&, const std::string&, std::function<void(bool)>) override {}
  void chooseSavePath(const std::string&, const std::string&,
                      std::function<void(std::optional<std::string>)> done) override {
    done(_ziel.empty() ? std::nullopt : std::optional<std::string>(_ziel.string()));
  }
  void launchUrl(const std::string&) override {}
  void chooseOpenPath(const std::string&, const std::string&, const std::string&,
                      std::function<void(std::optional<std::string>)>) override {}
  void chooseFolder(const std::string&, const std::string&,
                    std::function<void(std::optional<std::string>)>) override {}
  void ask(const std::string&, const std::string&, const std::vector<std::string>&,
           std::function<void(int)>) override {}
  void printPdf(const std::string&, const std::string&, std::function<void(PrintResult)>) override {
  }
  void showHelp() override {}
  void openFile(const std::string&, std::function<void(std::optional<std::string>)>) override {}
  void composeEmail(const std::string&, const std::string&, const std::string&, const std::string&,
                    std::function<void(std::optional<std::string>)>) override {}

  std::string meldung;

 private:
  std::filesystem::path _ziel;
};

}  // namespace orvel
