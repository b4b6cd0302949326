/*
 * Builds the main window and sends its menu commands and keys through one gate, Run, which either
 * performs the command or, in help mode, shows its help topic. The constructor loads the map
 * settings and the options, hands the options to the controls, and only then builds the menus,
 * which query those controls at once. An accepted dialog changes the view's state and, where the
 * choice is to last, writes it to the settings or options file. The recent files live apart from
 * both, in a profile read at the end of construction and rewritten in the destructor. F1 on a menu
 * and clicks in help mode bypass the commands and are caught in eventFilter.
 */
#include "shell/MainWindow.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <cstdio>
#include <tuple>

#include "cli/DataFiles.h"
#include "cli/PrintedPage.h"
#include "files/FileAccess.h"
#include "files/OutputFile.h"
#include "settings/Options.h"
#include "settings/RingChoice.h"
#include "shell/GreyLineControl.h"
#include "shell/LabelControl.h"
#include "shell/LocationDialog.h"
#include "shell/MagneticControl.h"
#include "shell/MapExport.h"
#include "shell/MapPrinting.h"
#include "shell/MapView.h"
#include "shell/OptionsSaving.h"
#include "shell/RingsDialog.h"
#include "shell/RotatorControl.h"
#include "shell/TableDialog.h"
#include "shell/TargetDialog.h"
#include "shell/UtcClock.h"

namespace {

// Bounds both the list in memory and the keys read back, File1 to File4.
constexpr int kMaxRecentFiles = 4;
// QSettings takes the part of a key before the slash as its group, so this string both prefixes
// the keys and lets SaveProfile remove them together.
const QString kRecentFileSection = QStringLiteral("Recent File List");
const QString kPreviewPagesKey = QStringLiteral("Settings/PreviewPages");
const QString kUntitled = QStringLiteral("Untitled");

// Where ProfilePath says, by the same XDG rules as the settings; Qt's own
// place when the environment names no config folder.
QSettings Profile() {
    // QSettings can be neither copied nor moved, so each return has to build the object in place;
    // returning a named local would not compile.
    const std::string path = ProfilePath();
    if (path.empty()) {
        return QSettings(QSettings::IniFormat, QSettings::UserScope,
                         QCoreApplication::applicationName());
    }
    return QSettings(ShownPath(path), QSettings::IniFormat);
}

// Numbers start at 1: RecentFileKey(1) is "Recent File List/File1".
QString RecentFileKey(int number) {
    return QStringLiteral("%1/File%2").arg(kRecentFileSection).arg(number);
}

// Gives 0 for no action and for one without data, such as a submenu's title. Help reads 0 as "no
// command", so F1 on a menu could not find a command numbered 0.
int CommandOf(const QAction* action) { return action != nullptr ? action->data().toInt() : 0; }

}  // namespace

MainWindow::MainWindow(StartPlace start, const std::string& settingsPath, const UtcClock* clock)
    : m_view(new MapView(this)),
      m_settingsFile(FindSettingsFile(kMapSettingsName, settingsPath, start)),
      m_documentTitle(kUntitled) {
    // With no file to read, the view keeps the settings it was constructed with.
    if (!m_settingsFile.readPath.empty()) m_view->Settings().Load(m_settingsFile.readPath);
    // Static, so that the fallback clock outlives the window, as a clock passed in must.
    static const SystemClock systemClock;
    m_optionsFile = FindSettingsFile(kOptionsName, std::string(), start);
    // Has to come before the controls below, which receive the options as they are constructed.
    m_options = Options::Load(m_optionsFile);
    m_greyLine = new GreyLineControl(*m_view, *this, clock != nullptr ? *clock : systemClock,
                                     m_options, m_optionsFile);
    m_magnetic = new MagneticControl(*m_view, *this, m_options, m_optionsFile);
    m_rotator = new RotatorControl(*m_view, *this, m_options, m_optionsFile);
    m_labels = new LabelControl(*m_view, *this, m_options, m_optionsFile);
    // Restores what AskRings and AskTable stored in the options in an earlier run.
    m_view->SetRings(ReadRingChoice(m_options));
    m_view->SetPrintedTable(ReadTableChoice(m_options));
    ShowOptionsWarnings(m_options);
    resize(kWindowWidth, kWindowHeight);
    setWindowIcon(QIcon(QStringLiteral(":/kartola.svg")));
    setWindowTitle(kTitle);
    setCentralWidget(m_view);
    // The controls must exist by now: building the toggles and the rotator menu calls Shown,
    // Choice and Linked on them immediately.
    CreateCommands();
    LoadProfile();
}

