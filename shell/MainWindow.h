#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "settings/Options.h"
#include "settings/SettingsLocation.h"
#include "shell/HelpWindow.h"
#include "shell/WindowData.h"

class GreyLineControl;
class MagneticControl;
class RotatorControl;
class LabelControl;
class MapView;
struct MapSettings;
class QMenu;
class QPrinter;
class UtcClock;

// The main window: the menus and keys, each command one QAction (or, for a
// key without a menu item, one QShortcut) whose number is its help topic;
// the map view; and the document, which holds no data: a file named on the
// command line or opened must exist, but nothing is read from it, and
// saving writes an empty file. Shift+F1 starts help mode, in which a
// command shows its topic instead of running.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The settings are those FindSettingsFile finds for a start from `start`,
    // or the file `settingsPath` (--loc) names.
    // The grey line reads the time from `clock` (the system's when null),
    // which must outlive the window.
    explicit MainWindow(StartPlace start = StartPlace::Terminal,
                        const std::string& settingsPath = std::string(),
                        const UtcClock* clock = nullptr);
    ~MainWindow() override;

    // A new document when `path` is empty, else the file opened as the
    // document (false, and said so, when it cannot be); the map is drawn
    // afresh either way.
    bool OpenDocument(const QString& path);
    MapView& View() const { return *m_view; }
    // The printer prints go to: the default printer until Print Setup
    // chooses another in this run.
    QPrinter& Printer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Action = std::function<void()>;
    // One command: a menu item in `menu` with the command's keys, or with
    // no menu its keys alone. Without an action it runs nothing (the edit
    // and pane keys), but still shows its topic in help mode.
    void AddCommand(QWidget* menu, const QString& text, Command command, const Action& run);
    // A checkable menu item: its tick shows `shown`, a click asks `show` for
    // the other state.
    void AddToggle(QWidget* menu, const QString& text, Command command,
                   const std::function<bool()>& shown, const std::function<void(bool)>& show);
    void AddKeys(Command command, const Action& run);
    void Run(Command command, const Action& run);
    void CreateCommands();
    void CreateViewMenu(QMenu* view);
    void CreateRotatorMenu(QMenu* rotator);
    void AskTable();

    void OpenFile();
    void SaveFile();
    void PrintSetup();
    void Location();
    void SaveSettings(const MapSettings& settings);
    void About();
    // F1: the topic of the highlighted menu item, else the main window's.
    void Help();
    void EnterHelpMode();
    void LeaveHelpMode();
    // After help on a menu: no menu open, the menu bar out of keyboard mode.
    void PutMenusAtRest();
    void SetDocumentPath(const QString& path);
    void LoadProfile();
    void SaveProfile() const;
    void ShowOptionsWarnings(const Options& options);
    // Rings...: the unit and the rings asked for, kept in world.ini.
    void AskRings();

    MapView* m_view;
    GreyLineControl* m_greyLine = nullptr;
    MagneticControl* m_magnetic = nullptr;
    // world.ini, shared by the parts of the window that keep choices there.
    SettingsFile m_optionsFile;
    Options m_options;
    RotatorControl* m_rotator = nullptr;
    LabelControl* m_labels = nullptr;
    SettingsFile m_settingsFile;  // the world.loc read, and where Save writes
    HelpWindow m_help;
    std::unique_ptr<QPrinter> m_printer;
    QString m_documentPath;
    QString m_documentTitle;
    QStringList m_recentFiles;  // kept in the profile between runs
    int m_previewPages = 1;
    bool m_helpMode = false;
};
