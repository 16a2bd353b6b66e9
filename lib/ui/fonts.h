#pragma once

#include <filesystem>

namespace orvel {

// Makes the family aliases in assets/fonts/fonts.conf known to
// fontconfig, so that GTK finds "HungryFood", "RobotoMono" and "uvks" by name.
void registriereSchriften(const std::filesystem::path& datenVerzeichnis);

}  // namespace orvel
