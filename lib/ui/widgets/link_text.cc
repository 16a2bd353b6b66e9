#include "widgets/link_text.h"

#include <regex>
#include <utility>

namespace orvel {

namespace {

// Punctuation that ends a sentence rather than the address it follows.
bool satzzeichen(char c) {
  return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')' ||
         c == '\'' || c == '"';
}

}  // namespace

LinkText::LinkText(const std::string& text, LinkHandler handler) : _handler(std::move(handler)) {
  set_xalign(0);
  set_halign(Gtk::ALIGN_START);
  set_line_wrap(true);
  set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  set_max_width_chars(60);
  set_track_visited_links(false);
  signal_activate_link().connect(
      [this](const Glib::ustring& adresse) {
        if (_handler) _handler(adresse);
        return true;  // handled: GTK must not open it on its own
      },
      false);
  setText(text);
}

void LinkText::setText(const std::string& text) {
  _text = text;
  set_markup(markup(text));
}

std::string LinkText::markup(const std::string& text) {
  static const std::regex adresse(R"((https?://|www\.)[^\s<>"]+)", std::regex::icase);
  std::string out;
  std::size_t bisher = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), adresse);
       it != std::sregex_iterator(); ++it) {
    const auto start = static_cast<std::size_t>(it->position());
    std::string url = it->str();
    while (!url.empty() && satzzeichen(url.back())) url.pop_back();
    const std::size_t schema = url.find("://");
    const bool ohneSchema = schema == std::string::npos;
    // "www." or "https://" followed by nothing is no address.
    if (url.size() <= (ohneSchema ? 4 : schema + 3)) continue;
    out += Glib::Markup::escape_text(text.substr(bisher, start - bisher));
    const std::string ziel = ohneSchema ? "https://" + url : url;
    out += "<a href=\"" + Glib::Markup::escape_text(ziel) + "\">" + Glib::Markup::escape_text(url) +
           "</a>";
    bisher = start + url.size();
  }
  out += Glib::Markup::escape_text(text.substr(bisher));
  return out;
}

}  // namespace orvel
