/*
 * Supplies the main window's key table and five dialog layouts as constant data. Each function
 * builds its table on the first call and returns a reference to that one copy, so callers may hold
 * on to it. A control row reads kind, number, text, x, y, width, height and, for the first radio
 * button of a group, true. Row order matters as well as position: it sets the tab order and
 * decides which radio buttons belong together.
 */
#include "shell/WindowData.h"

namespace {
using K = ControlKind;
}  // namespace

// Undo, cut, copy and paste have two rows each, so a search by command can find more than one key:
// kEditUndo has Ctrl+Z and Alt+Backspace. A key stands in one row only; keep it so when adding
// one, or it would name two commands.
const std::vector<KeyCommand>& MainWindowKeys() {
    static const std::vector<KeyCommand> kKeys = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), kFileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), kFileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), kFileSave},
        {QKeySequence(Qt::CTRL | Qt::Key_P), kPrint},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), kEditUndo},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), kEditUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_X), kEditCut},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), kEditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), kEditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), kEditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), kEditPaste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), kEditPaste},
        {QKeySequence(Qt::Key_F6), kNextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), kPrevPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), kContextHelp},
        {QKeySequence(Qt::Key_F1), kHelp},
        // Added to the original keys, none of which they take.
        {QKeySequence(Qt::CTRL | Qt::Key_T), kTarget},
        {QKeySequence(Qt::Key_Escape), kRotatorStop},
    };
    return kKeys;
}

// Tab order starts with the four edit boxes, from Location to Map Radius, because their rows come
// first; the locator box follows OK and Cancel. Azimuth opens the only radio group and Mercator
// joins it through row order. The Map Type box is just a frame, spanning 97 to 136 down, and must
// be moved along with the buttons inside it. The box and the command kLocation are both numbered
// 130; the separate bases kWindowHelp and kCommandHelp keep their help topics apart.
const DialogTemplate& LocationTemplate() {
    // The locator row and its status are below the rest: they keep their
    // places.
    static const DialogTemplate kTemplate{
        kLocationBoxId,
        "Location",
        209,
        254,
        "MS Sans Serif",
        8,
        true,
        {
            {K::Edit, kLocationBox, "", 55, 26, 147, 12},
            {K::Edit, kLatitudeBox, "", 55, 46, 55, 12},
            {K::Edit, kLongitudeBox, "", 55, 62, 55, 12},
            {K::Edit, kRadiusBox, "", 55, 79, 55, 12},
            {K::Static, -1, "Location", 10, 28, 37, 8},
            {K::Static, -1, "Latitude", 9, 48, 40, 8},
            {K::Static, -1, "Longitude", 9, 64, 36, 9},
            {K::Static, -1, "Map Radius", 9, 80, 41, 8},
            {K::Static, -1, "Degrees", 113, 48, 32, 8},
            {K::Static, -1, "Degrees", 113, 64, 38, 8},
            {K::Static, -1, "KM", 113, 80, 30, 8},
            {K::Static, -1, "Set location of KARTOLA map centre", 55, 10, 101, 10},
            {K::RadioButton, kAzimuthButton, "Azimuth", 55, 110, 82, 8, true},
            {K::RadioButton, kMercatorButton, "Mercator", 55, 121, 85, 11},
            {K::GroupBox, -1, "Map Type", 44, 97, 100, 39},
            {K::CheckBox, kContinentsBox, "Show Continents", 55, 142, 75, 8},
            {K::CheckBox, kBordersBox, "Show Country Borders", 55, 154, 82, 8},
            {K::CheckBox, kLakesBox, "Show Lakes", 55, 166, 95, 9},
            {K::CheckBox, kDegreesBox, "Show Degrees", 55, 178, 87, 10},
            {K::CheckBox, kRedLetteringBox, "Use RED lettering", 55, 190, 82, 11},
            {K::CheckBox, kThickLinesBox, "Use Thick Lines", 55, 202, 85, 9},
            {K::CheckBox, kSaveBox, "Save", 55, 218, 77, 11},
            {K::DefPushButton, kOk, "OK", 149, 199, 50, 14},
            {K::PushButton, kCancel, "Cancel", 149, 215, 50, 14},
            {K::Static, -1, "F1 = HELP", 157, 182, 41, 13},
            {K::Static, -1, "Locator", 9, 238, 40, 8},
            {K::Edit, kLocatorBox, "", 55, 236, 55, 12},
            {K::Static, -1, "Maidenhead", 113, 238, 50, 8},
            // Says why a locator typed is none; empty while it is one.
            {K::Static, kLocatorStatus, "", 55, 250, 147, 16},
        }};
    return kTemplate;
}

