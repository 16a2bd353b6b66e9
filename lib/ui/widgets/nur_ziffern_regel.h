#pragma once

#include "widgets/text_input_formatter.h"

namespace orvel {

// Lets only the digits 0-9 into a field: other characters of an edit (typed or pasted) are
// dropped, the digits stay, and the cursor stays behind the same digit.
class NurZiffernRegel : public TextInputFormatter {
 public:
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                    const TextEditingValue& newValue) const override;
};

}  // namespace orvel
