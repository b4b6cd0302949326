#pragma once

// What the window tests know of the program: they start it as `kartola`
// is started, then find everything by what a user sees (windows, menus,
// texts, the picture) or by what the file system sees. Starting the
// program is the one thing here that knows how the window program is built.

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QDialog;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QTemporaryDir;
class QTextBrowser;
class QWidget;

// The main of each window test program: the offscreen screen, and a
// profile folder of its own so that no test touches the user's.
int WindowTestMain(QObject& test, int argc, char** argv);
#define KARTOLA_WINDOW_TEST_MAIN(TestClass)      \
    int main(int argc, char** argv) {            \
        TestClass test;                          \
        return WindowTestMain(test, argc, argv); \
    }
// The profile the program keeps between its runs.
QString ProfileFile();

// Starts the window program with `arguments`, in the current folder, as
// its main does; runs `whileOpen` once the main window shows; then closes
// the main window as its title bar's close button would. Returns the
// program's exit status.
int RunWindowProgram(const std::function<void()>& whileOpen, const QStringList& arguments = {});

// The folder of this test program. The window module, the help file and
// world.vec are beside it, where the program looks for its shipped files:
// each test program has a folder of its own, and its tests change these
// files there. (A world.vec in the current folder would come first, but
// the file dialogs, which list the current folder, read it too.)
QString ProgramFolder();
QString WorldFile();
void WriteWorld(const QByteArray& contents);

// A fresh folder made the current one for as long as it lives: each test
// starts the program in a folder of its own.
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    QString Path(const QString& name) const;

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_previous;
};

void WriteFile(const QString& path, const QByteArray& contents);
QByteArray ReadFile(const QString& path);

// A few coastline records round the world, quick to draw.
extern const char* const kSmallWorld;
// A world of many long records: a pass over it takes a while.
void WriteLargeWorld();

QMainWindow* MainWindow();
// Gives the main window the keyboard again, as a click on its title would.
void ActivateMainWindow();
QWidget* MapView();  // the main window's central widget
QAction* MenuBarItem(const QString& text);
QMenu* MenuOf(const QString& menuBarText);
// Clicks a menu bar item, or a menu's item after its title.
void ClickMenuBar(const QString& text);
void ClickMenuItem(const QString& menuBarText, const QString& itemText);
QStringList ActionTexts(const QList<QAction*>& actions);  // "-" for a separator

// Runs `handle` on the next modal window that opens, then closes it if it
// is still open. Waits for it up to a few seconds.
void OnNextModal(std::function<void(QWidget*)> handle, int triesLeft = 300);
void OnNextDialog(std::function<void(QDialog*)> handle, int triesLeft = 300);
// The edit box a label names: the label's buddy, else the box beside it.
QLineEdit* EditBeside(QWidget* dialog, const QString& labelText);
// The button, check box or radio button that shows `text` (without its '&').
QAbstractButton* ButtonNamed(QWidget* dialog, const QString& text);
void Click(QAbstractButton* button);
// Types `text` a character at a time, as a keyboard of any language would.
void TypeText(QWidget* widget, const QString& text);
// Opens the Location dialog from the menu bar and runs `handle` on it.
void WithLocationDialog(const std::function<void(QDialog*)>& handle);

// File > Export..., its dialogs answered: `name` typed as the file (relative to the
// current folder, unless absolute), then, when the size is asked for,
// `size` typed over the one offered (a null size: the one offered kept).
// Gives the size offered. A PDF is asked no size: the size's answer then
// waits a few seconds for another dialog, so no dialog may follow soon.
QString Export(const QString& name, const QString& size = QString());

// File > Print (Ctrl+P) to a PDF file, chosen in the print dialog;
// `chooseMore` makes the user's other choices there before Print.
void PrintToFile(const QString& pdfPath, const std::function<void(QDialog*)>& chooseMore = nullptr);
// The words of a printed PDF page as pdftotext reads them (with -bbox:
// their boxes too); a null text when pdftotext is not there.
QString PdfText(const QString& pdfPath, bool withBoxes = false);

// The message boxes the program shows while this lives: their texts, each
// answered with OK.
class MessageWatch {
public:
    MessageWatch();
    ~MessageWatch();
    QStringList Texts() const { return *m_texts; }

private:
    std::shared_ptr<QStringList> m_texts;
    std::shared_ptr<bool> m_alive;
};

// The help window shown now, or nullptr; the topic it shows (the anchor of
// the help file it is at).
QTextBrowser* HelpWindow();
QString HelpTopic();
// The topic of a help context number, as the help file names it.
QString TopicOf(unsigned long context);
bool InHelpMode();  // Shift+F1: the pointer asks which help to show

// The passes of the map, as the file system sees them: each pass reads
// world.vec once.
class PassWatch {
public:
    PassWatch();
    ~PassWatch();
    int Passes();
    bool Drawing();
    // Waits until no pass runs or is due, and returns the passes so far.
    int WaitUntilDrawn();

private:
    void Read();
    int m_fd = -1;
    int m_opened = 0;
    int m_closed = 0;
};

// The events of the watched types that each object has received, in order.
class EventWatch : public QObject {
public:
    explicit EventWatch(QSet<QEvent::Type> types);
    ~EventWatch() override;
    bool Received(QObject* object, QEvent::Type type) const;
    QEvent::Type Last(QObject* object) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSet<QEvent::Type> m_types;
    QHash<QObject*, QList<QEvent::Type>> m_events;
};

// The pointer readout over the map view, and its text while it shows.
QLabel* Readout();
QString ReadoutText();
// Moves the pointer over the map view to `point`. A move to where the
// pointer was last seen is dropped as no move: it steps beside it first.
void MoveTo(QPoint point);
// The pointer leaves the window.
void PointerOut();
// Runs `handle` on the next popup menu that opens, then closes it if it is
// still open.
void OnNextMenu(std::function<void(QMenu*)> handle, int triesLeft = 300);
// The right button's menu of the map view at `point`.
void OpenMenuAt(QPoint point);

QImage Grab(QWidget* widget);
// The bounding box of the pixels that differ between two pictures.
QRect DifferenceBox(const QImage& a, const QImage& b);