// Blank boxes are the defaults: a round step for the radius, rings out to
// the map's edge.
const DialogTemplate& RingsTemplate() {
    // Kilometres opens the group, so RadioGroup(kKmButton) holds all three units; a unit added
    // before it would have to take over the flag, and callers the new number. The status is 24
    // units high, room for three lines of 8, and ends at 120 of the dialog's 126.
    static const DialogTemplate kTemplate{
        kRingsBoxId,
        "Rings",
        186,
        126,
        "MS Sans Serif",
        8,
        true,
        {
            {K::GroupBox, -1, "Distances in", 7, 4, 110, 50},
            {K::RadioButton, kKmButton, "&Kilometres (km)", 14, 15, 98, 10, true},
            {K::RadioButton, kMileButton, "&Miles (mi)", 14, 27, 98, 10},
            {K::RadioButton, kNauticalMileButton, "&Nautical miles (nmi)", 14, 39, 98, 10},
            {K::Static, -1, "Ring step", 7, 62, 45, 8},
            {K::Edit, kRingStepBox, "", 55, 60, 50, 12},
            {K::Static, -1, "blank: automatic", 110, 62, 70, 8},
            {K::Static, -1, "Ring count", 7, 80, 45, 8},
            {K::Edit, kRingCountBox, "", 55, 78, 50, 12},
            {K::Static, -1, "blank: to the edge", 110, 80, 70, 8},
            // Says why a step or count typed is none; empty while they are.
            {K::Static, kRingsStatus, "", 7, 96, 120, 24},
            {K::DefPushButton, kOk, "OK", 129, 7, 50, 14},
            {K::PushButton, kCancel, "Cancel", 129, 24, 50, 14},
        }};
    return kTemplate;
}

// Two radio groups share this dialog. The flag on "By bearing" starts the second; without it all
// five buttons would form one group, and choosing a row order would clear the choice of table.
const DialogTemplate& TableTemplate() {
    // The & marks the letter that works with Alt, and each letter is used once here: "N&o table"
    // takes O because N belongs to "By &name", and "By b&earing" takes E because B belongs to
    // "&Browse...". Check a new label against the others.
    static const DialogTemplate kTemplate{
        kTableBoxId,
        "Bearing Table",
        210,
        142,
        "MS Sans Serif",
        8,
        true,
        {
            {K::GroupBox, -1, "Print with the map", 7, 4, 140, 74},
            {K::RadioButton, kNoTableButton, "N&o table", 14, 15, 120, 10, true},
            {K::RadioButton, kDxccTableButton, "&DXCC entities", 14, 27, 120, 10},
            {K::RadioButton, kListTableButton, "Target &list:", 14, 39, 120, 10},
            {K::Edit, kTableListBox, "", 24, 52, 116, 12},
            {K::PushButton, kTableBrowseButton, "&Browse...", 90, 64, 50, 12},
            {K::GroupBox, -1, "Rows", 7, 82, 140, 26},
            {K::RadioButton, kByBearingButton, "By b&earing", 14, 93, 60, 10, true},
            {K::RadioButton, kByNameButton, "By &name", 80, 93, 60, 10},
            // Says why the list cannot be printed; empty while it can.
            {K::Static, kTableStatus, "", 7, 112, 196, 24},
            {K::DefPushButton, kOk, "OK", 153, 7, 50, 14},
            {K::PushButton, kCancel, "Cancel", 153, 24, 50, 14},
        }};
    return kTemplate;
}

// Only OK has a number; the icon and texts share -1, so Control() cannot single one of them out.
// This is the one template without a help button in its caption.
const DialogTemplate& AboutTemplate() {
    static const DialogTemplate kTemplate{
        kAboutBoxId,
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
            {K::DefPushButton, kOk, "OK", 164, 7, 32, 14},
        }};
    return kTemplate;
}

// There is no kOk row, so Control(kOk) gives nullptr here. The default button is "Add path", and
// the button labelled Close carries kCancel.
const DialogTemplate& TargetTemplate() {
    // The facts text starts empty and has room for four lines of 8 units: it runs from 24 to 56,
    // just above "Add path" at 58. Longer facts need the rows below moved down and the height of
    // 174 raised.
    static const DialogTemplate kTemplate{
        kTargetBoxId,
        "Target",
        200,
        174,
        "MS Sans Serif",
        8,
        true,
        {
            {K::Static, -1, "Locator, lat,lon or call", 7, 9, 88, 8},
            {K::Edit, kTargetBox, "", 98, 7, 95, 12},
            {K::Static, kTargetFacts, "", 7, 24, 186, 32},
            {K::DefPushButton, kAddPathButton, "&Add path", 143, 58, 50, 14},
            {K::Static, -1, "Paths drawn", 7, 78, 80, 8},
            {K::ListBox, kPathList, "", 7, 88, 186, 60},
            {K::PushButton, kRemovePathButton, "&Remove", 7, 153, 50, 14},
            {K::PushButton, kCancel, "Close", 143, 153, 50, 14},
        }};
    return kTemplate;
}
