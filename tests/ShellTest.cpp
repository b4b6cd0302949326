/*
 * Drives the whole program through its main window on Qt's offscreen platform and checks menus,
 * dialogs, help, printing, saving and drawing. Each test gets a new CKartolaApp in an empty
 * temporary folder, with help calls and messages recorded instead of shown. A command that opens a
 * modal box returns only when the box is closed, so a test queues its handler with OnNextDialog or
 * OnNextModal first and runs the command after that. Drawing goes on in passes behind a command,
 * so tests that count them wait for an idle view before and after.
 */
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "DialogWaits.h"
#include "app/KartolaApp.h"
#include "app/KartolaResources.h"
#include "app/KartolaView.h"
#include "app/LocationDlg.h"
#include "app/MainFrame.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"

namespace {

// Records what help was asked for instead of showing it.
class RecordingHelpEngine : public CHelpEngine {
public:
    // The list belongs to the test and has to outlive the engine.
    explicit RecordingHelpEngine(QList<QPair<unsigned, unsigned long>>* calls) : m_calls(calls) {}
    bool ShowHelp(const QString&, unsigned command, unsigned long context) override {
        // The context number is kept for HELP_CONTEXT alone; for other commands 0 is noted, so
        // tests compare just the command.
        m_calls->append({command, command == HELP_CONTEXT ? context : 0});
        // Reports success, so the program has no reason to say that help failed.
        return true;
    }

private:
    QList<QPair<unsigned, unsigned long>>* m_calls;
};

void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    // On failure QVERIFY returns from this helper only; the calling test goes on, already marked
    // as failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // The odd text keeps a missing file from passing for an empty one, which
    // saveRefusesToEmptyAFile has to tell apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Types `text` into `widget` a character at a time, as a keyboard of any
// language would (QTest::keyClicks knows Latin-1 only).
void TypeText(QWidget* widget, const QString& text) {
    // Goes by UTF-16 units, so a character outside the basic plane would arrive in two halves.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The events of the watched types that each object has received, in order.
class EventWatch : public QObject {
public:
    explicit EventWatch(QSet<QEvent::Type> types) : m_types(std::move(types)) {
        // On the application object the filter sees the events of every object in the main thread
        // before they are delivered, including objects made later.
        qApp->installEventFilter(this);
    }
    // Filtering ends with the watch, so one kept in a test's scope does not record for the next
    // test.
    ~EventWatch() override { qApp->removeEventFilter(this); }
    bool Received(QObject* object, QEvent::Type type) const {
        // value() gives an empty list for an object not seen, or for nullptr, and adds no entry.
        return m_events.value(object).contains(type);
    }
    QEvent::Type Last(QObject* object) const {
        const QList<QEvent::Type> events = m_events.value(object);
        // None when the object got no watched event, so comparing it with a watched type gives
        // false.
        return events.isEmpty() ? QEvent::None : events.last();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_types.contains(event->type())) m_events[watched].append(event->type());
        // false lets the event go on to its receiver; the watch must not change what it records.
        return false;
    }

private:
    QSet<QEvent::Type> m_types;
    // The pointers serve as keys alone and are not followed, so an entry may stay after its object
    // is gone.
    QHash<QObject*, QList<QEvent::Type>> m_events;
};

// Runs `handle` on the next modal box of type Box that opens, then closes it
// if it is still open.
template <typename Box>
void OnNextModal(std::function<void(Box*)> handle, int triesLeft = 200) {
    // Looks every 10 ms, at first and then up to 200 times more, about two seconds in all. After
    // that it gives up without a failure, so the test has to check for itself that the handler
    // ran.
    QTimer::singleShot(10, [handle, triesLeft] {
        // Null both when no modal box is open and when it is of another type; either way the wait
        // goes on.
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            if (triesLeft > 0) OnNextModal<Box>(handle, triesLeft - 1);
            return;
        }
        handle(box);
        // The command that opened the box is still waiting for it. The handler may close the box
        // but must not delete it, as it is used here once more.
        if (box->isVisible()) box->reject();
    });
}

// A view that notes, while its page is drawn, what the printing status box
// shows and whether its texts and button have been painted.
class StatusWatchView : public CView {
public:
    // The watch is kept by reference and must live as long as the view.
    StatusWatchView(CAppServices& app, const EventWatch& paints) : CView(app), m_paints(paints) {}
    QString label;
    bool cancelShown = false;
    bool painted = false;

    void OnDraw(CDC*) override {
        // The view is not handed the status box, so it looks for a visible progress dialog among
        // all windows.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* status = qobject_cast<QProgressDialog*>(widget);
            if (status == nullptr || !status->isVisible()) continue;
            label = status->labelText();
            auto* cancel = status->findChild<QPushButton*>();
            auto* text = status->findChild<QLabel*>();
            cancelShown = cancel != nullptr && cancel->isVisible() &&
                          cancel->text() == QLatin1String("Cancel");
            // Being visible is not enough: a box that was shown but not yet painted would stand
            // blank while the page is drawn.
            painted =
                m_paints.Received(cancel, QEvent::Paint) && m_paints.Received(text, QEvent::Paint);
        }
    }
    // Says that no command is handled here.
    bool OnCmdMsg(UINT, bool, bool&) override { return false; }

private:
    const EventWatch& m_paints;
};

}  // namespace

// QTest runs the private slots in the order they are declared, with init before and cleanup after
// each one and once for each data row. A slot ending in _data fills the table for the slot of the
// same name.
class ShellTest : public QObject {
    Q_OBJECT

public slots:
    // Has to be a slot: QDesktopServices calls it by its name, given as a string.
    void RecordOpenedUrl(const QUrl& url) { m_openedUrls << url.toString(); }

private slots:
    void init();
    void cleanup();

