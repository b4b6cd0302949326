// The main window, its menus and its keys, driven as a user does.
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "WindowHarness.h"

namespace {

// Help contexts: a command's topic in Shift+F1 mode is 0x10000 + its number.
constexpr unsigned long kCommandTopicBase = 0x10000;
// Handed to TopicOf as it stands, while a command's topic is the base plus its number: Ctrl+T's
// 0x8005 becomes 0x18005.
constexpr unsigned long kMainWindowTopic = 0x20080;

}  // namespace

// Each test starts the window program on a small world and judges a command by what can be
// observed: drawing passes, the map's pixels, modal windows, messages and the help topic. Passes
// are compared with a count taken after the first drawing has settled, so the start-up drawing is
// not mistaken for an effect.
class MenuAndKeysTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_folder.reset(); }

    void mainWindowIsFourHundredByFourHundredFiftyAndCaptionedKartola();
    void menuBarHasItsItemsInOrder();
    void acceleratorsRunTheirCommands_data();
    void acceleratorsRunTheirCommands();
    void paneCommandsAreDisabledAndUnhandledKeysDoNothing();
    void oneClickOnLocationOpensTheDialogOnce();
    void redrawRepaintsTheMap();

private:
    std::unique_ptr<WorkFolder> m_folder;
};

// Qt Test calls this before every test and every data row, so no key in the accelerator table sees
// files left by another.
void MenuAndKeysTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
}

void MenuAndKeysTest::mainWindowIsFourHundredByFourHundredFiftyAndCaptionedKartola() {
    RunWindowProgram([] {
        QMainWindow* window = MainWindow();
        QCOMPARE(window->size(), QSize(400, 450));
        QCOMPARE(window->windowTitle(), QStringLiteral("Kartola"));
        QCOMPARE(MapView()->objectName(), QStringLiteral("testing"));
        QVERIFY(window->findChildren<QToolBar*>().isEmpty());
        // Looked up with findChild because QMainWindow::statusBar() creates a status bar when
        // there is none, which would defeat the check.
        QVERIFY(window->findChild<QStatusBar*>() == nullptr);
    });
}

void MenuAndKeysTest::menuBarHasItsItemsInOrder() {
    RunWindowProgram([] {
        // The order counts as well as the texts. In these lists "-" stands for a separator, and
        // the part after a tab is the shortcut shown beside the item.
        QCOMPARE(ActionTexts(MainWindow()->menuBar()->actions()),
                 (QStringList{"&File", "&Location", "&Redraw", "&Target...", "&View", "&Help"}));
        QCOMPARE(ActionTexts(MenuOf(QStringLiteral("&File"))->actions()),
                 (QStringList{"&Print...\tCtrl+P", "Print Pre&view", "P&rint Setup...", "-",
                              "&Export...", "-", "E&xit"}));
        QCOMPARE(ActionTexts(MenuOf(QStringLiteral("&Help"))->actions()),
                 (QStringList{"&Help Topics", "-", "&About kartola..."}));
        // These two bar items open no menu; a click on them runs the command directly.
        QVERIFY(MenuOf(QStringLiteral("&Location")) == nullptr);
        QVERIFY(MenuOf(QStringLiteral("&Redraw")) == nullptr);
    });
}

