/* The floor of the statement export: libxlsxwriter alone (constant_memory) and SQLite write the
 * same workbook from the same database as the program's statement of every employer of the
 * default user: one sheet per employer with the heading, its merges and grey cells, one row per
 * service (date, pay-rate item, remark, hours, the value formula, km, the kilometre money when
 * the parish pays it), the sum row, the signature block, the widths with column F fitted to its
 * content, the print setup with its page breaks. It knows no church year: its "Anmerkung" is
 * the service's remark alone. Nothing of the program's code.
 *
 *   abrechnung_boden <datenbank> <ziel.xlsx>
 *
 * Prints "abrechnung-ms <n>" (from opening the database to the closed file), "vmhwm-kb <n>"
 * (peak resident memory of the process) and "vorher-kb <n>" (resident memory at the start). */

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The part after the semicolon formats negative amounts: red, with a minus sign. */
#define EURO "#,##0.00 [$€-407];[RED]-#,##0.00 [$€-407]"
/* The first page holds 46 rows. Each later page holds one fewer, because the repeated heading row
   takes a line there. */
#define ZEILEN_JE_SEITE 46
/* Counted from 0 as the library does, so this is row 11 in the spreadsheet and the services begin
   in row 12. */
#define KOPFZEILE 10

/* Does not return, so callers need no error path after it. */
static void fehler(const char* was, const char* grund) {
  fprintf(stderr, "abrechnung_boden: %s: %s\n", was, grund);
  exit(1);
}

static void pruefe(lxw_error e, const char* was) {
  if (e != LXW_NO_ERROR) fehler(was, lxw_strerror(e));
}

/* The cell of an empty text: libxlsxwriter writes "" as no cell, so a blank is written and
 * made an empty text in the row it still holds. */
static void leerer_text(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, lxw_format* f) {
  /* In constant_memory mode the array holds the cells of the current row by column, so the cell
     can only be changed before a write to a later row. */
  pruefe(worksheet_write_string(ws, r, c, " ", f), "Text");
  lxw_cell* zelle = ws->array[c];
  /* The cell owns its string, so the old one is freed and the new one comes from the heap too. The
     rich type writes the string as it stands, which is why it carries its own t element. */
  free(zelle->u.string);
  zelle->u.string = strdup("<t></t>");
  zelle->type = INLINE_RICH_STRING_CELL;
}

/* NULL and "" both end as an empty text cell, so callers can pass column values on unchecked. */
static void text(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const char* t, lxw_format* f) {
  if (t == NULL || *t == '\0') {
    leerer_text(ws, r, c, f);
  } else {
    pruefe(worksheet_write_string(ws, r, c, t, f), "Text");
  }
}

/* SQL NULL becomes "". The pointer belongs to the statement and holds only until its next step,
   reset or finalize. */
static const char* spalte_text(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  return t ? (const char*)t : "";
}

/* Characters of a UTF-8 text, its longest line. */
static size_t zeichen(const char* t) {
  size_t laengste = 0, aktuell = 0;
  for (; *t; ++t) {
    /* A line break closes a line and is not counted itself. Of the other bytes, UTF-8 continuation
       bytes (10xxxxxx) are skipped, so "für" counts 3 although it has 4 bytes. */
    if (*t == '\n') {
      if (aktuell > laengste) laengste = aktuell;
      aktuell = 0;
    } else if (((unsigned char)*t & 0xC0) != 0x80) {
      ++aktuell;
    }
  }
  /* The last line has no line break after it, so it is compared here. */
  return aktuell > laengste ? aktuell : laengste;
}

/* "1.234,56 €" for an amount: its characters. */
static size_t euro_zeichen(double wert) {
  /* Counted in whole cents: 1234.56 gives 123456, "1234" has 4 digits, (4 - 1) / 3 adds one dot, 3
     stand for the comma and cents, 2 for the blank and the sign, 10 in all. A minus adds one. */
  long long cent = llround(wert * 100);
  int negativ = cent < 0;
  if (negativ) cent = -cent;
  char ganze[32];
  int stellen = snprintf(ganze, sizeof ganze, "%lld", cent / 100);
  return (size_t)(stellen + (stellen - 1) / 3 + 3 + 2 + negativ);
}