    void mainWindowIsFourHundredByFourHundredFiftyAndCaptionedKartola();
    void menuBarHasItsItemsInOrder();
    void acceleratorsRunTheirCommands_data();
    void acceleratorsRunTheirCommands();
    void paneCommandsAreDisabledAndUnhandledKeysDoNothing();
    void oneClickOnLocationOpensTheDialogOnce();
    void redrawRepaintsTheMap();
    void dialogExchangeRules();
    void cancelChangesWritesAndRepaintsNothing();
    void okWithSaveWritesWorldLoc();
    void overlongTextIsRefusedOnOk();
    void editBoxesStopAtTheBytesTheFieldHolds();
    void accentedNameRoundTripsThroughSaveAndNextStart();
    void textsThatAreNotUtf8ShowReadablyAndGoBackByteForByte();
    void helpContexts();
    void contextHelpModeShowsTheCommandsTopicInsteadOfRunningIt();
    void missingHelpFileSaysSoAndGoesOn();
    void helpFromAModalBoxIsInFrontOnScreenAndTakesInput();
    void menuBarIsAtRestAfterHelpOnAMenuTitle();
    void helpIsNeverReadFromTheCurrentFolder();
    void helpLoadsOnlyItsOwnFileAndPassesOnlyWebLinks();
    void printSetupIsASetupDialogWithOk();
    void printingStatusShowsDocumentPrinterAndCancelWhileThePageIsDrawn();
    void landscapePrintKeepsMapLabelsAndCaptionInsideThePrintableArea();
    void dialogTextsShowWhole_data();
    void dialogTextsShowWhole();
    void openAndNewKeepSettingsAndCaption();
    void saveNeverOverwritesTheOpenedFileUnasked();
    void saveRefusesToEmptyAFile_data();
    void saveRefusesToEmptyAFile();
    void resizesDuringAPassAddOnlyOneMore();
    void failedSaveSaysWhyAndKeepsTheNewSettings();
    void saveNeverWritesThroughALinkOfAnotherUser();
    void hugeWindowDrawsACappedPicture();
    void redrawWithoutMemorySaysSoAndWaitsForAResize();

private:
    CMainFrame* Frame() const;
    CKartolaView* View() const;
    QAction* MenuBarAction(const QString& text) const;
    int RunAndCountPaints(const std::function<void()>& action);
    void StartApp();

    // Declared before m_app: members are destroyed in reverse order, so the program goes before
    // its folder.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_oldFolder;
    std::unique_ptr<CKartolaApp> m_app;
    // Pairs of command and context in the order asked. Tests take entries off the end, so that
    // what is left over shows calls nobody expected.
    QList<QPair<unsigned, unsigned long>> m_help;
    QStringList m_messages;
    // Counts dialogs that should not have opened. Being a member, it is still there for a handler
    // that runs late.
    int m_dialogs = 0;
    QStringList m_openedUrls;
};

CMainFrame* ShellTest::Frame() const { return static_cast<CMainFrame*>(m_app->GetMainWnd()); }
CKartolaView* ShellTest::View() const {
    return static_cast<CKartolaView*>(Frame()->GetActiveView());
}