// Qt Test pairs this with the slot of the same name without "_data". QFETCH there looks the
// columns up by name and type, so both must change together.
void MenuAndKeysTest::acceleratorsRunTheirCommands_data() {
    QTest::addColumn<QKeySequence>("key");
    // The test below interprets these words: "redraw", "help mode", "help", "nothing", or "dialog
    // " followed by the window title expected. A misspelt word would not be reported as such.
    QTest::addColumn<QString>("effect");  // what the user sees the key do
    QTest::addColumn<uint>("command");    // its help context in Shift+F1 mode
    const QString nothing = QStringLiteral("nothing");
    const struct {
        QKeySequence key;
        QString effect;
        uint command;
    } table[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("redraw"), 0xE100},
        {QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("dialog Open"), 0xE101},
        {QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("dialog Save As"), 0xE103},
        {QKeySequence(Qt::CTRL | Qt::Key_P), QStringLiteral("dialog Print"), 0xE107},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), nothing, 0xE12B},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), nothing, 0xE12B},
        {QKeySequence(Qt::CTRL | Qt::Key_X), nothing, 0xE123},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), nothing, 0xE123},
        {QKeySequence(Qt::CTRL | Qt::Key_C), nothing, 0xE122},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), nothing, 0xE122},
        {QKeySequence(Qt::CTRL | Qt::Key_V), nothing, 0xE125},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), nothing, 0xE125},
        {QKeySequence(Qt::Key_F6), nothing, 0xE150},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), nothing, 0xE151},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), QStringLiteral("help mode"), 0xE145},
        {QKeySequence(Qt::Key_F1), QStringLiteral("help"), 0xE146},
        {QKeySequence(Qt::CTRL | Qt::Key_T), QStringLiteral("dialog Target"), 0x8005},
    };
    // Rows are named by their key, which stays unique even where two keys share a command, as
    // Ctrl+Z and Alt+Backspace share 0xE12B.
    for (const auto& row : table) {
        QTest::newRow(qPrintable(row.key.toString())) << row.key << row.effect << row.command;
    }
}

// Each key does what its command does; in Shift+F1 mode it shows the
// command's help topic instead, and does nothing else.
void MenuAndKeysTest::acceleratorsRunTheirCommands() {
    QFETCH(QKeySequence, key);
    QFETCH(QString, effect);
    QFETCH(uint, command);
    RunWindowProgram([&] {
        PassWatch passes;
        // The returned count is the baseline: if it is 1 here, a redraw must bring it to 2.
        const int drawn = passes.WaitUntilDrawn();
        const QImage before = Grab(MapView());
        const MessageWatch messages;
        QStringList modals;
        // Armed before the key is sent, since a modal dialog runs its own event loop and may hold
        // up the call that opened it.
        OnNextModal([&modals](QWidget* modal) { modals << modal->windowTitle(); }, 20);
        QTest::keySequence(MainWindow(), key);
        QTest::qWait(300);  // the watch for a modal window ends within this row
        const int passesRun = passes.WaitUntilDrawn() - drawn;

        // "dialog " is seven characters long, so "dialog Save As" leaves the title "Save As". Any
        // other effect expects no modal window at all.
        const QStringList wantedModals = effect.startsWith(QLatin1String("dialog "))
                                             ? QStringList{effect.mid(7)}
                                             : QStringList{};
        QCOMPARE(modals, wantedModals);
        // Zero is demanded of the dialog and help rows too: opening and dismissing a dialog must
        // not redraw the map.
        QCOMPARE(passesRun, effect == QLatin1String("redraw") ? 1 : 0);
        QCOMPARE(InHelpMode(), effect == QLatin1String("help mode"));
        QCOMPARE(HelpTopic(),
                 effect == QLatin1String("help") ? TopicOf(kMainWindowTopic) : QString());
        QVERIFY(messages.Texts().isEmpty());
        if (effect == QLatin1String("nothing")) QVERIFY(Grab(MapView()) == before);

        // The second half needs a neutral start: a help window left by F1 is closed, and the mode
        // left by Shift+F1 is ended with Escape. Otherwise the next Shift+F1 would be pressed
        // inside help mode.
        if (QTextBrowser* help = HelpWindow()) help->window()->close();
        if (InHelpMode()) QTest::keyClick(MainWindow(), Qt::Key_Escape);
        QVERIFY(!InHelpMode());
        ActivateMainWindow();
        // Drops the title noted in the first half, so that the list shows only what opens in help
        // mode.
        modals.clear();
        OnNextModal([&modals](QWidget* modal) { modals << modal->windowTitle(); }, 20);
        // A fresh baseline, because the redraw row has already added a pass.
        const int beforeHelp = passes.Passes();
        QTest::keySequence(MainWindow(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
        QVERIFY(InHelpMode());
        // In the Shift+F1 row this is the second press in succession: it must show that command's
        // own topic, 0x10000 + 0xE145 = 0x1E145, and end the mode.
        QTest::keySequence(MainWindow(), key);
        QTest::qWait(300);
        QCOMPARE(HelpTopic(), TopicOf(kCommandTopicBase + command));
        QVERIFY(!InHelpMode());
        QVERIFY(modals.isEmpty());
        QCOMPARE(passes.WaitUntilDrawn(), beforeHelp);
        QVERIFY(messages.Texts().isEmpty());
    });
}

// The menus' items can all be chosen; the keys of commands the window
// does not have (the clipboard's, the next pane's) do nothing at all.
void MenuAndKeysTest::paneCommandsAreDisabledAndUnhandledKeysDoNothing() {
    RunWindowProgram([] {
        for (const QString& title : {QStringLiteral("&File"), QStringLiteral("&Help")}) {
            ClickMenuBar(title);
            QMenu* menu = MenuOf(title);
            // The items are examined while the menu is open, in the state a user would find them.
            QTRY_VERIFY(menu->isVisible());
            for (const QAction* action : menu->actions())
                QVERIFY2(action->isSeparator() || action->isEnabled(), qPrintable(action->text()));
            // Closed before the next title is clicked, so that the click reaches the menu bar and
            // not an open popup.
            menu->close();
        }
        for (const QString& title : {QStringLiteral("&Location"), QStringLiteral("&Redraw")})
            QVERIFY(MenuBarItem(title)->isEnabled());

        PassWatch passes;
        const int drawn = passes.WaitUntilDrawn();
        const QImage before = Grab(MapView());
        const MessageWatch messages;
        int modals = 0;
        OnNextModal([&modals](QWidget*) { ++modals; }, 20);
        // The keys go out in one burst under one set of watches, so a failure tells that some key
        // had an effect but not which; the rows of the accelerator test tell them apart.
        for (const QKeySequence& key :
             {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_X),
              QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_V),
              QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)}) {
            QTest::keySequence(MainWindow(), key);
        }
        // Gives a late dialog or drawing pass time to show up before the counts are compared.
        QTest::qWait(300);
        QCOMPARE(passes.WaitUntilDrawn(), drawn);
        QVERIFY(Grab(MapView()) == before);
        QCOMPARE(modals, 0);
        QVERIFY(messages.Texts().isEmpty());
        QVERIFY(HelpWindow() == nullptr);
    });
}

