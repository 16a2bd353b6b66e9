#include "orvel_engine.h"
#include "orvel_plugin_registrar_private.h"

struct _OrvelPluginRegistrar {
  GObject parent_instance;
  gchar* name;
  OrvelMethodHandler handler;
  gpointer user_data;
  GDestroyNotify destroy;
};

G_DEFINE_TYPE(OrvelPluginRegistrar, orvel_plugin_registrar, G_TYPE_OBJECT)

static void orvel_plugin_registrar_finalize(GObject* object) {
  OrvelPluginRegistrar* self = ORVEL_PLUGIN_REGISTRAR(object);
  if (self->destroy) self->destroy(self->user_data);
  g_free(self->name);
  G_OBJECT_CLASS(orvel_plugin_registrar_parent_class)->finalize(object);
}

static void orvel_plugin_registrar_class_init(OrvelPluginRegistrarClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = orvel_plugin_registrar_finalize;
}

static void orvel_plugin_registrar_init(OrvelPluginRegistrar*) {}

OrvelPluginRegistrar* orvel_plugin_registrar_new(const gchar* name) {
  auto* self = ORVEL_PLUGIN_REGISTRAR(g_object_new(orvel_plugin_registrar_get_type(), nullptr));
  self->name = g_strdup(name);
  return self;
}

void orvel_plugin_registrar_set_method_handler(OrvelPluginRegistrar* self,
                                               OrvelMethodHandler handler, gpointer user_data,
                                               GDestroyNotify destroy) {
  if (self->destroy) self->destroy(self->user_data);
  self->handler = handler;
  self->user_data = user_data;
  self->destroy = destroy;
}

const gchar* orvel_plugin_registrar_get_name(OrvelPluginRegistrar* self) { return self->name; }

gboolean orvel_plugin_registrar_invoke(OrvelPluginRegistrar* self, const gchar* method,
                                       const gchar* argument) {
  if (!self->handler) return FALSE;
  return self->handler(method, argument, self->user_data);
}
