#include "dialoge/dialog_layer.h"

#include "widgets/tastenkuerzel.h"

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
  signal_key_press_event().connect(sigc::mem_fun(*this, &DialogLayer::_onKey), false);
  set_no_show_all(true);
  hide();
}

bool DialogLayer::_onKey(GdkEventKey* event) {
  if (!_open) return false;
  const auto mods = event->state & gtk_accelerator_get_default_mod_mask();
  int schritt = 0;
  switch (event->keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_Right:
      schritt = (mods & GDK_SHIFT_MASK) ? -1 : 1;
      break;
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_Left:
      schritt = -1;
      break;
    default:
      return false;
  }
  if ((event->keyval == GDK_KEY_Left || event->keyval == GDK_KEY_Right) && mods != 0) return false;
  auto knoepfe = buttons();
  if (knoepfe.empty()) return true;
  int jetzt = -1;
  for (std::size_t i = 0; i < knoepfe.size(); ++i) {
    if (knoepfe[i]->has_focus()) jetzt = static_cast<int>(i);
  }
  const int n = static_cast<int>(knoepfe.size());
  const int neu = jetzt < 0 ? 0 : ((jetzt + schritt) % n + n) % n;
  knoepfe[static_cast<std::size_t>(neu)]->grab_focus();
  return true;
}

DialogLayer::~DialogLayer() { _gibInhaltFrei(); }

void DialogLayer::_gibInhaltFrei() {
  if (!_custom) return;
  GtkWidget* inhalt = _custom;
  g_object_remove_weak_pointer(G_OBJECT(inhalt), reinterpret_cast<gpointer*>(&_custom));
  _custom = nullptr;
  if (gtk_widget_get_parent(inhalt) == GTK_WIDGET(_card.gobj())) {
    gtk_container_remove(GTK_CONTAINER(_card.gobj()), inhalt);
  }
}

void DialogLayer::_clear() {
  for (auto* child : _buttonRow.get_children()) _buttonRow.remove(*child);
  _gibInhaltFrei();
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
    auto* b = Gtk::make_managed<Gtk::Button>();
    // Alt and the first letter answers, as in the toolkit's own dialogs.
    const Glib::ustring text = buttons[i];
    setzeBeschriftung(*b, buttons[i], text.empty() ? 0 : text[0]);
    b->get_accessible()->set_name(buttons[i]);
    // An answer that removes or replaces data looks like one (GTK's destructive style).
    if (buttons[i] == "Löschen" || buttons[i] == "Wiederherstellen") {
      b->get_style_context()->add_class("destructive-action");
    }
    const int index = static_cast<int>(i);
    b->signal_clicked().connect([this, index] { _finish(index); });
    _buttonRow.pack_start(*b, Gtk::PACK_SHRINK);
  }
  _buttonRow.set_visible(true);
  _done = std::move(done);
  _closed = nullptr;
  if (!_open) _fokusVorher.merke(*this, this);
  _open = true;
  set_no_show_all(false);
  show_all();
  _card.set_can_focus(buttons.empty());
  if (buttons.empty()) {
    _card.grab_focus();
  } else {
    this->buttons().front()->grab_focus();
  }
}

void DialogLayer::openWidget(Gtk::Widget& content, const std::string& name,
                             std::function<void()> closed) {
  if (_open) dismiss();
  _clear();
  _title.set_visible(false);
  _content.set_visible(false);
  _buttonRow.set_visible(false);
  _custom = content.gobj();
  g_object_add_weak_pointer(G_OBJECT(_custom), reinterpret_cast<gpointer*>(&_custom));
  _card.pack_start(content, Gtk::PACK_SHRINK);
  _done = nullptr;
  _closed = std::move(closed);
  if (!_open) _fokusVorher.merke(*this, this);
  _open = true;
  set_no_show_all(false);
  show_all();
  _title.set_visible(false);
  _content.set_visible(false);
  _buttonRow.set_visible(false);
  _card.get_accessible()->set_name(name);
  // The card itself takes the focus, so that Escape reaches the window from there.
  _card.set_can_focus(true);
  _card.grab_focus();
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
  const bool hatteFokus = get_focus_child() != nullptr;
  hide();
  set_no_show_all(true);
  // A closed dialog keeps nothing of a screen: the screen may be gone by the next dialog.
  _gibInhaltFrei();
  if (hatteFokus) {
    _fokusVorher.gibZurueck();
  } else {
    _fokusVorher.vergiss();
  }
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
