#pragma once

#include "orvel_engine.h"

OrvelPluginRegistrar* orvel_plugin_registrar_new(const gchar* name);
gboolean orvel_plugin_registrar_invoke(OrvelPluginRegistrar* registrar, const gchar* method,
                                       const gchar* argument);
