/*
 * Runs the window program inside the test process and works it through simulated mouse, keyboard
 * and dialog input. RunWindowProgram keeps the test's function in a global; a routine that Qt runs
 * as the application object is built queues RunWhenShown, which polls until the main window is
 * ready, calls the function and then ends the program. A dialog or menu may block the call that
 * opens it, so its handler is armed beforehand and runs from a timer inside the nested event loop.
 * PassWatch counts openings and closings of the world file to tell when drawing is over.
 */
#include "WindowHarness.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <vector>

#include "cli/ShellModule.h"

namespace {

// Borrows the caller's function for the length of one RunWindowProgram call; null tells
// AtApplicationStart to do nothing.
const std::function<void()>* g_whileOpen = nullptr;
int g_ticksWaited = 0;
// The passes of the program's run: it ends once none runs, so that no
// pass is cut off by the end of the program.
std::unique_ptr<PassWatch> g_passes;

void CloseWhatTheTestLeftOpen() {
    for (int tries = 0; tries < 20; ++tries) {
        // A popup goes before a modal window, since a menu or drop-down list can be open on top of
        // a dialog. The 20 rounds bound the loop if a window refuses to close.
        QWidget* open = QApplication::activePopupWidget();
        if (open == nullptr) open = QApplication::activeModalWidget();
        if (open == nullptr) return;
        open->close();
        QCoreApplication::processEvents();
    }
}

// Runs the test's part once the main window shows and no other event loop
// runs than the program's own, then ends the program.
void RunWhenShown() {
    QMainWindow* window = MainWindow();
    const bool shown = window != nullptr && window->windowHandle() != nullptr &&
                       window->windowHandle()->isExposed() && window->isActiveWindow();
    if (window != nullptr && !shown) window->activateWindow();
    // Level 1 is the program's own event loop. A higher level means a nested one, such as a dialog
    // shown at startup, and the test's part waits until that has ended.
    if (!shown || QThread::currentThread()->loopLevel() != 1) {
        // Ticks come 10 ms apart, so the wait is given up after about 20 seconds, and the event
        // loop then returns 99.
        if (++g_ticksWaited > 2000) {
            qWarning("the main window never showed");
            QCoreApplication::exit(99);
            return;
        }
        QTimer::singleShot(10, qApp, &RunWhenShown);
        return;
    }
    (*g_whileOpen)();
    CloseWhatTheTestLeftOpen();
    g_passes->WaitUntilDrawn();
    // Looked up afresh, because the test may have closed the window itself. Closing a window need
    // not end the event loop, so quit is asked for as well.
    if (QMainWindow* main = MainWindow()) main->close();
    QCoreApplication::quit();
}

void AtApplicationStart() {
    if (g_whileOpen == nullptr) return;
    g_ticksWaited = 0;
    // Created before the main window exists, so that the passes drawn at startup are counted too.
    g_passes = std::make_unique<PassWatch>();
    // Queued, because the event loop does not run yet while the application object is being built.
    QMetaObject::invokeMethod(qApp, &RunWhenShown, Qt::QueuedConnection);
}

QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

int WindowTestMain(QObject& test, int argc, char** argv) {
    // A platform already named in the environment is kept, so the tests can also be run on a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to outlive qExec, as the folder is deleted with this object. It is made once per test
    // program, so what one run saves in it is there for the next run.
    const QTemporaryDir profile;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(profile.path()));
    return QTest::qExec(&test, argc, argv);
}

QString ProfileFile() {
    return QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/kartola.ini");
}

int RunWindowProgram(const std::function<void()>& whileOpen, const QStringList& arguments) {
    // Qt keeps the routine and calls it for each application object built later. Registering it on
    // each run would queue RunWhenShown several times in one program.
    static const bool registered = [] {
        qAddPreRoutine(&AtApplicationStart);
        return true;
    }();
    Q_UNUSED(registered);
    g_whileOpen = &whileOpen;
    // The list owns the bytes that argv points into, so it must not change once the pointers are
    // taken. One argument gives argc 2 and three argv entries, the last being the null that ends a
    // C argument vector.
    QList<QByteArray> words{QByteArrayLiteral("kartola")};
    for (const QString& argument : arguments) words << argument.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());
    const int status = RunShellModule(argc, argv.data());
    g_whileOpen = nullptr;
    g_passes.reset();
    return status;
}

