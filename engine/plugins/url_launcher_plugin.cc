#include "orvel_plugins.h"

// "launch" hands the address to the desktop's default handler (mail program, browser). The
// launch itself is asynchronous; a failure is only logged, the app does not wait for it.
static void launched(GObject*, GAsyncResult* result, gpointer uri) {
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
    g_message("Adresse %s nicht geöffnet: %s", static_cast<gchar*>(uri), error->message);
  }
  g_free(uri);
}

static gboolean handle(const gchar* method, const gchar* argument, gpointer) {
  if (g_strcmp0(method, "launch") != 0 || argument == nullptr) return FALSE;
  g_autofree gchar* scheme = g_uri_parse_scheme(argument);
  if (scheme == nullptr) return FALSE;
  g_app_info_launch_default_for_uri_async(argument, nullptr, nullptr, launched, g_strdup(argument));
  return TRUE;
}

void url_launcher_plugin_register_with_registrar(OrvelPluginRegistrar* registrar) {
  orvel_plugin_registrar_set_method_handler(registrar, handle, nullptr, nullptr);
}
