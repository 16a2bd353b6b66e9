/*
 * Ties the database to datenbank(), asked again for each path.
 */
#include "daten/database.h"

#include "vars_und_consts.h"

namespace orvel::daten {

Database Database::inDocumentsFolder() { return Database([] { return datenbank(); }); }

}  // namespace orvel::daten