MainWindow::~MainWindow() {
    // The override cursor and the event filter belong to the application, not to this window, so
    // they are taken back before it goes.
    if (m_helpMode) LeaveHelpMode();
    SaveProfile();
}

void MainWindow::CreateCommands() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    // The text after the tab is only displayed in the menu; the keys that work come from
    // MainWindowKeys, through AddCommand.
    AddCommand(file, QStringLiteral("&Print...\tCtrl+P"), kPrint,
               [this] { PrintWithDialog(*m_view, Printer(), m_documentTitle); });
    AddCommand(file, QStringLiteral("Print Pre&view"), kPrintPreview,
               [this] { PreviewPrint(*m_view, Printer()); });
    AddCommand(file, QStringLiteral("P&rint Setup..."), kPrintSetup, [this] { PrintSetup(); });
    file->addSeparator();
    AddCommand(file, QStringLiteral("&Export..."), kExport,
               [this] { ExportWithDialogs(*m_view, this); });
    file->addSeparator();
    AddCommand(file, QStringLiteral("E&xit"), kExit, [this] { close(); });
    // Added to the bar itself, so a click runs the command instead of opening a menu.
    AddCommand(bar, QStringLiteral("&Location"), kLocation, [this] { Location(); });
    AddCommand(bar, QStringLiteral("&Redraw"), kRedraw, [this] { m_view->Redraw(); });
    AddCommand(bar, QStringLiteral("&Target..."), kTarget, [this] {
        TargetDialog dialog(*m_view, m_help, this);
        dialog.exec();
    });
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    CreateViewMenu(view);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    AddCommand(help, QStringLiteral("&Help Topics"), kHelpTopics,
               [this] { m_help.ShowContents(); });
    help->addSeparator();
    AddCommand(help, QStringLiteral("&About kartola..."), kAbout, [this] { About(); });
    // eventFilter sees F1 on a menu only if that menu is watched. CreateViewMenu does the same for
    // the Rotator submenu, and a further menu would need it too.
    bar->installEventFilter(this);
    for (QMenu* menu : {file, view, help}) menu->installEventFilter(this);

    AddKeys(kFileNew, [this] { OpenDocument(QString()); });
    AddKeys(kFileOpen, [this] { OpenFile(); });
    AddKeys(kFileSave, [this] { SaveFile(); });
    for (const Command command : {kEditUndo, kEditCut, kEditCopy, kEditPaste, kNextPane, kPrevPane})
        AddKeys(command, {});
    AddKeys(kContextHelp, [this] { EnterHelpMode(); });
    AddKeys(kHelp, [this] { Help(); });
}

void MainWindow::CreateViewMenu(QMenu* view) {
    AddToggle(
        view, QStringLiteral("&Grey line"), kGreyLine, [this] { return m_greyLine->Shown(); },
        [this](bool shown) { m_greyLine->SetShown(shown); });
    AddCommand(view, QStringLiteral("&Time..."), kSunTime, [this] { m_greyLine->AskTime(); });
    AddCommand(view, QStringLiteral("&Now"), kSunNow, [this] { m_greyLine->FollowClock(); });
    view->addSeparator();
    // The third element points to the LabelChoice field that the item shows and switches. The
    // lambdas capture it as kind = kind because C++17 does not let a structured binding be
    // captured by its plain name.
    for (const auto& [text, command, kind] :
         {std::tuple{QStringLiteral("&Country names"), kCountryNames, &LabelChoice::countries},
          std::tuple{QStringLiteral("&Prefixes"), kPrefixNames, &LabelChoice::prefixes},
          std::tuple{QStringLiteral("&Maidenhead grid"), kMaidenheadGrid, &LabelChoice::grid}}) {
        // The state asked for is dropped, since Toggle takes just the kind; AddToggle asks for the
        // opposite of the current state in any case.
        AddToggle(
            view, text, command, [this, kind = kind] { return m_labels->Choice().*kind; },
            [this, kind = kind](bool) { m_labels->Toggle(kind); });
    }
    AddCommand(view, QStringLiteral("R&ings..."), kRings, [this] { AskRings(); });
    AddCommand(view, QStringLiteral("Bearing t&able..."), kBearingTable, [this] { AskTable(); });
    AddToggle(
        view, QStringLiteral("Magnetic &bearings"), kMagnetic,
        [this] { return m_magnetic->Shown(); },
        [this](bool shown) { m_magnetic->SetShown(shown); });
    QMenu* rotator = view->addMenu(QStringLiteral("&Rotator"));
    rotator->installEventFilter(this);
    CreateRotatorMenu(rotator);
}

