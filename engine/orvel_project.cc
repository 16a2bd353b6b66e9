#include <unistd.h>

#include "orvel_engine.h"

struct _OrvelProject {
  GObject parent_instance;
  gchar* lib_dir;
  gchar* data_dir;
  gchar** arguments;
};

G_DEFINE_TYPE(OrvelProject, orvel_project, G_TYPE_OBJECT)

static void orvel_project_finalize(GObject* object) {
  OrvelProject* self = ORVEL_PROJECT(object);
  g_free(self->lib_dir);
  g_free(self->data_dir);
  g_strfreev(self->arguments);
  G_OBJECT_CLASS(orvel_project_parent_class)->finalize(object);
}

static void orvel_project_class_init(OrvelProjectClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = orvel_project_finalize;
}

static void orvel_project_init(OrvelProject* self) {
  // The program's own location decides where its library and data are, not the working dir.
  g_autofree gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
  g_autofree gchar* dir = exe ? g_path_get_dirname(exe) : g_get_current_dir();
  self->lib_dir = g_build_filename(dir, "lib", nullptr);
  self->data_dir = g_build_filename(dir, "data", nullptr);
  self->arguments = g_new0(gchar*, 1);
}

OrvelProject* orvel_project_new(void) {
  return ORVEL_PROJECT(g_object_new(orvel_project_get_type(), nullptr));
}

void orvel_project_set_entrypoint_arguments(OrvelProject* self, char** arguments) {
  g_strfreev(self->arguments);
  self->arguments = arguments ? g_strdupv(arguments) : g_new0(gchar*, 1);
}

const gchar* orvel_project_get_lib_dir(OrvelProject* self) { return self->lib_dir; }
const gchar* orvel_project_get_data_dir(OrvelProject* self) { return self->data_dir; }
gchar** orvel_project_get_entrypoint_arguments(OrvelProject* self) { return self->arguments; }
