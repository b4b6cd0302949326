#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/KartolaApp.h"
#include "app/KartolaView.h"
#include "app/LocationDlg.h"
#include "app/MainFrame.h"
#include "app/Resource.h"
#include "platform/Document.h"
#include "platform/FrameWnd.h"

namespace {

// Records what help was asked for instead of showing it.
class RecordingHelpEngine : public CHelpEngine {
public:
    explicit RecordingHelpEngine(QList<QPair<unsigned, unsigned long>>* calls) : m_calls(calls) {}
    bool ShowHelp(const QString&, unsigned command, unsigned long context) override {
        m_calls->append({command, command == HELP_CONTEXT ? context : 0});
        return true;
    }

private:
    QList<QPair<unsigned, unsigned long>>* m_calls;
};

CDialog* OpenDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<CDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

// Runs `handle` on the next dialog that opens, then closes it if it is
// still open. Waits for it up to a few seconds.
void OnNextDialog(std::function<void(CDialog*)> handle, int triesLeft = 200) {
    QTimer::singleShot(10, [handle, triesLeft] {
        CDialog* dialog = OpenDialog();
        if (dialog == nullptr) {
            if (triesLeft > 0) OnNextDialog(handle, triesLeft - 1);
            return;
        }
        handle(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}

}  // namespace

class ShellTest : public QObject {
    Q_OBJECT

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
    void helpContexts();
    void contextHelpModeShowsTheCommandsTopicInsteadOfRunningIt();
    void missingHelpFileSaysSoAndGoesOn();
    void openAndNewKeepSettingsAndCaption();
    void saveNeverOverwritesTheOpenedFileUnasked();
    void resizesDuringAPassAddOnlyOneMore();
    void failedSaveSaysWhyAndKeepsTheNewSettings();
    void hugeWindowDrawsACappedPicture();
    void redrawWithoutMemorySaysSoAndWaitsForAResize();

private:
    CMainFrame* Frame() const;
    CKartolaView* View() const;
    QAction* MenuBarAction(const QString& text) const;
    int RunAndCountPaints(const std::function<void()>& action);

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_oldFolder;
    std::unique_ptr<CKartolaApp> m_app;
    QList<QPair<unsigned, unsigned long>> m_help;
    QStringList m_messages;
    int m_dialogs = 0;
};

CMainFrame* ShellTest::Frame() const { return static_cast<CMainFrame*>(m_app->GetMainWnd()); }
CKartolaView* ShellTest::View() const { return static_cast<CKartolaView*>(Frame()->GetActiveView()); }

QAction* ShellTest::MenuBarAction(const QString& text) const {
    for (QAction* action : Frame()->menuBar()->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// The screen passes an action starts, once the view has drawn all it owes.
int ShellTest::RunAndCountPaints(const std::function<void()>& action) {
    [this] { QTRY_VERIFY_WITH_TIMEOUT(!View()->IsDrawing(), 20000); }();
    const int before = View()->PassCount();
    action();
    QCoreApplication::processEvents();
    [this] { QTRY_VERIFY_WITH_TIMEOUT(!View()->IsDrawing(), 20000); }();
    return View()->PassCount() - before;
}

void ShellTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_oldFolder = QDir::currentPath();
    QDir::setCurrent(m_folder->path());
    m_help.clear();
    m_messages.clear();
    m_app = std::make_unique<CKartolaApp>(QStringList());
    m_app->SetHelpEngine(std::make_unique<RecordingHelpEngine>(&m_help));
    m_app->ShowMessage = [this](const QString& text) { m_messages << text; };
    QVERIFY(m_app->InitInstance());
    QVERIFY(QTest::qWaitForWindowExposed(Frame()));
}

void ShellTest::cleanup() {
    m_app.reset();
    QDir::setCurrent(m_oldFolder);
    m_folder.reset();
}

void ShellTest::mainWindowIsFourHundredByFourHundredFiftyAndCaptionedKartola() {
    QCOMPARE(Frame()->size(), QSize(400, 450));
    QCOMPARE(Frame()->windowTitle(), QStringLiteral("Kartola"));
    QCOMPARE(View()->objectName(), QStringLiteral("testing"));
    QVERIFY(Frame()->findChildren<QToolBar*>().isEmpty());
    QVERIFY(Frame()->findChild<QStatusBar*>() == nullptr);
}


namespace {

QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

}  // namespace

void ShellTest::menuBarHasItsItemsInOrder() {
    QMenuBar* bar = Frame()->menuBar();
    QCOMPARE(Texts(bar->actions()), (QStringList{"&File", "&Location", "&Redraw", "&Help"}));
    QCOMPARE(Texts(bar->actions()[0]->menu()->actions()),
             (QStringList{"&Print...\tCtrl+P", "P&rint Setup...", "-", "E&xit"}));
    QCOMPARE(Texts(bar->actions()[3]->menu()->actions()),
             (QStringList{"&Help Topics", "-", "&About kartola..."}));
    QVERIFY(bar->actions()[1]->menu() == nullptr);
    QVERIFY(bar->actions()[2]->menu() == nullptr);
}

void ShellTest::acceleratorsRunTheirCommands_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<uint>("command");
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
        QCOMPARE(shortcut->property("kartolaCommand").toUInt(), command);
    }
    QCOMPARE(found, 1);
}

void ShellTest::paneCommandsAreDisabledAndUnhandledKeysDoNothing() {
    QVERIFY(!Frame()->IsCommandEnabled(ID_NEXT_PANE));
    QVERIFY(!Frame()->IsCommandEnabled(ID_PREV_PANE));
    for (UINT command : {ID_LOCATION, ID_REDRAW, ID_FILE_PRINT, ID_FILE_PRINT_SETUP, ID_APP_EXIT,
                         ID_HELP_FINDER, ID_APP_ABOUT}) {
        QVERIFY2(Frame()->IsCommandEnabled(command), qPrintable(QString::number(command)));
    }
    const MapSettings before = View()->Settings();
    const int paints = RunAndCountPaints([this] {
        for (UINT command : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE}) {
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
    MenuBarAction(QStringLiteral("&Location"))->trigger();
    QCOMPARE(opened, 1);
}

void ShellTest::redrawRepaintsTheMap() {
    QCOMPARE(RunAndCountPaints([this] { MenuBarAction(QStringLiteral("&Redraw"))->trigger(); }), 1);
}

void ShellTest::dialogExchangeRules() {
    MapSettings& settings = View()->Settings();
    settings.m_bLakes = 5;
    settings.m_nMapType = 7;
    MapSettings::SetText(settings.m_szLocation, "Somewhere");
    OnNextDialog([](CDialog* dialog) {
        QCOMPARE(qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION))->text(), QStringLiteral("Somewhere"));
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
    QVERIFY(!QFile::exists(QStringLiteral("world.loc")));

    // A click on Mercator (through the group box's frame) stores 1; "Save"
    // opens unticked again.
    OnNextDialog([](CDialog* dialog) {
        QVERIFY(!qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->isChecked());
        QWidget* mercator = dialog->GetDlgItem(IDC_MERCATOR);
        const QPoint centre = mercator->geometry().center();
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
        qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION))->setText(QStringLiteral("Elsewhere"));
        qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->setChecked(true);
        dialog->reject();
    });
    QCOMPARE(RunAndCountPaints([this] { Frame()->RouteCommand(ID_LOCATION); }), 0);
    QVERIFY(View()->Settings() == before);
    QVERIFY(!QFile::exists(QStringLiteral("world.loc")));
}

void ShellTest::okWithSaveWritesWorldLoc() {
    OnNextDialog([](CDialog* dialog) {
        qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION))->setText(QStringLiteral("Zürich"));
        qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LATITUDE))->setText(QStringLiteral("47:22.5N"));
        qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->setChecked(true);
        dialog->accept();
    });
    Frame()->RouteCommand(ID_LOCATION);
    MapSettings saved;
    saved.Load("world.loc");
    QCOMPARE(QString::fromUtf8(saved.m_szLocation), QStringLiteral("Zürich"));
    QCOMPARE(QByteArray(saved.m_szLatitude), QByteArray("47:22.5N"));
    QVERIFY(saved == View()->Settings());
}

