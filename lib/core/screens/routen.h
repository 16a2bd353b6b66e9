#pragma once

#include <array>
#include <ostream>
#include <string_view>

namespace orvel {

class Route;

namespace routen::detail {
consteval Route route(const char* path);
}

// A screen the window can open, named by its path in the route table. Routes are made only in
// this header: the states, the views and the route table name the same constants, so a route
// that is not one of them does not compile.
class Route {
 public:
  constexpr const char* path() const { return _path; }

  friend constexpr bool operator==(Route a, Route b) {
    return std::string_view(a._path) == std::string_view(b._path);
  }
  friend std::ostream& operator<<(std::ostream& out, Route route) { return out << route._path; }

 private:
  constexpr explicit Route(const char* path) : _path(path) {}
  friend consteval Route routen::detail::route(const char* path);

  const char* _path;
};

namespace routen {

namespace detail {
consteval Route route(const char* path) { return Route(path); }
}  // namespace detail

inline constexpr Route kHome = detail::route("/");
inline constexpr Route kAddBenutzer = detail::route("/add_benutzer");
inline constexpr Route kEditBenutzer = detail::route("/edit_benutzer");
inline constexpr Route kGotoBenutzer = detail::route("/goto_benutzer");
inline constexpr Route kAddGemeinde = detail::route("/add_gemeinde");
inline constexpr Route kEditGemeinde = detail::route("/edit_gemeinde");
inline constexpr Route kGotoGemeinde = detail::route("/goto_gemeinde");
inline constexpr Route kAddEntgelttabelle = detail::route("/add_entgelttabelle");
inline constexpr Route kEditEntgelttabelle = detail::route("/edit_entgelttabelle");
inline constexpr Route kGotoEntgelttabelle = detail::route("/goto_entgelttabelle");
inline constexpr Route kAlleDiensteList = detail::route("/alle_dienste_list");
inline constexpr Route kDienstEditSeite = detail::route("/dienst_edit_seite");
inline constexpr Route kGotoExcelexport = detail::route("/goto_excelexport");
inline constexpr Route kGotoPdfWendholmExport = detail::route("/goto_pdf_wendholm_export");
inline constexpr Route kGotoUeberMich = detail::route("/goto_ueber_mich");
inline constexpr Route kGotoJahresUebersicht = detail::route("/goto_jahres_uebersicht");
inline constexpr Route kGotoKalenderExport = detail::route("/goto_kalender_export");
inline constexpr Route kGotoKalenderImport = detail::route("/goto_kalender_import");
inline constexpr Route kEinstellungen = detail::route("/einstellungen");
inline constexpr Route kHilfe = detail::route("/hilfe");
inline constexpr Route kAbrechnungen = detail::route("/abrechnungen");

// Every route above; the route table has to give each of them a screen.
inline constexpr std::array kAlle = {
    kHome,
    kAddBenutzer,
    kEditBenutzer,
    kGotoBenutzer,
    kAddGemeinde,
    kEditGemeinde,
    kGotoGemeinde,
    kAddEntgelttabelle,
    kEditEntgelttabelle,
    kGotoEntgelttabelle,
    kAlleDiensteList,
    kDienstEditSeite,
    kGotoExcelexport,
    kGotoPdfWendholmExport,
    kGotoUeberMich,
    kGotoJahresUebersicht,
    kGotoKalenderExport,
    kGotoKalenderImport,
    kEinstellungen,
    kHilfe,
    kAbrechnungen,
};

}  // namespace routen

}  // namespace orvel
