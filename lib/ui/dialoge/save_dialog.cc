#include "dialoge/save_dialog.h"

#include "navigator.h"

namespace orvel {

void NativeSaveDialog::choose(Gtk::Window* parent, const std::string& title,
                              const std::string& suggestedName,
                              std::function<void(std::optional<std::string>)> done) {
  _chooser = Gtk::FileChooserNative::create(title, Gtk::FILE_CHOOSER_ACTION_SAVE, "_Speichern",
                                            "_Abbrechen");
  if (parent) _chooser->set_transient_for(*parent);
  _chooser->set_modal(true);
  _chooser->set_do_overwrite_confirmation(true);
  _chooser->set_current_name(suggestedName);
  try {
    _chooser->set_current_folder(_app.dokumentenOrdner().string());
  } catch (const Glib::Error&) {
    // Without a documents folder the dialog simply starts where the desktop wants.
  } catch (const std::exception&) {
  }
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

void UiHost::chooseSavePath(const std::string& title, const std::string& suggestedName,
                            std::function<void(std::optional<std::string>)> done) {
  if (!_mounted || !_navigator.saveDialog) return;
  Gtk::Window* parent = nullptr;
  if (Screen* s = _navigator.top()) parent = dynamic_cast<Gtk::Window*>(s->get_toplevel());
  _navigator.saveDialog->choose(parent, title, suggestedName, _whileMounted(std::move(done)));
}

}  // namespace orvel