void MainWindow::AskRings() {
    RingsDialog dialog(m_view->Rings(), m_help, this);
    if (!dialog.exec()) return;
    // The choice goes three ways: to the view for drawing, to the options in memory, and with them
    // to disk. A cancelled dialog has returned before this and changes none of them.
    m_view->SetRings(dialog.Choice());
    WriteRingChoice(dialog.Choice(), m_options);
    SaveWindowOptions(m_options, m_optionsFile);
    m_view->Redraw();
}

void MainWindow::AskTable() {
    // Tries to read the table for a choice without giving that choice to the view. The lines are
    // thrown away; what counts is the result and the reason in `why`.
    const auto check = [this](const TableChoice& choice, QString& why) {
        std::vector<std::string> lines;
        return ReadPrintedTable(*m_view, choice, lines, why);
    };
    TableDialog dialog(m_view->PrintedTable(), check, m_help, this);
    if (!dialog.exec()) return;
    // Just the choice is kept: printing and the preview read the table again from it, so a table
    // file changed since then is printed as it stands at that time.
    m_view->SetPrintedTable(dialog.Choice());
    WriteTableChoice(dialog.Choice(), m_options);
    SaveWindowOptions(m_options, m_optionsFile);
}

void MainWindow::AddToggle(QWidget* menu, const QString& text, Command command,
                           const std::function<bool()>& shown,
                           const std::function<void(bool)>& show) {
    // Asks shown() rather than the action's own tick, because Qt has already flipped the tick of a
    // checkable action when triggered is sent.
    AddCommand(menu, text, command, [shown, show] { show(!shown()); });
    // AddCommand has just appended the action, so it is the last one. It also connected Run first,
    // and Qt calls slots in the order of connection, so the tick set below is read after the
    // command has run.
    QAction* toggle = menu->actions().constLast();
    toggle->setCheckable(true);
    toggle->setChecked(shown());
    // The tick follows the choice, also when help mode kept it from
    // changing or the choice could not be made (a file that cannot be read).
    connect(toggle, &QAction::triggered, this, [toggle, shown] { toggle->setChecked(shown()); });
}

void MainWindow::CreateRotatorMenu(QMenu* rotator) {
    AddCommand(rotator, QStringLiteral("&Connect..."), kRotatorConnect,
               [this] { m_rotator->AskAddress(); });
    AddCommand(rotator, QStringLiteral("&Beam width..."), kRotatorBeamWidth,
               [this] { m_rotator->AskBeamWidth(); });
    AddCommand(rotator, QStringLiteral("&Stop"), kRotatorStop, [this] { m_rotator->Stop(); });
    // Esc stops only while there is a rotator to stop: otherwise the key is
    // the window's as it always was.
    QAction* stop = rotator->actions().constLast();
    // Qt does not fire the shortcuts of a disabled action, so this switches the key along with the
    // item. The state is read once here because a signal sent before the connect would be missed.
    stop->setEnabled(m_rotator->Linked());
    connect(m_rotator, &RotatorControl::linkChanged, stop,
            [this, stop] { stop->setEnabled(m_rotator->Linked()); });
}

void MainWindow::AddCommand(QWidget* menu, const QString& text, Command command,
                            const Action& run) {
    auto* action = new QAction(text, this);
    // CommandOf reads this number back when F1 is pressed on the highlighted item.
    action->setData(command);
    // A command may have several keys or none; with an empty list the item works from the menu
    // alone. `menu` must not be null here, so keys without an item go through AddKeys.
    QList<QKeySequence> keys;
    for (const KeyCommand& key : MainWindowKeys()) {
        if (key.command == command) keys << key.key;
    }
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, command, run] { Run(command, run); });
    menu->addAction(action);
}

void MainWindow::AddKeys(Command command, const Action& run) {
    for (const KeyCommand& key : MainWindowKeys()) {
        if (key.command != command) continue;
        auto* shortcut = new QShortcut(key.key, this);
        shortcut->setProperty("command", command);
        connect(shortcut, &QShortcut::activated, this, [this, command, run] { Run(command, run); });
    }
}

void MainWindow::Run(Command command, const Action& run) {
    if (m_helpMode) {
        // Help mode lasts for one command: it ends before the topic is shown, so the next command
        // runs normally.
        LeaveHelpMode();
        m_help.ShowTopic(kCommandHelp + static_cast<unsigned long>(command));
        return;
    }
    if (run) run();
}

