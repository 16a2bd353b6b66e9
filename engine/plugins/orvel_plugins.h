#pragma once

#include "orvel_engine.h"

// Names under which the runner registers the native plug-ins and the app finds them.
#define ORVEL_PLUGIN_FILE_SAVER "file_saver"
#define ORVEL_PLUGIN_LOCALIZATION "localization"
#define ORVEL_PLUGIN_PRINTING "printing"
#define ORVEL_PLUGIN_URL_LAUNCHER "url_launcher"

void file_saver_plugin_register_with_registrar(OrvelPluginRegistrar* registrar);
void localization_plugin_register_with_registrar(OrvelPluginRegistrar* registrar);
void printing_plugin_register_with_registrar(OrvelPluginRegistrar* registrar);
void url_launcher_plugin_register_with_registrar(OrvelPluginRegistrar* registrar);
