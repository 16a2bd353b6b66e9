/*
 * Builds GTK mnemonic labels, in which one underscore marks the key letter and a doubled one shows
 * as a plain underscore.
 */
#include "widgets/tastenkuerzel.h"

namespace orvel {

std::string mitKuerzel(const std::string& text, gunichar buchstabe) {
  const Glib::ustring ein = text;
  Glib::ustring aus;
  bool gesetzt = false;
  for (gunichar c : ein) {
    if (c == '_') {
      aus += "__";
      continue;
    }
    // The comparison respects case, and only the first match is marked: "Save_as" with 'a' becomes
    // "S_ave__as".
    if (!gesetzt && c == buchstabe) {
      aus += '_';
      gesetzt = true;
    }
    aus += c;
  }
  return aus;
}

void setzeBeschriftung(Gtk::Button& knopf, const std::string& text, gunichar buchstabe) {
  const std::string beschriftung = mitKuerzel(text, buchstabe);
  if (!knopf.get_use_underline()) knopf.set_use_underline(true);
  if (knopf.get_label() != beschriftung) knopf.set_label(beschriftung);
}

}  // namespace orvel
