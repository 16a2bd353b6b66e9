#pragma once

namespace orvel {

// The looks the reusable widgets share (outlined fields, captions, counters, validator lines).
// Every widget installs it itself, so that a widget also looks right outside the app root.
void installiereWidgetStil();

}  // namespace orvel
