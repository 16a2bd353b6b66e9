/* The floor for any GTK 3 program: an application window of the runner's size with a title and a
 * label, nothing else. With --exit-after-first-frame it reports like the runner's bench hook
 * (same clock, same moment: the after-paint of the frame that drew the window) and quits. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static gboolean exit_after_first_frame = FALSE;

/* Milliseconds since the kernel started this process, exec and library loading included; the
 * start time comes in clock ticks, so the figure is as coarse as one tick. */
static double millis_since_process_start(void) {
  g_autofree gchar* stat = NULL;
  if (!g_file_get_contents("/proc/self/stat", &stat, NULL, NULL)) return -1;
  const char* rest = strrchr(stat, ')');
  if (rest == NULL) return -1;
  /* After the command name come state (field 3) ... starttime (field 22). */
  g_auto(GStrv) fields = g_strsplit(rest + 2, " ", 0);
  if (g_strv_length(fields) < 20) return -1;
  double ticks = g_ascii_strtod(fields[19], NULL);
  struct timespec now;
  clock_gettime(CLOCK_BOOTTIME, &now);
  double now_ms = (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
  return now_ms - ticks * 1e3 / (double)sysconf(_SC_CLK_TCK);
}

static double cpu_millis(void) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

static long peak_resident_kb(void) {
  g_autofree gchar* status = NULL;
  if (!g_file_get_contents("/proc/self/status", &status, NULL, NULL)) return -1;
  const char* line = strstr(status, "VmHWM:");
  return line ? strtol(line + 6, NULL, 10) : -1;
}

static void after_paint(GdkFrameClock* clock, gpointer window) {
  g_signal_handlers_disconnect_by_func(clock, (gpointer)after_paint, window);
  printf("first-frame-ms %.1f\ncpu-ms %.1f\nvmhwm-kb %ld\n", millis_since_process_start(),
         cpu_millis(), peak_resident_kb());
  fflush(stdout);
  g_application_quit(G_APPLICATION(gtk_window_get_application(GTK_WINDOW(window))));
}

static gboolean drawn(GtkWidget* window, cairo_t* cr, gpointer data) {
  (void)cr;
  (void)data;
  g_signal_handlers_disconnect_by_func(window, (gpointer)drawn, NULL);
  g_signal_connect(gtk_widget_get_frame_clock(window), "after-paint", G_CALLBACK(after_paint),
                   window);
  return FALSE;
}

static void activate(GApplication* app, gpointer data) {
  (void)data;
  GtkWidget* window = gtk_application_window_new(GTK_APPLICATION(app));
  gtk_window_set_title(GTK_WINDOW(window), "bare");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 720);
  gtk_container_add(GTK_CONTAINER(window), gtk_label_new("bare"));
  gtk_widget_show_all(window);
  if (exit_after_first_frame) g_signal_connect_after(window, "draw", G_CALLBACK(drawn), NULL);
}

int main(int argc, char** argv) {
  /* GApplication would reject the option it does not know, so it is taken out here. */
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--exit-after-first-frame") == 0) {
      exit_after_first_frame = TRUE;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argv[kept] = NULL;
  GtkApplication* app = gtk_application_new("org.example.bare", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(activate), NULL);
  int status = g_application_run(G_APPLICATION(app), kept, argv);
  g_object_unref(app);
  return status;
}