// Compares the whole text, ampersand included. Callers use the result straight away, so the text
// must be that of an existing title.
QAction* ShellTest::MenuBarAction(const QString& text) const {
    for (QAction* action : Frame()->menuBar()->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// The screen passes an action starts, once the view has drawn all it owes.
int ShellTest::RunAndCountPaints(const std::function<void()>& action) {
    // QTRY_VERIFY contains a plain return, which does not compile in a function that returns int,
    // hence the lambda around it. After a timeout the test is marked as failed but the counting
    // goes on.
    [this] { QTRY_VERIFY_WITH_TIMEOUT(!View()->IsDrawing(), 20000); }();
    // Read only when the view is idle, so that a pass still owed from before is not put down to
    // the action.
    const int before = View()->PassCount();
    action();
    // Lets queued paint and resize events start their pass; without this the view could still look
    // idle and the wait below would end too soon.
    QCoreApplication::processEvents();
    [this] { QTRY_VERIFY_WITH_TIMEOUT(!View()->IsDrawing(), 20000); }();
    return View()->PassCount() - before;
}

void ShellTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_oldFolder = QDir::currentPath();
    // The program looks for world.loc and world.vec in the current folder, so each test has its
    // own.
    QDir::setCurrent(m_folder->path());
    m_help.clear();
    m_messages.clear();
    StartApp();
}

// A start of the program in the current folder, as the next start after
// the one before it ends.
void ShellTest::StartApp() {
    // make_unique alone would build the new program while the old one is still alive.
    m_app.reset();
    m_app = std::make_unique<CKartolaApp>(QStringList());
    // Both replacements stand before InitInstance, so that nothing during the start opens a real
    // box and blocks the test.
    m_app->SetHelpEngine(std::make_unique<RecordingHelpEngine>(&m_help));
    m_app->ShowMessage = [this](const QString& text) { m_messages << text; };
    QVERIFY(m_app->InitInstance());
    // Paints arrive only once the window is exposed, and the tests count on a first drawing.
    QVERIFY(QTest::qWaitForWindowExposed(Frame()));
}

void ShellTest::cleanup() {
    // The program ends while its folder still exists, and the folder is left before it is deleted.
    m_app.reset();
    QDir::setCurrent(m_oldFolder);
    m_folder.reset();
}

void ShellTest::mainWindowIsFourHundredByFourHundredFiftyAndCaptionedKartola() {
    QCOMPARE(Frame()->size(), QSize(400, 450));
    QCOMPARE(Frame()->windowTitle(), QStringLiteral("Kartola"));
    QCOMPARE(View()->objectName(), QStringLiteral("testing"));
    QVERIFY(Frame()->findChildren<QToolBar*>().isEmpty());
    // Looks for the child instead of calling statusBar(), which would create a status bar where
    // there is none.
    QVERIFY(Frame()->findChild<QStatusBar*>() == nullptr);
}

namespace {

// Separators come out as "-", so a comparison also checks where they stand.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

}  // namespace

void ShellTest::menuBarHasItsItemsInOrder() {
    QMenuBar* bar = Frame()->menuBar();
    QCOMPARE(Texts(bar->actions()), (QStringList{"&File", "&Location", "&Redraw", "&Help"}));
    // The text after the tab is the shortcut shown in the menu and is part of the action's text.
    QCOMPARE(Texts(bar->actions()[0]->menu()->actions()),
             (QStringList{"&Print...\tCtrl+P", "P&rint Setup...", "-", "E&xit"}));
    QCOMPARE(Texts(bar->actions()[3]->menu()->actions()),
             (QStringList{"&Help Topics", "-", "&About kartola..."}));
    // Location and Redraw have no menu below them: a click on the title is the command.
    QVERIFY(bar->actions()[1]->menu() == nullptr);
    QVERIFY(bar->actions()[2]->menu() == nullptr);
}

void ShellTest::acceleratorsRunTheirCommands_data() {
    // The column names must be those that QFETCH asks for in the test.
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<uint>("command");
    // Several commands have two keys, such as Ctrl+Z and Alt+Backspace for undo; each key gets its
    // own row.
    const QList<QPair<QKeySequence, uint>> table = {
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
    for (const auto& [key, command] : table) {
        QTest::newRow(qPrintable(key.toString())) << key << command;
    }
}

void ShellTest::acceleratorsRunTheirCommands() {
    QFETCH(QKeySequence, key);
    QFETCH(uint, command);
    int found = 0;
    for (QShortcut* shortcut : Frame()->findChildren<QShortcut*>()) {
        if (shortcut->key() != key) continue;
        ++found;
        // The command number is stored on the shortcut as a property. The check reads the binding
        // and does not press the key.
        QCOMPARE(shortcut->property("kartolaCommand").toUInt(), command);
    }
    // Exactly one: Qt calls two active shortcuts with the same key ambiguous and runs neither as
    // usual.
    QCOMPARE(found, 1);
}

void ShellTest::paneCommandsAreDisabledAndUnhandledKeysDoNothing() {
    QVERIFY(!Frame()->IsCommandEnabled(ID_NEXT_PANE));
    QVERIFY(!Frame()->IsCommandEnabled(ID_PREV_PANE));
    for (UINT command : {ID_LOCATION, ID_REDRAW, ID_FILE_PRINT, ID_FILE_PRINT_SETUP, ID_APP_EXIT,
                         ID_HELP_FINDER, ID_APP_ABOUT}) {
        QVERIFY2(Frame()->IsCommandEnabled(command), qPrintable(QString::number(command)));
    }
    // A copy, to be compared with the live settings afterwards.
    const MapSettings before = View()->Settings();
    const int paints = RunAndCountPaints([this] {
        for (UINT command :
             {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE}) {
            // Goes past the shortcuts straight to the frame, the disabled pane commands included;
            // none of the six may have an effect.
            Frame()->RouteCommand(command);
        }
    });
    QCOMPARE(paints, 0);
    QVERIFY(View()->Settings() == before);
    QVERIFY(m_messages.isEmpty());
    QVERIFY(m_help.isEmpty());
}

void ShellTest::oneClickOnLocationOpensTheDialogOnce() {
    int opened = 0;
    OnNextDialog([&opened](CDialog* dialog) {
        opened += qobject_cast<CLocationDlg*>(dialog) != nullptr;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Location"));
    });
    // Returns once the dialog has closed, so the count is settled on the next line.
    MenuBarAction(QStringLiteral("&Location"))->trigger();
    QCOMPARE(opened, 1);
}

void ShellTest::redrawRepaintsTheMap() {
    // Redraw costs one pass even though nothing has changed.
    QCOMPARE(RunAndCountPaints([this] { MenuBarAction(QStringLiteral("&Redraw"))->trigger(); }), 1);
}

void ShellTest::dialogExchangeRules() {
    // A reference to the view's own settings, so the checks after OK see what the dialog stored.
    MapSettings& settings = View()->Settings();
    // Neither 0 nor 1: the box shows such a value as unticked, and OK stores 0 in its place.
    settings.m_bLakes = 5;
    // No radio button stands for 7, so none is checked, and OK then stores -1.
    settings.m_nMapType = 7;
    MapSettings::SetText(settings.m_szLocation, "Somewhere");
    OnNextDialog([](CDialog* dialog) {
        QCOMPARE(qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION))->text(),
                 QStringLiteral("Somewhere"));
        // maxLength counts characters, so it does not hold back accented text; the limit in bytes
        // has its own tests.
        QCOMPARE(qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION))->maxLength(), 49);
        QCOMPARE(qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_RADIUS))->maxLength(), 39);
        QVERIFY(!qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_LAKES))->isChecked());
        QVERIFY(qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_BORDERS))->isChecked());
        QVERIFY(!qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->isChecked());
        QVERIFY(!qobject_cast<QRadioButton*>(dialog->GetDlgItem(IDC_AZIMUTH))->isChecked());
        QVERIFY(!qobject_cast<QRadioButton*>(dialog->GetDlgItem(IDC_MERCATOR))->isChecked());
        dialog->accept();
    });
    const int paints = RunAndCountPaints([this] { Frame()->RouteCommand(ID_LOCATION); });
    QCOMPARE(paints, 1);
    QCOMPARE(settings.m_bLakes, 0);
    QCOMPARE(settings.m_nMapType, -1);
    QCOMPARE(settings.m_bBorders, 1);
    // With Save unticked, OK changes the settings in the window and writes no file.
    QVERIFY(!QFile::exists(QStringLiteral("world.loc")));

    // A click on Mercator (through the group box's frame) stores 1; "Save"
    // opens unticked again.
    OnNextDialog([](CDialog* dialog) {
        QVERIFY(!qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->isChecked());
        QWidget* mercator = dialog->GetDlgItem(IDC_MERCATOR);
        const QPoint centre = mercator->geometry().center();
        // childAt finds the widget that a real mouse would hit. If the group box lay over the
        // button, the click would go to the box and the map type would stay as it was. mapFrom
        // turns the point into that widget's own coordinates.
        QTest::mouseClick(dialog->childAt(centre), Qt::LeftButton, {},
                          dialog->childAt(centre)->mapFrom(dialog, centre));
        dialog->accept();
    });
    Frame()->RouteCommand(ID_LOCATION);
    QCOMPARE(settings.m_nMapType, MAPTYPE_MERCATOR);
}

void ShellTest::cancelChangesWritesAndRepaintsNothing() {
    const MapSettings before = View()->Settings();
    OnNextDialog([](CDialog* dialog) {
        qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION))
            ->setText(QStringLiteral("Elsewhere"));
        // Save is ticked as well, to show that Cancel wins over it.
        qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->setChecked(true);
        dialog->reject();
    });
    QCOMPARE(RunAndCountPaints([this] { Frame()->RouteCommand(ID_LOCATION); }), 0);
    QVERIFY(View()->Settings() == before);
    QVERIFY(!QFile::exists(QStringLiteral("world.loc")));
}

void ShellTest::okWithSaveWritesWorldLoc() {
    OnNextDialog([](CDialog* dialog) {
        qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION))
            ->setText(QStringLiteral("Zürich"));
        qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LATITUDE))
            ->setText(QStringLiteral("47:22.5N"));
        qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->setChecked(true);
        dialog->accept();
    });
    Frame()->RouteCommand(ID_LOCATION);
    // Read back through MapSettings, the way the program itself reads the file.
    MapSettings saved;
    saved.Load("world.loc");
    QCOMPARE(QString::fromUtf8(saved.m_szLocation), QStringLiteral("Zürich"));
    QCOMPARE(QByteArray(saved.m_szLatitude), QByteArray("47:22.5N"));
    // Compares the whole record, so fields the dialog did not touch must have survived as well.
    QVERIFY(saved == View()->Settings());
}

// The modal box open now, or nullptr.
template <typename Box>
Box* OpenModal() {
    return qobject_cast<Box*>(QApplication::activeModalWidget());
}