QString ProgramFolder() {
    // The link is readable before an application object exists, which matters because tests write
    // the world file before they start the program. It also does not depend on the current folder,
    // which WorkFolder changes.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString WorldFile() { return ProgramFolder() + QStringLiteral("/world.vec"); }

void WriteWorld(const QByteArray& contents) { WriteFile(WorldFile(), contents); }

// The old current folder is noted before the new one is entered. Nested objects must end in
// reverse order, or the wrong folder is restored.
WorkFolder::WorkFolder()
    : m_folder(std::make_unique<QTemporaryDir>()), m_previous(QDir::currentPath()) {
    QDir::setCurrent(m_folder->path());
}

// This body runs before the members are destroyed, so the process has left the temporary folder by
// the time it is deleted.
WorkFolder::~WorkFolder() { QDir::setCurrent(m_previous); }

QString WorkFolder::Path(const QString& name) const { return m_folder->filePath(name); }

// A failed QVERIFY marks the test as failed but returns from this function alone; the caller
// carries on. The same holds for the other helpers here that check something.
void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Each record is a header line, whose last number counts the points, followed by one longitude and
// latitude per line. The first record has 5 points and ends where it began, at -10 50.
const char* const kSmallWorld =
    "1 C 5\n-10 50\n0 55\n10 50\n0 45\n-10 50\n"
    "2 C 4\n-80 40\n-70 45\n-60 40\n-80 40\n"
    "3 C 4\n100 -10\n120 -20\n140 -10\n100 -10\n";

void WriteLargeWorld() {
    QByteArray text;
    for (int record = 0; record < 3000; ++record) {
        text += QByteArray::number(record) + " C 100\n";
        for (int i = 0; i < 100; ++i) {
            // The remainders keep longitudes within -180 to 179 and latitudes within -80 to 79.
            // Record 0 starts at -180 -80 and goes on to -179 -77; in all there are 300,000
            // points.
            text += QByteArray::number(-180 + (record * 7 + i) % 360) + ' ' +
                    QByteArray::number(-80 + (record + i * 3) % 160) + '\n';
        }
    }
    WriteWorld(text);
}

QMainWindow* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QMainWindow*>(widget);
        if (window != nullptr && window->isVisible()) return window;
    }
    return nullptr;
}

void ActivateMainWindow() {
    QMainWindow* window = MainWindow();
    QVERIFY(window != nullptr);
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
}

QWidget* MapView() {
    QMainWindow* window = MainWindow();
    return window != nullptr ? window->centralWidget() : nullptr;
}

QAction* MenuBarItem(const QString& text) {
    QMainWindow* window = MainWindow();
    if (window == nullptr) return nullptr;
    for (QAction* action : window->menuBar()->actions()) {
        // The text is compared with its '&', so callers pass "&File" and not "File"; ButtonNamed,
        // by contrast, strips it.
        if (action->text() == text) return action;
    }
    return nullptr;
}

QMenu* MenuOf(const QString& menuBarText) {
    QAction* item = MenuBarItem(menuBarText);
    return item != nullptr ? item->menu() : nullptr;
}

// If the item opens a dialog that runs its own event loop, this returns after the dialog has
// closed. WithLocationDialog relies on that when it checks its flag straight after the click.
void ClickMenuBar(const QString& text) {
    QAction* item = MenuBarItem(text);
    QVERIFY2(item != nullptr, qPrintable(text));
    QMenuBar* bar = MainWindow()->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item).center());
}

void ClickMenuItem(const QString& menuBarText, const QString& itemText) {
    ClickMenuBar(menuBarText);
    QMenu* menu = MenuOf(menuBarText);
    QVERIFY(menu != nullptr);
    // The menu must be on screen before its items are clicked by position.
    QTRY_VERIFY(menu->isVisible());
    for (QAction* action : menu->actions()) {
        if (action->text() != itemText) continue;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
    }
    QFAIL(qPrintable(QStringLiteral("no menu item ") + itemText));
}

QStringList ActionTexts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Returns at once; call it before the step that opens the window. Each look is a fresh 10 ms
// timer, so the default 300 tries last about 3 seconds, and then it gives up without failing the
// test. A modal window that is already open is taken as the next one.
void OnNextModal(std::function<void(QWidget*)> handle, int triesLeft) {
    QTimer::singleShot(10, qApp, [handle, triesLeft] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            if (triesLeft > 0) OnNextModal(handle, triesLeft - 1);
            return;
        }
        // The handler may close the window and so have it deleted; the guarded pointer then turns
        // null.
        const QPointer<QWidget> open(modal);
        handle(modal);
        if (open && open->isVisible()) open->close();
    });
}