void ShellTest::overlongTextIsRefusedOnOk() {
    bool stillOpen = false;
    OnNextDialog([&stillOpen](CDialog* dialog) {
        // 25 two-byte letters are 50 bytes: one more than the field holds.
        auto* edit = qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION));
        edit->setText(QString(25, QChar(0x00e9)));
        dialog->accept();
        stillOpen = dialog->isVisible();
    });
    Frame()->RouteCommand(ID_LOCATION);
    QVERIFY(stillOpen);
    QCOMPARE(m_messages, QStringList{"Please enter no more than 49 characters."});
}

void ShellTest::helpContexts() {
    Frame()->RouteCommand(ID_HELP);
    QCOMPARE(m_help.takeLast(), (QPair<unsigned, unsigned long>{HELP_CONTEXT, 0x20000 + 128}));
    Frame()->RouteCommand(ID_HELP_FINDER);
    QCOMPARE(m_help.takeLast().first, HELP_FINDER);

    OnNextDialog([](CDialog* dialog) { QTest::keyClick(dialog, Qt::Key_F1); });
    Frame()->RouteCommand(ID_LOCATION);
    QCOMPARE(m_help.takeLast(), (QPair<unsigned, unsigned long>{HELP_CONTEXT, 0x20000 + 130}));

    OnNextDialog([](CDialog* dialog) { QTest::keyClick(dialog, Qt::Key_F1); });
    Frame()->RouteCommand(ID_APP_ABOUT);
    QCOMPARE(m_help.takeLast(), (QPair<unsigned, unsigned long>{HELP_CONTEXT, 0x20000 + 100}));
    QVERIFY(m_help.isEmpty());
}

