#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

#include "screens/screen_host.h"

namespace orvel {

// Opens the toolkit's print dialog; on "Drucken" the PDF goes to the chosen printer as it is,
// with the copies and pages chosen in the dialog (the print system applies them). The dialog
// does not block: done runs when the job has been handed over, failed, or was cancelled.
void druckePdf(Gtk::Window* fenster, const std::string& pfad, const std::string& titel,
               std::function<void(PrintResult)> done);

}  // namespace orvel