bool MainWindow::OpenDocument(const QString& path) {
    // An empty path means a new document, which has no path and does not enter the recent files.
    if (path.isEmpty()) {
        m_documentPath.clear();
        m_documentTitle = kUntitled;
    } else {
        // Not QFile: it would wait for ever on a named pipe that nobody writes.
        std::string why;
        // Opened just to prove that it can be; the descriptor is closed again unread.
        const int fd = OpenInputFile(WordBytes(path), why);
        if (fd < 0) {
            // Returning here leaves the previous path, title and recent files as they were, and
            // the map is not redrawn.
            ShowMessage(QStringLiteral("Cannot open %1.").arg(path));
            return false;
        }
        ::close(fd);
        SetDocumentPath(path);
    }
    m_view->Redraw();
    return true;
}

void MainWindow::SetDocumentPath(const QString& path) {
    // Absolute, so that the same file reached by another relative name is recognised in the list,
    // and a stored entry still holds when a later run starts in another folder.
    m_documentPath = QFileInfo(path).absoluteFilePath();
    m_documentTitle = QFileInfo(path).fileName();
    // Removing before prepending moves a known file to the front instead of listing it twice. From
    // A, B, C, D, opening C gives C, A, B, D; opening E instead gives E, A, B, C, and D drops off.
    m_recentFiles.removeAll(m_documentPath);
    m_recentFiles.prepend(m_documentPath);
    while (m_recentFiles.size() > kMaxRecentFiles) m_recentFiles.removeLast();
}

void MainWindow::OpenFile() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open"));
    // A cancelled dialog gives an empty path, which must not reach OpenDocument: there it would
    // start a new document.
    if (!path.isEmpty()) OpenDocument(path);
}

// Asks for a file name every time, so that saving never writes the empty
// document over the file it was opened from unasked, and refuses (saying
// so) a file that exists and is not empty.
void MainWindow::SaveFile() {
    // The dialog asks before it replaces an existing file.
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), m_documentPath);
    if (path.isEmpty()) return;
    // The document holds nothing: written over a file that holds something,
    // it would only destroy it (world.loc itself, say, after Open).
    const QFileInfo existing(path);
    // Lets through a path that does not exist and a regular file of 0 bytes. A directory or a
    // device is refused even if its size reads as 0.
    if (existing.exists() && !(existing.isFile() && existing.size() == 0)) {
        ShowMessage(QStringLiteral("%1 is not empty. The document holds nothing, so saving it "
                                   "there would empty the file; nothing was written.")
                        .arg(existing.fileName()));
        return;
    }
    // Through the program's own writer: never through another user's link.
    OutputFile file;
    // Nothing is written between Open and Commit, so what is committed is an empty file. Commit is
    // not tried when Open fails, and Error gives the reason for either.
    if (!file.Open(WordBytes(path), {.writeIntoSpecialFiles = false}) || !file.Commit()) {
        ShowMessage(
            QStringLiteral("Cannot save %1: %2.").arg(path, QString::fromLocal8Bit(file.Error())));
        return;
    }
    SetDocumentPath(path);
}

QPrinter& MainWindow::Printer() {
    // Made on first use and then kept, so the margins are set once and what Print Setup chose
    // reaches later prints and previews.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        SetPrintedPageMargins(*m_printer);
    }
    return *m_printer;
}

void MainWindow::PrintSetup() {
    QPrintDialog dialog(&Printer(), this);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // It only chooses the printer, the paper and the orientation: its button
    // says OK, not "Print".
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        // Either lookup can give null, depending on how the dialog is built; it then keeps its own
        // button text.
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    dialog.exec();  // what it chose stays with the printer for this run
}

void MainWindow::Location() {
    // A reference into the view: assigning to it after the dialog changes the view's own settings.
    // Unless Save was ticked, the change is not written to the file.
    MapSettings& settings = m_view->Settings();
    // Without an owner, as it always was: it is placed on the screen by
    // itself, not over the main window.
    LocationDialog dialog(settings, m_settingsFile, m_help, nullptr);
    if (!dialog.exec()) return;
    settings = dialog.settings();
    if (dialog.SaveTicked()) SaveSettings(settings);
    m_view->Redraw();
}