void ShellTest::contextHelpModeShowsTheCommandsTopicInsteadOfRunningIt() {
    QTest::keyClick(Frame(), Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(Frame()->IsInHelpMode());
    OnNextDialog([this](CDialog*) { ++m_dialogs; }, 5);
    MenuBarAction(QStringLiteral("&Location"))->trigger();
    QTest::qWait(100);  // the watch for a dialog ends within this test
    QCOMPARE(m_dialogs, 0);
    QCOMPARE(m_help.takeLast(), (QPair<unsigned, unsigned long>{HELP_CONTEXT, 0x10000 + 130}));
    QVERIFY(!Frame()->IsInHelpMode());

    // Shift+F1 then a click on the window: the main window's topic.
    QTest::keyClick(Frame(), Qt::Key_F1, Qt::ShiftModifier);
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(m_help.takeLast(), (QPair<unsigned, unsigned long>{HELP_CONTEXT, 0x20000 + 128}));

    // Escape leaves the mode without help.
    QTest::keyClick(Frame(), Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(Frame(), Qt::Key_Escape);
    QVERIFY(!Frame()->IsInHelpMode());
    QVERIFY(m_help.isEmpty());
}

void ShellTest::missingHelpFileSaysSoAndGoesOn() {
    m_app->SetHelpEngine(std::make_unique<CHtmlHelpEngine>());
    m_app->SetHelpFile(QStringLiteral("no-such-help.html"));
    Frame()->RouteCommand(ID_HELP_FINDER);
    QCOMPARE(m_messages, QStringList{"Failed to launch help."});
}

void ShellTest::openAndNewKeepSettingsAndCaption() {
    const MapSettings before = View()->Settings();
    QFile file(QStringLiteral("any.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("contents do not matter");
    file.close();
    m_app->PromptForOpenFileName = [] { return QStringLiteral("any.txt"); };
    QCOMPARE(RunAndCountPaints([this] { Frame()->RouteCommand(ID_FILE_OPEN); }), 1);
    QCOMPARE(m_app->GetDocTemplate()->GetDocument()->GetTitle(), QStringLiteral("any.txt"));
    QCOMPARE(Frame()->windowTitle(), QStringLiteral("Kartola"));
    QCOMPARE(m_app->GetRecentFiles().value(0), QFileInfo(file).absoluteFilePath());
    QCOMPARE(RunAndCountPaints([this] { Frame()->RouteCommand(ID_FILE_NEW); }), 1);
    QCOMPARE(Frame()->windowTitle(), QStringLiteral("Kartola"));
    QVERIFY(View()->Settings() == before);

    m_app->PromptForOpenFileName = [] { return QStringLiteral("missing.txt"); };
    Frame()->RouteCommand(ID_FILE_OPEN);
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
        return QString();  // the user cancels
    };
    Frame()->RouteCommand(ID_FILE_SAVE);
    QCOMPARE(offered.size(), 1);
    QVERIFY(offered[0].endsWith(QStringLiteral("notes.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("precious"));
}

// A large world.vec in the current folder makes each pass take a while.
void WriteLargeVectorFile() {
    QFile file(QStringLiteral("world.vec"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray text;
    for (int record = 0; record < 3000; ++record) {
        text += QByteArray::number(record) + " C 100\n";
        for (int i = 0; i < 100; ++i) {
            text += QByteArray::number(-180 + (record * 7 + i) % 360) + ' ' +
                    QByteArray::number(-80 + (record + i * 3) % 160) + '\n';
        }
    }
    file.write(text);
}

void ShellTest::resizesDuringAPassAddOnlyOneMore() {
    WriteLargeVectorFile();
    const int passes = RunAndCountPaints([this] {
        for (int i = 1; i <= 5; ++i) {
            Frame()->resize(400 + 20 * i, 450 + 10 * i);
            QCoreApplication::processEvents();
        }
    });
    QCOMPARE(passes, 2);  // the one running when the resizes began, and one for the last size
    QCOMPARE(View()->Frame().m_nShortSide, std::min(View()->width(), View()->height()));
}

// Before, a Save that failed said nothing.
void ShellTest::failedSaveSaysWhyAndKeepsTheNewSettings() {
    QVERIFY(QDir().mkdir(QStringLiteral("world.loc")));
    OnNextDialog([](CDialog* dialog) {
        qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_LOCATION))->setText(QStringLiteral("Elsewhere"));
        qobject_cast<QCheckBox*>(dialog->GetDlgItem(IDC_SAVE))->setChecked(true);
        dialog->accept();
    });
    Frame()->RouteCommand(ID_LOCATION);
    QCOMPARE(m_messages, QStringList{QStringLiteral("Cannot save world.loc: is a folder.")});
    QCOMPARE(QByteArray(View()->Settings().m_szLocation), QByteArray("Elsewhere"));
    QVERIFY(QFileInfo(QStringLiteral("world.loc")).isDir());
}

// Before, the window's picture grew with the window without bound.
void ShellTest::hugeWindowDrawsACappedPicture() {
    Frame()->resize(20000, 300);
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(!View()->IsDrawing(), 20000);
    QCOMPARE(View()->width(), 20000);
    QCOMPARE(View()->Picture().width(), 16384);
}

namespace {

// A view whose pictures find no memory until told otherwise.
class NoMemoryView : public CView {
public:
    bool memory = false;
    int draws = 0;
    void OnDraw(CDC*) override { ++draws; }
    bool OnCmdMsg(UINT, bool, bool&) override { return false; }

protected:
    QImage NewPicture(QSize size) const override { return memory ? CView::NewPicture(size) : QImage(); }
};

}  // namespace

// Before, a redraw that could get no memory failed and was tried again on
// every paint, burning a core.
void ShellTest::redrawWithoutMemorySaysSoAndWaitsForAResize() {
    NoMemoryView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY_WITH_TIMEOUT(!view.IsDrawing(), 20000);
    const int passes = view.PassCount();
    QCOMPARE(passes, 1);
    for (int i = 0; i < 5; ++i) {
        view.repaint();
        QCoreApplication::processEvents();
    }
    QCOMPARE(view.PassCount(), passes);
    QVERIFY(view.Picture().isNull());
    QCOMPARE(view.draws, 0);

    view.memory = true;
    view.resize(310, 200);
    QTRY_VERIFY_WITH_TIMEOUT(!view.IsDrawing() && !view.Picture().isNull(), 20000);
    QCOMPARE(view.draws, 1);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kartola-test"));
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(kartola);
    ShellTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ShellTest.moc"
