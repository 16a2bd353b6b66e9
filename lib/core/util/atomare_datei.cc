#include "util/atomare_datei.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "util/datei_fehler.h"

namespace fs = std::filesystem;

namespace orvel {

namespace {

void synchronisieren(const fs::path& pfad) {
  const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw DateiFehler(errno);
  if (::fsync(fd) != 0) {
    const int nummer = errno;
    ::close(fd);
    throw DateiFehler(nummer);
  }
  ::close(fd);
}

}  // namespace

AtomareDatei::AtomareDatei(fs::path ziel) : _ziel(std::move(ziel)) {
  _ordner = _ziel.has_parent_path() ? _ziel.parent_path() : fs::path(".");
  std::random_device zufall;
  for (int versuch = 0; versuch < 100; ++versuch) {
    char kennung[16];
    std::snprintf(kennung, sizeof kennung, "%08x", static_cast<unsigned>(zufall()));
    fs::path pfad = _ordner / ("." + _ziel.filename().string() + "." + kennung + ".tmp");
    // 0666 under the umask: the finished file gets the permissions of any other new file.
    const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      _sperre = fd;
      _temporaer = std::move(pfad);
      return;
    }
    if (errno != EEXIST) throw DateiFehler(errno);
  }
  throw DateiFehler(EEXIST, "Im Zielordner ist kein freier Name für eine temporäre Datei.");
}

AtomareDatei::~AtomareDatei() {
  if (!_temporaer.empty()) ::unlink(_temporaer.c_str());
  if (_sperre >= 0) ::close(_sperre);
}

namespace {

// Makes a new name durable. The data is synced already, so a failure here costs at most the
// rename after a crash and is not reported.
void ordnerSynchronisieren(const fs::path& ordner) {
  const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

void AtomareDatei::uebernehmen() {
  if (_temporaer.empty()) return;
  synchronisieren(_temporaer);
  if (::rename(_temporaer.c_str(), _ziel.c_str()) != 0) throw DateiFehler(errno);
  _temporaer.clear();
  ordnerSynchronisieren(_ordner);
}

bool AtomareDatei::uebernehmenAls(const fs::path& ziel) {
  if (_temporaer.empty()) return false;
  synchronisieren(_temporaer);
  if (::renameat2(AT_FDCWD, _temporaer.c_str(), AT_FDCWD, ziel.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throw DateiFehler(errno);
    // A file system without an exclusive rename: a hard link fails as well when the name is
    // taken, and one without links gets the check just before the rename.
    if (::link(_temporaer.c_str(), ziel.c_str()) == 0) {
      ::unlink(_temporaer.c_str());
    } else if (errno == EEXIST) {
      return false;
    } else {
      std::error_code fehler;
      if (fs::exists(ziel, fehler) || fehler) return false;
      if (::rename(_temporaer.c_str(), ziel.c_str()) != 0) throw DateiFehler(errno);
    }
  }
  _temporaer.clear();
  ordnerSynchronisieren(ziel.has_parent_path() ? ziel.parent_path() : fs::path("."));
  return true;
}

bool AtomareDatei::verwaist(const fs::path& temporaer) {
  const int fd = ::open(temporaer.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool frei = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return frei;
}

void AtomareDatei::inhalt(std::span<const unsigned char> bytes) {
  const int fd = ::open(_temporaer.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) throw DateiFehler(errno);
  std::size_t geschrieben = 0;
  while (geschrieben < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + geschrieben, bytes.size() - geschrieben);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int nummer = errno;
      ::close(fd);
      throw DateiFehler(nummer);
    }
    geschrieben += static_cast<std::size_t>(n);
  }
  // Delayed write errors (a full disk over NFS, for example) show up only here.
  if (::close(fd) != 0) throw DateiFehler(errno);
}

void AtomareDatei::schreiben(const fs::path& ziel, std::span<const unsigned char> bytes) {
  AtomareDatei datei(ziel);
  datei.inhalt(bytes);
  datei.uebernehmen();
}

}  // namespace orvel