void OnNextDialog(std::function<void(QDialog*)> handle, int triesLeft) {
    OnNextModal(
        [handle](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            // On failure this leaves the lambda alone, and OnNextModal still closes the window.
            // The message is the class of what came up instead.
            QVERIFY2(dialog != nullptr, modal->metaObject()->className());
            handle(dialog);
        },
        triesLeft);
}

QLineEdit* EditBeside(QWidget* dialog, const QString& labelText) {
    const QLabel* label = nullptr;
    for (const QLabel* candidate : dialog->findChildren<QLabel*>()) {
        // If several visible labels carry the text, the last one found is used.
        if (candidate->isVisible() && Plain(candidate->text()) == labelText) label = candidate;
    }
    if (label == nullptr) return nullptr;
    if (auto* buddy = qobject_cast<QLineEdit*>(label->buddy())) return buddy;
    // Label and edit box can have different parents, so both are mapped into the dialog's
    // coordinates before they are compared.
    const QRect labelBox(label->mapTo(dialog, QPoint(0, 0)), label->size());
    QLineEdit* nearest = nullptr;
    int nearestGap = 0;
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        if (!edit->isVisible()) continue;
        const QRect box(edit->mapTo(dialog, QPoint(0, 0)), edit->size());
        // QRect::right() is the last column inside, so a label covering columns 10 to 59 and a box
        // starting at 65 give a gap of 6. An overlap down to -2 still counts as beside; a box
        // starting at 56 gives -3 and is passed over.
        const int gap = box.left() - labelBox.right();
        // Same row means that the middle of the label lies within the height of the box, so the
        // two may differ in height.
        const bool sameRow =
            box.top() <= labelBox.center().y() && labelBox.center().y() <= box.bottom();
        if (!sameRow || gap < -2) continue;
        if (nearest == nullptr || gap < nearestGap) {
            nearest = edit;
            nearestGap = gap;
        }
    }
    return nearest;
}

QAbstractButton* ButtonNamed(QWidget* dialog, const QString& text) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && Plain(button->text()) == text) return button;
    }
    return nullptr;
}

void Click(QAbstractButton* button) {
    QVERIFY(button != nullptr);
    // A check box or radio button takes clicks on its box and text only.
    const bool box = qobject_cast<QCheckBox*>(button) != nullptr ||
                     qobject_cast<QRadioButton*>(button) != nullptr;
    // A check box 200 wide and 20 high is clicked at (6, 10); one only 8 wide at x = 4, so that
    // the point stays inside it.
    const QPoint at = box ? QPoint(std::min(6, button->width() / 2), button->height() / 2)
                          : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // The character travels as the event's text with no real key code, so letters that have no
        // Qt key of their own can be typed too.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void WithLocationDialog(const std::function<void(QDialog*)>& handle) {
    bool opened = false;
    OnNextDialog([&](QDialog* dialog) {
        opened = true;
        handle(dialog);
    });
    ClickMenuBar(QStringLiteral("&Location"));
    QVERIFY(opened);
}

// Answers the Export dialogs: `name` typed as the file (relative to the
// current folder, unless absolute), then, when the size is asked for,
// `size` typed over the one offered (a null size: the one offered kept).
// Gives the size offered.
QString Export(const QString& name, const QString& size) {
    QString offered;
    OnNextDialog([&offered, name, size](QDialog* files) {
        QLineEdit* box = EditBeside(files, QStringLiteral("File name:"));
        QVERIFY(box != nullptr);
        // A relative name is resolved against the current folder here, because the dialog may be
        // showing a different one. An absolute name passes through unchanged.
        box->setText(QDir::current().absoluteFilePath(name));
        // Armed before Save is clicked, so the handler is waiting whether the size dialog opens
        // during the click or after it.
        OnNextDialog([&offered, size](QDialog* sizes) {
            auto* edit = sizes->findChild<QLineEdit*>();
            QVERIFY(edit != nullptr);
            offered = edit->text();
            // Null and empty differ: an empty text that is not null clears the box.
            if (!size.isNull()) edit->setText(size);
            Click(ButtonNamed(sizes, QStringLiteral("OK")));
        });
        Click(ButtonNamed(files, QStringLiteral("Save")));
    });
    ClickMenuItem(QStringLiteral("&File"), QStringLiteral("&Export..."));
    return offered;
}

