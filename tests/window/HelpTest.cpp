// Help: F1, Help Topics, Shift+F1 mode, and the help window. Each test
// puts the help file the program finds beside it: the shipped one, another
// one, or none.
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "WindowHarness.h"

namespace {

// TopicOf turns these into the names HelpTopic gives. Location has two: the command's, for help
// asked on the menu title, and the dialog's, for F1 inside the box. Their difference tells a test
// which of the two was shown.
constexpr unsigned long kMainWindowTopic = 0x20080;
constexpr unsigned long kLocationDialogTopic = 0x20082;
constexpr unsigned long kAboutBoxTopic = 0x20064;
constexpr unsigned long kLocationCommandTopic = 0x10082;

// Beside the program, not in the work folder, so the file outlasts the folder and has to be
// removed separately.
QString ShippedHelpFile() { return ProgramFolder() + QStringLiteral("/kartola-help.html"); }

void ShipHelp(const QByteArray& contents) { WriteFile(ShippedHelpFile(), contents); }

}  // namespace

// The tests ask for help by key, menu or click and then look at HelpTopic or at the help window's
// browser. What happens inside a modal box is done by a handler set up before the click that opens
// the box.
class HelpTest : public QObject {
    Q_OBJECT

public slots:
    // Called by its name, given as text to setUrlHandler, so a new name must be changed there too.
    // It is a public slot because Qt Test would run a private one as a test.
    void RecordOpenedUrl(const QUrl& url) { m_openedUrls << url.toString(); }

private slots:
    void init();
    void cleanup();

    void helpContexts();
    void contextHelpModeShowsTheCommandsTopicInsteadOfRunningIt();
    void missingHelpFileSaysSoAndGoesOn();
    void helpFromAModalBoxIsInFrontOnScreenAndTakesInput();
    void menuBarIsAtRestAfterHelpOnAMenuTitle();
    void helpIsNeverReadFromTheCurrentFolder();
    void helpLoadsOnlyItsOwnFileAndPassesOnlyWebLinks();
    void escapeClosesTheHelpWindow();
    void shippedHelpSaysWhatTheProgramDoes();

private:
    std::unique_ptr<WorkFolder> m_folder;
    // What the links clicked in the help have handed to the desktop, in order; emptied before each
    // test.
    QStringList m_openedUrls;
};

void HelpTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
    // Every test starts with the shipped help in place; one that needs another file, or none,
    // changes that itself before it starts the window.
    ShipHelp(ReadFile(QStringLiteral(KARTOLA_HELP_FILE)));
    m_openedUrls.clear();
}

void HelpTest::cleanup() {
    // Otherwise a help file made by one test would stay beside the program after the run.
    QFile::remove(ShippedHelpFile());
    m_folder.reset();
}

void HelpTest::helpContexts() {
    RunWindowProgram([] {
        const MessageWatch messages;
        QTest::keyClick(MainWindow(), Qt::Key_F1);
        QCOMPARE(HelpTopic(), TopicOf(kMainWindowTopic));
        ClickMenuItem(QStringLiteral("&Help"), QStringLiteral("&Help Topics"));
        QCOMPARE(HelpTopic(), QStringLiteral("contents"));

        // The topic is read while the box is open and compared after it has closed. If the handler
        // never ran, the text is still empty and the comparison fails.
        QString inLocation;
        OnNextDialog([&inLocation](QDialog* dialog) {
            QTest::keyClick(dialog, Qt::Key_F1);
            inLocation = HelpTopic();
        });
        ClickMenuBar(QStringLiteral("&Location"));
        QCOMPARE(inLocation, TopicOf(kLocationDialogTopic));

        QString inAbout;
        OnNextDialog([&inAbout](QDialog* dialog) {
            QTest::keyClick(dialog, Qt::Key_F1);
            inAbout = HelpTopic();
        });
        ClickMenuItem(QStringLiteral("&Help"), QStringLiteral("&About kartola..."));
        QCOMPARE(inAbout, TopicOf(kAboutBoxTopic));
        // No message came up on the way, such as the one a missing help file brings.
        QVERIFY(messages.Texts().isEmpty());
    });
}

