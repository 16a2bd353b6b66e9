#pragma once

#include "widgets/text_input_formatter.h"

namespace orvel {

// For one-letter codes such as a pay group: whatever is typed is shown in upper case with
// the cursor at the end. Give the field a maximum length of 1 as well; the field cuts the
// upper-cased text to it.
class GrossbuchstabenRegel : public TextInputFormatter {
 public:
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                    const TextEditingValue& newValue) const override;
};

}  // namespace orvel
