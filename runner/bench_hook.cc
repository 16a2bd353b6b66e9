#include "bench_hook.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace orvel {

namespace {

// The kernel's start time of this process covers exec and the loading of every shared library,
// which a stamp taken in main would miss. It comes in clock ticks (usually 10 ms), so the figure
// is that coarse; bench/run also times the start from outside.
double millisSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The command name may hold blanks and parentheses; the fields after the last ')' do not.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  // After the name come state (field 3) ... starttime (field 22).
  for (int i = 3; i <= 22 && (fields >> field); ++i) {
  }
  if (!fields) return -1;
  const double ticks = std::strtod(field.c_str(), nullptr);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double nowMs =
      static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// User and system time of all threads: unlike the wall clock it hardly depends on what else the
// machine is doing.
double cpuMillis() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

long peakResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

void afterPaint(GdkFrameClock* clock, gpointer window) {
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(afterPaint), window);
  std::printf("first-frame-ms %.1f\ncpu-ms %.1f\nvmhwm-kb %ld\n", millisSinceProcessStart(),
              cpuMillis(), peakResidentKb());
  std::fflush(stdout);
  GtkApplication* app = gtk_window_get_application(GTK_WINDOW(window));
  if (app != nullptr) g_application_quit(G_APPLICATION(app));
}

// The frame that drew the window ends with its after-paint; only then is the picture complete.
gboolean drawn(GtkWidget* window, cairo_t*, gpointer) {
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(drawn), nullptr);
  g_signal_connect(gtk_widget_get_frame_clock(window), "after-paint", G_CALLBACK(afterPaint),
                   window);
  return FALSE;
}

}  // namespace

void benchHookAfterShow(GtkWindow* window) {
  const char* wanted = std::getenv("ORVEL_BENCH_EXIT_AFTER_FIRST_FRAME");
  if (wanted == nullptr || std::strcmp(wanted, "1") != 0) return;
  g_signal_connect_after(window, "draw", G_CALLBACK(drawn), nullptr);
}

}  // namespace orvel