void ShellTest::overlongTextIsRefusedOnOk() {
    // Puts a real message box in place of the recorder, because its parent window is part of what
    // is checked.
    m_app->ShowMessage = [this](const QString& text) { m_app->ShowMessageBox(text); };
    bool stillOpen = false;
    QWidget* messageParent = nullptr;
    QString message;
    OnNextDialog([&](CDialog* dialog) {
        // 25 two-byte letters are 50 bytes: one more than the field holds.
        // Put in whole, as no typing could.
        auto* edit = qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION));
        // 25 characters stay below the maxLength of 49, so the line edit takes them all and the
        // check on OK has to find the 50 bytes.
        edit->setText(QString(25, QChar(0x00e9)));
        // Queued before accept(), which does not return while the message box is open; the timer
        // fires inside that wait.
        QTimer::singleShot(10, [&] {
            auto* box = OpenModal<QMessageBox>();
            QVERIFY(box != nullptr);
            messageParent = box->parentWidget();
            message = box->text();
            box->accept();
        });
        dialog->accept();
        // accept() has come back and the dialog is still there: the text was refused and can be
        // corrected.
        stillOpen = dialog->isVisible();
        // A message that belongs to the dialog stands in front of it.
        QVERIFY(messageParent == dialog);
    });
    Frame()->RouteCommand(ID_LOCATION);
    QVERIFY(stillOpen);
    QCOMPARE(message, QStringLiteral("Please enter a shorter text: this box holds 49 bytes and the "
                                     "text takes 50 (a letter with an accent takes two or more)."));
}

void ShellTest::editBoxesStopAtTheBytesTheFieldHolds() {
    OnNextDialog([](CDialog* dialog) {
        auto* name = qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION));
        name->clear();
        TypeText(name, QString(30, QChar(0x00f3)));  // 30 "ó", 60 bytes
        // 24 letters take 48 bytes and a 25th would make 50, over the 49 allowed, so the last six
        // are dropped.
        QCOMPARE(name->text(), QString(24, QChar(0x00f3)));
        TypeText(name, QStringLiteral("a"));  // one byte still fits
        TypeText(name, QStringLiteral("b"));
        // The "a" fills byte 49 and leaves no room for the "b".
        QCOMPARE(name->text(), QString(24, QChar(0x00f3)) + QLatin1Char('a'));
        auto* radius = qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_RADIUS));
        radius->clear();
        TypeText(radius, QString(20, QChar(0x20ac)));  // "€" takes three bytes
        // The radius field holds 39 bytes: 13 signs of three bytes fill it exactly.
        QCOMPARE(radius->text(), QString(13, QChar(0x20ac)));
        dialog->accept();
    });
    Frame()->RouteCommand(ID_LOCATION);
    // Typing that was stopped at the limit leaves nothing for OK to complain about.
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(QString::fromUtf8(View()->Settings().m_szLocation),
             QString(24, QChar(0x00f3)) + QLatin1Char('a'));
    QCOMPARE(QString::fromUtf8(View()->Settings().m_szRadius), QString(13, QChar(0x20ac)));
}

void ShellTest::accentedNameRoundTripsThroughSaveAndNextStart() {
    // Letters outside Latin-1, which take two bytes each in UTF-8.
    const QString name = QStringLiteral("Ţărmul Mării Negre, Constanţa");
    OnNextDialog([&name](CDialog* dialog) {
        auto* edit = qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION));
        edit->clear();
        TypeText(edit, name);
        qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->setChecked(true);
        dialog->accept();
    });
    Frame()->RouteCommand(ID_LOCATION);
    QVERIFY(m_messages.isEmpty());

    // A second start in the same folder, which reads the file just written.
    StartApp();
    QString shown;
    OnNextDialog([&shown](CDialog* dialog) {
        shown = qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION))->text();
    });
    Frame()->RouteCommand(ID_LOCATION);
    QCOMPARE(shown, name);
}

// An older world.loc in Windows-1252: "Zürich", "47°22'N" and a euro sign.
void ShellTest::textsThatAreNotUtf8ShowReadablyAndGoBackByteForByte() {
    // 0xFC and 0x80 are ü and € in Windows-1252; in UTF-8 neither byte can stand where it does
    // here.
    const QByteArray file(
        "Z\xfcrich \x80\r\n47:22N\r\n8:32E\r\n5000\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n");
    WriteFile(QStringLiteral("world.loc"), file);
    StartApp();

    QString shown;
    OnNextDialog([&shown](CDialog* dialog) {
        shown = qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION))->text();
        // Saves without touching the text, so the old bytes have to go back and not a converted
        // form.
        qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->setChecked(true);
        dialog->accept();
    });
    Frame()->RouteCommand(ID_LOCATION);
    QCOMPARE(shown, QStringLiteral("Zürich €"));
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(ReadFile(QStringLiteral("world.loc")), file);

    // A text that is typed in is stored as UTF-8.
    OnNextDialog([](CDialog* dialog) {
        // One more character makes it a text that was typed, and the whole of it changes over: ü
        // becomes C3 BC and € becomes E2 82 AC.
        TypeText(dialog->GetDlgItem(IDC_LOCATION), QStringLiteral("!"));
        qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->setChecked(true);
        dialog->accept();
    });
    Frame()->RouteCommand(ID_LOCATION);
    QVERIFY(ReadFile(QStringLiteral("world.loc")).startsWith("Z\xc3\xbcrich \xe2\x82\xac!\r\n"));
}

void ShellTest::helpContexts() {
    Frame()->RouteCommand(ID_HELP);
    // Help asked for in a window or dialog adds 0x20000 to a number, 128 for the main window and
    // 130 for the Location dialog. Help on a menu command adds 0x10000 instead, as the tests of
    // context help below show.
    QCOMPARE(m_help.takeLast(), (QPair<unsigned, unsigned long>{HELP_CONTEXT, 0x20000 + 128}));
    Frame()->RouteCommand(ID_HELP_FINDER);
    QCOMPARE(m_help.takeLast().first, HELP_FINDER);

    // F1 is pressed while the dialog is open, so the dialog's topic is wanted and not the main
    // window's.
    OnNextDialog([](CDialog* dialog) { QTest::keyClick(dialog, Qt::Key_F1); });
    Frame()->RouteCommand(ID_LOCATION);
    QCOMPARE(m_help.takeLast(), (QPair<unsigned, unsigned long>{HELP_CONTEXT, 0x20000 + 130}));

    OnNextDialog([](CDialog* dialog) { QTest::keyClick(dialog, Qt::Key_F1); });
    Frame()->RouteCommand(ID_APP_ABOUT);
    QCOMPARE(m_help.takeLast(), (QPair<unsigned, unsigned long>{HELP_CONTEXT, 0x20000 + 100}));
    // Every expected call has been taken off the list, so anything left would be help nobody asked
    // for.
    QVERIFY(m_help.isEmpty());
}

