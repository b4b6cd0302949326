#pragma once

#include <QKeySequence>
#include <QString>
#include <string>
#include <vector>

// What users and the help file see of the window, kept as data. The
// commands by number: the help file's topic of a command is the anchor of
// kCommandHelp + its number ("context-0x1e107" for Print), also for the
// keys that run nothing and only show their topic in Shift+F1 mode.
enum Command : int {
    kFileNew = 57600,
    kFileOpen = 57601,
    kFileSave = 57603,
    kPrintSetup = 57606,
    kPrint = 57607,
    kPrintPreview = 57609,
    kEditCopy = 57634,
    kEditCut = 57635,
    kEditPaste = 57637,
    kEditUndo = 57643,
    kAbout = 57664,
    kExit = 57665,
    kHelpTopics = 57667,
    kContextHelp = 57669,
    kHelp = 57670,
    kNextPane = 57680,
    kPrevPane = 57681,
    kLocation = 130,
    kRedraw = 32772,
    // Commands added to the original menu, in numbers it leaves free.
    kTarget = 32773,
    kExport = 32774,
    kGreyLine = 32775,
    kSunTime = 32776,
    kSunNow = 32777,
    kMagnetic = 32778,
    kRotatorConnect = 32780,
    kRotatorBeamWidth = 32781,
    kRotatorStop = 32782,
    kRings = 32790,
    kCountryNames = 32795,
    kPrefixNames = 32796,
    kMaidenheadGrid = 32797,
    kBearingTable = 32800,
};

// Help contexts: a command's topic, and a window's by its number.
constexpr unsigned long kCommandHelp = 0x10000;
constexpr unsigned long kWindowHelp = 0x20000;
constexpr int kMainWindowId = 128;
constexpr int kAboutBoxId = 100;
constexpr int kLocationBoxId = 130;
constexpr int kTargetBoxId = 131;
constexpr int kRingsBoxId = 144;
constexpr int kTableBoxId = 152;

// The main window: 400 x 450, captioned with the title whatever the
// document, no toolbar, no status bar.
constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 450;
inline const QString kTitle = QStringLiteral("Kartola");

// A key of the main window and the command it runs.
struct KeyCommand {
    QKeySequence key;
    Command command;
};
const std::vector<KeyCommand>& MainWindowKeys();

// Location dialog controls.
enum ControlId : int {
    kOk = 1,
    kCancel = 2,
    kLocationBox = 1000,
    kLatitudeBox = 1001,
    kLongitudeBox = 1002,
    kRadiusBox = 1003,
    kSaveBox = 1006,
    kRedLetteringBox = 1007,
    kContinentsBox = 1008,
    kBordersBox = 1009,
    kLakesBox = 1010,
    kDegreesBox = 1014,
    kAzimuthButton = 1017,
    kMercatorButton = 1018,
    kThickLinesBox = 1019,
    kLocatorBox = 1020,
    kLocatorStatus = 1021,
};

// Target dialog controls.
enum TargetControlId : int {
    kTargetBox = 1100,
    kTargetFacts = 1101,
    kAddPathButton = 1102,
    kPathList = 1103,
    kRemovePathButton = 1104,
};

// Rings dialog controls.
enum RingsControlId : int {
    kKmButton = 1440,
    kMileButton = 1441,
    kNauticalMileButton = 1442,
    kRingStepBox = 1443,
    kRingCountBox = 1444,
    kRingsStatus = 1445,
};

// Bearing Table dialog controls.
enum TableControlId : int {
    kNoTableButton = 1520,
    kDxccTableButton = 1521,
    kListTableButton = 1522,
    kTableListBox = 1523,
    kTableBrowseButton = 1524,
    kByBearingButton = 1525,
    kByNameButton = 1526,
    kTableStatus = 1527,
};

enum class ControlKind {
    Edit,
    Static,
    GroupBox,
    RadioButton,  // `groupStart` opens a group of automatic radio buttons
    CheckBox,
    DefPushButton,
    PushButton,
    Icon,
    ListBox,
};

// One control; position and size in dialog units.
struct DialogControl {
    ControlKind kind;
    int id;  // -1 for controls without a number
    std::string text;
    int x, y, cx, cy;
    bool groupStart = false;
};

struct DialogTemplate {
    int id;  // also the dialog's help topic
    std::string caption;
    int cx, cy;  // dialog units
    std::string fontFace;
    int fontPoints;
    bool contextHelp;                     // a help button in the caption
    std::vector<DialogControl> controls;  // template order, also the tab order
};

const DialogTemplate& LocationTemplate();
const DialogTemplate& AboutTemplate();
const DialogTemplate& TargetTemplate();
const DialogTemplate& RingsTemplate();
const DialogTemplate& TableTemplate();

// Messages. The limit counts bytes as the text is stored.
inline constexpr const char* kPrintFailedText = "Could not start print job.";
inline constexpr const char* kHelpFailedText = "Failed to launch help.";
inline constexpr const char* kTextTooLongText =
    "Please enter a shorter text: this box holds %1 bytes and the text takes %2 "
    "(a letter with an accent takes two or more).";
inline constexpr const char* kPasteCutText =
    "This box holds %1 bytes: %2 of the %3 bytes pasted fit, and the rest was cut.";
// In place of the map when a redraw finds no memory; a resize tries again.
inline constexpr const char* kNoMemoryText =
    "Not enough memory to draw the map at this window size.";