void PrintToFile(const QString& pdfPath, const std::function<void(QDialog*)>& chooseMore) {
    const QString kPdfPrinter = QStringLiteral("Print to File (PDF)");
    bool printed = false;
    OnNextDialog([&](QDialog* dialog) {
        // The printer list is the box that offers the PDF file.
        QComboBox* printers = nullptr;
        for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
            if (box->findText(kPdfPrinter) >= 0) printers = box;
        }
        QVERIFY2(printers != nullptr, "the print dialog offers no PDF file");
        printers->setCurrentIndex(printers->findText(kPdfPrinter));
        QLineEdit* file = EditBeside(dialog, QStringLiteral("Output file:"));
        QVERIFY(file != nullptr);
        file->setText(pdfPath);
        if (chooseMore) chooseMore(dialog);
        Click(ButtonNamed(dialog, QStringLiteral("Print")));
        // Reached only if none of the checks above has left the lambda, so the check after the key
        // press also fails when the dialog opened but could not be filled in.
        printed = true;
    });
    // A shortcut reaches the active window, and an earlier dialog may have taken the activation
    // away.
    ActivateMainWindow();
    QTest::keyClick(MainWindow(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(printed);
}

QString PdfText(const QString& pdfPath, bool withBoxes) {
    QProcess pdftotext;
    // The "-" makes pdftotext write to its standard output, which is read below.
    QStringList arguments{pdfPath, QStringLiteral("-")};
    if (withBoxes) arguments.prepend(QStringLiteral("-bbox"));
    pdftotext.start(QStringLiteral("pdftotext"), arguments);
    // False both when the tool cannot be started and when it takes longer than 30 seconds.
    if (!pdftotext.waitForFinished(30000)) return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Needs a live application object, since the timer belongs to it. The lambda shares the texts and
// the flag with this object, so a tick that comes after its destruction still finds both.
MessageWatch::MessageWatch()
    : m_texts(std::make_shared<QStringList>()), m_alive(std::make_shared<bool>(true)) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [texts = m_texts, alive = m_alive, timer] {
        if (!*alive) {
            timer->deleteLater();
            return;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The program's messages: a box with OK alone. A question is the test's to answer.
            auto* box = qobject_cast<QMessageBox*>(widget);
            // An accepted box is hidden, so the next tick does not note it a second time.
            if (box == nullptr || !box->isVisible() || box->buttons().size() != 1) continue;
            *texts << box->text();
            box->accept();
        }
    });
    timer->start(10);
}

// Only lowers the flag and leaves the timer to delete itself on its next tick, because the
// application may already have deleted it.
MessageWatch::~MessageWatch() { *m_alive = false; }

QTextBrowser* HelpWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible()) continue;
        if (auto* browser = qobject_cast<QTextBrowser*>(widget)) return browser;
        if (auto* browser = widget->findChild<QTextBrowser*>()) return browser;
    }
    return nullptr;
}

QString HelpTopic() {
    const QTextBrowser* help = HelpWindow();
    return help != nullptr ? help->source().fragment() : QString();
}

QString TopicOf(unsigned long context) {
    // The number is written in lower-case hexadecimal without padding: 26 gives "context-0x1a".
    return QStringLiteral("context-0x%1").arg(context, 0, 16);
}

bool InHelpMode() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WhatsThisCursor;
}

// The world file must exist by now, or the watch fails with a warning and the counts stay at 0.
// Any opening of the file is counted, including one by the test itself. Close-on-exec keeps the
// descriptor out of child processes such as pdftotext.
PassWatch::PassWatch() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    const bool watching =
        m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(WorldFile()).constData(),
                                       IN_OPEN | IN_CLOSE) >= 0;
    if (!watching) qWarning("cannot watch %s", qPrintable(WorldFile()));
}

PassWatch::~PassWatch() {
    if (m_fd >= 0) ::close(m_fd);
}

