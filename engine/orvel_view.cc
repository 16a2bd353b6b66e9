#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include "orvel_engine.h"
#include "orvel_plugin_registrar_private.h"

struct _OrvelView {
  GtkBox parent_instance;
  OrvelProject* project;
  GHashTable* registrars;  // name -> OrvelPluginRegistrar*
  GtkCssProvider* background;
  void* app_library;
  gboolean started;
  gboolean first_frame_sent;
};

G_DEFINE_TYPE(OrvelView, orvel_view, GTK_TYPE_BOX)

enum { SIGNAL_FIRST_FRAME, SIGNAL_COUNT };
static guint view_signals[SIGNAL_COUNT];

static gboolean invoke_from_app(gpointer registry, const gchar* plugin, const gchar* method,
                                const gchar* argument) {
  return orvel_view_invoke_plugin(ORVEL_VIEW(registry), plugin, method, argument);
}

static GThread* fonts_thread = nullptr;

static gpointer load_fonts(gpointer) {
  FcInit();
  return nullptr;
}

void orvel_fonts_load_in_background(void) {
  if (fonts_thread == nullptr) fonts_thread = g_thread_new("fontconfig", load_fonts, nullptr);
}

void orvel_fonts_wait(void) {
  if (fonts_thread != nullptr) g_thread_join(g_steal_pointer(&fonts_thread));
}

static gboolean emit_first_frame(gpointer user_data) {
  OrvelView* self = ORVEL_VIEW(user_data);
  if (!self->first_frame_sent) {
    self->first_frame_sent = TRUE;
    g_signal_emit(self, view_signals[SIGNAL_FIRST_FRAME], 0);
  }
  g_object_unref(self);
  return G_SOURCE_REMOVE;
}

// Whether something is preloaded to stand in for functions of the libraries (an allocator, a
// shim). Valgrind's own preloads do not count: it redirects functions by address, not by name.
static gboolean something_preloaded(void) {
  const gchar* env = g_getenv("LD_PRELOAD");
  if (env != nullptr) {
    g_auto(GStrv) entries = g_strsplit_set(env, " :", -1);
    for (gchar** e = entries; *e != nullptr; ++e) {
      g_autofree gchar* name = g_path_get_basename(*e);
      if (**e != '\0' && !g_str_has_prefix(name, "vgpreload_")) return TRUE;
    }
  }
  g_autofree gchar* system_wide = nullptr;
  gsize length = 0;
  return g_file_get_contents("/etc/ld.so.preload", &system_wide, &length, nullptr) &&
         g_strstrip(system_wide)[0] != '\0';
}

// The app library brings gtkmm, whose tens of thousands of symbol references are mostly to
// itself: looked up in the library's own scope first instead of after every library of the
// program, loading it takes less than half the work. Not when something is preloaded, which
// must stand in for the app's calls as well, nor under the address sanitizer, which refuses it.
static int app_library_flags(void) {
  int flags = RTLD_NOW | RTLD_LOCAL;
#if defined(__SANITIZE_ADDRESS__)
  return flags;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return flags;
#endif
#endif
  if (!something_preloaded()) flags |= RTLD_DEEPBIND;
  return flags;
}

static void start_app(OrvelView* self) {
  if (self->started) return;
  self->started = TRUE;
  g_autofree gchar* path =
      g_build_filename(orvel_project_get_lib_dir(self->project), ORVEL_APP_LIBRARY, nullptr);
  self->app_library = dlopen(path, app_library_flags());
  orvel_fonts_wait();
  if (!self->app_library) {
    g_critical("App-Bibliothek %s nicht ladbar: %s", path, dlerror());
    return;
  }
  auto app_main = reinterpret_cast<OrvelAppMain>(dlsym(self->app_library, ORVEL_APP_MAIN_SYMBOL));
  if (!app_main) {
    g_critical("App-Bibliothek %s ohne Einstiegspunkt", path);
    return;
  }
  OrvelAppContext context = {GTK_CONTAINER(self), orvel_project_get_data_dir(self->project),
                             orvel_project_get_entrypoint_arguments(self->project), self,
                             invoke_from_app};
  if (!app_main(&context)) return;
  // The app's first screen is in place: measure it, so that the frame after this idle is the
  // laid-out screen and not an empty window.
  gtk_widget_show_all(GTK_WIDGET(self));
  GtkRequisition minimum, natural;
  gtk_widget_get_preferred_size(GTK_WIDGET(self), &minimum, &natural);
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, emit_first_frame, g_object_ref(self), nullptr);
}

static void orvel_view_realize(GtkWidget* widget) {
  GTK_WIDGET_CLASS(orvel_view_parent_class)->realize(widget);
  start_app(ORVEL_VIEW(widget));
}

static void orvel_view_dispose(GObject* object) {
  OrvelView* self = ORVEL_VIEW(object);
  g_clear_object(&self->project);
  g_clear_object(&self->background);
  g_clear_pointer(&self->registrars, g_hash_table_unref);
  // The app library stays loaded: its widgets and callbacks may outlive the view briefly.
  G_OBJECT_CLASS(orvel_view_parent_class)->dispose(object);
}

static void orvel_view_class_init(OrvelViewClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = orvel_view_dispose;
  GTK_WIDGET_CLASS(klass)->realize = orvel_view_realize;
  view_signals[SIGNAL_FIRST_FRAME] =
      g_signal_new("first-frame", orvel_view_get_type(), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
                   nullptr, G_TYPE_NONE, 0);
}

static void orvel_view_init(OrvelView* self) {
  self->registrars = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_object_unref);
  gtk_orientable_set_orientation(GTK_ORIENTABLE(self), GTK_ORIENTATION_VERTICAL);
  // The focus belongs to the app's controls: a focusable view would be an empty stop for Tab
  // and a nameless object for screen readers, and keys would not reach the app's screens.
  gtk_widget_set_can_focus(GTK_WIDGET(self), FALSE);
}

OrvelView* orvel_view_new(OrvelProject* project) {
  auto* self = ORVEL_VIEW(g_object_new(orvel_view_get_type(), nullptr));
  self->project = ORVEL_PROJECT(g_object_ref(project));
  return self;
}

void orvel_view_set_background_color(OrvelView* self, const GdkRGBA* color) {
  if (!self->background) {
    self->background = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(self)),
                                   GTK_STYLE_PROVIDER(self->background),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  g_autofree gchar* rgba = gdk_rgba_to_string(color);
  g_autofree gchar* css = g_strdup_printf("box { background-color: %s; }", rgba);
  gtk_css_provider_load_from_data(self->background, css, -1, nullptr);
}

OrvelPluginRegistrar* orvel_view_get_registrar_for_plugin(OrvelView* self, const gchar* plugin) {
  auto* registrar =
      static_cast<OrvelPluginRegistrar*>(g_hash_table_lookup(self->registrars, plugin));
  if (!registrar) {
    registrar = orvel_plugin_registrar_new(plugin);
    g_hash_table_insert(self->registrars, g_strdup(plugin), registrar);
  }
  return ORVEL_PLUGIN_REGISTRAR(g_object_ref(registrar));
}

gboolean orvel_view_invoke_plugin(OrvelView* self, const gchar* plugin, const gchar* method,
                                  const gchar* argument) {
  if (!self->registrars) return FALSE;
  auto* registrar =
      static_cast<OrvelPluginRegistrar*>(g_hash_table_lookup(self->registrars, plugin));
  if (!registrar) return FALSE;
  return orvel_plugin_registrar_invoke(registrar, method, argument);
}
