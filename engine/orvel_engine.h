#pragma once

// Our own small app engine: it finds the app library and its data beside the program, runs the
// app inside a GTK container ("view"), and keeps a registry of native plug-ins.

#include <gtk/gtk.h>

G_BEGIN_DECLS

// ---- project: where the app library and its data live, and the app's entry arguments.
G_DECLARE_FINAL_TYPE(OrvelProject, orvel_project, ORVEL, PROJECT, GObject)
OrvelProject* orvel_project_new(void);
void orvel_project_set_entrypoint_arguments(OrvelProject* project, char** arguments);
const gchar* orvel_project_get_lib_dir(OrvelProject* project);
const gchar* orvel_project_get_data_dir(OrvelProject* project);
gchar** orvel_project_get_entrypoint_arguments(OrvelProject* project);

// ---- plug-in registrar: what one native plug-in gets to make itself reachable by the app.
typedef gboolean (*OrvelMethodHandler)(const gchar* method, const gchar* argument, gpointer user_data);
G_DECLARE_FINAL_TYPE(OrvelPluginRegistrar, orvel_plugin_registrar, ORVEL, PLUGIN_REGISTRAR, GObject)
void orvel_plugin_registrar_set_method_handler(OrvelPluginRegistrar* registrar,
                                               OrvelMethodHandler handler, gpointer user_data,
                                               GDestroyNotify destroy);
const gchar* orvel_plugin_registrar_get_name(OrvelPluginRegistrar* registrar);

// ---- view: the container the app fills. Emits "first-frame" once, when the app's first
// screen has been built and laid out. It is also the plug-in registry.
G_DECLARE_FINAL_TYPE(OrvelView, orvel_view, ORVEL, VIEW, GtkBox)
OrvelView* orvel_view_new(OrvelProject* project);
void orvel_view_set_background_color(OrvelView* view, const GdkRGBA* color);
// Returns a new reference to the registrar for the named plug-in.
OrvelPluginRegistrar* orvel_view_get_registrar_for_plugin(OrvelView* view, const gchar* plugin);
// Calls a registered plug-in's handler; FALSE when the plug-in or method is unknown or failed.
gboolean orvel_view_invoke_plugin(OrvelView* view, const gchar* plugin, const gchar* method,
                                  const gchar* argument);

// ---- fonts: fontconfig's configuration and caches, loaded on a thread of their own from the
// first moment of the process, so that on a second core they are ready when the app first needs
// them. The view waits for them before it starts the app (no second load on the main thread).
void orvel_fonts_load_in_background(void);
void orvel_fonts_wait(void);

// ---- what the app library exports. The view calls it when it is realised.
typedef struct {
  GtkContainer* container;
  const gchar* data_dir;
  gchar** arguments;  // owned by the runner; valid for the whole run
  gpointer registry;
  gboolean (*invoke_plugin)(gpointer registry, const gchar* plugin, const gchar* method,
                            const gchar* argument);
} OrvelAppContext;

// Returns TRUE when the app's first screen is in the container; FALSE when start-up failed
// (the app has told the user why and will end the process).
typedef gboolean (*OrvelAppMain)(const OrvelAppContext* context);
#define ORVEL_APP_MAIN_SYMBOL "orvel_app_main"
#define ORVEL_APP_LIBRARY "liborvel_app.so"

G_END_DECLS
