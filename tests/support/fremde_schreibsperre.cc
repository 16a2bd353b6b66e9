#include "fremde_schreibsperre.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "db/connection.h"

extern char** environ;

namespace orvel::test {

namespace {

// BEGIN IMMEDIATE takes the same lock a writer holds until its commit: others may read, no
// one else may start a write.
constexpr const char* kHalter = R"(import sqlite3, sys
verbindung = sqlite3.connect(sys.argv[1], isolation_level=None)
verbindung.execute("BEGIN IMMEDIATE")
print("gesperrt", flush=True)
sys.stdin.read()
)";

constexpr int kStartFristMs = 10000;

void schliesse(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Waits for the child's first line; false when it ends or stays silent too long.
bool wartetAufMeldung(int fd) {
  std::string gelesen;
  const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartFristMs);
  while (gelesen.find('\n') == std::string::npos) {
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
        ende - std::chrono::steady_clock::now());
    if (rest.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int bereit = ::poll(&p, 1, static_cast<int>(rest.count()));
    if (bereit < 0 && errno == EINTR) continue;
    if (bereit <= 0) return false;
    char puffer[64];
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    gelesen.append(puffer, static_cast<std::size_t>(n));
  }
  return gelesen.starts_with("gesperrt");
}

}  // namespace

FremdeSchreibsperre::FremdeSchreibsperre(const std::string& datenbankPfad)
    : _vorherMs(db::Connection::busyTimeoutMs()) {
  // Close-on-exec keeps our ends out of every other child, so that closing them here is
  // what the holder sees as the end of its input.
  int eingabe[2], ausgabe[2];
  if (::pipe2(eingabe, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
  if (::pipe2(ausgabe, O_CLOEXEC) != 0) {
    ::close(eingabe[0]);
    ::close(eingabe[1]);
    throw std::runtime_error("pipe2");
  }
  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_adddup2(&aktionen, eingabe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&aktionen, ausgabe[1], STDOUT_FILENO);
  const char* argumente[] = {"/usr/bin/python3", "-c", kHalter, datenbankPfad.c_str(), nullptr};
  const int fehler = posix_spawn(&_prozess, argumente[0], &aktionen, nullptr,
                                 const_cast<char* const*>(argumente), environ);
  posix_spawn_file_actions_destroy(&aktionen);
  ::close(eingabe[0]);
  ::close(ausgabe[1]);
  _eingabe = eingabe[1];
  int meldung = ausgabe[0];
  if (fehler != 0) {
    _prozess = -1;
    schliesse(_eingabe);
    schliesse(meldung);
    throw std::runtime_error("/usr/bin/python3 lässt sich nicht starten");
  }
  const bool gesperrt = wartetAufMeldung(meldung);
  schliesse(meldung);
  if (!gesperrt) {
    freigeben();
    throw std::runtime_error("der zweite Prozess hat die Schreibsperre nicht bekommen");
  }
  db::Connection::setBusyTimeoutMs(kKurzeWarteMs);
}

FremdeSchreibsperre::~FremdeSchreibsperre() { freigeben(); }

void FremdeSchreibsperre::freigeben() {
  if (_prozess < 0) return;
  schliesse(_eingabe);
  int status = 0;
  // The holder ends by itself once its input is closed; a hung one is killed after a while.
  const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (::waitpid(_prozess, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > frist) {
      ::kill(_prozess, SIGKILL);
      ::waitpid(_prozess, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  _prozess = -1;
  db::Connection::setBusyTimeoutMs(_vorherMs);
}

}  // namespace orvel::test
