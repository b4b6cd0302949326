// Ctrl+N, Ctrl+O and Ctrl+S through the program's file dialogs. The
// document holds nothing: what a user sees is the map kept as it was, the
// file names the dialogs offer, and the files left on disk.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "WindowHarness.h"

namespace {

constexpr const char* kKyivSettings =
    "Kyiv\r\n50:27N\r\n30:31E\r\n5000\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n";

QLineEdit* FileNameBox(QDialog* dialog) { return EditBeside(dialog, QStringLiteral("File name:")); }

// Answers the next file dialog with `name`, as typed into its file name
// box, and says yes when it asks whether to replace the file. Notes the
// name it offered first. The file can be taken away as it is chosen, as
// another program might.
void ChooseInNextFileDialog(const QString& name, const QString& button, QString* offered = nullptr,
                            bool goneOnceChosen = false) {
    OnNextDialog([=](QDialog* dialog) {
        QLineEdit* box = FileNameBox(dialog);
        QVERIFY(box != nullptr);
        // The dialog fills in the current name once it has read the folder.
        for (int tries = 0; tries < 25 && box->text().isEmpty(); ++tries) QTest::qWait(20);
        if (offered != nullptr) *offered = box->text();
        if (name.isEmpty()) return;  // the user cancels
        // The dialog opens where the last one was left: the whole path.
        const QString path = QDir::current().absoluteFilePath(name);
        box->setText(path);
        if (goneOnceChosen)
            QObject::connect(dialog, &QDialog::accepted, [path] { QFile::remove(path); });
        // The question whether to replace the file comes while the button is pressed.
        QTimer replace;
        QObject::connect(&replace, &QTimer::timeout, [] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (question == nullptr) return;
            if (QAbstractButton* yes = ButtonNamed(question, QStringLiteral("Yes"))) Click(yes);
        });
        replace.start(10);
        Click(ButtonNamed(dialog, button));
    });
}

void Open(const QString& name, bool goneOnceChosen = false) {
    ChooseInNextFileDialog(name, QStringLiteral("Open"), nullptr, goneOnceChosen);
    ActivateMainWindow();
    QTest::keyClick(MainWindow(), Qt::Key_O, Qt::ControlModifier);
}

ino_t Inode(const char* path) {
    struct stat status {};
    return ::stat(path, &status) == 0 ? status.st_ino : 0;
}

// Ctrl+S, the save dialog answered with `name` (empty: cancelled); returns
// the name the dialog offered.
QString Save(const QString& name) {
    QString offered;
    ChooseInNextFileDialog(name, QStringLiteral("Save"), &offered);
    ActivateMainWindow();
    QTest::keyClick(MainWindow(), Qt::Key_S, Qt::ControlModifier);
    return offered;
}

}  // namespace

class OpenSaveTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_folder.reset(); }

    void openAndNewKeepSettingsAndCaption();
    void saveNeverOverwritesTheOpenedFileUnasked();
    void saveRefusesToEmptyAFile_data();
    void saveRefusesToEmptyAFile();
    void saveNeverWritesThroughALinkOfAnotherUser();

private:
    std::unique_ptr<WorkFolder> m_folder;
};

void OpenSaveTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
}

