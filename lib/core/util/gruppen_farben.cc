#include "util/gruppen_farben.h"

namespace orvel {

std::optional<std::string> setEntgeltgruppeStyle(const std::string& gruppe) {
  if (gruppe == "A") return "#9C27B0";
  if (gruppe == "B") return "#FF9800";
  if (gruppe == "C") return "#4CAF50";
  if (gruppe == "D") return "#795548";
  if (gruppe == "I") return "#FFC107";
  if (gruppe == "M") return "#F44336";
  if (gruppe == "U") return "#7C4DFF";
  if (gruppe == "V") return "#00BCD4";
  return std::nullopt;
}

}  // namespace orvel
