#pragma once

// Turns fuzz bytes into a session at a text field: a series of keystrokes, pastes, cursor
// moves and selections, each applied to what the formatter showed last, so that every old
// value a formatter sees is one it produced itself.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "text_edit.h"
#include "util/code_points.h"
#include "widgets/text_input_formatter.h"

namespace orvel::fuzz {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
  bool empty() const { return _pos >= _size; }
  std::uint8_t next() { return empty() ? 0 : _data[_pos++]; }
  std::string_view take(std::size_t count) {
    count = std::min(count, _size - _pos);
    std::string_view bytes(reinterpret_cast<const char*>(_data + _pos), count);
    _pos += count;
    return bytes;
  }

 private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _pos = 0;
};

// Keys worth pressing in these fields, some multi-byte.
inline constexpr std::string_view kKeys[] = {"0", "1", "2", "5", "9", ".", ",", "/",  "-",
                                             ":", " ", "#", "a", "Z", "ä", "€", "２", "😀"};

inline void trapUnless(bool condition) {
  if (!condition) __builtin_trap();
}

inline void checkCursor(const TextEditingValue& value) {
  const int length = utf8Length(value.text);
  trapUnless(value.selectionBase >= 0 && value.selectionBase <= length);
  trapUnless(value.selectionExtent >= 0 && value.selectionExtent <= length);
}

// Runs the session; `checkText(old, result)` holds the formatter-specific checks.
template <typename CheckText>
void runSession(const TextInputFormatter& formatter, ByteReader& in, CheckText checkText) {
  TextEditingValue shown = TextEditingValue::collapsed("", 0);
  while (!in.empty()) {
    const std::uint8_t op = in.next();
    const int length = utf8Length(shown.text);
    TextEditingValue proposed;
    switch (op % 6) {
      case 0:
        proposed = test::typed(shown, kKeys[in.next() % std::size(kKeys)]);
        break;
      case 1:
        proposed = test::backspaced(shown);
        break;
      case 2:
        proposed = test::deletedForward(shown);
        break;
      case 3:  // moving the cursor does not go through the formatter
        shown = TextEditingValue::collapsed(shown.text, in.next() % (length + 1));
        continue;
      case 4: {
        const int base = in.next() % (length + 1);
        shown = test::selected(shown.text, base, in.next() % (length + 1));
        continue;
      }
      default:  // a paste of raw bytes, which need not be UTF-8
        proposed = test::typed(shown, in.take(in.next() % 16));
        break;
    }
    const TextEditingValue result = formatter.formatEditUpdate(shown, proposed);
    checkCursor(result);
    checkText(shown, result);
    shown = result;
  }
}

}  // namespace orvel::fuzz