void MenuAndKeysTest::oneClickOnLocationOpensTheDialogOnce() {
    RunWindowProgram([] {
        int opened = 0;
        QString title;
        // Both watches share this counter, so a dialog opened twice gives 2 whichever watch sees
        // it. It captures locals by reference, so the watches must end before the lambda returns.
        const auto count = [&](QWidget* modal) {
            ++opened;
            title = modal->windowTitle();
        };
        OnNextModal(count);
        ClickMenuBar(QStringLiteral("&Location"));
        // The first watch deals with the dialog the click opens; this one is armed afterwards to
        // catch a repeat.
        OnNextModal(count, 20);
        QTest::qWait(300);  // a second dialog would open within this
        QCOMPARE(opened, 1);
        QCOMPARE(title, QStringLiteral("Location"));
    });
}

void MenuAndKeysTest::redrawRepaintsTheMap() {
    RunWindowProgram([] {
        PassWatch passes;
        const int drawn = passes.WaitUntilDrawn();
        ClickMenuBar(QStringLiteral("&Redraw"));
        // Exactly one: 0 would mean the click was ignored, 2 that it drew the map twice.
        QCOMPARE(passes.WaitUntilDrawn() - drawn, 1);
    });
}

KARTOLA_WINDOW_TEST_MAIN(MenuAndKeysTest)
#include "MenuAndKeysTest.moc"
