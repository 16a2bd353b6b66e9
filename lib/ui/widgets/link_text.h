#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

namespace orvel {

// A wrapped, left-aligned text whose web addresses are shown as links. A click on a link goes
// to the handler (the app's URL launcher), never to GTK's own one.
class LinkText : public Gtk::Label {
 public:
  using LinkHandler = std::function<void(const std::string& adresse)>;

  explicit LinkText(const std::string& text = {}, LinkHandler handler = {});

  void setText(const std::string& text);
  // The text as given, without markup.
  const std::string& text() const { return _text; }
  void setLinkHandler(LinkHandler handler) { _handler = std::move(handler); }

  // The text as Pango markup: escaped, with every web address (http://, https://, www.) as a
  // link. An address that starts with www. opens with https://.
  static std::string markup(const std::string& text);

  // Gives every link of a label with markup its visible text as the accessible name; the
  // toolkit leaves them nameless. Call after each set_markup: it makes the links anew.
  static void benenneLinks(Gtk::Label& label);

 private:
  std::string _text;
  LinkHandler _handler;
};

}  // namespace orvel
