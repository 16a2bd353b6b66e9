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
  benenneLinks(*this);
}

namespace {

void benenneLink(AtkObject* zugang, AtkObject* kind) {
  if (!kind || !ATK_IS_HYPERLINK_IMPL(kind)) return;
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(zugang));
  if (!widget || !GTK_IS_LABEL(widget)) return;
  const std::string text = gtk_label_get_text(GTK_LABEL(widget));
  AtkHyperlink* link = atk_hyperlink_impl_get_hyperlink(ATK_HYPERLINK_IMPL(kind));
  const int von = atk_hyperlink_get_start_index(link);
  const int bis = atk_hyperlink_get_end_index(link);
  // GTK 3 counts these offsets in bytes of the text, not in characters.
  if (von >= 0 && bis > von && static_cast<std::size_t>(bis) <= text.size()) {
    const std::string name = text.substr(von, bis - von);
    if (g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) {
      atk_object_set_name(kind, name.c_str());
    }
  }
  g_object_unref(link);
}

void linkKamDazu(AtkObject* zugang, guint, gpointer kind, gpointer) {
  benenneLink(zugang, ATK_OBJECT(kind));
}

}  // namespace

void LinkText::benenneLinks(Gtk::Label& label) {
  AtkObject* zugang = label.get_accessible()->gobj();
  // The label makes its links anew whenever it lays out its text again (also when the
  // window shows or hides the mnemonics): every new one is named as it comes.
  if (!g_object_get_data(G_OBJECT(zugang), "orvel-links-benannt")) {
    g_signal_connect(zugang, "children-changed::add", G_CALLBACK(linkKamDazu), nullptr);
    g_object_set_data(G_OBJECT(zugang), "orvel-links-benannt", GINT_TO_POINTER(1));
  }
  const int anzahl = atk_object_get_n_accessible_children(zugang);
  for (int i = 0; i < anzahl; ++i) {
    AtkObject* kind = atk_object_ref_accessible_child(zugang, i);
    benenneLink(zugang, kind);
    if (kind) g_object_unref(kind);
  }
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
