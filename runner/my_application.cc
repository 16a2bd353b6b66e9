/*
 * Builds the main window hidden and lets it appear only when the view emits "first-frame". The
 * command-line handler copies the arguments, registers the application and then activates it, and
 * activation passes the copied arguments on to the project behind the view. Activation also puts
 * the view in the window, connects the signal, realizes the view and registers the plugins, in
 * that order. The application object owns the argument copy until it is disposed.
 */
#include "my_application.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "bench_hook.h"
#include "orvel_engine.h"
#include "plugins/orvel_plugins.h"

namespace {
constexpr const char* kApplicationId = "com.example.orvel_dienst";
constexpr const char* kWindowTitle = "orvel_dienst";
constexpr const char* kHeaderBarWindowManager = "GNOME Shell";
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
}  // namespace

struct _MyApplication {
  GtkApplication parent_instance;
  // Owned, null-terminated copy of the arguments. It is null until the command line has been
  // handled.
  char** entrypoint_arguments;
};

G_DEFINE_TYPE(MyApplication, my_application, GTK_TYPE_APPLICATION)

// The window appears only once the app has drawn its first screen, never empty.
static void first_frame_cb(MyApplication*, OrvelView* view) {
  // The signal is connected swapped, so the application comes first and the view second; the
  // window is found as the view's toplevel.
  gtk_widget_show(gtk_widget_get_toplevel(GTK_WIDGET(view)));
  orvel::benchHookAfterShow(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(view))));
}

static void register_plugins(OrvelView* registry) {
  OrvelPluginRegistrar* file_saver =
      orvel_view_get_registrar_for_plugin(registry, ORVEL_PLUGIN_FILE_SAVER);
  file_saver_plugin_register_with_registrar(file_saver);
  OrvelPluginRegistrar* localization =
      orvel_view_get_registrar_for_plugin(registry, ORVEL_PLUGIN_LOCALIZATION);
  localization_plugin_register_with_registrar(localization);
  OrvelPluginRegistrar* printing =
      orvel_view_get_registrar_for_plugin(registry, ORVEL_PLUGIN_PRINTING);
  printing_plugin_register_with_registrar(printing);
  OrvelPluginRegistrar* url_launcher =
      orvel_view_get_registrar_for_plugin(registry, ORVEL_PLUGIN_URL_LAUNCHER);
  url_launcher_plugin_register_with_registrar(url_launcher);
  // The registrar references are dropped only after all four plugins have registered.
  g_object_unref(url_launcher);
  g_object_unref(printing);
  g_object_unref(localization);
  g_object_unref(file_saver);
}

// Chooses between a header bar and a plain title. On an X11 screen only the window manager named
// "GNOME Shell" gets the header bar; on other screens, or when GTK has no X11 support, the answer
// is TRUE.
static gboolean use_header_bar(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
  GdkScreen* screen = gtk_window_get_screen(window);
  if (GDK_IS_X11_SCREEN(screen)) {
    const gchar* wm_name = gdk_x11_screen_get_window_manager_name(screen);
    return g_strcmp0(wm_name, kHeaderBarWindowManager) == 0;
  }
#endif
  return TRUE;
}

static void my_application_activate(GApplication* application) {
  MyApplication* self = MY_APPLICATION(application);
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(application)));

  if (use_header_bar(window)) {
    GtkHeaderBar* header_bar = GTK_HEADER_BAR(gtk_header_bar_new());
    // The window is later shown with gtk_widget_show, which does not show children, so the bar
    // needs its own call, as does the view below.
    gtk_widget_show(GTK_WIDGET(header_bar));
    gtk_header_bar_set_title(header_bar, kWindowTitle);
    gtk_header_bar_set_show_close_button(header_bar, TRUE);
    gtk_window_set_titlebar(window, GTK_WIDGET(header_bar));
  } else {
    gtk_window_set_title(window, kWindowTitle);
  }
  gtk_window_set_default_size(window, kDefaultWidth, kDefaultHeight);

  OrvelProject* project = orvel_project_new();
  orvel_project_set_entrypoint_arguments(project, self->entrypoint_arguments);

  OrvelView* view = orvel_view_new(project);
  GdkRGBA background_color;
  gdk_rgba_parse(&background_color, "#000000");
  orvel_view_set_background_color(view, &background_color);
  gtk_widget_show(GTK_WIDGET(view));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  // Connected before the view is realized, so that a first frame cannot be missed.
  g_signal_connect_swapped(view, "first-frame", G_CALLBACK(first_frame_cb), self);
  // Realizing also realizes the parents, so the view must already be in the window. It creates the
  // GDK windows without putting them on the screen.
  gtk_widget_realize(GTK_WIDGET(view));

  register_plugins(view);
  // The first control of the app; its first screen may move the focus on once it is shown.
  gtk_widget_child_focus(GTK_WIDGET(view), GTK_DIR_TAB_FORWARD);

  g_object_unref(project);
}

// Returns TRUE in both outcomes, which tells GApplication that the command line is fully handled
// and that the exit status is set.
static gboolean my_application_local_command_line(GApplication* application, gchar*** arguments,
                                                  int* exit_status) {
  MyApplication* self = MY_APPLICATION(application);
  // The app gets every argument after the program name; it does not use them.
  self->entrypoint_arguments = g_strdupv(*arguments + 1);

  g_autoptr(GError) error = nullptr;
  // Registration runs the startup handler and has to succeed before the application may be
  // activated.
  if (!g_application_register(application, nullptr, &error)) {
    g_warning("Failed to register: %s", error->message);
    *exit_status = 1;
    return TRUE;
  }
  g_application_activate(application);
  *exit_status = 0;
  return TRUE;
}

// GTK initialises itself in the parent's startup, so this call has to stay.
static void my_application_startup(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->startup(application);
}

static void my_application_shutdown(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->shutdown(application);
}

static void my_application_dispose(GObject* object) {
  MyApplication* self = MY_APPLICATION(object);
  // Dispose can run more than once; clearing the pointer makes a second run harmless.
  g_clear_pointer(&self->entrypoint_arguments, g_strfreev);
  G_OBJECT_CLASS(my_application_parent_class)->dispose(object);
}

static void my_application_class_init(MyApplicationClass* klass) {
  G_APPLICATION_CLASS(klass)->activate = my_application_activate;
  G_APPLICATION_CLASS(klass)->local_command_line = my_application_local_command_line;
  G_APPLICATION_CLASS(klass)->startup = my_application_startup;
  G_APPLICATION_CLASS(klass)->shutdown = my_application_shutdown;
  G_OBJECT_CLASS(klass)->dispose = my_application_dispose;
}

// GObject zero-fills new instances, so the argument pointer starts as null without any code here.
static void my_application_init(MyApplication*) {}

// The caller owns the returned reference. Being non-unique, each start runs as its own instance
// and does not hand over to one already running.
MyApplication* my_application_new() {
  g_set_prgname(kApplicationId);
  return MY_APPLICATION(g_object_new(my_application_get_type(), "application-id", kApplicationId,
                                     "flags", G_APPLICATION_NON_UNIQUE, nullptr));
}
