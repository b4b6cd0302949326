// Where the window finds its settings and where the Location dialog's Save
// puts them, started as the desktop menu starts it (--desktop, in the home
// folder) or from a terminal; the dialog names the file in use.
#include <sys/stat.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QtTest>
#include <memory>

#include "WindowHarness.h"

namespace {

// The line at the dialog's foot that names the settings file, as it reads.
QString FileNote(QDialog* dialog) {
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        const QString text = label->text().remove(QChar(0x200B));
        if (text.contains(QLatin1String("Settings")) || text.contains(QLatin1String("settings")))
            return text;
    }
    return {};
}

unsigned ModeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Types a new location name and saves it.
void SaveLocation(const QString& name) {
    WithLocationDialog([&name](QDialog* dialog) {
        QLineEdit* edit = EditBeside(dialog, QStringLiteral("Location"));
        edit->clear();
        TypeText(edit, name);
        QAbstractButton* save = ButtonNamed(dialog, QStringLiteral("Save"));
        if (!save->isChecked()) Click(save);
        Click(ButtonNamed(dialog, QStringLiteral("OK")));
    });
}

QString ShownNote() {
    QString note;
    WithLocationDialog([&note](QDialog* dialog) {
        note = FileNote(dialog);
        Click(ButtonNamed(dialog, QStringLiteral("Cancel")));
    });
    return note;
}

QString ShownLocation() {
    QString location;
    WithLocationDialog([&location](QDialog* dialog) {
        location = EditBeside(dialog, QStringLiteral("Location"))->text();
        Click(ButtonNamed(dialog, QStringLiteral("Cancel")));
    });
    return location;
}

// An environment variable set while this lives.
class SetVariable {
public:
    SetVariable(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~SetVariable() { qputenv(m_name, m_old); }
    SetVariable(const SetVariable&) = delete;
    SetVariable& operator=(const SetVariable&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
};

}  // namespace

class SettingsFilesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void desktopStartSavesIntoThePrivateConfigFolder();
    void terminalStartKeepsTheCurrentFolderFile();
    void siteDefaultIsShownAndNeverWritten();
    void givenFileBeatsAll();
    void saveWithoutAConfigFolderSaysWhy();
    void unreadableOptionsFileIsSaidInTheStatusBar();

private:
    QString Config() const { return m_folder->Path(QStringLiteral("config")); }
    QString Home() const { return m_folder->Path(QStringLiteral("home")); }

    std::unique_ptr<WorkFolder> m_folder;
    std::unique_ptr<SetVariable> m_configHome;
    std::unique_ptr<SetVariable> m_configDirs;
    std::unique_ptr<SetVariable> m_home;
};

// The menu starts the program in the home folder.
void SettingsFilesTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
    QVERIFY(QDir().mkpath(Home()));
    QDir::setCurrent(Home());
    m_configHome = std::make_unique<SetVariable>("XDG_CONFIG_HOME", QFile::encodeName(Config()));
    m_configDirs = std::make_unique<SetVariable>(
        "XDG_CONFIG_DIRS", QFile::encodeName(m_folder->Path(QStringLiteral("site"))));
    m_home = std::make_unique<SetVariable>("HOME", QFile::encodeName(Home()));
}

void SettingsFilesTest::cleanup() {
    m_home.reset();
    m_configDirs.reset();
    m_configHome.reset();
    m_folder.reset();
}

