#include "abgleich/abgleich.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

#include "abgleich/abgleich_datei.h"
#include "daten/migrationen.h"
#include "daten/write_transaction.h"
#include "db/db_error.h"

namespace fs = std::filesystem;

namespace orvel::abgleich {

namespace {

constexpr const char* kRechner = "rechner";
constexpr const char* kUhr = "uhr";
constexpr const char* kOrdner = "ordner";

// Written under a temporary name, flushed, renamed and the folder flushed: the sync engine
// never sees half a file of ours, and a file once there is never written again.
void schreibeEndgueltig(const fs::path& ziel, const std::string& inhalt) {
  const fs::path temp = ziel.parent_path() / ("." + ziel.filename().string() + ".tmp");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error(g_strerror(errno));
  std::size_t geschrieben = 0;
  while (geschrieben < inhalt.size()) {
    const ssize_t n = ::write(fd, inhalt.data() + geschrieben, inhalt.size() - geschrieben);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int fehler = errno;
      ::close(fd);
      throw std::runtime_error(g_strerror(fehler));
    }
    geschrieben += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error(g_strerror(errno));
  fs::rename(temp, ziel);
  const int ordner = ::open(ziel.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (ordner >= 0) {
    ::fsync(ordner);
    ::close(ordner);
  }
}

std::string rechnerName() {
  const char* name = g_get_host_name();
  return name != nullptr ? name : "";
}

bool leseDatei(const fs::path& pfad, std::string& text) {
  std::ifstream in(pfad, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

}  // namespace

std::optional<std::string> ordnerUngeeignet(const fs::path& ordner, const fs::path& datenbankOrdner,
                                            const fs::path& sicherungsOrdner) {
  if (!ordner.is_absolute()) return "Bitte einen Ordner mit vollständigem Pfad wählen.";
  const auto innen = [](const fs::path& a, const fs::path& b) {
    // Whether a is b or lies inside it.
    auto ia = a.begin();
    for (auto ib = b.begin(); ib != b.end(); ++ib, ++ia) {
      if (ib->empty()) continue;
      if (ia == a.end() || *ia != *ib) return false;
    }
    return true;
  };
  std::error_code f;
  const fs::path o = fs::weakly_canonical(ordner, f).lexically_normal();
  for (const auto& [anderer, text] : {std::pair{datenbankOrdner, "den Ordner der Datenbank"},
                                      std::pair{sicherungsOrdner, "den Ordner der Sicherungen"}}) {
    if (anderer.empty()) continue;
    const fs::path a = fs::weakly_canonical(anderer, f).lexically_normal();
    if (innen(o, a) || innen(a, o)) {
      return std::string("Der Abgleichsordner darf ") + text +
             " weder enthalten noch in ihm liegen: Die Synchronisation würde die laufende "
             "Datenbank kopieren und beschädigen. Bitte einen eigenen Ordner wählen.";
    }
  }
  return std::nullopt;
}

// The others' files read ahead on the worker, by path, with the size and time they had then:
// a file the sync engine has changed since is read again.
struct Abgleich::Vorrat {
  struct Eintrag {
    std::uintmax_t groesse = 0;
    fs::file_time_type zeit;
    std::shared_ptr<const Datei> datei;
  };
  std::mutex mutex;
  std::map<fs::path, Eintrag> dateien;
};

Abgleich::Abgleich(std::function<fs::path()> ordner, Uhr& uhr)
    : _ordner(std::move(ordner)), _uhr(uhr), _vorrat(std::make_shared<Vorrat>()) {}

namespace {

bool istFremderOrdner(const fs::directory_entry& eintrag, const std::string& eigener) {
  const std::string name = eintrag.path().filename().string();
  // The sync engine's own files and folders (.stfolder, .stignore, its temporary files).
  if (name.empty() || name[0] == '.' || name.starts_with("~syncthing~")) return false;
  return eintrag.is_directory() && name != eigener;
}

}  // namespace

Lesefehler Abgleich::_lies(const fs::path& pfad, std::shared_ptr<const Datei>& datei) {
  {
    std::lock_guard<std::mutex> sperre(_vorrat->mutex);
    const auto it = _vorrat->dateien.find(pfad);
    if (it != _vorrat->dateien.end()) {
      std::error_code f1, f2;
      if (fs::file_size(pfad, f1) == it->second.groesse &&
          fs::last_write_time(pfad, f2) == it->second.zeit && !f1 && !f2) {
        datei = it->second.datei;
        return Lesefehler::keiner;
      }
      _vorrat->dateien.erase(it);
    }
  }
  std::string text;
  auto neu = std::make_shared<Datei>();
  const Lesefehler fehler = leseDatei(pfad, text) ? lies(text, *neu) : Lesefehler::unvollstaendig;
  datei = std::move(neu);
  return fehler;
}

WorkerJob Abgleich::abgleichenImHintergrund(daten::Database& database) {
  const fs::path ordner = _ordner();
  std::map<std::string, std::int64_t> gelesen;
  std::error_code fehler;
  if (!ordner.empty() && fs::is_directory(ordner, fehler)) {
    db::Connection c = database.open();
    daten::AbgleichRepository repo(c);
    for (const auto& e : fs::directory_iterator(ordner, fehler)) {
      if (istFremderOrdner(e, _rechner)) {
        const std::string name = e.path().filename().string();
        gelesen[name] = repo.gelesenBis(name);
      }
    }
  }
  auto work = [vorrat = _vorrat, ordner, gelesen](Progress& progress) {
    std::vector<fs::path> neue;
    for (const auto& [rechner, bis] : gelesen) {
      std::error_code f;
      for (const auto& d : fs::directory_iterator(ordner / rechner, f)) {
        const std::string n = d.path().filename().string();
        const auto folge = folgeAusName(n);
        if (folge && *folge > bis) neue.push_back(d.path());
      }
    }
    progress.setTotal(static_cast<int>(neue.size()));
    for (const fs::path& pfad : neue) {
      progress.check();
      std::error_code f1, f2;
      const std::uintmax_t groesse = fs::file_size(pfad, f1);
      const fs::file_time_type zeit = fs::last_write_time(pfad, f2);
      std::string text;
      auto datei = std::make_shared<Datei>();
      if (!f1 && !f2 && leseDatei(pfad, text) && text.size() == groesse &&
          lies(text, *datei) == Lesefehler::keiner) {
        std::lock_guard<std::mutex> sperre(vorrat->mutex);
        vorrat->dateien[pfad] = {groesse, zeit, std::move(datei)};
      }
      progress.advance();
    }
  };
  auto done = [this, lebt = std::weak_ptr<bool>(_lebt), &database](std::exception_ptr f) {
    if (!lebt.lock()) return;
    try {
      if (!f) abgleichen(database);
    } catch (const std::exception&) {
      // A folder gone or unreadable: the notes say so at the next round.
    }
    std::lock_guard<std::mutex> sperre(_vorrat->mutex);
    _vorrat->dateien.clear();
  };
  return WorkerJob{kWirdGelesen, std::move(work), std::move(done), {}};
}

std::string Abgleich::_tick() {
  const std::int64_t jetzt = _uhr.jetztMs();
  if (jetzt > _uhrMs) {
    _uhrMs = jetzt;
    _uhrZaehler = 0;
  } else {
    ++_uhrZaehler;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%012llx%04llx-", static_cast<unsigned long long>(_uhrMs),
                static_cast<unsigned long long>(_uhrZaehler & 0xffff));
  return text + _rechner;
}

// A clock of another computer that runs ahead pulls this one along: a change made here after
// one taken from there is always the later one, whatever the two system clocks say.
void Abgleich::_sieh(const std::string& uhr) {
  if (uhr.size() < 16) return;
  const std::int64_t ms =
      static_cast<std::int64_t>(std::strtoull(uhr.substr(0, 12).c_str(), nullptr, 16));
  const std::int64_t zaehler =
      static_cast<std::int64_t>(std::strtoull(uhr.substr(12, 4).c_str(), nullptr, 16));
  if (ms > _uhrMs || (ms == _uhrMs && zaehler > _uhrZaehler)) {
    _uhrMs = ms;
    _uhrZaehler = zaehler;
  }
}

namespace {

void ladeEigenes(daten::AbgleichRepository& repo, std::string& rechner, std::int64_t& ms,
                 std::int64_t& zaehler) {
  if (rechner.empty()) {
    if (auto r = repo.eigenerWert(kRechner)) {
      rechner = *r;
    } else {
      gchar* neu = g_uuid_string_random();
      rechner = neu;
      g_free(neu);
      repo.setzeEigenenWert(kRechner, rechner);
    }
  }
  if (ms < 0) {
    ms = 0;
    if (auto u = repo.eigenerWert(kUhr)) {
      long long m = 0, z = 0;
      if (std::sscanf(u->c_str(), "%lld:%lld", &m, &z) == 2) {
        ms = m;
        zaehler = z;
      }
    }
  }
}

void speichereUhr(daten::AbgleichRepository& repo, std::int64_t ms, std::int64_t zaehler) {
  repo.setzeEigenenWert(kUhr, std::to_string(ms) + ":" + std::to_string(zaehler));
}

}  // namespace

void Abgleich::imSchreiben(daten::WriteTransaction& t, const daten::Change& change) {
  if (_amAnwenden) return;
  const fs::path ordner = _ordner();
  if (ordner.empty()) return;
  daten::AbgleichRepository repo(t.connection());
  ladeEigenes(repo, _rechner, _uhrMs, _uhrZaehler);
  const std::string uhr = _tick();
  std::vector<Zeile> zeilen;
  bool schnappschuss = false;
  if (change.everything() || _ersetzen > 0 || repo.eigenerWert(kOrdner) != ordner.string()) {
    // The first time with this folder, and after a restore: everything goes out, and only
    // as what it is (a snapshot removes nothing on the others).
    zeilen = repo.alles(uhr);
    schnappschuss = true;
    repo.setzeEigenenWert(kOrdner, ordner.string());
  } else {
    // Each row once, as it stands at the commit.
    std::vector<std::pair<daten::Table, std::int64_t>> rows;
    std::vector<bool> entfernt;
    std::map<std::pair<daten::Table, std::int64_t>, std::size_t> gesehen;
    for (const daten::Change::Row& r : change.rows()) {
      const auto k = std::pair{r.table, r.id};
      const auto it = gesehen.find(k);
      if (it == gesehen.end()) {
        gesehen.emplace(k, rows.size());
        rows.push_back(k);
        entfernt.push_back(r.kind == daten::ChangeKind::remove);
      } else {
        entfernt[it->second] = r.kind == daten::ChangeKind::remove;
      }
    }
    zeilen = repo.aenderungen(rows, entfernt, uhr);
  }
  speichereUhr(repo, _uhrMs, _uhrZaehler);
  if (_geschrieben > 0) repo.ausgangBis(_geschrieben);
  if (!zeilen.empty()) repo.ausgangEinfuegen(schnappschuss, zeilenText(zeilen), _ersetzen);
  if (_wiederhergestellt) {
    const auto weg = repo.weggefallen(uhr);
    if (!weg.empty()) repo.ausgangWiederhergestellt(zeilenText(weg));
  }
}

void Abgleich::nachCommit(daten::Database& database, const daten::Change&) {
  if (_amAnwenden || _ordner().empty()) return;
  try {
    _schreibeAusgang(database);
  } catch (const std::exception& e) {
    _hinweis("ausgang", std::string("Die Änderungen ließen sich nicht in den Abgleichsordner "
                                    "schreiben; das geschieht beim nächsten Start: ") +
                            e.what());
  }
  if (!_nurSenden) abgleichen(database);
}

void Abgleich::nachholen(daten::Database& database) {
  if (_ordner().empty()) return;
  // Before the first frame only what this computer owes the others goes out; taking theirs
  // (a whole snapshot on a new computer) waits for abgleichen after it.
  _nurSenden = true;
  try {
    ordnerGesetzt(database);
  } catch (...) {
    _nurSenden = false;
    throw;
  }
  _nurSenden = false;
  try {
    _verdichte(database);
  } catch (const std::exception&) {
    // The files stay as they are; the next start tries again.
  }
}

namespace {

std::map<std::string, std::int64_t> lesePositionen(const fs::path& datei) {
  std::map<std::string, std::int64_t> positionen;
  std::ifstream in(datei);
  std::string rechner;
  long long folge = 0;
  while (in >> rechner >> folge) positionen[rechner] = folge;
  return positionen;
}

}  // namespace

// How far this computer has read the others, in its own subfolder: the others fold their
// files once every computer is past them.
void Abgleich::_schreibePositionen(daten::Database& database) {
  if (_rechner.empty()) return;
  const fs::path ordner = _ordner();
  std::string text;
  std::error_code fehler;
  for (const auto& e : fs::directory_iterator(ordner, fehler)) {
    const std::string name = e.path().filename().string();
    if (!e.is_directory() || name.empty() || name[0] == '.' || name == _rechner) continue;
    db::Connection c = database.open();
    text += name + " " + std::to_string(daten::AbgleichRepository(c).gelesenBis(name)) + "\n";
  }
  fs::create_directories(ordner / _rechner);
  const fs::path datei = ordner / _rechner / kPositionen;
  std::string bisher;
  if (leseDatei(datei, bisher) && bisher == text) return;
  schreibeEndgueltig(datei, text);
}

void Abgleich::_verdichte(daten::Database& database) {
  const fs::path ordner = _ordner();
  const fs::path eigene = ordner / _rechner;
  std::set<std::int64_t> folgen;
  std::error_code fehler;
  for (const auto& e : fs::directory_iterator(eigene, fehler)) {
    if (auto f = folgeAusName(e.path().filename().string())) folgen.insert(*f);
  }
  if (static_cast<int>(folgen.size()) < _verdichtenAb) return;
  const std::int64_t bis = *folgen.rbegin();
  int andere = 0;
  for (const auto& e : fs::directory_iterator(ordner, fehler)) {
    const std::string name = e.path().filename().string();
    if (!e.is_directory() || name.empty() || name[0] == '.' || name == _rechner) continue;
    ++andere;
    const auto positionen = lesePositionen(e.path() / kPositionen);
    const auto it = positionen.find(_rechner);
    if (it == positionen.end() || it->second < bis) return;
  }
  if (andere == 0) return;
  _ersetzen = bis;
  try {
    daten::WriteTransaction t(database);
    t.commit();
  } catch (...) {
    _ersetzen = 0;
    throw;
  }
  _ersetzen = 0;
  // Only once the snapshot is out do the files it stands for go.
  if (!fs::exists(eigene / dateiName(bis + 1))) return;
  for (std::int64_t f : folgen) fs::remove(eigene / dateiName(f), fehler);
}

void Abgleich::ordnerGesetzt(daten::Database& database) {
  if (_ordner().empty()) return;
  // An empty write: the hook sends what is not out yet (everything, for a new folder).
  daten::WriteTransaction t(database);
  t.commit();
}

void Abgleich::wiederhergestelltenStandSenden(daten::Database& database) {
  if (_ordner().empty()) return;
  _wiederhergestellt = true;
  try {
    daten::WriteTransaction t(database);
    t.commit();
  } catch (...) {
    _wiederhergestellt = false;
    throw;
  }
  _wiederhergestellt = false;
}

std::string Abgleich::rechner(daten::Database& database) {
  if (_rechner.empty()) {
    daten::WriteTransaction t(database);
    daten::AbgleichRepository repo(t.connection());
    ladeEigenes(repo, _rechner, _uhrMs, _uhrZaehler);
    t.commit();
  }
  return _rechner;
}

void Abgleich::_schreibeAusgang(daten::Database& database) {
  const fs::path ordner = _ordner() / _rechner;
  if (_rechner.empty()) return;
  fs::create_directories(ordner);
  std::vector<daten::AbgleichRepository::Ausgang> offen;
  std::int64_t vergeben = 0;
  {
    db::Connection c = database.open();
    daten::AbgleichRepository repo(c);
    vergeben = repo.hoechsteVergebeneFolge();
    if (_geschrieben < 0 || _geschriebenIn != ordner) {
      _geschrieben = 0;
      for (const auto& e : fs::directory_iterator(ordner)) {
        if (auto f = folgeAusName(e.path().filename().string())) {
          _geschrieben = std::max(_geschrieben, *f);
        }
      }
      _geschriebenIn = ordner;
    }
    offen = repo.ausgangAb(_geschrieben);
  }
  // Files of this computer's name that it never numbered: a copy of this database runs on
  // another computer. Their files stay theirs; this one goes on under a name of its own.
  if (_geschrieben > vergeben) {
    _alsNeuerRechner(database, vergeben);
    return;
  }
  for (const auto& a : offen) {
    const fs::path ziel = ordner / dateiName(a.folge);
    if (fs::exists(ziel)) {
      _alsNeuerRechner(database, a.folge - 1);
      return;
    }
    Datei kopf{_rechner,        rechnerName(),
               a.folge,         daten::aktuelleSchemaVersion(),
               a.schnappschuss, {},
               a.ersetztBis,    a.wiederhergestellt};
    schreibeEndgueltig(ziel, dateiText(kopf, a.inhalt));
    _geschrieben = a.folge;
  }
  _hinweis("ausgang", std::nullopt);
}

void Abgleich::_alsNeuerRechner(daten::Database& database, std::int64_t eigeneBis) {
  const std::string alter = _rechner;
  {
    _amAnwenden = true;
    try {
      daten::WriteTransaction t(database);
      daten::AbgleichRepository repo(t.connection());
      gchar* neu = g_uuid_string_random();
      _rechner = neu;
      g_free(neu);
      repo.setzeEigenenWert(kRechner, _rechner);
      // What the copy wrote beyond the common past is another computer's now.
      repo.setzeGelesen(alter, eigeneBis);
      repo.setzeEigenenWert(kOrdner, "");
      repo.neueFolge();
      t.commit();
    } catch (...) {
      _amAnwenden = false;
      _rechner = alter;
      throw;
    }
    _amAnwenden = false;
  }
  _geschrieben = -1;
  _hinweis("kopie-der-datenbank",
           "Im Abgleichsordner schreibt ein anderer Computer unter dem Namen dieses Computers: "
           "Die Datenbank wurde wohl kopiert. Dieser Computer gleicht nun unter einem eigenen "
           "Namen ab und schickt seine Daten noch einmal.");
  // Everything goes out again under the new name.
  ordnerGesetzt(database);
}

int Abgleich::abgleichen(daten::Database& database) {
  const fs::path ordner = _ordner();
  if (ordner.empty() || _amAnwenden) return 0;
  std::error_code fehler;
  if (!fs::is_directory(ordner, fehler)) return 0;
  _amAnwenden = true;
  int angewendet = 0;
  try {
    // A file may point at rows that another computer's file brings: another round after any
    // progress, until none is made.
    for (bool weiter = true; weiter;) {
      weiter = false;
      for (const auto& eintrag : fs::directory_iterator(ordner, fehler)) {
        const std::string name = eintrag.path().filename().string();
        if (!istFremderOrdner(eintrag, _rechner)) continue;
        std::set<std::int64_t> folgen;
        for (const auto& datei : fs::directory_iterator(eintrag.path(), fehler)) {
          const std::string n = datei.path().filename().string();
          if (istKonfliktKopie(n)) {
            _hinweis("kopie:" + datei.path().string(),
                     "Im Abgleichsordner liegt eine Konfliktkopie der Synchronisation („" + n +
                         "“); sie wird nicht gelesen und kann gelöscht werden.");
            continue;
          }
          if (auto f = folgeAusName(n)) folgen.insert(*f);
        }
        std::int64_t gelesen = 0;
        {
          db::Connection c = database.open();
          gelesen = daten::AbgleichRepository(c).gelesenBis(name);
        }
        // A missing number waits until the sync engine has brought it, unless a later file
        // is the writer's snapshot that stands for all before it (it removed them).
        while (true) {
          std::int64_t naechste = gelesen + 1;
          if (folgen.count(naechste) == 0) {
            const auto spaeter = folgen.upper_bound(gelesen);
            if (spaeter == folgen.end()) break;
            std::shared_ptr<const Datei> kopf;
            if (_lies(eintrag.path() / dateiName(*spaeter), kopf) != Lesefehler::keiner ||
                kopf->ersetztBis + 1 < *spaeter) {
              break;
            }
            naechste = *spaeter;
          }
          if (!_wendeAn(database, name, eintrag.path() / dateiName(naechste), naechste)) break;
          gelesen = naechste;
          ++angewendet;
          weiter = true;
        }
      }
    }
  } catch (...) {
    _amAnwenden = false;
    throw;
  }
  _amAnwenden = false;
  if (angewendet > 0) {
    try {
      _schreibePositionen(database);
    } catch (const std::exception&) {
      // Written again after the next file taken.
    }
  }
  return angewendet;
}

bool Abgleich::_wendeAn(daten::Database& database, const std::string& rechner, const fs::path& pfad,
                        std::int64_t folge) {
  const std::string wer = "„" + rechner.substr(0, 8) + "“";
  std::shared_ptr<const Datei> gelesenDatei;
  const Lesefehler gelesen = _lies(pfad, gelesenDatei);
  const Datei& datei = *gelesenDatei;
  if (gelesen == Lesefehler::unvollstaendig) {
    _hinweis(rechner, "Eine Abgleichsdatei eines anderen Computers (" + wer +
                          ") ist unvollständig oder beschädigt; sie wird später noch einmal "
                          "gelesen.");
    return false;
  }
  const std::string name = datei.rechnerName.empty() ? wer : "„" + datei.rechnerName + "“";
  if (gelesen == Lesefehler::ungueltig || datei.rechner != rechner || datei.folge != folge) {
    _hinweis(rechner, "Eine Abgleichsdatei von " + name +
                          " passt nicht zu diesem Programm und wurde zurückgestellt.");
    return false;
  }
  if (datei.schema > daten::aktuelleSchemaVersion()) {
    _hinweis(rechner, "Der Computer " + name +
                          " hat eine neuere Version von Orvel Dienst. Seine Änderungen werden "
                          "übernommen, sobald Orvel Dienst auch hier aktualisiert ist.");
    return false;
  }
  int dienste = 0;
  for (const Zeile& z : datei.zeilen) dienste += z.geloescht && z.tabelle == "Dienste";
  const auto antwort = _antworten.find({rechner, folge});
  if (dienste >= kFrageAbDiensten && antwort == _antworten.end()) {
    const std::string anzahl = std::to_string(dienste);
    _frage =
        Frage{rechner, folge, dienste,
              datei.wiederhergestellt
                  ? "Auf " + name + " wurde eine Datensicherung wiederhergestellt, die hier " +
                        anzahl + " Dienste nicht enthält. Sollen sie auch hier gelöscht werden?"
                  : "Auf " + name + " wurden " + anzahl +
                        " Dienste auf einmal gelöscht. Sollen sie auch hier gelöscht "
                        "werden?"};
    _hinweis(rechner, "Der Abgleich mit " + name + " wartet auf Ihre Antwort.");
    return false;
  }
  const bool diensteBehalten = antwort != _antworten.end() && !antwort->second;
  try {
    daten::WriteTransaction t(database);
    daten::AbgleichRepository repo(t.connection());
    ladeEigenes(repo, _rechner, _uhrMs, _uhrZaehler);
    // A file seen twice (a second window, a start in between) is taken once.
    if (repo.gelesenBis(rechner) >= folge) return true;
    const std::int64_t jetzt = _uhr.jetztMs();
    for (const Zeile& z : datei.zeilen) {
      repo.anwenden(z, datei.schnappschuss, rechner, jetzt,
                    diensteBehalten && z.geloescht && z.tabelle == "Dienste");
    }
    if (!datei.zeilen.empty()) repo.eineMarkeJeTabelle();
    repo.setzeGelesen(rechner, folge);
    for (const Zeile& z : datei.zeilen) {
      _sieh(z.uhr);
      for (const Feld& f : z.felder) _sieh(f.uhr);
    }
    speichereUhr(repo, _uhrMs, _uhrZaehler);
    t.commit();
  } catch (const daten::AbgleichPruefFehler& e) {
    _hinweis(rechner, "Eine Abgleichsdatei von " + name +
                          " passt nicht zu den Daten hier und wurde zurückgestellt (" + e.what() +
                          ").");
    return false;
  } catch (const db::DbError& e) {
    _hinweis(rechner,
             "Eine Abgleichsdatei von " + name +
                 " ließ sich nicht übernehmen und wurde zurückgestellt: " + e.germanReason());
    return false;
  } catch (const std::exception& e) {
    _hinweis(rechner, "Eine Abgleichsdatei von " + name +
                          " ließ sich nicht übernehmen; sie wird später noch einmal gelesen.");
    return false;
  }
  _hinweis(rechner, std::nullopt);
  return true;
}

void Abgleich::beantworte(daten::Database& database, bool loeschen) {
  if (!_frage) return;
  _antworten[{_frage->rechner, _frage->folge}] = loeschen;
  _frage.reset();
  abgleichen(database);
}

void Abgleich::_hinweis(const std::string& schluessel, std::optional<std::string> text) {
  const auto it = _hinweise.find(schluessel);
  if (!text) {
    if (it == _hinweise.end()) return;
    _hinweise.erase(it);
  } else {
    if (it != _hinweise.end() && it->second == *text) return;
    _hinweise[schluessel] = *text;
  }
  _hinweiseGeaendert.emit();
}

std::vector<std::string> Abgleich::hinweise() const {
  std::vector<std::string> aus;
  for (const auto& [schluessel, text] : _hinweise) aus.push_back(text);
  return aus;
}

}  // namespace orvel::abgleich