void PassWatch::Read() {
    // The events are read in place, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t size = ::read(m_fd, buffer, sizeof buffer);
        // The descriptor does not block, so read gives -1 once the queue is empty; it does so for
        // a descriptor of -1 too.
        if (size <= 0) return;
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((event->mask & IN_OPEN) != 0) ++m_opened;
            if ((event->mask & IN_CLOSE) != 0) ++m_closed;
            // Events vary in length: a name of len bytes may follow the fixed part, and skipping
            // it leads to the next event.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

int PassWatch::Passes() {
    Read();
    return m_opened;
}

bool PassWatch::Drawing() {
    Read();
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // The wait cursor covers the time when the file is closed again but the program is still busy.
    return m_opened > m_closed || (cursor != nullptr && cursor->shape() == Qt::WaitCursor);
}

int PassWatch::WaitUntilDrawn() {
    // A pass is due from the moment the view is told to update until its
    // thread opens the file: only a while without any pass tells it is done.
    constexpr int kQuietTicks = 15;
    int quiet = 0;
    int seen = Passes();
    QDeadlineTimer deadline(30000);
    // 15 quiet ticks of 20 ms make about 300 ms without a pass; any activity starts the count
    // again. qWait runs the event loop, so the program goes on working meanwhile.
    while (quiet < kQuietTicks && !deadline.hasExpired()) {
        QTest::qWait(20);
        // Comparing the count catches a pass that opened and closed the file within one tick,
        // which Drawing can no longer see.
        const bool busy = Drawing() || Passes() != seen;
        seen = Passes();
        quiet = busy ? 0 : quiet + 1;
    }
    if (quiet < kQuietTicks) qWarning("the map is still drawing after 30 s");
    return seen;
}

// A filter on the application object sees the events of the main thread's objects before they do.
// This object must therefore be created and destroyed while the application exists.
EventWatch::EventWatch(QSet<QEvent::Type> types) : m_types(std::move(types)) {
    qApp->installEventFilter(this);
}

EventWatch::~EventWatch() { qApp->removeEventFilter(this); }

bool EventWatch::Received(QObject* object, QEvent::Type type) const {
    return m_events.value(object).contains(type);
}

QEvent::Type EventWatch::Last(QObject* object) const {
    const QList<QEvent::Type> events = m_events.value(object);
    return events.isEmpty() ? QEvent::None : events.last();
}

bool EventWatch::eventFilter(QObject* watched, QEvent* event) {
    if (m_types.contains(event->type())) m_events[watched].append(event->type());
    // False lets the event go on to its receiver, so watching changes nothing.
    return false;
}

QImage Grab(QWidget* widget) {
    // One fixed pixel format without transparency, so that DifferenceBox compares like with like.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect DifferenceBox(const QImage& a, const QImage& b) {
    QRect box;
    // Pictures of different sizes count as different all over. Equal pictures give a null
    // rectangle; differences at (2, 3) and (5, 4) give a box at (2, 3), 4 wide and 2 high.
    if (a.size() != b.size()) return QRect(QPoint(0, 0), a.size());
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Needs the main window to be showing, as the result of MapView is used unchecked.
QLabel* Readout() { return MapView()->findChild<QLabel*>(); }

QString ReadoutText() {
    const QLabel* readout = Readout();
    return readout != nullptr && readout->isVisible() ? readout->text() : QString();
}

// A move to where the pointer was last seen is dropped as no move: a step
// beside it first.
void MoveTo(QPoint point) {
    QTest::mouseMove(MapView(), point + QPoint(1, 1));
    QTest::mouseMove(MapView(), point);
    QCoreApplication::processEvents();
}

// The pointer leaves the window.
void PointerOut() {
    QEvent leave(QEvent::Leave);
    // Delivered before the call returns, which is why the event can live on the stack. The
    // pointer's real position does not change.
    QApplication::sendEvent(MapView(), &leave);
}

// Runs `handle` on the next popup menu that opens, then closes it if it is
// still open.
void OnNextMenu(std::function<void(QMenu*)> handle, int triesLeft) {
    QTimer::singleShot(10, qApp, [handle, triesLeft] {
        // Popups are not modal windows, so OnNextModal would not see a menu. A popup of another
        // kind, such as a drop-down list, counts as none yet and uses up a try.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            if (triesLeft > 0) OnNextMenu(handle, triesLeft - 1);
            return;
        }
        handle(menu);
        if (menu->isVisible()) menu->close();
    });
}

// The right button's menu at `point`.
void OpenMenuAt(QPoint point) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, MapView()->mapToGlobal(point));
    // The menu may run its own event loop inside this call, so OnNextMenu has to be armed before
    // it.
    QApplication::sendEvent(MapView(), &event);
}
