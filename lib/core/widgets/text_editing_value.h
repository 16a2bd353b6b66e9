#pragma once

#include <algorithm>
#include <string>
#include <utility>

namespace orvel {

// What a text field shows: its text and where the cursor or selection is. Offsets count
// Unicode code points, the unit in which a GTK entry reports positions. -1 means "none".
struct TextEditingValue {
  std::string text;  // UTF-8
  int selectionBase = -1;
  int selectionExtent = -1;
  int composingStart = -1;
  int composingEnd = -1;

  // A plain cursor at `offset` and no composing range.
  static TextEditingValue collapsed(std::string text, int offset) {
    return TextEditingValue{std::move(text), offset, offset, -1, -1};
  }

  bool isCollapsed() const { return selectionBase == selectionExtent; }
  int selectionStart() const { return std::min(selectionBase, selectionExtent); }
  int selectionEnd() const { return std::max(selectionBase, selectionExtent); }

  bool operator==(const TextEditingValue&) const = default;
};

}  // namespace orvel