/* The program's sheet name: other characters than ASCII letters and digits, " .,!ßöäü" become
 * a blank, at most 31 characters. */
static void blatt_name(const char* name, char* ziel) {
  /* n counts bytes and zeichenzahl characters. A kept character has at most 2 bytes, so 31 of them
     and the final zero need at most 63 bytes in ziel. */
  size_t n = 0, zeichenzahl = 0;
  const unsigned char* p = (const unsigned char*)name;
  while (*p && zeichenzahl < 31) {
    /* The lead byte tells the length of the UTF-8 sequence: 110xxxxx two bytes, 1110xxxx three,
       the rest four. */
    size_t laenge = *p < 0x80 ? 1 : (*p >> 5) == 6 ? 2 : (*p >> 4) == 14 ? 3 : 4;
    int behalten = 0;
    if (laenge == 1) {
      behalten = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
                 *p == ' ' || *p == '.' || *p == ',' || *p == '!';
    } else if (laenge == 2 && p[0] == 0xC3) {
      behalten = p[1] == 0x9F || p[1] == 0xB6 || p[1] == 0xA4 || p[1] == 0xBC;
    }
    if (behalten) {
      memcpy(ziel + n, p, laenge);
      n += laenge;
    } else {
      /* One blank per character, not per byte: "Ä" has two bytes but leaves a single blank. */
      ziel[n++] = ' ';
    }
    p += laenge;
    ++zeichenzahl;
  }
  ziel[n] = '\0';
}

static double jetzt_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* feld must include the colon, since the number is read straight after it. Gives -1 if the file
   cannot be opened or has no such line. */
static long status_kb(const char* feld) {
  FILE* f = fopen("/proc/self/status", "r");
  char zeile[256];
  long kb = -1;
  while (f && fgets(zeile, sizeof zeile, f)) {
    if (strncmp(zeile, feld, strlen(feld)) == 0) kb = atol(zeile + strlen(feld));
  }
  if (f) fclose(f);
  return kb;
}

