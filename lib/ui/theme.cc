#include "theme.h"

#include <algorithm>
#include <cmath>

namespace orvel {

namespace {
// Light: the toolkit's default look. Dark: the dark variant with the font family "uvks".
// The colour change is animated over 200 ms.
constexpr const char* kStil = R"css(
.orvel-root, .orvel-root stack, .orvel-root scrolledwindow, .orvel-root viewport {
  transition: background-color 200ms ease-in-out, color 200ms ease-in-out;
}
.orvel-seite { background-color: @theme_bg_color; color: @theme_fg_color; }
.orvel-dark, .orvel-dark * { font-family: "uvks", sans-serif; }
.orvel-appbar { padding: 6px 8px; border-bottom: 1px solid alpha(currentColor, 0.15); }
.orvel-appbar-title { font-size: 15pt; font-weight: 500; }
.orvel-snackbar {
  background-color: #323232; color: #ffffff; padding: 6px 8px 6px 20px; border-radius: 4px;
}
.orvel-snackbar > label { padding: 6px 12px 6px 0; }
.orvel-snackbar-aktion, .orvel-snackbar-aktion label { color: #90caf9; font-weight: bold; }
.orvel-snackbar-aktion:hover { background-image: none; background-color: rgba(255, 255, 255, 0.08); }
.orvel-barrier { background-color: rgba(0, 0, 0, 0.45); }
.orvel-dialog {
  background-color: @theme_base_color; color: @theme_text_color; border-radius: 8px;
  min-width: 360px; padding: 20px 24px;
}
.orvel-dialog-title { font-size: 14pt; font-weight: bold; }
.orvel-validator { color: #d32f2f; font-size: 9pt; }
.orvel-gruen, .orvel-gruen label { background-image: none; background-color: #43a047; color: #ffffff; }
.orvel-gruen:hover, .orvel-gruen:hover label { background-color: #388e3c; }
.orvel-gruen image { color: #ffffff; }
.orvel-rund { border-radius: 28px; min-width: 56px; min-height: 56px; padding: 0;
  box-shadow: 0 3px 6px rgba(0,0,0,0.3); }
.orvel-karte { background-color: @theme_base_color; border: 1px solid alpha(currentColor, 0.12);
  border-radius: 6px; box-shadow: 0 1px 3px rgba(0,0,0,0.15); padding: 10px 8px 10px 16px; }
.orvel-karte.orvel-dicht { padding: 4px 8px 4px 16px; }
.orvel-karte-titel { font-size: 12pt; }
.orvel-dicht .orvel-karte-titel { font-size: 11pt; }
.orvel-karte-untertitel { opacity: 0.7; }
.orvel-copyright { font-size: 9pt; opacity: 0.65; }
.orvel-platzhalter { font-size: 13pt; }
.orvel-hilfe-titel { font-size: 16pt; font-weight: bold; }
.orvel-hilfe-ueberschrift { font-size: 12pt; font-weight: bold; }
.orvel-hilfe-begriff { font-weight: bold; }
.orvel-hilfe-hinweis { font-style: italic; }
.orvel-drawer { background-color: @theme_base_color; box-shadow: 0 0 12px rgba(0,0,0,0.4); }
.orvel-drawer-kopf { background-color: #5e35b1; color: #ffffff; padding: 12px 14px; }
.orvel-drawer-name { font-weight: bold; }
.orvel-hervorgehoben { background-color: alpha(#5e35b1, 0.15); }
.orvel-hauptleiste { min-height: 64px; }
.orvel-hauptleiste-titel { font-family: "HungryFood", serif; font-size: 24pt; color: #ffffff;
  text-shadow: 0 1px 3px rgba(0,0,0,0.6); }
.orvel-hauptleiste button { color: #ffffff; }
/* The light theme's reds and purples sink into a dark background. */
.orvel-dark .orvel-validator { color: #ff8a80; }
.orvel-dark .orvel-hervorgehoben { background-color: alpha(#b39ddb, 0.22); }
)css";

// The lightest background a list's text is drawn on in the dark theme (the open drop-down).
const Gdk::RGBA kDunklerGrund("#3c3c3c");
constexpr double kMindestKontrast = 4.5;

// Relative luminance as the WCAG contrast formula defines it.
double leuchtdichte(const Gdk::RGBA& f) {
  const auto kanal = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * kanal(f.get_red()) + 0.7152 * kanal(f.get_green()) + 0.0722 * kanal(f.get_blue());
}

double kontrast(const Gdk::RGBA& a, const Gdk::RGBA& b) {
  const double la = leuchtdichte(a);
  const double lb = leuchtdichte(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
}  // namespace

Gdk::RGBA fuerDunklenHintergrund(const Gdk::RGBA& farbe) {
  Gdk::RGBA hell = farbe;
  // Mixing with white keeps the hue; twenty steps reach white, which always passes.
  for (int schritt = 1; schritt <= 20 && kontrast(hell, kDunklerGrund) < kMindestKontrast;
       ++schritt) {
    const double w = schritt / 20.0;
    hell.set_rgba(farbe.get_red() + (1 - farbe.get_red()) * w,
                  farbe.get_green() + (1 - farbe.get_green()) * w,
                  farbe.get_blue() + (1 - farbe.get_blue()) * w, farbe.get_alpha());
  }
  return hell;
}

bool dunklesThema(Gtk::Widget& widget) {
  return leuchtdichte(widget.get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL)) > 0.4;
}

void installiereStil() {
  static bool installiert = false;
  if (installiert) return;
  auto screen = Gdk::Screen::get_default();
  if (!screen) return;
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(kStil);
  Gtk::StyleContext::add_provider_for_screen(screen, provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  installiert = true;
}

}  // namespace orvel
