// The window against hostile files: a print to a file is whole or nothing
// and says why it failed; the help browser reads no file but the help.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include "shell/HelpWindow.h"
#include "shell/MainWindow.h"

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Answers the window's modal boxes as a user would, as they come: the print
// dialog prints to `file` ("Print to File (PDF)"), the question whether to
// replace it is answered Yes, the printing status box is watched (and its
// Cancel pressed when asked), and a message is noted and closed.
class PrintToFileUser : public QObject {
public:
    PrintToFileUser(const QString& file, bool cancel) : m_file(file), m_cancel(cancel) {
        connect(&m_timer, &QTimer::timeout, this, &PrintToFileUser::Answer);
        m_timer.start(5);
    }

    QStringList messages;
    std::optional<QByteArray> fileWhilePrinting;  // the file's bytes as the status box shows

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
            dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(m_file);
            dialog->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (box->text().contains(QStringLiteral("already exists"))) {
                box->button(QMessageBox::Yes)->click();
            } else {
                messages << box->text();
                box->accept();
            }
        } else if (auto* status = qobject_cast<QProgressDialog*>(modal)) {
            if (fileWhilePrinting) return;
            // A device is not read: /dev/full gives bytes for ever.
            fileWhilePrinting = QFileInfo(m_file).isFile() ? ReadFile(m_file) : QByteArray();
            if (m_cancel) status->findChild<QPushButton*>()->click();
        }
    }

    QString m_file;
    bool m_cancel;
    QTimer m_timer;
};

}  // namespace

class HostileFilesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void printToFileIsWholeOrNothing_data();
    void printToFileIsWholeOrNothing();
    void printToAFullDiskSaysWhy();
    void helpBrowserReadsNoFileButTheHelp_data();
    void helpBrowserReadsNoFileButTheHelp();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_oldFolder;
    std::unique_ptr<MainWindow> m_window;
};

void HostileFilesWindowTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_oldFolder = QDir::currentPath();
    QDir::setCurrent(m_folder->path());
    m_window = std::make_unique<MainWindow>();
    QVERIFY(m_window->OpenDocument(QString()));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void HostileFilesWindowTest::cleanup() {
    m_window.reset();
    QDir::setCurrent(m_oldFolder);
    m_folder.reset();
}

void HostileFilesWindowTest::printToFileIsWholeOrNothing_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("printed") << false;
    QTest::newRow("cancelled") << true;
}

// Before, Ctrl+P into an existing file cut it to nothing as the page began,
// and a cancelled page left it so.
void HostileFilesWindowTest::printToFileIsWholeOrNothing() {
    QFETCH(bool, cancel);
    const QString path = m_folder->filePath(QStringLiteral("map.pdf"));
    const QByteArray old = "the old file\n";
    WriteFile(path, old);
    PrintToFileUser user(path, cancel);
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(user.fileWhilePrinting.has_value());
    QCOMPARE(*user.fileWhilePrinting, old);
    QCOMPARE(user.messages, QStringList());
    const QByteArray after = ReadFile(path);
    if (cancel) {
        QCOMPARE(after, old);
    } else {
        QVERIFY(after.startsWith("%PDF"));
        QVERIFY(after.trimmed().endsWith("%%EOF"));
    }
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("map.pdf")});
}

// Before, a PDF onto a full disk was cut short without a word.
void HostileFilesWindowTest::printToAFullDiskSaysWhy() {
    PrintToFileUser user(QStringLiteral("/dev/full"), false);
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(user.fileWhilePrinting.has_value());
    QCOMPARE(user.messages,
             QStringList{QStringLiteral("cannot write /dev/full: No space left on device")});
}

void HostileFilesWindowTest::helpBrowserReadsNoFileButTheHelp_data() {
    QTest::addColumn<QString>("image");
    QTest::newRow("beside the help") << QStringLiteral("picture.png");
    QTest::newRow("elsewhere") << QStringLiteral("file://%1/elsewhere/picture.png");
}

// Before, an image the page named that the browser would not load was read
// by the document itself: a device or a pipe named as an image could eat
// the memory or freeze the window.
void HostileFilesWindowTest::helpBrowserReadsNoFileButTheHelp() {
    QFETCH(QString, image);
    image = image.arg(m_folder->path());
    QVERIFY(QDir().mkpath(QStringLiteral("help")) && QDir().mkpath(QStringLiteral("elsewhere")));
    for (const QString& path :
         {QStringLiteral("help/picture.png"), QStringLiteral("elsewhere/picture.png")})
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(path));
    const QString helpFile = m_folder->filePath(QStringLiteral("help/kartola-help.html"));
    WriteFile(
        helpFile,
        QStringLiteral("<p><a name=\"contents\"></a>Help<img src=\"%1\"></p>").arg(image).toUtf8());
    HelpBrowser browser(helpFile);
    browser.setSource(QUrl::fromLocalFile(helpFile));
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QVERIFY(browser.toPlainText().contains(QStringLiteral("Help")));
    const QVariant loaded = browser.document()->resource(QTextDocument::ImageResource, QUrl(image));
    QVERIFY(loaded.value<QPixmap>().isNull());
    QVERIFY(loaded.value<QImage>().isNull());
    QVERIFY(loaded.toByteArray().isEmpty());
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    HostileFilesWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HostileFilesWindowTest.moc"
