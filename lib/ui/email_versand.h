#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orvel {

// Hands a message with a file attached to the desktop's mail program: the desktop portal's
// e-mail request where the session offers it, else xdg-email (run with its arguments as they
// are, no shell between). fertig(nullopt) once a mail program took it, fertig(reason) with a
// short German reason when none did. fertig runs later, on the main loop.
void emailMitAnhang(const std::string& adresse, const std::string& betreff, const std::string& text,
                    const std::string& anhang,
                    std::function<void(std::optional<std::string>)> fertig);

}  // namespace orvel