void ShellTest::contextHelpModeShowsTheCommandsTopicInsteadOfRunningIt() {
    QTest::keyClick(Frame(), Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(Frame()->IsInHelpMode());
    // Five tries instead of the usual number, so that the watch is over before the check that
    // nothing opened.
    OnNextDialog([this](CDialog*) { ++m_dialogs; }, 5);
    MenuBarAction(QStringLiteral("&Location"))->trigger();
    QTest::qWait(100);  // the watch for a dialog ends within this test
    QCOMPARE(m_dialogs, 0);
    // The topic of the command, 0x10000 + 130, not that of the dialog it would have opened.
    QCOMPARE(m_help.takeLast(), (QPair<unsigned, unsigned long>{HELP_CONTEXT, 0x10000 + 130}));
    // One topic ends the mode, and the next click on a menu runs its command again.
    QVERIFY(!Frame()->IsInHelpMode());

    // Shift+F1 then a click on the window: the main window's topic.
    QTest::keyClick(Frame(), Qt::Key_F1, Qt::ShiftModifier);
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(m_help.takeLast(), (QPair<unsigned, unsigned long>{HELP_CONTEXT, 0x20000 + 128}));

    // Escape leaves the mode without help.
    QTest::keyClick(Frame(), Qt::Key_F1, Qt::ShiftModifier);
    // The mode has to be left without a call, which the empty list below confirms.
    QTest::keyClick(Frame(), Qt::Key_Escape);
    QVERIFY(!Frame()->IsInHelpMode());
    QVERIFY(m_help.isEmpty());
}

void ShellTest::missingHelpFileSaysSoAndGoesOn() {
    // The real engine, since the recorder reports success for any file.
    m_app->SetHelpEngine(std::make_unique<CHtmlHelpEngine>());
    m_app->SetHelpFile(QStringLiteral("no-such-help.html"));
    Frame()->RouteCommand(ID_HELP_FINDER);
    // The failure is told as one message, and the command comes back normally.
    QCOMPARE(m_messages, QStringList{"Failed to launch help."});
}

namespace {

QTextBrowser* HelpWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* browser = qobject_cast<QTextBrowser*>(widget);
        // Hidden browsers are passed over: a help window that was closed may still exist. With two
        // visible ones, either could be returned.
        if (browser != nullptr && browser->isVisible()) return browser;
    }
    return nullptr;
}

}  // namespace

// Location, F1: the help stands in front of the box, wholly on the screen,
// and scrolls while the box is still open.
void ShellTest::helpFromAModalBoxIsInFrontOnScreenAndTakesInput() {
    m_app->SetHelpEngine(std::make_unique<CHtmlHelpEngine>());
    m_app->SetHelpFile(QStringLiteral(KARTOLA_HELP_FILE));
    // The main window at the screen's lower right corner, where a help
    // window placed beside it would run off the screen.
    const QRect area = Frame()->screen()->availableGeometry();
    Frame()->move(area.right() - Frame()->width() - 10, area.bottom() - Frame()->height() - 10);
    // Made before the help opens, so that it sees a block sent while the window is being created.
    const EventWatch watch({QEvent::WindowBlocked, QEvent::WindowUnblocked});
    bool checked = false;
    OnNextDialog([&](CDialog* dialog) {
        QTest::keyClick(dialog, Qt::Key_F1);
        QTextBrowser* help = HelpWindow();
        QVERIFY(help != nullptr);
        // Qt tells a window with WindowBlocked that a modal box keeps input from it. The last
        // event counts, so a block that was lifted again is fine. Window and widget are asked
        // separately because each gets events of its own.
        QVERIFY(watch.Last(help->windowHandle()) != QEvent::WindowBlocked);
        QVERIFY(watch.Last(help) != QEvent::WindowBlocked);
        // The transient parent is what keeps the help in front of the dialog.
        QCOMPARE(help->windowHandle()->transientParent(), dialog->windowHandle());
        // frameGeometry includes the title bar and borders, so these must be on the screen too.
        QVERIFY(area.contains(help->frameGeometry()));
        // Made small so that the text is longer than the window; otherwise Page Down would have
        // nothing to scroll.
        help->resize(300, 200);
        const int before = help->verticalScrollBar()->value();
        // Sent to the window, where Qt drops keys for a blocked window; sent straight to the
        // widget, it would get past that check.
        QTest::keyClick(help->windowHandle(), Qt::Key_PageDown);
        QVERIFY(help->verticalScrollBar()->value() > before);
        QVERIFY(dialog->isVisible());
        checked = true;
    });
    Frame()->RouteCommand(ID_LOCATION);
    // Fails if the handler did not run or if one of its checks returned early.
    QVERIFY(checked);
    QVERIFY(m_messages.isEmpty());
}

// Alt+F, Right (Location highlighted), F1, then a click on the map and
// Enter: help for Location, and no Location dialog.
void ShellTest::menuBarIsAtRestAfterHelpOnAMenuTitle() {
    QWindow* window = Frame()->windowHandle();
    QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
    // The menu opens through the event loop, so the test waits for it instead of looking once.
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    // Right moves on from File to Location, which has no menu to open, so its title is just
    // highlighted.
    QTRY_COMPARE(Frame()->menuBar()->activeAction(), MenuBarAction(QStringLiteral("&Location")));
    QWidget* focus = QApplication::focusWidget();
    // The key goes where a keyboard would send it, or to the menu bar when no widget has the
    // focus.
    QTest::keyClick(focus != nullptr ? focus : Frame()->menuBar(), Qt::Key_F1);
    QCOMPARE(m_help.takeLast(), (QPair<unsigned, unsigned long>{HELP_CONTEXT, 0x10000 + 130}));
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    // With a title still highlighted, the Enter below would run Location.
    QVERIFY(Frame()->menuBar()->activeAction() == nullptr);

    OnNextDialog([this](CDialog*) { ++m_dialogs; }, 5);
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::keyClick(window, Qt::Key_Return);
    QTest::qWait(100);  // the watch for a dialog ends within this test
    QCOMPARE(m_dialogs, 0);
}

void ShellTest::helpIsNeverReadFromTheCurrentFolder() {
    // A decoy in the current folder, which names an endless device as its picture.
    WriteFile(QStringLiteral("kartola-help.html"), "<img src=\"/dev/zero\">");
    CKartolaApp app{QStringList()};
    // Only the path is looked at; no help is shown here.
    QVERIFY(QFileInfo(app.GetHelpFile()).absolutePath() != QDir::currentPath());
}

