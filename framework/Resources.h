#pragma once

#include <QKeySequence>
#include <QString>
#include <map>
#include <string>
#include <vector>

// Resource data: menus, accelerator tables, dialog templates, strings and
// icons, kept as plain tables in the program and built into widgets by
// this layer; and the framework's own numbers and messages.

using UINT = unsigned int;

struct MenuItem {
    std::string text;  // "&Print...\tCtrl+P"; empty for a separator
    UINT command = 0;
    std::vector<MenuItem> popup;  // a drop-down when not empty
};

struct Accelerator {
    QKeySequence key;
    UINT command;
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
    UINT id;
    std::string caption;
    int cx, cy;  // dialog units
    std::string fontFace;
    int fontPoints;
    bool contextHelp;                     // a help button in the caption
    std::vector<DialogControl> controls;  // template order, also the tab order
};

// The program's resources by number, given to the application.
struct ResourceSet {
    std::map<UINT, std::vector<MenuItem>> menus;
    std::map<UINT, std::vector<Accelerator>> accelerators;
    std::map<UINT, DialogTemplate> dialogs;
    std::map<UINT, QString> strings;
    std::map<UINT, QString> icons;  // Qt resource paths of the images

    // String `id`; empty when there is none.
    QString String(UINT id) const {
        const auto found = strings.find(id);
        return found != strings.end() ? found->second : QString();
    }
};

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// The framework's own command numbers.
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_HELP_FINDER = 57667;
constexpr UINT ID_CONTEXT_HELP = 57669;
constexpr UINT ID_HELP = 57670;
constexpr UINT ID_DEFAULT_HELP = 57671;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;

// The framework's messages.
inline constexpr const char* AFX_IDP_PRINT_FAILED_TEXT = "Could not start print job.";
inline constexpr const char* AFX_IDP_FAILED_TO_LAUNCH_HELP_TEXT = "Failed to launch help.";
// The limit counts bytes as the text is stored, in which a letter with an
// accent takes two or more.
inline constexpr const char* AFX_IDP_PARSE_STRING_SIZE_TEXT =
    "Please enter a shorter text: this box holds %1 bytes and the text takes %2 "
    "(a letter with an accent takes two or more).";
