#include "dialoge/open_dialog.h"

#include "navigator.h"

namespace orvel {

void NativeOpenDialog::chooseFile(Gtk::Window* parent, const std::string& title,
                                  const std::string& filterName, const std::string& pattern,
                                  std::function<void(std::optional<std::string>)> done) {
  _chooser =
      Gtk::FileChooserNative::create(title, Gtk::FILE_CHOOSER_ACTION_OPEN, "_Öffnen", "_Abbrechen");
  auto filter = Gtk::FileFilter::create();
  filter->set_name(filterName);
  filter->add_pattern(pattern);
  _chooser->add_filter(filter);
  try {
    // Backups are where the person most likely looks first.
    const auto ordner = _app.einstellungen().sicherungsOrdner();
    _chooser->set_current_folder(
        std::filesystem::is_directory(ordner) ? ordner.string() : _app.dokumentenOrdner().string());
  } catch (const Glib::Error&) {
  } catch (const std::exception&) {
  }
  _zeige(parent, std::move(done));
}

void NativeOpenDialog::chooseFolder(Gtk::Window* parent, const std::string& title,
                                    const std::string& start,
                                    std::function<void(std::optional<std::string>)> done) {
  _chooser = Gtk::FileChooserNative::create(title, Gtk::FILE_CHOOSER_ACTION_SELECT_FOLDER,
                                            "_Auswählen", "_Abbrechen");
  try {
    if (std::filesystem::is_directory(start)) _chooser->set_current_folder(start);
  } catch (const Glib::Error&) {
  }
  _zeige(parent, std::move(done));
}

void NativeOpenDialog::_zeige(Gtk::Window* parent,
                              std::function<void(std::optional<std::string>)> done) {
  if (parent) _chooser->set_transient_for(*parent);
  _chooser->set_modal(true);
  auto chooser = _chooser;
  _chooser->signal_response().connect([chooser, done](int response) {
    std::optional<std::string> path;
    if (response == Gtk::RESPONSE_ACCEPT) {
      auto file = chooser->get_file();
      if (file) path = file->get_path();
    }
    chooser->hide();
    done(path);
  });
  _chooser->show();
}

namespace {
Gtk::Window* elternFenster(Navigator& navigator) {
  if (Screen* s = navigator.top()) return dynamic_cast<Gtk::Window*>(s->get_toplevel());
  return nullptr;
}
}  // namespace

void UiHost::chooseOpenPath(const std::string& title, const std::string& filterName,
                            const std::string& pattern,
                            std::function<void(std::optional<std::string>)> done) {
  if (!_mounted || !_navigator.openDialog) return;
  _navigator.openDialog->chooseFile(elternFenster(_navigator), title, filterName, pattern,
                                    _whileMounted(std::move(done)));
}

void UiHost::chooseFolder(const std::string& title, const std::string& start,
                          std::function<void(std::optional<std::string>)> done) {
  if (!_mounted || !_navigator.openDialog) return;
  _navigator.openDialog->chooseFolder(elternFenster(_navigator), title, start,
                                      _whileMounted(std::move(done)));
}

}  // namespace orvel
