#include "app/KartolaResources.h"

namespace {

using K = ControlKind;

std::vector<MenuItem> MainMenu() {
    return {
        {"&File",
         0,
         {{"&Print...\tCtrl+P", ID_FILE_PRINT, {}},
          {"P&rint Setup...", ID_FILE_PRINT_SETUP, {}},
          {"", 0, {}},
          {"E&xit", ID_APP_EXIT, {}}}},
        {"&Location", ID_LOCATION, {}},
        {"&Redraw", ID_REDRAW, {}},
        {"&Help",
         0,
         {{"&Help Topics", ID_HELP_FINDER, {}},
          {"", 0, {}},
          {"&About kartola...", ID_APP_ABOUT, {}}}},
    };
}

std::vector<Accelerator> MainAccelerators() {
    return {
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), ID_CONTEXT_HELP},
        {QKeySequence(Qt::Key_F1), ID_HELP},
    };
}

DialogTemplate LocationDialog() {
    // The locator row is below the rest: they keep their places.
    return {IDD_LOCATION,
            "Location",
            209,
            254,
            "MS Sans Serif",
            8,
            true,
            {
                {K::Edit, IDC_LOCATION, "", 55, 26, 147, 12},
                {K::Edit, IDC_LATITUDE, "", 55, 46, 55, 12},
                {K::Edit, IDC_LONGITUDE, "", 55, 62, 55, 12},
                {K::Edit, IDC_RADIUS, "", 55, 79, 55, 12},
                {K::Static, -1, "Location", 10, 28, 37, 8},
                {K::Static, -1, "Latitude", 9, 48, 40, 8},
                {K::Static, -1, "Longitude", 9, 64, 36, 9},
                {K::Static, -1, "Map Radius", 9, 80, 41, 8},
                {K::Static, -1, "Degrees", 113, 48, 32, 8},
                {K::Static, -1, "Degrees", 113, 64, 38, 8},
                {K::Static, -1, "KM", 113, 80, 30, 8},
                {K::Static, -1, "Set location of KARTOLA map centre", 55, 10, 101, 10},
                {K::RadioButton, IDC_AZIMUTH, "Azimuth", 55, 110, 82, 8, true},
                {K::RadioButton, IDC_MERCATOR, "Mercator", 55, 121, 85, 11},
                {K::GroupBox, -1, "Map Type", 44, 97, 100, 39},
                {K::CheckBox, IDC_CONTINENTS, "Show Continents", 55, 142, 75, 8},
                {K::CheckBox, IDC_BORDERS, "Show Country Borders", 55, 154, 82, 8},
                {K::CheckBox, IDC_LAKES, "Show Lakes", 55, 166, 95, 9},
                {K::CheckBox, IDC_DEGREES, "Show Degrees", 55, 178, 87, 10},
                {K::CheckBox, IDC_REDLETTERING, "Use RED lettering", 55, 190, 82, 11},
                {K::CheckBox, IDC_THICKLINES, "Use Thick Lines", 55, 202, 85, 9},
                {K::CheckBox, IDC_SAVE, "Save", 55, 218, 77, 11},
                {K::DefPushButton, IDOK, "OK", 149, 199, 50, 14},
                {K::PushButton, IDCANCEL, "Cancel", 149, 215, 50, 14},
                {K::Static, -1, "F1 = HELP", 157, 182, 41, 13},
                {K::Static, -1, "Locator", 9, 238, 40, 8},
                {K::Edit, IDC_LOCATOR, "", 55, 236, 55, 12},
                {K::Static, -1, "Maidenhead", 113, 238, 50, 8},
            }};
}

DialogTemplate AboutDialog() {
    return {IDD_ABOUTBOX,
            "About kartola",
            203,
            66,
            "MS Sans Serif",
            8,
            false,
            {
                {K::Icon, -1, "", 11, 17, 20, 20},
                {K::Static, -1, "Kartola Version 1.0", 40, 10, 119, 8},
                {K::Static, -1, "Copyright (C) 2026", 40, 25, 96, 8},
                {K::Static, -1, "The Kartola developers", 138, 25, 60, 16},
                {K::Static, -1, "Free to use, copy and share", 82, 43, 110, 8},
                {K::DefPushButton, IDOK, "OK", 164, 7, 32, 14},
            }};
}

ResourceSet MakeResources() {
    ResourceSet resources;
    resources.menus[IDR_MAINFRAME] = MainMenu();
    resources.accelerators[IDR_MAINFRAME] = MainAccelerators();
    resources.dialogs.emplace(IDD_LOCATION, LocationDialog());
    resources.dialogs.emplace(IDD_ABOUTBOX, AboutDialog());
    resources.icons[IDR_MAINFRAME] = QStringLiteral(":/kartola.svg");
    resources.strings[IDR_MAINFRAME] = QStringLiteral("Kartola");
    resources.strings[AFX_IDS_APP_TITLE] = QStringLiteral("Kartola");
    return resources;
}

}  // namespace

const ResourceSet& KartolaResources() {
    static const ResourceSet resources = MakeResources();
    return resources;
}
