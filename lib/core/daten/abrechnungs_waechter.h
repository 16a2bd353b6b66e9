#pragma once

#include "daten/database.h"

namespace orvel::daten {

// Notices, in the transaction of every write, when a service that went out in a statement or a
// report form is changed or deleted (by a form, an undo, a calendar import, a restore, whatever
// wrote it) and marks its record, so that the list of records says so.
class AbrechnungsWaechter : public WriteHook {
 public:
  void imSchreiben(WriteTransaction& transaktion, const Change& change) override;
  // Everything it keeps is in the database, written with the change itself.
  void nachCommit(Database&, const Change&) override {}
  void nachholen(Database&) override {}
};

}  // namespace orvel::daten
