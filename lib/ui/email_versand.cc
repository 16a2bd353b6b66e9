#include "email_versand.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace orvel {

namespace {

using Fertig = std::function<void(std::optional<std::string>)>;

struct Auftrag {
  std::string adresse, betreff, text, anhang;
  Fertig fertig;
};

void ende(Auftrag* auftrag, std::optional<std::string> grund) {
  std::unique_ptr<Auftrag> weg(auftrag);
  if (weg->fertig) weg->fertig(std::move(grund));
}

void perXdgEmail(Auftrag* auftrag) {
  std::vector<std::string> argumente = {"xdg-email", "--utf8",      "--subject", auftrag->betreff,
                                        "--body",    auftrag->text, "--attach",  auftrag->anhang};
  if (!auftrag->adresse.empty()) argumente.push_back(auftrag->adresse);
  std::vector<char*> argv;
  for (std::string& a : argumente) argv.push_back(a.data());
  argv.push_back(nullptr);
  GPid pid = 0;
  GError* fehler = nullptr;
  if (!g_spawn_async(nullptr, argv.data(), nullptr,
                     static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                     nullptr, nullptr, &pid, &fehler)) {
    g_clear_error(&fehler);
    ende(auftrag, std::string("kein E-Mail-Programm gefunden"));
    return;
  }
  g_child_watch_add(
      pid,
      [](GPid kind, gint status, gpointer daten) {
        g_spawn_close_pid(kind);
        auto* a = static_cast<Auftrag*>(daten);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
          ende(a, std::nullopt);
        } else {
          ende(a, std::string("das E-Mail-Programm hat die Nachricht nicht angenommen"));
        }
      },
      auftrag);
}

// The portal's request takes the file as an open descriptor, so that a sandboxed mail program
// may read it.
bool perPortal(Auftrag* auftrag) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  GVariant* version = nullptr;
  {
    GVariant* antwort = g_dbus_connection_call_sync(
        bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.freedesktop.portal.Email", "version"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, nullptr);
    if (antwort) {
      g_variant_get(antwort, "(v)", &version);
      g_variant_unref(antwort);
    }
  }
  // Several addresses and descriptors came with version 3; older ones are left to xdg-email.
  const bool taugt = version && g_variant_is_of_type(version, G_VARIANT_TYPE_UINT32) &&
                     g_variant_get_uint32(version) >= 3;
  if (version) g_variant_unref(version);
  const int fd = taugt ? ::open(auftrag->anhang.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0) {
    g_object_unref(bus);
    return false;
  }
  GUnixFDList* fds = g_unix_fd_list_new();
  const int stelle = g_unix_fd_list_append(fds, fd, nullptr);
  ::close(fd);
  GVariantBuilder optionen;
  g_variant_builder_init(&optionen, G_VARIANT_TYPE_VARDICT);
  if (!auftrag->adresse.empty()) {
    const char* adressen[] = {auftrag->adresse.c_str(), nullptr};
    g_variant_builder_add(&optionen, "{sv}", "addresses", g_variant_new_strv(adressen, 1));
  }
  g_variant_builder_add(&optionen, "{sv}", "subject",
                        g_variant_new_string(auftrag->betreff.c_str()));
  g_variant_builder_add(&optionen, "{sv}", "body", g_variant_new_string(auftrag->text.c_str()));
  GVariantBuilder dateien;
  g_variant_builder_init(&dateien, G_VARIANT_TYPE("ah"));
  g_variant_builder_add(&dateien, "h", stelle);
  g_variant_builder_add(&optionen, "{sv}", "attachment_fds", g_variant_builder_end(&dateien));
  g_dbus_connection_call_with_unix_fd_list(
      bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
      "org.freedesktop.portal.Email", "ComposeEmail", g_variant_new("(sa{sv})", "", &optionen),
      G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, fds, nullptr,
      [](GObject* quelle, GAsyncResult* ergebnis, gpointer daten) {
        auto* a = static_cast<Auftrag*>(daten);
        GError* fehler = nullptr;
        GVariant* antwort = g_dbus_connection_call_with_unix_fd_list_finish(
            G_DBUS_CONNECTION(quelle), nullptr, ergebnis, &fehler);
        if (antwort) {
          g_variant_unref(antwort);
          ende(a, std::nullopt);
        } else {
          g_clear_error(&fehler);
          perXdgEmail(a);
        }
      },
      auftrag);
  g_object_unref(fds);
  g_object_unref(bus);
  return true;
}

}  // namespace

void emailMitAnhang(const std::string& adresse, const std::string& betreff, const std::string& text,
                    const std::string& anhang, Fertig fertig) {
  auto* auftrag = new Auftrag{adresse, betreff, text, anhang, std::move(fertig)};
  if (!perPortal(auftrag)) perXdgEmail(auftrag);
}

}  // namespace orvel
