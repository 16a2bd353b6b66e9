#pragma once

// Builds the value a text field proposes for one user action, the way a GTK entry does:
// typed or pasted text replaces the selection and leaves the cursor behind it; Backspace and
// Delete remove the selection or one character. Offsets are code points. Header-only, so that
// the fuzz targets can use it without the test support library.

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "util/code_points.h"
#include "widgets/text_editing_value.h"

namespace orvel {

// Lets GoogleTest print values in failure messages.
inline void PrintTo(const TextEditingValue& value, std::ostream* out) {
  *out << '"' << value.text << "\" [" << value.selectionBase << ',' << value.selectionExtent << ']';
}

}  // namespace orvel

namespace orvel::test {

// A field showing `text` with the cursor at `cursor`; -1 puts it at the end.
inline TextEditingValue field(const std::string& text, int cursor = -1) {
  return TextEditingValue::collapsed(text, cursor < 0 ? utf8Length(text) : cursor);
}

inline TextEditingValue selected(const std::string& text, int base, int extent) {
  return TextEditingValue{text, base, extent, -1, -1};
}

namespace detail {

// The selected range, clamped to the text; a field without a cursor edits at the end.
inline void range(const TextEditingValue& value, int length, int& start, int& end) {
  if (value.selectionBase < 0 || value.selectionExtent < 0) {
    start = end = length;
    return;
  }
  start = std::clamp(value.selectionStart(), 0, length);
  end = std::clamp(value.selectionEnd(), 0, length);
}

// Replaces the code points [start, end) by the bytes `inserted`, which need not be UTF-8.
inline TextEditingValue splice(const TextEditingValue& value, int start, int end,
                               std::string_view inserted) {
  const std::size_t from = utf8ByteOffset(value.text, start);
  const std::size_t to = utf8ByteOffset(value.text, end);
  std::string head = value.text.substr(0, from);
  head.append(inserted);
  const int cursor = utf8Length(head);
  return TextEditingValue::collapsed(head + value.text.substr(to), cursor);
}

}  // namespace detail

// Typing or pasting `text`.
inline TextEditingValue typed(const TextEditingValue& value, std::string_view text) {
  int start = 0;
  int end = 0;
  detail::range(value, utf8Length(value.text), start, end);
  return detail::splice(value, start, end, text);
}

inline TextEditingValue backspaced(const TextEditingValue& value) {
  int start = 0;
  int end = 0;
  detail::range(value, utf8Length(value.text), start, end);
  if (start != end) return detail::splice(value, start, end, "");
  if (start == 0) return value;
  return detail::splice(value, start - 1, start, "");
}

inline TextEditingValue deletedForward(const TextEditingValue& value) {
  const int length = utf8Length(value.text);
  int start = 0;
  int end = 0;
  detail::range(value, length, start, end);
  if (start != end) return detail::splice(value, start, end, "");
  if (start == length) return value;
  TextEditingValue result = detail::splice(value, start, start + 1, "");
  result.selectionBase = result.selectionExtent = start;
  return result;
}

// One user action in a table of test cases.
struct Edit {
  enum class Kind { type, backspace, deleteForward } kind;
  std::string text;

  TextEditingValue applyTo(const TextEditingValue& value) const {
    switch (kind) {
      case Kind::type:
        return typed(value, text);
      case Kind::backspace:
        return backspaced(value);
      case Kind::deleteForward:
        return deletedForward(value);
    }
    return value;
  }
};

inline Edit type(std::string text) { return Edit{Edit::Kind::type, std::move(text)}; }
inline Edit backspace() { return Edit{Edit::Kind::backspace, {}}; }
inline Edit deleteForward() { return Edit{Edit::Kind::deleteForward, {}}; }

inline std::ostream& operator<<(std::ostream& out, const Edit& edit) {
  switch (edit.kind) {
    case Edit::Kind::type:
      return out << "type \"" << edit.text << '"';
    case Edit::Kind::backspace:
      return out << "Backspace";
    case Edit::Kind::deleteForward:
      return out << "Delete";
  }
  return out;
}

}  // namespace orvel::test
