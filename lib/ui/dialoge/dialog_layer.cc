#include "dialoge/dialog_layer.h"

namespace orvel {

DialogLayer::DialogLayer() {
  get_style_context()->add_class("orvel-barrier");
  set_halign(Gtk::ALIGN_FILL);
  set_valign(Gtk::ALIGN_FILL);
  _card.get_style_context()->add_class("orvel-dialog");
  _card.set_halign(Gtk::ALIGN_CENTER);
  _card.set_valign(Gtk::ALIGN_CENTER);
  _card.set_border_width(20);
  _card.get_accessible()->set_role(Atk::ROLE_DIALOG);
  _title.get_style_context()->add_class("orvel-dialog-title");
  _title.set_xalign(0);
  _title.set_line_wrap(true);
  _title.set_max_width_chars(60);
  _content.set_xalign(0);
  _content.set_line_wrap(true);
  _content.set_max_width_chars(70);
  _content.set_selectable(false);
  _buttonRow.set_halign(Gtk::ALIGN_END);
  _card.pack_start(_title, Gtk::PACK_SHRINK);
  _card.pack_start(_content, Gtk::PACK_SHRINK);
  _card.pack_start(_buttonRow, Gtk::PACK_SHRINK);
  // Clicks on the card itself must not reach the barrier behind it.
  auto* cardEvents = Gtk::make_managed<Gtk::EventBox>();
  cardEvents->add(_card);
  cardEvents->set_halign(Gtk::ALIGN_CENTER);
  cardEvents->set_valign(Gtk::ALIGN_CENTER);
  cardEvents->signal_button_press_event().connect([](GdkEventButton*) { return true; });
  add(*cardEvents);
  signal_button_press_event().connect([this](GdkEventButton*) {
    dismiss();
    return true;
  });
  set_no_show_all(true);
  hide();
}

void DialogLayer::_clear() {
  for (auto* child : _buttonRow.get_children()) _buttonRow.remove(*child);
  if (_custom) {
    _card.remove(*_custom);
    _custom = nullptr;
  }
}

void DialogLayer::open(const std::string& title, const std::string& content,
                       const std::vector<std::string>& buttons, std::function<void(int)> done) {
  if (_open) dismiss();
  _clear();
  _title.set_text(title);
  _title.set_visible(!title.empty());
  _content.set_text(content);
  _content.set_visible(true);
  _card.get_accessible()->set_name(title);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto* b = Gtk::make_managed<Gtk::Button>(buttons[i]);
    b->get_accessible()->set_name(buttons[i]);
    const int index = static_cast<int>(i);
    b->signal_clicked().connect([this, index] { _finish(index); });
    _buttonRow.pack_start(*b, Gtk::PACK_SHRINK);
  }
  _buttonRow.set_visible(true);
  _done = std::move(done);
  _closed = nullptr;
  _open = true;
  set_no_show_all(false);
  show_all();
  if (!buttons.empty()) this->buttons().front()->grab_focus();
}

void DialogLayer::openWidget(Gtk::Widget& content, std::function<void()> closed) {
  if (_open) dismiss();
  _clear();
  _title.set_visible(false);
  _content.set_visible(false);
  _buttonRow.set_visible(false);
  _custom = &content;
  _card.pack_start(content, Gtk::PACK_SHRINK);
  _done = nullptr;
  _closed = std::move(closed);
  _open = true;
  set_no_show_all(false);
  show_all();
  _title.set_visible(false);
  _content.set_visible(false);
  _buttonRow.set_visible(false);
}

std::vector<Gtk::Button*> DialogLayer::buttons() {
  std::vector<Gtk::Button*> result;
  for (auto* child : _buttonRow.get_children()) {
    if (auto* b = dynamic_cast<Gtk::Button*>(child)) result.push_back(b);
  }
  return result;
}

void DialogLayer::_finish(int index) {
  if (!_open) return;
  _open = false;
  hide();
  set_no_show_all(true);
  auto done = std::move(_done);
  auto closed = std::move(_closed);
  _done = nullptr;
  _closed = nullptr;
  // Answer on the next idle: the caller's handler may open the next dialog or close its screen.
  Glib::signal_idle().connect_once([done, closed, index] {
    if (done) done(index);
    if (closed) closed();
  });
}

void loeschenJaNeinDialog(DialogLayer& layer, const std::string& title, const std::string& content,
                          std::function<void(bool)> done) {
  layer.open(title, content, {"Abbruch", "Löschen"},
             [done = std::move(done)](int index) { done(index == 1); });
}

}  // namespace orvel