// A help file that names local files and other schemes: nothing but the help
// file itself is read, and only the web link reaches the desktop.
void ShellTest::helpLoadsOnlyItsOwnFileAndPassesOnlyWebLinks() {
    QDir().mkdir(QStringLiteral("help"));
    // A real picture that would load, so an empty result below means it was refused and not that
    // it was broken.
    QImage(4, 4, QImage::Format_RGB32).save(QStringLiteral("picture.png"));
    WriteFile(QStringLiteral("other.html"), "<p>other</p>");
    WriteFile(QStringLiteral("help/kartola-help.html"),
              "<p><a name=\"contents\"></a><a href=\"ssh://host/\">shell</a> "
              "<a href=\"file:///etc/passwd\">local</a> "
              "<a href=\"https://example.org/\">web</a></p>");
    // Used directly, without the program around it, as the engine's own rules are the subject.
    CHtmlHelpEngine engine;
    QVERIFY(engine.ShowHelp(QStringLiteral("help/kartola-help.html"), HELP_FINDER, 0));
    QTextBrowser* help = HelpWindow();
    QVERIFY(help != nullptr);
    QVERIFY(help->toPlainText().contains(QStringLiteral("shell")));
    const QString folder = QDir::currentPath();
    QVERIFY(help->loadResource(QTextDocument::ImageResource,
                               QUrl::fromLocalFile(folder + QStringLiteral("/picture.png")))
                .isNull());
    QVERIFY(help->loadResource(QTextDocument::HtmlResource,
                               QUrl::fromLocalFile(folder + QStringLiteral("/other.html")))
                .isNull());

    const QStringList schemes = {"ssh", "file", "http", "https"};
    // Handlers for all four schemes catch whatever the help passes on, the wrong links included,
    // and keep a click from opening a real browser.
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "RecordOpenedUrl");
    for (const QString& text :
         {QStringLiteral("shell"), QStringLiteral("local"), QStringLiteral("web")}) {
        QTextCursor cursor = help->document()->find(text);
        QVERIFY(!cursor.isNull());
        // One character into the word, and with the selection dropped, so that the cursor's
        // rectangle lies on the link.
        cursor.setPosition(cursor.selectionStart() + 1);
        // The browser gets its mouse events through its viewport, and cursorRect is in the
        // viewport's coordinates.
        QTest::mouseClick(help->viewport(), Qt::LeftButton, {}, help->cursorRect(cursor).center());
    }
    // The handlers are global, so they are taken away before the next test.
    for (const QString& scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(m_openedUrls, QStringList{"https://example.org/"});
    // The page is still the help file: none of the clicks led the window to another document.
    QVERIFY(help->toPlainText().contains(QStringLiteral("shell")));
}

void ShellTest::printSetupIsASetupDialogWithOk() {
    QStringList buttons;
    QString title;
    OnNextModal<QPrintDialog>([&](QPrintDialog* dialog) {
        title = dialog->windowTitle();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // Hidden buttons do not count, and the ampersand that marks the access key is removed
            // before comparing.
            if (button->isVisible()) buttons << button->text().remove(QLatin1Char('&'));
        }
    });
    // The handler closes the dialog after its look, and title and buttons are complete when this
    // returns.
    Frame()->RouteCommand(ID_FILE_PRINT_SETUP);
    QCOMPARE(title, QStringLiteral("Print Setup"));
    QVERIFY2(buttons.contains(QStringLiteral("OK")), qPrintable(buttons.join(QLatin1Char(','))));
    // The same dialog class serves for printing, so the button's text tells a setup from a print.
    QVERIFY2(!buttons.contains(QStringLiteral("Print")),
             qPrintable(buttons.join(QLatin1Char(','))));
}

void ShellTest::printingStatusShowsDocumentPrinterAndCancelWhileThePageIsDrawn() {
    // Has to exist before the status box opens, or its first paints would be missed.
    const EventWatch paints({QEvent::Paint});
    StatusWatchView view(*m_app, paints);
    view.Create(m_app->GetDocTemplate()->GetDocument());
    // Printing goes to a file, so no printer is needed.
    const QString port = m_folder->filePath(QStringLiteral("page.pdf"));
    CPrintInfo job;
    // No handler waits here to answer a print dialog, so the job has to run without asking.
    job.m_bDirect = true;
    job.m_printTo = CPrintTarget{QString(), QString(), port};
    QVERIFY(view.Print(job));
    QVERIFY(QFileInfo(port).size() > 0);
    // The label names the document, Untitled as nothing was opened, and where the output goes.
    QVERIFY2(view.label.contains(QStringLiteral("Untitled")) && view.label.contains(port),
             qPrintable(view.label));
    QVERIFY(view.cancelShown);
    // The status box is shown from the print loop, so it gets painted in time only if events are
    // let through before the page is drawn.
    QVERIFY(view.painted);
}

// Print Setup chose landscape; Print: every word of the page (the bearing
// labels and the caption) stands inside the printable area, as pdftotext
// reads the page back.
void ShellTest::landscapePrintKeepsMapLabelsAndCaptionInsideThePrintableArea() {
    QPrinter& printer = m_app->GetPrinter();
    // Set on the program's own printer, which is the one Print uses.
    printer.setPageOrientation(QPageLayout::Landscape);
    const QString port = m_folder->filePath(QStringLiteral("page.pdf"));
    CPrintInfo job;
    job.m_bDirect = true;
    job.m_printTo = CPrintTarget{QString(), QString(), port};
    QVERIFY(View()->Print(job));
    QVERIFY(m_messages.isEmpty());

    QProcess pdftotext;
    // With -bbox pdftotext gives the box of each word in points from the upper left corner; "-"
    // sends the result to standard output.
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), port, QStringLiteral("-")});
    // Also false when the program could not be started, which is why the test is skipped here and
    // not failed.
    if (!pdftotext.waitForFinished(30000))
        QSKIP("pdftotext is not installed (tools/setup.sh test)");
    const QString page = QString::fromUtf8(pdftotext.readAllStandardOutput());
    const QPageLayout layout = printer.pageLayout();
    // In points, the unit of the boxes read from the page.
    const QRectF printable = layout.paintRect(QPageLayout::Point);
    // Makes sure that landscape was taken; on an upright page the test would prove nothing.
    QVERIFY(printable.width() > printable.height());
    const QRegularExpression wordPattern(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QStringList words;
    for (const auto& word : wordPattern.globalMatch(page)) {
        const QRectF box(QPointF(word.captured(1).toDouble(), word.captured(2).toDouble()),
                         QPointF(word.captured(3).toDouble(), word.captured(4).toDouble()));
        // Half a point of slack on each side for rounding.
        QVERIFY2(printable.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box),
                 qPrintable(word.captured(5)));
        words << word.captured(5);
    }
    // An empty page would pass the loop above, so some bearings and words of the caption have to
    // be found.
    for (const char* wanted : {"0", "90", "180", "270", "Latitude:", "Longitude:", "Greenwich,"}) {
        QVERIFY2(words.contains(QLatin1String(wanted)), wanted);
    }
}

