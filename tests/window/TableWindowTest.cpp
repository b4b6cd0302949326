// View > Bearing table... as a user meets it: the table chosen in the dialog
// is printed with the map (after an upright map, beside a landscape one),
// the choice is kept in world.ini, and a list that cannot be read keeps the
// dialog open, saying why, or stops a print before it starts.
#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "WindowHarness.h"

namespace {

const QString kKyiv = QStringLiteral("Kyiv");

// Bearing table... with the radio button `kind` clicked (a null text: left
// as it is) and `list` typed over the list's box (a null text: left), the
// rows' order `order` clicked, then OK. Gives what the dialog said when it
// stayed open (it is then cancelled), else an empty text.
QString ChooseTable(const QString& kind, const QString& list, const QString& order) {
    QString said;
    OnNextDialog([&](QDialog* dialog) {
        if (!kind.isNull()) Click(ButtonNamed(dialog, kind));
        if (!list.isNull()) {
            auto* box = dialog->findChild<QLineEdit*>();
            QVERIFY(box != nullptr);
            box->clear();
            TypeText(box, list);
        }
        Click(ButtonNamed(dialog, order));
        Click(ButtonNamed(dialog, QStringLiteral("OK")));
        if (!dialog->isVisible()) return;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->wordWrap()) said += label->text();
        }
        Click(ButtonNamed(dialog, QStringLiteral("Cancel")));
    });
    ClickMenuItem(QStringLiteral("&View"), QStringLiteral("Bearing t&able..."));
    return said;
}

// The printed pages' words, a page each, as pdftotext reads them.
QStringList Pages(const QString& pdfPath) {
    QStringList pages = PdfText(pdfPath).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

void ChooseLandscape(QDialog* printDialog) {
    OnNextDialog([](QDialog* properties) {
        Click(ButtonNamed(properties, QStringLiteral("Landscape")));
        Click(ButtonNamed(properties, QStringLiteral("OK")));
    });
    Click(ButtonNamed(printDialog, QStringLiteral("Properties")));
}

}  // namespace

class TableWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_folder.reset(); }
    void listTableFollowsAnUprightMapInBearingOrderAndIsKeptAcrossARestart();
    void dxccTableByNameStandsBesideALandscapeMap();
    void listThatCannotBeReadStaysInTheDialogOrStopsThePrint();

private:
    std::unique_ptr<WorkFolder> m_folder;
};

void TableWindowTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
    WriteFile(QStringLiteral("world.loc"),
              "Kyiv\r\n50:27N\r\n30:31E\r\n5000\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n");
}

// From Kyiv Tokyo lies at about 45°, Cape Town 190° and New Jersey 310°.
void TableWindowTest::listTableFollowsAnUprightMapInBearingOrderAndIsKeptAcrossARestart() {
    const QString list = m_folder->Path(QStringLiteral("skeds.txt"));
    WriteFile(list, "FN20 New Jersey\n# the club's skeds\nPM95 Tokyo\n-33.92,18.42 Cape Town\n");
    const QString page = m_folder->Path(QStringLiteral("page.pdf"));
    RunWindowProgram([&] {
        QCOMPARE(ChooseTable(QString(), list, QStringLiteral("By bearing")), QString());
        PrintToFile(page);
    });
    const QStringList pages = Pages(page);
    if (pages.isEmpty()) QSKIP("pdftotext is not installed (tools/setup.sh test)");
    QCOMPARE(pages.size(), 2);
    QVERIFY2(pages[0].contains(QStringLiteral("Latitude:")) &&
                 !pages[0].contains(QStringLiteral("Tokyo")),
             qPrintable(pages[0]));
    const QString& table = pages[1];
    QVERIFY2(table.contains(QStringLiteral("Locator")), qPrintable(table));
    const qsizetype tokyo = table.indexOf(QStringLiteral("Tokyo"));
    const qsizetype capeTown = table.indexOf(QStringLiteral("Cape Town"));
    const qsizetype newJersey = table.indexOf(QStringLiteral("New Jersey"));
    QVERIFY2(tokyo >= 0 && tokyo < capeTown && capeTown < newJersey, qPrintable(table));
    QVERIFY2(table.contains(QStringLiteral("PM95")) && table.contains(QStringLiteral("FN20")),
             qPrintable(table));

    const QByteArray ini = ReadFile(QStringLiteral("world.ini"));
    QVERIFY2(ini.contains("[table]\nprint=list\nlist=" + list.toUtf8() + "\nsort=bearing\n"),
             ini.constData());
    RunWindowProgram([&] {
        OnNextDialog([&](QDialog* dialog) {
            QVERIFY(ButtonNamed(dialog, QStringLiteral("Target list:"))->isChecked());
            QVERIFY(ButtonNamed(dialog, QStringLiteral("By bearing"))->isChecked());
            QCOMPARE(dialog->findChild<QLineEdit*>()->text(), list);
            Click(ButtonNamed(dialog, QStringLiteral("Cancel")));
        });
        ClickMenuItem(QStringLiteral("&View"), QStringLiteral("Bearing t&able..."));
    });
}