// Open and New draw the map again with the same settings under the same
// caption; the opened file goes to the recent files the program keeps. A
// file that cannot be opened is said so, and leaves the document untitled.
void OpenSaveTest::openAndNewKeepSettingsAndCaption() {
    WriteFile(QStringLiteral("any.txt"), "contents do not matter");
    WriteFile(QStringLiteral("gone.txt"), "removed as it is chosen");
    RunWindowProgram([] {
        PassWatch passes;
        const int drawn = passes.WaitUntilDrawn();
        const QImage before = Grab(MapView());
        const MessageWatch messages;
        Open(QStringLiteral("any.txt"));
        QCOMPARE(passes.WaitUntilDrawn() - drawn, 1);
        QCOMPARE(MainWindow()->windowTitle(), QStringLiteral("Kartola"));
        QVERIFY(Grab(MapView()) == before);

        ActivateMainWindow();
        QTest::keyClick(MainWindow(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(passes.WaitUntilDrawn() - drawn, 2);
        QCOMPARE(MainWindow()->windowTitle(), QStringLiteral("Kartola"));
        QVERIFY(Grab(MapView()) == before);

        Open(QStringLiteral("gone.txt"), true);
        QTRY_COMPARE(messages.Texts().size(), 1);
        QVERIFY2(messages.Texts()[0].startsWith(QStringLiteral("Cannot open ")) &&
                     messages.Texts()[0].contains(QStringLiteral("gone.txt")),
                 qPrintable(messages.Texts()[0]));
        QCOMPARE(Save(QString()), QString());  // untitled: no name to offer
    });
    const QSettings profile(ProfileFile(), QSettings::IniFormat);
    QCOMPARE(profile.value(QStringLiteral("Recent File List/File1")).toString(),
             QFileInfo(QStringLiteral("any.txt")).absoluteFilePath());
}

void OpenSaveTest::saveNeverOverwritesTheOpenedFileUnasked() {
    WriteFile(QStringLiteral("notes.txt"), "precious");
    RunWindowProgram([] {
        Open(QStringLiteral("notes.txt"));
        QCOMPARE(Save(QString()), QStringLiteral("notes.txt"));
    });
    QCOMPARE(ReadFile(QStringLiteral("notes.txt")), QByteArray("precious"));
}

void OpenSaveTest::saveRefusesToEmptyAFile_data() {
    QTest::addColumn<QString>("opened");     // chosen with Ctrl+O first; empty: none
    QTest::addColumn<QString>("savedAs");    // chosen in the save dialog
    QTest::addColumn<QByteArray>("before");  // what the chosen file held; null: no such file
    QTest::addColumn<bool>("written");
    const QString none;
    QTest::newRow("open world.loc, save over it")
        << QStringLiteral("world.loc") << QStringLiteral("world.loc") << QByteArray(kKyivSettings)
        << false;
    QTest::newRow("save as world.vec")
        << none << QStringLiteral("world.vec") << QByteArray(kSmallWorld) << false;
    QTest::newRow("new file") << none << QStringLiteral("new.txt") << QByteArray() << true;
    QTest::newRow("empty file") << none << QStringLiteral("empty.txt") << QByteArray("") << true;
}

// Ctrl+O, Ctrl+S and the save dialog's file: a file that holds anything is
// kept whole and the user is told; a new or empty file gets the empty document.
void OpenSaveTest::saveRefusesToEmptyAFile() {
    QFETCH(QString, opened);
    QFETCH(QString, savedAs);
    QFETCH(QByteArray, before);
    QFETCH(bool, written);
    if (!before.isNull()) WriteFile(savedAs, before);
    RunWindowProgram([&] {
        const MessageWatch messages;
        if (!opened.isEmpty()) Open(opened);
        Save(savedAs);
        QVERIFY(QFile::exists(savedAs));
        if (written) {
            QCOMPARE(ReadFile(savedAs), QByteArray());
            QVERIFY(messages.Texts().isEmpty());
            QCOMPARE(Save(QString()), savedAs);  // the document is that file now
            return;
        }
        QCOMPARE(ReadFile(savedAs), before);
        QTRY_COMPARE(messages.Texts().size(), 1);
        QVERIFY2(messages.Texts()[0].contains(savedAs) &&
                     messages.Texts()[0].contains(QStringLiteral("not empty")),
                 qPrintable(messages.Texts()[0]));
    });
    if (savedAs != QLatin1String("world.loc") || QTest::currentTestFailed()) return;

    // The next start still shows the saved settings.
    QString shown;
    RunWindowProgram([&shown] {
        WithLocationDialog([&shown](QDialog* dialog) {
            shown = EditBeside(dialog, QStringLiteral("Location"))->text();
        });
    });
    QCOMPARE(shown, QStringLiteral("Kyiv"));
}

// Another user's link to an empty file of ours passes the emptiness check:
// before, Qt's QSaveFile followed it and replaced our file with a new one.
void OpenSaveTest::saveNeverWritesThroughALinkOfAnotherUser() {
    if (::geteuid() != 0) QSKIP("only root can give a link to another user");
    WriteFile(QStringLiteral("mine.txt"), "");
    const ino_t inode = Inode("mine.txt");
    QVERIFY(QFile::link(QStringLiteral("mine.txt"), QStringLiteral("theirs.txt")));
    constexpr uid_t kNobody = 65534;
    QCOMPARE(::lchown("theirs.txt", kNobody, kNobody), 0);
    RunWindowProgram([] {
        const MessageWatch messages;
        Save(QStringLiteral("theirs.txt"));
        QTRY_COMPARE(messages.Texts().size(), 1);
        QVERIFY2(messages.Texts()[0].endsWith(
                     QStringLiteral("theirs.txt: is a link that belongs to another user.")),
                 qPrintable(messages.Texts()[0]));
    });
    QCOMPARE(Inode("mine.txt"), inode);
    QVERIFY(QFileInfo(QStringLiteral("theirs.txt")).isSymLink());
}

KARTOLA_WINDOW_TEST_MAIN(OpenSaveTest)
#include "OpenSaveTest.moc"
