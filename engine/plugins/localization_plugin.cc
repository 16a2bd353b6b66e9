#include "orvel_plugins.h"

// Registered so the app could reach it; the app does not call it (it uses the desktop portal
// and its own code for this), so every call reports that nothing was done.
static gboolean handle(const gchar*, const gchar*, gpointer) { return FALSE; }

void localization_plugin_register_with_registrar(OrvelPluginRegistrar* registrar) {
  orvel_plugin_registrar_set_method_handler(registrar, handle, nullptr, nullptr);
}
