#include "theme.h"

#include "util/farb_kontrast.h"

namespace orvel {

namespace {
// Light: the toolkit's default look. Dark: the dark variant with the font family "uvks".
// The colour change is animated over 200 ms.
constexpr const char* kStil = R"css(
.orvel-root, .orvel-root stack, .orvel-root scrolledwindow, .orvel-root viewport {
  transition: background-color 200ms ease-in-out, color 200ms ease-in-out;
}
.orvel-seite { background-color: @theme_bg_color; color: @theme_fg_color; }
.orvel-rahmen { background-color: @theme_bg_color; }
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
.orvel-gruen, .orvel-gruen label { background-image: none; background-color: #2e7d32; color: #ffffff; }
.orvel-gruen:hover, .orvel-gruen:hover label { background-color: #1b5e20; }
.orvel-gruen image { color: #ffffff; }
.orvel-rund { border-radius: 28px; min-width: 56px; min-height: 56px; padding: 0;
  box-shadow: 0 3px 6px rgba(0,0,0,0.3); }
.orvel-karte { background-color: @theme_base_color; border: 1px solid alpha(currentColor, 0.12);
  border-radius: 6px; box-shadow: 0 1px 3px rgba(0,0,0,0.15); padding: 10px 8px 10px 16px; }
.orvel-karte.orvel-dicht { padding: 4px 8px 4px 16px; }
.orvel-karte-titel { font-size: 12pt; }
.orvel-dicht .orvel-karte-titel { font-size: 11pt; }
.orvel-karten-kopf { font-size: 11pt; font-weight: bold; }
.orvel-spaltenkopf { font-weight: bold; opacity: 0.8; }
.orvel-karte-untertitel { opacity: 0.7; }
.orvel-copyright { font-size: 9pt; opacity: 0.8; }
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
.orvel-aktionsleiste { background-color: @theme_bg_color; padding: 8px 12px;
  border-top: 1px solid alpha(currentColor, 0.15); }
/* Greyed texts of the toolkit reach 4.5 : 1 on either theme's grounds only this strong. */
.orvel-root .dim-label { opacity: 0.8; }
/* Focus and selected text in both themes: a solid ring and a selection dark enough for
   white text. */
.orvel-root *:focus { outline-color: alpha(currentColor, 0.75); outline-style: solid;
  outline-width: 2px; }
.orvel-root entry selection, .orvel-root label selection, .orvel-root textview text selection,
.orvel-root spinbutton selection {
  background-color: #1a5fb4; color: #ffffff; }
/* The light theme's reds and purples sink into a dark background. */
.orvel-dark .orvel-validator { color: #ff8a80; }
.orvel-dark .orvel-hervorgehoben { background-color: alpha(#b39ddb, 0.22); }
/* The dark theme's own link blue is too dark on its grey. */
.orvel-dark *:link, .orvel-dark label link:link { color: #8ab4f8; }
.orvel-dark *:visited, .orvel-dark label link:visited { color: #c58af9; }
/* On the dark page a dark message would vanish: there it is light. */
.orvel-dark .orvel-snackbar { background-color: #e8e8e8; color: #1e1e1e; }
.orvel-dark .orvel-snackbar-aktion, .orvel-dark .orvel-snackbar-aktion label { color: #0d47a1; }
.orvel-dark .orvel-snackbar-aktion:hover { background-color: rgba(0, 0, 0, 0.08); }
)css";

// The grounds a list's coloured text is drawn on: the closed field and the open drop-down.
// Light: the field's grey, the darkest of them; dark: the hovered row, the lightest.
const Farbe kHellerGrund{0xe8 / 255.0, 0xe8 / 255.0, 0xe7 / 255.0};
const Farbe kDunklerGrund{0x3c / 255.0, 0x3c / 255.0, 0x3c / 255.0};

Farbe farbeVon(const Gdk::RGBA& f) { return {f.get_red(), f.get_green(), f.get_blue()}; }

}  // namespace

Gdk::RGBA lesbareFarbe(const Gdk::RGBA& farbe, bool dunkel) {
  const Farbe f = lesbarAuf(farbeVon(farbe), dunkel ? kDunklerGrund : kHellerGrund);
  Gdk::RGBA ergebnis;
  ergebnis.set_rgba(f.rot, f.gruen, f.blau, farbe.get_alpha());
  return ergebnis;
}

bool dunklesThema(Gtk::Widget& widget) {
  return leuchtdichte(farbeVon(widget.get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL))) >
         0.4;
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
