/*
 * Filters an edit down to its ASCII digits and moves the cursor back by one for each character
 * dropped before it.
 */
#include "widgets/nur_ziffern_regel.h"

#include "util/code_points.h"

namespace orvel {

TextEditingValue NurZiffernRegel::formatEditUpdate(const TextEditingValue&,
                                                   const TextEditingValue& newValue) const {
  const std::u32string zeichen = utf8ToU32(newValue.text);
  std::string ziffern;
  int cursor = 0;
  bool entfernt = false;
  for (std::size_t i = 0; i < zeichen.size(); ++i) {
    const char32_t c = zeichen[i];
    if (c >= U'0' && c <= U'9') {
      ziffern.push_back(static_cast<char>(c));
      // Counts the kept digits before the cursor: "1a2" with the cursor at 3 becomes "12" with it
      // at 2.
      if (static_cast<int>(i) < newValue.selectionExtent) ++cursor;
    } else {
      entfernt = true;
    }
  }
  // Returning the edit itself keeps a selection that collapsed would lose.
  if (!entfernt) return newValue;
  return TextEditingValue::collapsed(std::move(ziffern), cursor);
}

}  // namespace orvel
