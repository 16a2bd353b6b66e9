#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app_zustand.h"

namespace orvel {

// The message after a save that takes a year's income past 90 or 100 per cent of the
// Übungsleiter allowance. Each threshold of a year is announced once; the program remembers
// it, so later saves in the same year stay quiet until the next threshold.
class FreibetragHinweis {
 public:
  static constexpr int kSchwellen[] = {90, 100};

  explicit FreibetragHinweis(AppZustand& app) : _app(app) {}

  // beginne: the begin (epoch millis) of every service the save wrote. None when no
  // threshold was newly passed, or when the figures cannot be read (the save stands anyway).
  std::optional<std::string> nachDemSpeichern(std::int64_t benutzerNr,
                                              const std::vector<std::int64_t>& beginne);

 private:
  AppZustand& _app;
};

}  // namespace orvel
