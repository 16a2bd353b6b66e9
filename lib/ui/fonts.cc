#include "fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace orvel {

void registriereSchriften(const std::filesystem::path& daten) {
  // Only the family aliases: the TrueType files beside them serve the PDF writer, which reads
  // them itself, and scanning them here would cost every start a few milliseconds.
  const auto dir = daten / "assets" / "fonts";
  FcConfig* config = FcConfigGetCurrent();
  const auto conf = dir / "fonts.conf";
  if (std::filesystem::exists(conf)) {
    FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(conf.c_str()), FcFalse);
  }
  // Pango caches the font set it saw first; tell it the configuration changed.
  PangoFontMap* map = pango_cairo_font_map_get_default();
  if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
}

}  // namespace orvel
