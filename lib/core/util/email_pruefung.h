#pragma once

#include <string>

namespace orvel {

// The check of a typed mail address. Accepts fewer than 255 characters made of
//  - a local part of at most 64 characters: a quoted string ("...", a backslash escapes the
//    next character) or groups separated by single dots, each of ASCII letters, digits,
//    characters outside ASCII and ! # $ % & ' * + - / = ? ^ _ ` { | } ~;
//  - "@";
//  - a domain of at least two dot-separated labels, each starting with a letter, digit or
//    character outside ASCII, going on with those or '-', at most 63 characters long and not
//    ending in '-', the last label at least two characters long and the whole domain not
//    ending in a digit; or an address literal: "[" IPv4 "]" or "[IPv6:" IPv6 "]", the prefix
//    in any letter case.
// Lengths count characters (code points). A text that is not well-formed UTF-8 is refused,
// and so is the empty text: whether an empty field is allowed is the caller's decision.
bool istGueltigeEmail(const std::string& address);

}  // namespace orvel