void ShellTest::dialogTextsShowWhole_data() {
    QTest::addColumn<uint>("command");
    QTest::newRow("About") << ID_APP_ABOUT;
    // The column is declared as uint and QTest checks the type of each value, hence the
    // conversion.
    QTest::newRow("Location") << uint(ID_LOCATION);
}

// Every line of every static text, check box and radio button shows whole,
// in the box's font, inside the box.
void ShellTest::dialogTextsShowWhole() {
    QFETCH(uint, command);
    QStringList cut;
    OnNextDialog([&cut](CDialog* dialog) {
        // Widgets that are neither label nor button have no text here and are skipped, the edit
        // boxes among them.
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
            if (text.isEmpty()) continue;
            const auto* label = qobject_cast<QLabel*>(widget);
            const QFontMetrics metrics(widget->font());
            // A wrapped label is judged by the height it needs at its present width, the others by
            // their width.
            const bool wraps = label != nullptr && label->wordWrap();
            // A push button's size hint is the style's smallest button; its text is what counts.
            const bool fits = qobject_cast<QPushButton*>(widget) != nullptr
                                  ? metrics.horizontalAdvance(text) < widget->width()
                              : wraps ? label->heightForWidth(widget->width()) <= widget->height()
                                      : widget->sizeHint().width() <= widget->width();
            // geometry() is relative to the widget's parent, so the check against the dialog's
            // rectangle is meant for widgets placed directly in it. Cut texts are gathered, so a
            // failure names them all at once.
            if (!fits || !dialog->rect().contains(widget->geometry())) cut << text;
        }
    });
    Frame()->RouteCommand(command);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
}