int main(int argc, char** argv) {
  if (argc != 3) fehler("Aufruf", "abrechnung_boden <datenbank> <ziel.xlsx>");
  /* Taken before the database and the workbook are opened, so that neither is in the starting
     figure. */
  const long vorher = status_kb("VmRSS:");
  const double beginn = jetzt_ms();
  sqlite3* db;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) {
    fehler(argv[1], sqlite3_errmsg(db));
  }
  sqlite3_stmt *benutzer = NULL, *gemeinden = NULL, *jahre = NULL, *dienste = NULL;
  const char* sql_benutzer =
      "SELECT benutzer_id, name, strasse, ort, pruefung, stundenSatz FROM Benutzer "
      "WHERE benutzer_default = 1";
  /* EXISTS leaves out employers without a service of this user, so min and max in the next query
     always find a row. */
  const char* sql_gemeinden =
      "SELECT g.gemeinde_id, g.name, g.vereinbarung, g.km_satz_cent, g.hin_und_zurueck "
      "FROM Gemeinde g WHERE EXISTS (SELECT 1 FROM Dienste d WHERE d.benutzer_id = ? "
      "AND d.gemeinde_id = g.gemeinde_id) ORDER BY g.gemeinde_id";
  const char* sql_jahre =
      "SELECT min(datum_von), max(datum_von) FROM Dienste WHERE benutzer_id = ? AND gemeinde_id = "
      "?";
  const char* sql_dienste =
      "SELECT e.artDesDienstes, e.gruppe, e.stundenFaktor, d.datum_von, d.bemerkung, d.km "
      "FROM Dienste d, EntgeltTabelle e WHERE d.benutzer_id = ? AND d.gemeinde_id = ? "
      "AND d.entgelt_id = e.entgelt_id ORDER BY e.gruppe, d.datum_von";
  if (sqlite3_prepare_v2(db, sql_benutzer, -1, &benutzer, NULL) != SQLITE_OK ||
      sqlite3_prepare_v2(db, sql_gemeinden, -1, &gemeinden, NULL) != SQLITE_OK ||
      sqlite3_prepare_v2(db, sql_jahre, -1, &jahre, NULL) != SQLITE_OK ||
      sqlite3_prepare_v2(db, sql_dienste, -1, &dienste, NULL) != SQLITE_OK) {
    fehler("SQL", sqlite3_errmsg(db));
  }
  if (sqlite3_step(benutzer) != SQLITE_ROW) fehler("Benutzer", "kein Vorgabe-Benutzer");
  const sqlite3_int64 benutzer_id = sqlite3_column_int64(benutzer, 0);
  char adresse[1024];
  snprintf(adresse, sizeof adresse, "%s\n%s\n%s", spalte_text(benutzer, 1),
           spalte_text(benutzer, 2), spalte_text(benutzer, 3));
  /* Stays valid for all sheets because this statement is not stepped or reset again before it is
     finalized. */
  const char* pruefung = spalte_text(benutzer, 4);
  const double satz = sqlite3_column_double(benutzer, 5);

  /* With constant_memory only the current row is kept, and a write to a later row flushes it.
     Everything below therefore finishes a row before it starts the next; a cell written to an
     earlier row would be refused. */
  lxw_workbook_options optionen = {.constant_memory = LXW_TRUE};
  lxw_workbook* mappe = workbook_new_opt(argv[2], &optionen);
  if (mappe == NULL) fehler(argv[2], "Arbeitsmappe");
  lxw_format* grau = workbook_add_format(mappe);
  format_set_pattern(grau, LXW_PATTERN_SOLID);
  format_set_bg_color(grau, 0xC0C0C0);
  lxw_format* grau_mitte = workbook_add_format(mappe);
  format_set_pattern(grau_mitte, LXW_PATTERN_SOLID);
  format_set_bg_color(grau_mitte, 0xC0C0C0);
  format_set_align(grau_mitte, LXW_ALIGN_CENTER);
  lxw_format* umbruch = workbook_add_format(mappe);
  format_set_text_wrap(umbruch);
  format_set_align(umbruch, LXW_ALIGN_VERTICAL_TOP);
  lxw_format* ganz = workbook_add_format(mappe);
  format_set_num_format_index(ganz, 1);
  lxw_format* zwei = workbook_add_format(mappe);
  format_set_num_format_index(zwei, 2);
  lxw_format* datum = workbook_add_format(mappe);
  format_set_num_format_index(datum, 14);
  lxw_format* euro = workbook_add_format(mappe);
  format_set_num_format(euro, EURO);

  sqlite3_bind_int64(gemeinden, 1, benutzer_id);
  char formel[128];
  while (sqlite3_step(gemeinden) == SQLITE_ROW) {
    const sqlite3_int64 gemeinde_id = sqlite3_column_int64(gemeinden, 0);
    const char* gemeinde_name = spalte_text(gemeinden, 1);
    /* A NULL rate means that no kilometre money is paid: G6, the values in column H and their sum
       then stay out. */
    const int mit_km = sqlite3_column_type(gemeinden, 3) != SQLITE_NULL;
    /* Stored in cents, used in euros: 30 becomes 0.30. */
    const double km_satz = sqlite3_column_int64(gemeinden, 3) / 100.0;
    const int zurueck = sqlite3_column_int(gemeinden, 4) != 0;
    char name[128];
    blatt_name(gemeinde_name, name);
    lxw_worksheet* ws = workbook_add_worksheet(mappe, name);
    /* The library also gives NULL for a name already in use, so two employers whose names shorten
       to the same text end the run here. */
    if (ws == NULL) fehler(name, "Tabellenblatt");

    /* A statement that has been stepped must be reset before it accepts new bindings. */
    sqlite3_reset(jahre);
    sqlite3_bind_int64(jahre, 1, benutzer_id);
    sqlite3_bind_int64(jahre, 2, gemeinde_id);
    sqlite3_step(jahre);
    /* The database holds milliseconds, time_t seconds. */
    const time_t von = (time_t)(sqlite3_column_int64(jahre, 0) / 1000);
    const time_t bis = (time_t)(sqlite3_column_int64(jahre, 1) / 1000);
    struct tm tv, tb;
    localtime_r(&von, &tv);
    localtime_r(&bis, &tb);

    /* Merging writes the cells of the range itself, so it comes before the heading text, which
       then replaces the one in E1. */
    pruefe(worksheet_merge_range(ws, 0, 4, 0, 6, "", grau), "E1:G1");
    /* Only the range: its blanks in rows 2 and 3 would begin those rows before row 1 is done. */
    pruefe(worksheet_merge_range(ws, 0, 0, 2, 2, "", NULL), "A1:C3");
    /* Row 1 to 3: the merged address, the year, the month. */
    text(ws, 0, 0, adresse, umbruch);
    worksheet_write_blank(ws, 0, 1, umbruch);
    worksheet_write_blank(ws, 0, 2, umbruch);
    text(ws, 0, 3, "", NULL);
    text(ws, 0, 4, "Organistenabrechnung für:", grau);
    const char* f_texte[] = {"Jahr:", "Monat:", "Tarifgruppe:", "Stundensatz:", "Kilometersatz:"};
    /* The longest content of column F so far. The labels below raise it to at least 14
       ("Kilometersatz:"), the amounts perhaps further. */
    size_t f_zeichen = zeichen("Wert");
    for (lxw_row_t r = 1; r <= 5; ++r) {
      /* In rows 2 and 3 the columns A to C belong to the merged address, so filling starts at D
         there. */
      for (lxw_col_t c = r <= 2 ? 3 : 0; c <= 4; ++c) {
        if (c == 0 && r == 4) {
          text(ws, r, c, gemeinde_name, NULL);
        } else {
          text(ws, r, c, "", NULL);
        }
      }
      text(ws, r, 5, f_texte[r - 1], grau);
      if (zeichen(f_texte[r - 1]) > f_zeichen) f_zeichen = zeichen(f_texte[r - 1]);
      if (r == 1) {
        /* Services within one year give a number, otherwise a text such as "2023/2024". */
        if (tv.tm_year == tb.tm_year) {
          pruefe(worksheet_write_number(ws, r, 6, tv.tm_year + 1900, ganz), "Jahr");
        } else {
          char jahr[32];
          snprintf(jahr, sizeof jahr, "%d/%d", tv.tm_year + 1900, tb.tm_year + 1900);
          text(ws, r, 6, jahr, NULL);
        }
      }
      if (r == 3) text(ws, r, 6, pruefung, NULL);
      /* The formulas refer to this cell as $G$5 and to the kilometre rate below it as $G$6, so
         neither may move. */
      if (r == 4) pruefe(worksheet_write_number(ws, r, 6, satz, euro), "Satz");
      if (r == 5 && mit_km) pruefe(worksheet_write_number(ws, r, 6, km_satz, euro), "km");
      /* The blanks of the merged address take its look. */
      if (r <= 2) {
        for (lxw_col_t c = 0; c <= 2; ++c) worksheet_write_blank(ws, r, c, umbruch);
      }
    }
    text(ws, 6, 0, "", NULL);
    text(ws, 7, 0, "Besondere Vereinbarungen:", NULL);
    text(ws, 8, 0, spalte_text(gemeinden, 2), NULL);
    text(ws, 9, 0, "", NULL);
    const char* kopf[] = {"Datum", "Ort", "Art des Gottesdienstes", "Anmerkung", "Stunden", "Wert",
                          "km",    "Wert"};
    for (lxw_col_t c = 0; c < 8; ++c) text(ws, 10, c, kopf[c], NULL);

    sqlite3_reset(dienste);
    sqlite3_bind_int64(dienste, 1, benutzer_id);
    sqlite3_bind_int64(dienste, 2, gemeinde_id);
    lxw_row_t r = 11;
    double stunden_summe = 0, wert_summe = 0, km_summe = 0;
    while (sqlite3_step(dienste) == SQLITE_ROW) {
      const time_t beginn_s = (time_t)(sqlite3_column_int64(dienste, 3) / 1000);
      struct tm t;
      localtime_r(&beginn_s, &t);
      lxw_datetime tag = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, 0, 0, 0};
      pruefe(worksheet_write_datetime(ws, r, 0, &tag, datum), "Datum");
      text(ws, r, 1, "", NULL);
      char art[512];
      snprintf(art, sizeof art, "%s | %s", spalte_text(dienste, 1), spalte_text(dienste, 0));
      text(ws, r, 2, art, NULL);
      text(ws, r, 3, spalte_text(dienste, 4), NULL);
      /* The hours are the factor of the pay-rate item, not the length of the service. */
      const double stunden = sqlite3_column_double(dienste, 2);
      pruefe(worksheet_write_number(ws, r, 4, stunden, zwei), "Stunden");
      /* r counts from 0 and formulas from 1: the first service, r = 11, gets "=E12*$G$5". The
         value computed here is stored beside the formula, for readers that do not recalculate. */
      snprintf(formel, sizeof formel, "=E%u*$G$5", r + 1);
      const double wert = stunden * satz;
      pruefe(worksheet_write_formula_num(ws, r, 5, formel, euro, wert), "Wert");
      if (euro_zeichen(wert) > f_zeichen) f_zeichen = euro_zeichen(wert);
      char km_text[64];
      /* Copied because the statement's text must not be changed. "12,5" becomes "12.5" for strtod,
         and an empty text gives 0. */
      snprintf(km_text, sizeof km_text, "%s", spalte_text(dienste, 5));
      for (char* p = km_text; *p; ++p) {
        if (*p == ',') *p = '.';
      }
      const double km = strtod(km_text, NULL);
      pruefe(worksheet_write_number(ws, r, 6, km, zwei), "km");
      if (mit_km) {
        snprintf(formel, sizeof formel, "=G%u*$G$6%s", r + 1, zurueck ? "*2" : "");
        /* Column G shows the single way, and only the money counts both: 12 km at 0.30 there and
           back give 24 * 0.30 = 7.20. */
        const double gefahren = zurueck ? km * 2 : km;
        pruefe(worksheet_write_formula_num(ws, r, 7, formel, euro, gefahren * km_satz), "Wert");
        km_summe += gefahren;
      }
      stunden_summe += stunden;
      wert_summe += wert;
      ++r;
    }
    /* Counted from 0, this index equals the spreadsheet number of the last service row: three
       services fill rows 12 to 14, summe is 14 and the sum covers E12:E14. */
    const lxw_row_t summe = r;
    text(ws, summe, 3, "Summe:", grau_mitte);
    /* Possible although the employer has services: the query joins the pay-rate table and drops
       services without a matching item. A SUM would then cover a range that runs backwards. */
    if (summe == 11) {
      pruefe(worksheet_write_number(ws, summe, 4, 0, zwei), "Summe");
    } else {
      snprintf(formel, sizeof formel, "=SUM(E12:E%u)", summe);
      pruefe(worksheet_write_formula_num(ws, summe, 4, formel, zwei, stunden_summe), "Summe");
      snprintf(formel, sizeof formel, "=ROUND(SUM(F12:F%u),2)", summe);
      /* Rounded to cents like the ROUND in the formula, so that the stored value and a
         recalculated one agree. */
      const double betrag = round(wert_summe * 100) / 100;
      pruefe(worksheet_write_formula_num(ws, summe, 5, formel, euro, betrag), "Summe");
      if (euro_zeichen(betrag) > f_zeichen) f_zeichen = euro_zeichen(betrag);
      if (mit_km) {
        snprintf(formel, sizeof formel, "=ROUND(SUM(H12:H%u),2)", summe);
        pruefe(worksheet_write_formula_num(ws, summe, 7, formel, euro,
                                           round(km_summe * km_satz * 100) / 100),
               "Summe");
      }
    }
    const char linie[] = "_________________________________________";
    text(ws, summe + 1, 0, "", NULL);
    text(ws, summe + 2, 0, "Für die Richtigkeit:", NULL);
    text(ws, summe + 2, 1, "", NULL);
    text(ws, summe + 2, 2, "", NULL);
    text(ws, summe + 2, 3, "Zur Zahlung angewiesen:", NULL);
    text(ws, summe + 3, 0, "", NULL);
    text(ws, summe + 4, 0, "", NULL);
    text(ws, summe + 5, 0, linie, NULL);
    text(ws, summe + 5, 1, "", NULL);
    text(ws, summe + 5, 2, "", NULL);
    text(ws, summe + 5, 3, linie, NULL);
    text(ws, summe + 6, 0, "Unterschrift Organist/Organistin", NULL);
    text(ws, summe + 6, 1, "", NULL);
    text(ws, summe + 6, 2, "", NULL);
    text(ws, summe + 6, 3, "Unterschrift Pfarrer/Pfarrerin", NULL);

    worksheet_set_column(ws, 0, 0, 11.5, NULL);
    worksheet_set_column(ws, 1, 1, 4.5, NULL);
    worksheet_set_column(ws, 2, 2, 21.5, NULL);
    double breite_f = (double)f_zeichen + 1;
    /* One character of room beside the longest content, kept within 8.43 and 255. */
    worksheet_set_column(ws, 5, 5, breite_f < 8.43 ? 8.43 : breite_f > 255 ? 255 : breite_f, NULL);
    worksheet_set_column(ws, 6, 6, 10, NULL);

    worksheet_set_paper(ws, 9);
    worksheet_set_portrait(ws);
    /* One page wide, with as many pages in height as needed. */
    worksheet_fit_to_pages(ws, 1, 0);
    pruefe(worksheet_repeat_rows(ws, KOPFZEILE, KOPFZEILE), "Kopfzeile");
    /* A page never begins with the sum row or the signature block. */
    size_t anzahl = 0, platz = ZEILEN_JE_SEITE, anfang = 0;
    /* One past the last row, which is the signature line at summe + 6. */
    const size_t ende = summe + 7;
    lxw_row_t* umbrueche = malloc(sizeof(lxw_row_t) * (ende / (ZEILEN_JE_SEITE - 1) + 2));
    while (anfang + platz < ende) {
      size_t naechste = anfang + platz;
      /* The break moves up to the last service, so that it goes along with the sum. With 33
         services summe is 44, and the break planned at 46 falls at 43. The other choice, anfang +
         1, keeps the loop moving forward. */
      if (naechste >= summe) naechste = summe - 1 > anfang + 1 ? summe - 1 : anfang + 1;
      umbrueche[anzahl++] = (lxw_row_t)naechste;
      anfang = naechste;
      platz = ZEILEN_JE_SEITE - 1;
    }
    /* The library reads the breaks up to a 0. */
    umbrueche[anzahl] = 0;
    if (anzahl > 0) pruefe(worksheet_set_h_pagebreaks(ws, umbrueche), "Seitenumbrüche");
    free(umbrueche);
  }
  /* The file is put together only here, so closing belongs to the measured time. */
  pruefe(workbook_close(mappe), "Speichern");
  /* SQLite refuses to close a connection that still has open statements. */
  sqlite3_finalize(benutzer);
  sqlite3_finalize(gemeinden);
  sqlite3_finalize(jahre);
  sqlite3_finalize(dienste);
  sqlite3_close(db);
  printf("abrechnung-ms %.1f\n", jetzt_ms() - beginn);
  /* Read last, so that the peak covers the closing of the workbook too. */
  printf("vmhwm-kb %ld\n", status_kb("VmHWM:"));
  printf("vorher-kb %ld\n", vorher);
  return 0;
}
