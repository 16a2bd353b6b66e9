/*
 * Keeps the open screens as a list of entries, the last one on top, and shows their pages in a
 * Gtk::Stack. Opening runs through _build(), _show() and then the push onto _entries. Closing a
 * pushed screen runs through _closeTop(), which unmounts the host at once but destroys the page on
 * a later idle turn. Delayed callbacks hold a weak pointer to a UiHost and check isMounted()
 * before they touch its screen. The UiHost methods at the end pass a screen's calls on to the
 * navigator, and most of them do nothing after unmount().
 */
#include "navigator.h"

#include <glib.h>

#include "datei_oeffner.h"
#include "dialoge/dialog_layer.h"
#include "email_versand.h"
#include "hilfe.h"
#include "pdf_druck.h"
#include "snack_bar.h"
#include "worker.h"

namespace orvel {

Navigator::Navigator(Gtk::Stack& stack, SnackBar& snackBar, DialogLayer& dialogs, AppZustand& app,
                     std::vector<RouteDefinition> routes)
    : _stack(stack), _snackBar(snackBar), _dialogs(dialogs), _app(app) {
  // std::move is only a cast, so the path is still readable for the key. If two rows have the same
  // path, the first one stays.
  for (auto& r : routes) _routes.emplace(r.route.path(), std::move(r));
}

Navigator::~Navigator() {
  // Unmounting drops redraw handlers and snack bar actions before the screens go. The snack bar
  // must therefore outlive the navigator, which the member order in MyApp ensures.
  for (auto& e : _entries) e->host->unmount();
}

const RouteDefinition* Navigator::route(Route route) const {
  auto it = _routes.find(std::string_view(route.path()));
  return it == _routes.end() ? nullptr : &it->second;
}

Screen* Navigator::top() const { return _entries.empty() ? nullptr : _entries.back()->screen; }

std::optional<Route> Navigator::topRoute() const {
  if (_entries.empty()) return std::nullopt;
  return _entries.back()->route;
}

// Makes the entry without putting it on the stack. An unknown route gives null, and the callers
// check for that before they change anything.
std::unique_ptr<Navigator::Entry> Navigator::_build(Route name,
                                                    std::optional<std::int64_t> argument) {
  const RouteDefinition* r = route(name);
  if (!r) {
    g_warning("Unbekannte Route %s", name.path());
    return nullptr;
  }
  auto entry = std::make_unique<Entry>(name);
  // The host comes first because the factory takes a reference to it. Entry also declares it
  // before the page, so the page and its screen are destroyed while the host still exists.
  entry->host = std::make_shared<UiHost>(*this, argument);
  auto screen = r->build(*entry->host, r->title);
  entry->screen = screen.get();
  entry->page = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  entry->page->get_style_context()->add_class("orvel-seite");

  // Decided before the entry joins the list: start() on an empty stack gives false and no bar, a
  // push onto one open screen gives true.
  const bool pushed = !_entries.empty();
  if (pushed && !screen->hasOwnAppBar()) {
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    bar->get_style_context()->add_class("orvel-appbar");
    auto* back = Gtk::make_managed<Gtk::Button>();
    back->set_image_from_icon_name("go-previous-symbolic", Gtk::ICON_SIZE_BUTTON);
    back->set_relief(Gtk::RELIEF_NONE);
    back->set_tooltip_text("Zurück");
    back->get_accessible()->set_name("Zurück");
    back->signal_clicked().connect([this] { this->back(); });
    bar->pack_start(*back, Gtk::PACK_SHRINK);
    entry->title = std::make_unique<Gtk::Label>(screen->title());
    entry->title->set_xalign(0);
    entry->title->set_ellipsize(Pango::ELLIPSIZE_END);
    entry->title->get_style_context()->add_class("orvel-appbar-title");
    bar->pack_start(*entry->title, Gtk::PACK_EXPAND_WIDGET);
    Gtk::Label* titleLabel = entry->title.get();
    Screen* raw = screen.get();
    // Asks title() again instead of passing the text along, so a screen that overrides title() is
    // shown correctly too.
    screen->signalTitleChanged().connect([titleLabel, raw] { titleLabel->set_text(raw->title()); });
    if (Gtk::Widget* actions = screen->appBarActions()) bar->pack_end(*actions, Gtk::PACK_SHRINK);
    entry->page->pack_start(*bar, Gtk::PACK_SHRINK);
  }
  // From here the page box owns the screen and entry->screen is a plain pointer to it. This has to
  // stay the last use of the local pointer, which release() empties.
  entry->page->pack_start(*Gtk::manage(screen.release()), Gtk::PACK_EXPAND_WIDGET);
  entry->page->show_all();
  return entry;
}

// The counter gives each page its own name ("seite1", "seite2"), even when one route is open twice
// or a closed page still waits for its removal. onShown() is put off to the idle turn and is
// skipped if the screen has closed by then.
void Navigator::_show(Entry& entry) {
  const std::string name = "seite" + std::to_string(++_pageCounter);
  _stack.add(*entry.page, name);
  _stack.set_visible_child(*entry.page);
  Screen* screen = entry.screen;
  std::weak_ptr<UiHost> host = entry.host;
  Glib::signal_idle().connect_once([screen, host] {
    if (auto h = host.lock(); h && h->isMounted()) screen->onShown();
  });
}

void Navigator::start(Route name) {
  auto entry = _build(name, std::nullopt);
  if (!entry) return;
  _show(*entry);
  _entries.push_back(std::move(entry));
}

void Navigator::push(Route name, std::function<void()> onClosed,
                     std::optional<std::int64_t> argument) {
  // Wrapped only when set: a lambda around an empty function would count as a set handler, pass
  // the check in _closeTop() and throw when called.
  ClosedHandler ohneErgebnis;
  if (onClosed) ohneErgebnis = [f = std::move(onClosed)](std::optional<std::int64_t>) { f(); };
  pushForResult(name, std::move(ohneErgebnis), argument);
}

void Navigator::pushForResult(Route name, ClosedHandler onClosed,
                              std::optional<std::int64_t> argument) {
  // Taken before the new entry is added, while the last entry is still the screen that opens this
  // one.
  std::weak_ptr<UiHost> opener = _entries.empty() ? std::weak_ptr<UiHost>() : _entries.back()->host;
  auto entry = _build(name, argument);
  if (!entry) return;
  entry->onClosed = std::move(onClosed);
  entry->opener = opener;
  // A message tells about the screen that raised it; the new one has said nothing yet.
  _snackBar.neueSeite();
  _show(*entry);
  _entries.push_back(std::move(entry));
}

// Needs at least one entry; the callers check that. The order matters: the host is unmounted
// first, then the screen below becomes visible, and the page is removed last. The lower screen's
// onShown() is queued ahead of the closed handler and so runs before it.
void Navigator::_closeTop(bool runOnClosed, std::optional<std::int64_t> result) {
  std::unique_ptr<Entry> entry = std::move(_entries.back());
  _entries.pop_back();
  entry->host->unmount();
  if (!_entries.empty()) {
    _stack.set_visible_child(*_entries.back()->page);
    Screen* below = _entries.back()->screen;
    Glib::signal_idle().connect_once([below, host = std::weak_ptr<UiHost>(_entries.back()->host)] {
      if (auto h = host.lock(); h && h->isMounted()) below->onShown();
    });
  }
  // The closing screen may still be inside its own handler: destroy it on the next idle.
  auto onClosed = runOnClosed ? std::move(entry->onClosed) : ClosedHandler();
  auto opener = entry->opener;
  // The idle slot must be copyable, which a unique_ptr capture is not. The entry, with page and
  // screen, is destroyed when the last copy of the slot goes.
  std::shared_ptr<Entry> dying(entry.release());
  Glib::signal_idle().connect_once([this, dying, onClosed, opener, result] {
    _stack.remove(*dying->page);
    // The result goes only to an opener that is still mounted, since the handler usually points
    // into that screen.
    if (onClosed) {
      if (auto o = opener.lock(); o && o->isMounted()) onClosed(result);
    }
  });
}

void Navigator::pop(UiHost& host, std::optional<std::int64_t> result) {
  // The last remaining screen cannot be popped, and a call from a screen that is no longer on top
  // is ignored.
  if (_entries.size() < 2 || _entries.back()->host.get() != &host) return;
  _closeTop(true, result);
}

void Navigator::popAndPush(UiHost& host, Route name) {
  if (_entries.empty() || _entries.back()->host.get() != &host) return;
  if (_entries.size() == 1) {
    // Replacing the home screen: build the new one first so the window is never empty.
    auto fresh = _build(name, std::nullopt);
    if (!fresh) return;
    std::unique_ptr<Entry> old = std::move(_entries.back());
    _entries.pop_back();
    old->host->unmount();
    _show(*fresh);
    _entries.push_back(std::move(fresh));
    std::shared_ptr<Entry> dying(old.release());
    Glib::signal_idle().connect_once([this, dying] { _stack.remove(*dying->page); });
    return;
  }
  // The replacement inherits the handler and the opener: if A opened B and B replaces itself with
  // C, A hears from C when C closes. Both are taken out first because _closeTop(false) throws the
  // handler away with the entry.
  auto onClosed = std::move(_entries.back()->onClosed);
  auto opener = _entries.back()->opener;
  _closeTop(false);
  push(name, {});
  _entries.back()->onClosed = std::move(onClosed);
  _entries.back()->opener = opener;
}

// Closes without a result, so the opener's handler gets an empty optional. False means that only
// the first screen is left and nothing was closed.
bool Navigator::back() {
  if (_entries.size() < 2) return false;
  _closeTop(true);
  return true;
}

// One press closes one thing: an open dialog first, then whatever the screen itself handles, and
// only then the screen.
bool Navigator::escape() {
  if (_dialogs.isOpen()) {
    _dialogs.dismiss();
    return true;
  }
  if (Screen* s = top(); s && s->onEscape()) return true;
  return back();
}

// ---------------------------------------------------------------- UiHost

void UiHost::redraw() {
  // A redraw that leads to another state change must not recurse into the view.
  if (!_mounted || !_redraw || _redrawing) return;
  // A request that arrives while this is set is dropped, not queued for later.
  _redrawing = true;
  _redraw();
  _redrawing = false;
}

// The host passes itself along as the sender, which lets unmount() remove the actions that belong
// to it.
void UiHost::showSnackBar(const std::string& text) {
  if (_mounted) _navigator.snackBar().zeigeVonSeite(text, std::nullopt, this);
}

void UiHost::showSnackBarWithAction(const std::string& text, SnackBarAction action) {
  if (_mounted) _navigator.snackBar().zeigeVonSeite(text, std::move(action), this);
}

void UiHost::unmount() {
  _mounted = false;
  _redraw = nullptr;
  _navigator.snackBar().vergissAktionenVon(this);
}

AppZustand& UiHost::app() { return _navigator.app(); }

void UiHost::openFile(const std::string& path,
                      std::function<void(std::optional<std::string>)> done) {
  // Also after the screen has closed: the file is there all the same.
  auto* fenster = dynamic_cast<Gtk::Window*>(_navigator.snackBar().get_toplevel());
  const auto fehler = oeffneMitStandardprogramm(fenster, path);
  // Runs before openFile() returns and without _whileMounted(), so the callback must not rely on
  // its screen still being there.
  if (done) done(fehler);
}

void UiHost::composeEmail(const std::string& address, const std::string& subject,
                          const std::string& body, const std::string& attachment,
                          std::function<void(std::optional<std::string>)> done) {
  if (!_mounted) return;
  emailMitAnhang(address, subject, body, attachment, _whileMounted(std::move(done)));
}

void UiHost::showHelp() {
  if (_mounted) {
    Hilfe::zeige(_navigator, dynamic_cast<Gtk::Window*>(_navigator.snackBar().get_toplevel()));
  }
}

void UiHost::printPdf(const std::string& path, const std::string& jobTitle,
                      std::function<void(PrintResult)> done) {
  if (!_mounted) return;
  druckePdf(dynamic_cast<Gtk::Window*>(_navigator.snackBar().get_toplevel()), path, jobTitle,
            _whileMounted(std::move(done)));
}

void UiHost::push(Route route, std::function<void()> onClosed,
                  std::optional<std::int64_t> argument) {
  if (_mounted) _navigator.push(route, std::move(onClosed), argument);
}

void UiHost::pushForResult(Route route, std::function<void(std::optional<std::int64_t>)> onClosed,
                           std::optional<std::int64_t> argument) {
  if (_mounted) _navigator.pushForResult(route, std::move(onClosed), argument);
}

void UiHost::pop() {
  if (_mounted) _navigator.pop(*this);
}

void UiHost::popWithResult(std::int64_t result) {
  if (_mounted) _navigator.pop(*this, result);
}

void UiHost::popAndPush(Route route) {
  if (_mounted) _navigator.popAndPush(*this, route);
}

void UiHost::confirmDelete(const std::string& title, const std::string& content,
                           std::function<void(bool)> done) {
  if (!_mounted) return;
  loeschenJaNeinDialog(_navigator.dialogs(), title, content, _whileMounted(std::move(done)));
}

void UiHost::ask(const std::string& title, const std::string& content,
                 const std::vector<std::string>& buttons, std::function<void(int)> done) {
  if (!_mounted) return;
  _navigator.dialogs().open(title, content, buttons, _whileMounted(std::move(done)));
}

void UiHost::runOnWorker(WorkerJob job) {
  // Deliberately no check of _mounted: a job handed over while the screen closes still runs.
  // Without a worker the base class takes it.
  if (_navigator.worker) {
    _navigator.worker->run(std::move(job));
  } else {
    ScreenHost::runOnWorker(std::move(job));
  }
}

void UiHost::launchUrl(const std::string& uri) {
  if (_mounted && _navigator.urlLauncher) _navigator.urlLauncher(uri);
}

}  // namespace orvel
