/*
 * Turns the text of each edit into upper case, whatever stood there before.
 */
#include "widgets/grossbuchstaben_regel.h"

#include <glibmm/ustring.h>

#include "util/code_points.h"

namespace orvel {

TextEditingValue GrossbuchstabenRegel::formatEditUpdate(const TextEditingValue&,
                                                        const TextEditingValue& newValue) const {
  std::string gross = Glib::ustring(newValue.text).uppercase();
  // Counted after upper-casing, which can lengthen the text: "ß" becomes "SS".
  const int ende = utf8Length(gross);
  return TextEditingValue::collapsed(std::move(gross), ende);
}

}  // namespace orvel