// Where the settings file in use saves; a file made there is the one in use
// from then on.
void MainWindow::SaveSettings(const MapSettings& settings) {
    std::string why;
    if (SaveSettingsFile(m_settingsFile, settings.ToFileText(), why)) {
        m_settingsFile = SavedSettingsFile(m_settingsFile);
        return;
    }
    // With no path to save to, the message names the plain settings file instead.
    const std::string& path = m_settingsFile.savePath;
    ShowMessage(QStringLiteral("Cannot save %1: %2.")
                    .arg(path.empty() ? QString::fromLatin1(kMapSettingsName) : ShownPath(path),
                         QString::fromLocal8Bit(why)));
}

void MainWindow::About() {
    TemplateDialog about(AboutTemplate(), m_help, this);
    about.exec();
}

void MainWindow::Help() {
    // An open menu takes precedence; without one, the item highlighted in the menu bar counts.
    const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const int command =
        CommandOf(menu != nullptr ? menu->activeAction() : menuBar()->activeAction());
    // Nothing is highlighted, or an entry that is no command, such as a submenu's title. The menus
    // are left as they are in this case.
    if (command == 0) {
        m_help.ShowTopic(kWindowHelp + kMainWindowId);
        return;
    }
    m_help.ShowTopic(kCommandHelp + static_cast<unsigned long>(command));
    PutMenusAtRest();
}

void MainWindow::PutMenusAtRest() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // Escape is what takes the menu bar out of keyboard navigation and gives
    // the focus back: no later key may run the item that was highlighted.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(menuBar(), &escape);
}

void MainWindow::EnterHelpMode() {
    // Override cursors stack, and LeaveHelpMode takes off one; entering twice would leave the help
    // cursor behind.
    if (m_helpMode) return;
    m_helpMode = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    // On the application, the filter sees events for its other objects before they do, which is
    // how a click anywhere in the window can be caught.
    qApp->installEventFilter(this);
}

void MainWindow::LeaveHelpMode() {
    // Call it only while help mode is on, as the callers check: it pops one override cursor,
    // whoever set it.
    m_helpMode = false;
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Called for the watched menus at all times, and for the application's other objects during
    // help mode, hence the m_helpMode tests below.
    const bool onMenu = qobject_cast<QMenu*>(watched) != nullptr || watched == menuBar();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (m_helpMode && key == Qt::Key_Escape) {
            LeaveHelpMode();
            return true;
        }
        // A menu holds the keys while it is open: F1 is taken here.
        if (key == Qt::Key_F1 && onMenu) {
            // Called directly and not through Run, so even in help mode F1 on a menu shows the
            // highlighted item's topic, not that of the Help command.
            Help();
            return true;
        }
    }
    if (m_helpMode && event->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The menu bar lies in this window too, but a press on it must pass, so that the item
        // chosen shows its own topic through Run. Other windows keep their clicks. The press may
        // also come first to a QWindow, which is no widget; it passes on and is caught at the
        // widget.
        if (widget != nullptr && !onMenu && widget->window() == this) {
            LeaveHelpMode();
            m_help.ShowTopic(kWindowHelp + kMainWindowId);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // Without this, Qt would keep the program running while another top-level window is open.
    QApplication::quit();
}

void MainWindow::LoadProfile() {
    const QSettings profile = Profile();
    for (int i = 1; i <= kMaxRecentFiles; ++i) {
        const QString file = profile.value(RecentFileKey(i)).toString();
        // Gaps close up: with just File1 and File3 stored, the list holds two files.
        if (!file.isEmpty()) m_recentFiles << file;
    }
    m_previewPages = profile.value(kPreviewPagesKey, 1).toInt();
}

void MainWindow::SaveProfile() const {
    QSettings profile = Profile();
    // Clears old numbers first. After such a gap, File1 and File2 are written, and the old File3
    // would otherwise stay as a duplicate.
    profile.remove(kRecentFileSection);
    for (int i = 0; i < m_recentFiles.size(); ++i)
        profile.setValue(RecentFileKey(i + 1), m_recentFiles[i]);
    profile.setValue(kPreviewPagesKey, m_previewPages);
}

// A bad world.ini is said, and never stops the window: on stderr, and in a
// status bar that only then appears.
void MainWindow::ShowOptionsWarnings(const Options& options) {
    // statusBar() creates the bar when first called, so it must not be reached without a warning
    // to show.
    if (options.Warnings().empty()) return;
    QStringList lines;
    for (const std::string& warning : options.Warnings()) {
        std::fprintf(stderr, "kartola: %s\n", warning.c_str());
        lines << QString::fromStdString(warning);
    }
    statusBar()->showMessage(lines.join(QStringLiteral("; ")));
}