void ShellTest::openAndNewKeepSettingsAndCaption() {
    const MapSettings before = View()->Settings();
    QFile file(QStringLiteral("any.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("contents do not matter");
    file.close();
    // Takes the place of the file dialog, so no box opens.
    m_app->PromptForOpenFileName = [] { return QStringLiteral("any.txt"); };
    // Opening draws the map again once but reads no settings from the file, as the comparison with
    // before shows further down.
    QCOMPARE(RunAndCountPaints([this] { Frame()->RouteCommand(ID_FILE_OPEN); }), 1);
    QCOMPARE(m_app->GetDocTemplate()->GetDocument()->GetTitle(), QStringLiteral("any.txt"));
    // The document has taken the file's name; the window's caption has not.
    QCOMPARE(Frame()->windowTitle(), QStringLiteral("Kartola"));
    // Kept as an absolute path. value(0) gives an empty string for an empty list, so a missing
    // entry fails the comparison and does not crash.
    QCOMPARE(m_app->GetRecentFiles().value(0), QFileInfo(file).absoluteFilePath());
    QCOMPARE(RunAndCountPaints([this] { Frame()->RouteCommand(ID_FILE_NEW); }), 1);
    QCOMPARE(Frame()->windowTitle(), QStringLiteral("Kartola"));
    QVERIFY(View()->Settings() == before);

    m_app->PromptForOpenFileName = [] { return QStringLiteral("missing.txt"); };
    Frame()->RouteCommand(ID_FILE_OPEN);
    // A file that does not exist gives one message and leaves the document untitled.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_app->GetDocTemplate()->GetDocument()->GetTitle(), QStringLiteral("Untitled"));
}

void ShellTest::saveNeverOverwritesTheOpenedFileUnasked() {
    QFile file(QStringLiteral("notes.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("precious");
    file.close();
    QVERIFY(m_app->GetDocTemplate()->OpenDocumentFile(QStringLiteral("notes.txt")));
    QStringList offered;
    m_app->PromptForSaveFileName = [&offered](const QString& current) {
        offered << current;
        // An empty name stands for Cancel.
        return QString();  // the user cancels
    };
    Frame()->RouteCommand(ID_FILE_SAVE);
    // Although the document already has a file, Save asks for a name instead of writing over it.
    QCOMPARE(offered.size(), 1);
    QVERIFY(offered[0].endsWith(QStringLiteral("notes.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("precious"));
}

void ShellTest::saveRefusesToEmptyAFile_data() {
    QTest::addColumn<QString>("opened");     // chosen with Ctrl+O first; empty: none
    QTest::addColumn<QString>("savedAs");    // chosen in the save dialog
    QTest::addColumn<QByteArray>("before");  // what the chosen file held; null: no such file
    QTest::addColumn<bool>("written");
    MapSettings kyiv;
    MapSettings::SetText(kyiv.m_szLocation, "Kyiv");
    // The bytes are copied, so they stay when the temporary string is gone.
    const QByteArray settings = kyiv.ToFileText().c_str();
    const QString none;
    QTest::newRow("open world.loc, save over it")
        << QStringLiteral("world.loc") << QStringLiteral("world.loc") << settings << false;
    QTest::newRow("save as world.vec")
        << none << QStringLiteral("world.vec") << QByteArray("1 C 1\n0 0\n") << false;
    QTest::newRow("new file") << none << QStringLiteral("new.txt") << QByteArray() << true;
    // Unlike the null array one row up, QByteArray("") is empty but not null, so this file is made
    // before the save.
    QTest::newRow("empty file") << none << QStringLiteral("empty.txt") << QByteArray("") << true;
}

// Ctrl+O, Ctrl+S and the save dialog's file: a file that holds anything is
// kept whole and the user is told; a new or empty file gets the empty document.
void ShellTest::saveRefusesToEmptyAFile() {
    QFETCH(QString, opened);
    QFETCH(QString, savedAs);
    QFETCH(QByteArray, before);
    QFETCH(bool, written);
    if (!before.isNull()) WriteFile(savedAs, before);
    if (!opened.isEmpty()) {
        m_app->PromptForOpenFileName = [opened] { return opened; };
        // A real key press, so the way from shortcut to command is tested too.
        QTest::keyClick(Frame(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_app->GetDocTemplate()->GetDocument()->GetTitle(), opened);
    }
    m_app->PromptForSaveFileName = [savedAs](const QString&) { return savedAs; };
    QTest::keyClick(Frame(), Qt::Key_S, Qt::ControlModifier);
    // Holds in both outcomes: the file was either just made or was there before and kept.
    QVERIFY(QFile::exists(savedAs));
    if (written) {
        // The document has no contents of its own, so what it writes is an empty file.
        QCOMPARE(ReadFile(savedAs), QByteArray());
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(m_app->GetDocTemplate()->GetDocument()->GetTitle(), savedAs);
        return;
    }
    QCOMPARE(ReadFile(savedAs), before);
    QCOMPARE(m_messages.size(), 1);
    // The message must name the file and give the reason.
    QVERIFY2(m_messages[0].contains(savedAs) && m_messages[0].contains(QStringLiteral("not empty")),
             qPrintable(m_messages[0]));

    // The next start still shows the saved settings.
    if (savedAs != QLatin1String("world.loc")) return;
    // Had the save emptied world.loc, this start would not find the place in it.
    StartApp();
    QCOMPARE(QByteArray(View()->Settings().m_szLocation), QByteArray("Kyiv"));
}

// A large world.vec in the current folder makes each pass take a while.
void WriteLargeVectorFile() {
    QFile file(QStringLiteral("world.vec"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray text;
    // 3000 records of 100 points are 300,000 lines of points to read and draw.
    for (int record = 0; record < 3000; ++record) {
        // The line before the points gives a number for the record and how many points follow.
        text += QByteArray::number(record) + " C 100\n";
        for (int i = 0; i < 100; ++i) {
            // The remainders keep the first number between -180 and 179 and the second between -80
            // and 79.
            text += QByteArray::number(-180 + (record * 7 + i) % 360) + ' ' +
                    QByteArray::number(-80 + (record + i * 3) % 160) + '\n';
        }
    }
    file.write(text);
}

void ShellTest::resizesDuringAPassAddOnlyOneMore() {
    // Written before the resizes, so that a pass is still running when the next size arrives.
    WriteLargeVectorFile();
    const int passes = RunAndCountPaints([this] {
        for (int i = 1; i <= 5; ++i) {
            // The sizes go from 420 by 460 up to 500 by 500.
            Frame()->resize(400 + 20 * i, 450 + 10 * i);
            // Delivers each resize by itself; without it the five could melt into one before the
            // view sees them.
            QCoreApplication::processEvents();
        }
    });
    QCOMPARE(passes, 2);  // the one running when the resizes began, and one for the last size
    // The picture kept must belong to the last size and not to one on the way.
    QCOMPARE(View()->Frame().m_nShortSide, std::min(View()->width(), View()->height()));
}

// Before, a Save that failed said nothing.
void ShellTest::failedSaveSaysWhyAndKeepsTheNewSettings() {
    // A folder of that name makes the save fail for any user, even root, whom file permissions
    // would not stop.
    QVERIFY(QDir().mkdir(QStringLiteral("world.loc")));
    OnNextDialog([](CDialog* dialog) {
        qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION))
            ->setText(QStringLiteral("Elsewhere"));
        qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->setChecked(true);
        dialog->accept();
    });
    Frame()->RouteCommand(ID_LOCATION);
    QCOMPARE(m_messages, QStringList{QStringLiteral("Cannot save world.loc: is a folder.")});
    // The save failed but OK still counts: the window keeps the new place.
    QCOMPARE(QByteArray(View()->Settings().m_szLocation), QByteArray("Elsewhere"));
    QVERIFY(QFileInfo(QStringLiteral("world.loc")).isDir());
}

// Qt's QSaveFile would follow this link and replace the file it points to:
// the window saves through the settings' own Save, which refuses it.
void ShellTest::saveNeverWritesThroughALinkOfAnotherUser() {
    if (::geteuid() != 0) QSKIP("only root can give a link to another user");
    WriteFile(QStringLiteral("precious"), "precious\n");
    // The first name is the target and the second the link, which takes the place of the settings
    // file.
    QVERIFY(QFile::link(QStringLiteral("precious"), QStringLiteral("world.loc")));
    constexpr uid_t kNobody = 65534;
    // Changes the owner of the link and leaves that of the file behind it.
    QCOMPARE(::lchown("world.loc", kNobody, kNobody), 0);
    OnNextDialog([](CDialog* dialog) {
        qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->setChecked(true);
        dialog->accept();
    });
    Frame()->RouteCommand(ID_LOCATION);
    QCOMPARE(m_messages, QStringList{QStringLiteral(
                             "Cannot save world.loc: is a link that belongs to another user.")});
    QFile precious(QStringLiteral("precious"));
    QVERIFY(precious.open(QIODevice::ReadOnly));
    // The target keeps its contents, so the refusal came before anything was written.
    QCOMPARE(precious.readAll(), QByteArray("precious\n"));
}

// Before, the window's picture grew with the window without bound.
void ShellTest::hugeWindowDrawsACappedPicture() {
    Frame()->resize(20000, 300);
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(!View()->IsDrawing(), 20000);
    QCOMPARE(View()->width(), 20000);
    // The window keeps its 20000 pixels; only the picture behind it stops at 16384.
    QCOMPARE(View()->Picture().width(), 16384);
}

namespace {

// A view whose pictures find no memory until told otherwise.
class NoMemoryView : public CView {
public:
    using CView::CView;
    bool memory = false;
    int draws = 0;
    // Counts calls, so a test can tell a pass that drew from one that had no picture to draw on.
    void OnDraw(CDC*) override { ++draws; }
    bool OnCmdMsg(UINT, bool, bool&) override { return false; }

protected:
    QImage NewPicture(QSize size) const override {
        // A null image is what QImage gives when it cannot get its memory.
        return memory ? CView::NewPicture(size) : QImage();
    }
};

}  // namespace

// Before, a redraw that could get no memory failed and was tried again on
// every paint, burning a core.
void ShellTest::redrawWithoutMemorySaysSoAndWaitsForAResize() {
    NoMemoryView view(*m_app);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY_WITH_TIMEOUT(!view.IsDrawing(), 20000);
    const int passes = view.PassCount();
    // The attempt that failed counts as a pass, and it is the only one.
    QCOMPARE(passes, 1);
    for (int i = 0; i < 5; ++i) {
        // repaint() paints at once, and processEvents would run a new attempt that the paint had
        // queued.
        view.repaint();
        QCoreApplication::processEvents();
    }
    QCOMPARE(view.PassCount(), passes);
    QVERIFY(view.Picture().isNull());
    // Without a picture OnDraw is not called.
    QCOMPARE(view.draws, 0);

    view.memory = true;
    // The width really changes, as Qt sends no resize event for the same size; memory coming back
    // does not start a pass by itself.
    view.resize(310, 200);
    QTRY_VERIFY_WITH_TIMEOUT(!view.IsDrawing() && !view.Picture().isNull(), 20000);
    QCOMPARE(view.draws, 1);
}

int main(int argc, char** argv) {
    // Has to be set before the QApplication is built, which loads the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kartola-test"));
    // Sends the standard folders to test locations, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // Registers the compiled-in resources by hand, which is needed when they are linked from a
    // static library.
    Q_INIT_RESOURCE(kartola);
    // One object serves all tests, so what a test leaves in a member stays unless init clears it.
    ShellTest test;
    // The number of failed tests becomes the exit status, 0 when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "ShellTest.moc"