void SettingsFilesTest::desktopStartSavesIntoThePrivateConfigFolder() {
    const QString saved = Config() + QStringLiteral("/kartola/world.loc");
    const QStringList desktop{QStringLiteral("--desktop")};
    QCOMPARE(RunWindowProgram(
                 [&saved] {
                     QCOMPARE(ShownNote(),
                              QStringLiteral("Built-in settings; Save writes %1").arg(saved));
                     SaveLocation(QStringLiteral("Lab 3"));
                     QCOMPARE(ShownNote(), QStringLiteral("Settings file: %1").arg(saved));
                 },
                 desktop),
             0);
    QVERIFY(ReadFile(saved).startsWith("Lab 3\r\n"));
    QCOMPARE(ModeOf(saved), 0600u);
    QCOMPARE(ModeOf(Config() + QStringLiteral("/kartola")), 0700u);
    QCOMPARE(QDir(Home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());

    // The next start, from the menu or from a terminal, reads it.
    for (const QStringList& arguments : {desktop, QStringList()}) {
        RunWindowProgram([] { QCOMPARE(ShownLocation(), QStringLiteral("Lab 3")); }, arguments);
    }
}

void SettingsFilesTest::terminalStartKeepsTheCurrentFolderFile() {
    const QByteArray old = "Here\n10N\n20E\n5000\n1\n1\n1\n1\n1\n1\n0\n";
    WriteFile(QStringLiteral("world.loc"), old);
    RunWindowProgram(
        [] {
            QCOMPARE(ShownNote(),
                     QStringLiteral("Settings file: %1/world.loc").arg(QDir::currentPath()));
            SaveLocation(QStringLiteral("There"));
        },
        {QStringLiteral("--desktop")});
    QVERIFY(ReadFile(QStringLiteral("world.loc")).startsWith("There\r\n10N\r\n"));
    QVERIFY(!QFileInfo::exists(Config() + QStringLiteral("/kartola")));
}

void SettingsFilesTest::siteDefaultIsShownAndNeverWritten() {
    const QString site = m_folder->Path(QStringLiteral("site/kartola/world.loc"));
    QVERIFY(QDir().mkpath(QFileInfo(site).path()));
    const QByteArray school = "School\r\n51N\r\n1W\r\n9000\r\n";
    WriteFile(site, school);
    RunWindowProgram([&site] {
        QCOMPARE(ShownLocation(), QStringLiteral("School"));
        QCOMPARE(ShownNote(), QStringLiteral("Settings from the site default %1; Save writes %2")
                                  .arg(site, QDir::currentPath() + QStringLiteral("/world.loc")));
        SaveLocation(QStringLiteral("My desk"));
    });
    QCOMPARE(ReadFile(site), school);
    QVERIFY(ReadFile(QStringLiteral("world.loc")).startsWith("My desk\r\n51N\r\n"));
}

// --loc names the file read and saved, whatever else there is.
void SettingsFilesTest::givenFileBeatsAll() {
    const QByteArray here = "Here\r\n10N\r\n20E\r\n5000\r\n";
    WriteFile(QStringLiteral("world.loc"), here);
    const QString given = m_folder->Path(QStringLiteral("given.loc"));
    WriteFile(given, "Given\r\n30N\r\n40E\r\n5000\r\n");
    RunWindowProgram(
        [&given] {
            QCOMPARE(ShownLocation(), QStringLiteral("Given"));
            QCOMPARE(ShownNote(), QStringLiteral("Settings file: %1").arg(given));
            SaveLocation(QStringLiteral("Saved"));
        },
        {QStringLiteral("--loc"), given, QStringLiteral("--desktop")});
    QVERIFY(ReadFile(given).startsWith("Saved\r\n30N\r\n"));
    QCOMPARE(ReadFile(QStringLiteral("world.loc")), here);
}

// The config folder's place is taken by a file: Save says so and writes
// nothing, and the map keeps the new settings for this run.
void SettingsFilesTest::saveWithoutAConfigFolderSaysWhy() {
    WriteFile(Config(), "not a folder\n");
    RunWindowProgram(
        [this] {
            const MessageWatch messages;
            SaveLocation(QStringLiteral("Elsewhere"));
            QTRY_COMPARE(messages.Texts().size(), 1);
            QCOMPARE(messages.Texts().value(0),
                     QStringLiteral("Cannot save %1/kartola/world.loc: cannot make the folder "
                                    "%1: Not a directory.")
                         .arg(Config()));
            QCOMPARE(ShownLocation(), QStringLiteral("Elsewhere"));
        },
        {QStringLiteral("--desktop")});
    QCOMPARE(ReadFile(Config()), QByteArray("not a folder\n"));
    QCOMPARE(QDir(Home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// A world.ini that cannot be read never stops the window: the status bar
// says so, and the map is drawn with the defaults.
void SettingsFilesTest::unreadableOptionsFileIsSaidInTheStatusBar() {
    QVERIFY(QDir().mkdir(QStringLiteral("world.ini")));
    QCOMPARE(RunWindowProgram([] {
                 auto* bar = MainWindow()->findChild<QStatusBar*>();
                 QVERIFY(bar != nullptr && bar->isVisible());
                 QCOMPARE(
                     bar->currentMessage(),
                     QStringLiteral("options file world.ini is a folder; the defaults are used"));
                 QCOMPARE(ShownLocation(), QStringLiteral("Greenwich, London"));
             }),
             0);
}

KARTOLA_WINDOW_TEST_MAIN(SettingsFilesTest)
#include "SettingsFilesTest.moc"