// A landscape page keeps three quarters of its height for the map beside
// the table, whose rows go on over further pages, each headed again.
void TableWindowTest::dxccTableByNameStandsBesideALandscapeMap() {
    const QString page = m_folder->Path(QStringLiteral("entities.pdf"));
    RunWindowProgram([&] {
        QCOMPARE(ChooseTable(QStringLiteral("DXCC entities"), QString(), QStringLiteral("By name")),
                 QString());
        PrintToFile(page, ChooseLandscape);
    });
    const QStringList pages = Pages(page);
    if (pages.isEmpty()) QSKIP("pdftotext is not installed (tools/setup.sh test)");
    QVERIFY2(pages.size() >= 3, qPrintable(pages.join(QStringLiteral("\n----\n"))));
    QVERIFY2(pages[0].contains(QStringLiteral("Latitude:")) &&
                 pages[0].contains(QStringLiteral("Locator")),
             qPrintable(pages[0]));
    // By name, the entities of digit-led prefixes come first.
    QVERIFY2(pages[0].contains(QStringLiteral("1A")), qPrintable(pages[0]));
    for (const QString& further : pages.mid(1))
        QVERIFY2(further.contains(QStringLiteral("Locator")), qPrintable(further));
    QVERIFY(ReadFile(QStringLiteral("world.ini")).contains("print=dxcc\n"));
}

void TableWindowTest::listThatCannotBeReadStaysInTheDialogOrStopsThePrint() {
    WriteFile(QStringLiteral("bad.txt"), "FN20 home\nMy station\n");
    QStringList messages;
    RunWindowProgram([&] {
        QVERIFY2(ChooseTable(QStringLiteral("Target list:"), QString(), QStringLiteral("By name"))
                     .contains(QStringLiteral("Name the target list")),
                 "an empty list's name is taken");
        const QString said =
            ChooseTable(QString(), QStringLiteral("bad.txt"), QStringLiteral("By name"));
        QVERIFY2(said.contains(QStringLiteral("bad.txt line 2")), qPrintable(said));
    });
    QVERIFY(!QFile::exists(QStringLiteral("world.ini")));

    // A list gone since it was chosen: Print says so, and no dialog opens.
    WriteFile(QStringLiteral("world.ini"), "[table]\nprint=list\nlist=gone.txt\n");
    RunWindowProgram([&] {
        const MessageWatch watch;
        ClickMenuItem(QStringLiteral("&File"), QStringLiteral("&Print...\tCtrl+P"));
        messages = watch.Texts();
    });
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QStringLiteral("gone.txt does not exist")),
             qPrintable(messages[0]));
}

KARTOLA_WINDOW_TEST_MAIN(TableWindowTest)
#include "TableWindowTest.moc"
