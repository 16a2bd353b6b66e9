#pragma once

#include "widgets/text_editing_value.h"

namespace orvel {

// Rewrites each edit of a text field before the field shows it. The field passes the value
// it showed and the value the user's edit would produce, and shows what is returned;
// returning `oldValue` refuses the edit.
class TextInputFormatter {
 public:
  virtual ~TextInputFormatter() = default;
  virtual TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                            const TextEditingValue& newValue) const = 0;
};

}  // namespace orvel
