#include "eigene_mounts.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvel::test {

namespace {

std::string systemFehler(const char* was) { return std::string(was) + ": " + std::strerror(errno); }

}  // namespace

EigeneMounts::~EigeneMounts() { aushaengen(); }

std::string EigeneMounts::_eigenerNamensraum() {
  // Once per process: every later mount of this thread and its children stays inside.
  static const std::string fehler = []() -> std::string {
    if (::geteuid() != 0) return "mounting needs root";
    if (::unshare(CLONE_NEWNS) != 0) return systemFehler("unshare(CLONE_NEWNS)");
    // Without this, mounts would still propagate back to the shared parent namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return systemFehler("mount --make-rprivate /");
    }
    return "";
  }();
  return fehler;
}

std::string EigeneMounts::tmpfs(const std::filesystem::path& punkt, const std::string& groesse) {
  if (auto fehler = _eigenerNamensraum(); !fehler.empty()) return fehler;
  const std::string optionen = "size=" + groesse;
  if (::mount("tmpfs", punkt.c_str(), "tmpfs", 0, optionen.c_str()) != 0) {
    return systemFehler("mount -t tmpfs");
  }
  _punkte.push_back(punkt);
  return "";
}

std::string EigeneMounts::nurLesbar(const std::filesystem::path& pfad) {
  if (auto fehler = _eigenerNamensraum(); !fehler.empty()) return fehler;
  // A bind mount onto itself gives the path a mount of its own, which can then be made
  // read-only without touching anything else of the file system below.
  if (::mount(pfad.c_str(), pfad.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    return systemFehler("mount --bind");
  }
  _punkte.push_back(pfad);
  if (::mount(nullptr, pfad.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    return systemFehler("mount -o remount,bind,ro");
  }
  return "";
}

void EigeneMounts::aushaengen() {
  while (!_punkte.empty()) {
    ::umount2(_punkte.back().c_str(), MNT_DETACH);
    _punkte.pop_back();
  }
}

}  // namespace orvel::test