void HelpTest::contextHelpModeShowsTheCommandsTopicInsteadOfRunningIt() {
    RunWindowProgram([] {
        QTest::keyClick(MainWindow(), Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(InHelpMode());
        int dialogs = 0;
        // Counts any modal window that opens. The click must show the command's topic and not run
        // the command, so the count has to stay 0.
        OnNextModal([&dialogs](QWidget*) { ++dialogs; }, 20);
        ClickMenuBar(QStringLiteral("&Location"));
        QTest::qWait(300);  // the watch for a dialog ends within this
        QCOMPARE(dialogs, 0);
        QCOMPARE(HelpTopic(), TopicOf(kLocationCommandTopic));
        // The mode serves one click and then ends, which is why the next part presses Shift+F1
        // again.
        QVERIFY(!InHelpMode());

        // Shift+F1 then a click on the window: the main window's topic.
        ActivateMainWindow();
        QTest::keyClick(MainWindow(), Qt::Key_F1, Qt::ShiftModifier);
        QTest::mouseClick(MapView(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(HelpTopic(), TopicOf(kMainWindowTopic));

        // Escape leaves the mode without help.
        HelpWindow()->window()->close();
        ActivateMainWindow();
        QTest::keyClick(MainWindow(), Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(MainWindow(), Qt::Key_Escape);
        QVERIFY(!InHelpMode());
        QVERIFY(HelpWindow() == nullptr);
    });
}

void HelpTest::missingHelpFileSaysSoAndGoesOn() {
    // init has just put the file there.
    QFile::remove(ShippedHelpFile());
    RunWindowProgram([] {
        const MessageWatch messages;
        ClickMenuItem(QStringLiteral("&Help"), QStringLiteral("&Help Topics"));
        // One message with exactly this text; it may come a little after the click.
        QTRY_COMPARE(messages.Texts(), QStringList{"Failed to launch help."});
        // Opening the Location box afterwards shows that the failure left the program working.
        bool opened = false;
        OnNextDialog([&opened](QDialog*) { opened = true; });
        ClickMenuBar(QStringLiteral("&Location"));
        QVERIFY(opened);
    });
}

// Location, F1: the help stands in front of the box, wholly on the screen,
// and scrolls while the box is still open.
void HelpTest::helpFromAModalBoxIsInFrontOnScreenAndTakesInput() {
    RunWindowProgram([] {
        const MessageWatch messages;
        // The main window at the screen's lower right corner, where a help
        // window placed beside it would run off the screen.
        QMainWindow* window = MainWindow();
        const QRect area = window->screen()->availableGeometry();
        window->move(area.right() - window->width() - 10, area.bottom() - window->height() - 10);
        // Watching starts before the box opens, so as to catch the events by which Qt blocks and
        // unblocks windows around a modal one.
        const EventWatch watch({QEvent::WindowBlocked, QEvent::WindowUnblocked});
        // Set as the handler's last step. A failed check inside leaves just the handler, so this
        // also tells whether it ran to its end.
        bool checked = false;
        OnNextDialog([&](QDialog* dialog) {
            QTest::keyClick(dialog, Qt::Key_F1);
            QTextBrowser* help = HelpWindow();
            QVERIFY(help != nullptr);
            QWidget* helpWindow = help->window();
            // The last event counts, not whether a block ever came: a help window that was blocked
            // and then released passes. Both the native window and its widget are asked.
            QVERIFY(watch.Last(helpWindow->windowHandle()) != QEvent::WindowBlocked);
            QVERIFY(watch.Last(helpWindow) != QEvent::WindowBlocked);
            // The help belongs to the box, not to the main window; this is what keeps it in front
            // of the box.
            QCOMPARE(helpWindow->windowHandle()->transientParent(), dialog->windowHandle());
            // The frame is measured, so the title bar must be on the screen too.
            QVERIFY(area.contains(helpWindow->frameGeometry()));
            // Made small so that the text does not fit and Page Down has something to scroll.
            helpWindow->resize(300, 200);
            const int before = help->verticalScrollBar()->value();
            // Sent to the native window and not to a widget, so that it takes the way a real key
            // does, where a modal box could stop it.
            QTest::keyClick(helpWindow->windowHandle(), Qt::Key_PageDown);
            QVERIFY(help->verticalScrollBar()->value() > before);
            QVERIFY(dialog->isVisible());
            checked = true;
        });
        ClickMenuBar(QStringLiteral("&Location"));
        QVERIFY(checked);
        QVERIFY(messages.Texts().isEmpty());
    });
}

// Alt+F, Right (Location highlighted), F1, then a click on the map and
// Enter: help for Location, and no Location dialog.
void HelpTest::menuBarIsAtRestAfterHelpOnAMenuTitle() {
    RunWindowProgram([] {
        QMainWindow* main = MainWindow();
        QWindow* window = main->windowHandle();
        QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
        // The menu must be open before Right is sent to it; Right then moves on to the next title,
        // Location.
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        QTRY_COMPARE(main->menuBar()->activeAction(), MenuBarItem(QStringLiteral("&Location")));
        QWidget* focus = QApplication::focusWidget();
        // With a menu open there may be no focus widget; the menu bar gets the key then.
        QTest::keyClick(focus != nullptr ? focus : main->menuBar(), Qt::Key_F1);
        QCOMPARE(HelpTopic(), TopicOf(kLocationCommandTopic));
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        // Neither an open menu nor a highlighted title may remain, or the Enter below would choose
        // Location.
        QVERIFY(main->menuBar()->activeAction() == nullptr);

        int dialogs = 0;
        // Watches the click and the Enter that follow: either one would open the Location box if
        // the menu bar were still active.
        OnNextModal([&dialogs](QWidget*) { ++dialogs; }, 20);
        main->activateWindow();
        QTest::mouseClick(MapView(), Qt::LeftButton, {}, QPoint(50, 50));
        QTest::keyClick(window, Qt::Key_Return);
        QTest::qWait(300);  // the watch for a dialog ends within this
        QCOMPARE(dialogs, 0);
    });
}

void HelpTest::helpIsNeverReadFromTheCurrentFolder() {
    // A decoy with the help file's own name in the current folder. Its image is a device that
    // never ends, so reading it would not finish.
    WriteFile(QStringLiteral("kartola-help.html"), "<img src=\"/dev/zero\">");
    RunWindowProgram([] {
        QTest::keyClick(MainWindow(), Qt::Key_F1);
        QTextBrowser* help = HelpWindow();
        QVERIFY(help != nullptr);
        // Both sides are made absolute, so the comparison is between places and not between ways
        // of writing them.
        QCOMPARE(QFileInfo(help->source().toLocalFile()).absoluteFilePath(),
                 QFileInfo(ShippedHelpFile()).absoluteFilePath());
        QVERIFY(!help->toPlainText().isEmpty());
    });
}

// A help file that names local files and other schemes: nothing but the help
// file itself is read, and only the web link reaches the desktop.
void HelpTest::helpLoadsOnlyItsOwnFileAndPassesOnlyWebLinks() {
    // The same two files go in both folders, so that neither a path from the current folder nor
    // one beside the help file gets through.
    for (const QString& folder : {QDir::currentPath(), ProgramFolder()}) {
        QImage(4, 4, QImage::Format_RGB32).save(folder + QStringLiteral("/picture.png"));
        WriteFile(folder + QStringLiteral("/other.html"), "<p>other</p>");
    }
    // One link of each kind: another scheme, a local file, a web page, and a page beside the help.
    // Each has a word of its own, by which it is found and clicked below.
    ShipHelp(
        "<p><a name=\"contents\"></a><a href=\"ssh://host/\">shell</a> "
        "<a href=\"file:///etc/passwd\">local</a> "
        "<a href=\"https://example.org/\">web</a> <a href=\"other.html\">beside</a></p>");
    RunWindowProgram([this] {
        ClickMenuItem(QStringLiteral("&Help"), QStringLiteral("&Help Topics"));
        QTextBrowser* help = HelpWindow();
        QVERIFY(help != nullptr);
        // Makes sure that this file is the one shown, or the checks below would prove nothing.
        QVERIFY(help->toPlainText().contains(QStringLiteral("shell")));
        for (const QString& folder : {QDir::currentPath(), ProgramFolder()}) {
            // The browser is asked directly for files that do exist, so an empty answer means a
            // refusal and not a missing file.
            QVERIFY(help->loadResource(QTextDocument::ImageResource,
                                       QUrl::fromLocalFile(folder + QStringLiteral("/picture.png")))
                        .isNull());
            QVERIFY(help->loadResource(QTextDocument::HtmlResource,
                                       QUrl::fromLocalFile(folder + QStringLiteral("/other.html")))
                        .isNull());
        }

        // Each scheme gets a handler, so a link that is passed on is recorded instead of opened on
        // the desktop. http has no link here, but would be noticed too.
        const QStringList schemes = {"ssh", "file", "http", "https"};
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, this, "RecordOpenedUrl");
        for (const QString& text : {QStringLiteral("shell"), QStringLiteral("local"),
                                    QStringLiteral("web"), QStringLiteral("beside")}) {
            QTextCursor cursor = help->document()->find(text);
            QVERIFY(!cursor.isNull());
            // One character into the word, so that the click falls on the link and not at its
            // edge. Setting the position also drops the selection find made.
            cursor.setPosition(cursor.selectionStart() + 1);
            // cursorRect is in the viewport's coordinates, so the click goes to the viewport.
            QTest::mouseClick(help->viewport(), Qt::LeftButton, {},
                              help->cursorRect(cursor).center());
        }
        // The handlers point at this object, and other tests must not go on using them.
        for (const QString& scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
        QCOMPARE(m_openedUrls, QStringList{"https://example.org/"});
        // The first page is still shown: the link to other.html did not replace it.
        QVERIFY(help->toPlainText().contains(QStringLiteral("shell")));
    });
    // Cleans up beside the program, where removing the work folder does not reach. It stands
    // outside the lambda, so a check that fails in there does not skip it.
    for (const QString& folder : {QDir::currentPath(), ProgramFolder()}) {
        QFile::remove(folder + QStringLiteral("/picture.png"));
        QFile::remove(folder + QStringLiteral("/other.html"));
    }
}

KARTOLA_WINDOW_TEST_MAIN(HelpTest)
#include "HelpTest.moc"

void HelpTest::escapeClosesTheHelpWindow() {
    RunWindowProgram([] {
        QTest::keyClick(MainWindow(), Qt::Key_F1);
        QTextBrowser* help = HelpWindow();
        QVERIFY(help != nullptr);
        // Sent to the help's own window, as the main window also takes Escape, to leave Shift+F1
        // mode.
        QTest::keyClick(help->window()->windowHandle(), Qt::Key_Escape);
        // The window may go a moment after the key, so this waits. `help` is not to be used from
        // here on.
        QTRY_VERIFY(HelpWindow() == nullptr);
    });
}

// The help pages read as the user reads them: the name box's limit is in
// bytes, and a landscape page does not get a map as wide as the page.
void HelpTest::shippedHelpSaysWhatTheProgramDoes() {
    RunWindowProgram([] {
        QTest::keyClick(MainWindow(), Qt::Key_F1);
        QTextBrowser* help = HelpWindow();
        QVERIFY(help != nullptr);
        // Line breaks and runs of spaces become single spaces, so a phrase is found wherever the
        // page wraps it.
        const QString text = help->toPlainText().simplified();
        // Two phrases must be in the text and two must not. Rewording these passages of the help
        // means changing them here as well.
        QVERIFY(text.contains(QStringLiteral("up to 49 bytes")));
        QVERIFY(!text.contains(QStringLiteral("49 characters")));
        QVERIFY(!text.contains(QStringLiteral("the map fills the width of the page, with")));
        QVERIFY(text.contains(QStringLiteral("on a landscape page")));
    });
}
