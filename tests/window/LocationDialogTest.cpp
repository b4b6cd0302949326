// The Location dialog, filled in and answered as a user does; what it
// changed is seen in the dialog the next time, in world.loc and on the map.
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "WindowHarness.h"
#include "geo/Maidenhead.h"
#include "text/CoordinateText.h"

namespace {

// The warning names the missing label before the null goes back; many callers use the result at
// once, without a check of their own.
QLineEdit* Edit(QDialog* dialog, const char* label) {
    QLineEdit* edit = EditBeside(dialog, QLatin1String(label));
    if (edit == nullptr) qWarning("no edit box beside %s", label);
    return edit;
}

// A button that is not found counts as not ticked, so a name has to match the dialog's text for a
// negative check to mean anything.
bool Ticked(QDialog* dialog, const char* text) {
    QAbstractButton* button = ButtonNamed(dialog, QLatin1String(text));
    return button != nullptr && button->isChecked();
}

// Clicks only when the button is not ticked yet, since a second click would untick a check box.
// The last check catches a click that had no effect. A failed check returns from Tick only; the
// caller's lambda goes on.
void Tick(QDialog* dialog, const char* text) {
    QAbstractButton* button = ButtonNamed(dialog, QLatin1String(text));
    QVERIFY2(button != nullptr, text);
    if (!button->isChecked()) Click(button);
    QVERIFY(button->isChecked());
}

void ClickOk(QDialog* dialog) { Click(ButtonNamed(dialog, QStringLiteral("OK"))); }

// What the dialog shows: its four texts, then the names of the boxes and
// buttons that are ticked.
QStringList Shown(QDialog* dialog) {
    QStringList shown;
    // The order matters: tests pick a text by its index, 0 for Location, 1 for Latitude, 2 for
    // Longitude and 3 for Map Radius.
    for (const char* label : {"Location", "Latitude", "Longitude", "Map Radius"})
        shown << Edit(dialog, label)->text();
    // Only ticked names are added, so the list's length varies. They come after the four texts and
    // leave those indexes alone.
    for (const char* box :
         {"Azimuth", "Mercator", "Show Continents", "Show Country Borders", "Show Lakes",
          "Show Degrees", "Use RED lettering", "Use Thick Lines", "Save"}) {
        if (Ticked(dialog, box)) shown << QLatin1String(box);
    }
    return shown;
}

// What the Location dialog shows when it is opened now; it is left with Cancel.
QStringList ShownNow() {
    // The texts are copied out while the dialog is open. Cancel keeps this look from changing the
    // settings that a test is about to check.
    QStringList shown;
    WithLocationDialog([&shown](QDialog* dialog) {
        shown = Shown(dialog);
        Click(ButtonNamed(dialog, QStringLiteral("Cancel")));
    });
    return shown;
}

// Splits at the line feed only, so each line keeps its carriage return and expected values end in
// "\r". Callers read lines with value(), which gives an empty array for a line that is not there,
// so a short file fails the comparison and does not crash the test.
QList<QByteArray> Lines(const QByteArray& file) { return file.split('\n'); }

}  // namespace

// Qt Test runs the private slots in the order they are declared, with init() before and cleanup()
// after each. No test may count on what an earlier one left behind.
class LocationDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Drops the folder after each test function and each data row, so a world.loc saved by one
    // does not reach the next.
    void cleanup() { m_folder.reset(); }

    void dialogExchangeRules();
    void cancelChangesWritesAndRepaintsNothing();
    void okWithSaveWritesWorldLoc();
    void overlongTextIsRefusedOnOk();
    void editBoxesStopAtTheBytesTheFieldHolds();
    void accentedNameRoundTripsThroughSaveAndNextStart();
    void textsThatAreNotUtf8ShowReadablyAndGoBackByteForByte();
    // Qt Test finds the rows by the name: a function called X_data fills the table for X, which
    // then runs once for each row. Renaming one of the two means renaming the other.
    void dialogTextsShowWhole_data();
    void dialogTextsShowWhole();
    void failedSaveSaysWhyAndKeepsTheNewSettings();
    void saveNeverWritesThroughALinkOfAnotherUser();
    void locatorBoxFillsLatitudeAndLongitude_data();
    void locatorBoxFillsLatitudeAndLongitude();
    void latitudeAndLongitudeShowTheirLocator();
    void locatorBoxSaysWhyATextIsNoLocator();
    void pasteTakesWhatFitsAndSaysTheRestWasCut_data();
    void pasteTakesWhatFitsAndSaysTheRestWasCut();

private:
    std::unique_ptr<WorkFolder> m_folder;
};

void LocationDialogTest::init() {
    // The folder has to exist before the world is written. No world.loc is made here, so a test
    // that needs one writes its own before it starts the program.
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
}

// A world.loc with lakes 5 and map type 7: the dialog shows neither as
// ticked, and OK stores what it shows (lakes 0, no map type: -1) without
// writing the file; a click on Mercator stores 1; Save opens unticked.
void LocationDialogTest::dialogExchangeRules() {
    WriteFile(QStringLiteral("world.loc"),
              "Somewhere\r\n10N\r\n20E\r\n5000\r\n1\r\n1\r\n1\r\n5\r\n1\r\n0\r\n7\r\n");
    RunWindowProgram([] {
        PassWatch passes;
        // The count of passes so far; the check after OK looks at the difference, so it does not
        // matter how many passes the start took.
        const int drawn = passes.WaitUntilDrawn();
        WithLocationDialog([](QDialog* dialog) {
            QCOMPARE(Edit(dialog, "Location")->text(), QStringLiteral("Somewhere"));
            // This limit counts characters, not bytes. With plain ASCII both are the same; letters
            // that take more bytes reach the byte limit earlier, as the tests with accented text
            // show.
            QCOMPARE(Edit(dialog, "Location")->maxLength(), 49);
            QCOMPARE(Edit(dialog, "Map Radius")->maxLength(), 39);
            QVERIFY(!Ticked(dialog, "Show Lakes"));
            QVERIFY(Ticked(dialog, "Show Country Borders"));
            QVERIFY(!Ticked(dialog, "Save"));
            QVERIFY(!Ticked(dialog, "Azimuth"));
            QVERIFY(!Ticked(dialog, "Mercator"));
            ClickOk(dialog);
        });
        // OK without Save must still redraw the map, and once only.
        QCOMPARE(passes.WaitUntilDrawn() - drawn, 1);
        // The file still has lakes 5 and map type 7, although the settings in memory have by now
        // taken over what the dialog showed.
        QCOMPARE(
            ReadFile(QStringLiteral("world.loc")),
            QByteArray("Somewhere\r\n10N\r\n20E\r\n5000\r\n1\r\n1\r\n1\r\n5\r\n1\r\n0\r\n7\r\n"));

        // Nothing is changed in this second dialog but Save, so the file shows what the first OK
        // stored: lakes 0 and map type -1.
        WithLocationDialog([](QDialog* dialog) {
            QVERIFY(!Ticked(dialog, "Save"));
            Tick(dialog, "Save");
            ClickOk(dialog);
        });
        const QList<QByteArray> saved = Lines(ReadFile(QStringLiteral("world.loc")));
        QCOMPARE(saved.value(6), QByteArray("1\r"));    // borders
        QCOMPARE(saved.value(7), QByteArray("0\r"));    // lakes
        QCOMPARE(saved.value(10), QByteArray("-1\r"));  // map type

        // A click on Mercator, through the group box's frame over it.
        WithLocationDialog([](QDialog* dialog) {
            // Save was ticked and taken with OK a moment ago; it must not stay ticked for the next
            // opening.
            QVERIFY(!Ticked(dialog, "Save"));
            QWidget* mercator = ButtonNamed(dialog, QStringLiteral("Mercator"));
            // The button's centre is turned into dialog coordinates so that childAt can tell which
            // widget lies on top there. The click goes to that widget, as a real mouse click
            // would, and not straight to the button. If a frame over the button kept the click for
            // itself, the map type would stay -1 and the last comparison would fail.
            const QPoint centre = mercator->mapTo(dialog, mercator->rect().center());
            QWidget* under = dialog->childAt(centre);
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(dialog, centre));
            Tick(dialog, "Save");
            ClickOk(dialog);
        });
        QCOMPARE(Lines(ReadFile(QStringLiteral("world.loc"))).value(10), QByteArray("1\r"));
    });
}

void LocationDialogTest::cancelChangesWritesAndRepaintsNothing() {
    RunWindowProgram([] {
        PassWatch passes;
        // Taken before the first dialog opens, so the later comparison covers both cancelled
        // dialogs: the one in ShownNow and the one that is filled in.
        const int drawn = passes.WaitUntilDrawn();
        const QStringList before = ShownNow();
        WithLocationDialog([](QDialog* dialog) {
            QLineEdit* name = Edit(dialog, "Location");
            name->selectAll();
            TypeText(name, QStringLiteral("Elsewhere"));
            // Save is ticked on purpose: Cancel has to win over it, and the folder has no
            // world.loc to begin with.
            Tick(dialog, "Save");
            Click(ButtonNamed(dialog, QStringLiteral("Cancel")));
        });
        QCOMPARE(passes.WaitUntilDrawn(), drawn);
        QCOMPARE(ShownNow(), before);
        QVERIFY(!QFile::exists(QStringLiteral("world.loc")));
    });
}

void LocationDialogTest::okWithSaveWritesWorldLoc() {
    RunWindowProgram([] {
        QStringList shown;
        WithLocationDialog([&shown](QDialog* dialog) {
            Edit(dialog, "Location")->clear();
            TypeText(Edit(dialog, "Location"), QStringLiteral("Zürich"));
            Edit(dialog, "Latitude")->clear();
            TypeText(Edit(dialog, "Latitude"), QStringLiteral("47:22.5N"));
            Tick(dialog, "Save");
            // Read before OK, with Save ticked, so the list ends in "Save". That name is taken out
            // again below, because the dialog opens with Save unticked.
            shown = Shown(dialog);
            ClickOk(dialog);
        });
        const QList<QByteArray> saved = Lines(ReadFile(QStringLiteral("world.loc")));
        // The "ü" is stored as the two UTF-8 bytes C3 BC.
        QCOMPARE(saved.value(0), QByteArray("Z\xc3\xbcrich\r"));
        // The latitude is kept as it was typed, not rewritten in another format.
        QCOMPARE(saved.value(1), QByteArray("47:22.5N\r"));
        shown.removeAll(QStringLiteral("Save"));
        QCOMPARE(ShownNow(), shown);
    });
}

// 25 two-byte letters are 50 bytes: one more than the field holds. Put
// in whole, as no typing could: OK says so over the dialog, which stays.
void LocationDialogTest::overlongTextIsRefusedOnOk() {
    RunWindowProgram([] {
        bool stillOpen = false;
        QWidget* messageParent = nullptr;
        QWidget* shownOver = nullptr;
        QString message;
        WithLocationDialog([&](QDialog* dialog) {
            // setText goes past the check that typing meets, and 25 characters are well under the
            // box's limit of 49 characters. So the text gets in whole and only the byte count at
            // OK can refuse it.
            Edit(dialog, "Location")->setText(QString(25, QChar(0x00e9)));
            shownOver = dialog;
            // Has to be set up before OK is clicked: the message box is modal, and the click may
            // not return until someone answers it.
            OnNextModal([&](QWidget* box) {
                messageParent = box->parentWidget();
                // If the window is not a message box the text stays empty, and the comparison at
                // the end fails with a readable difference.
                message = qobject_cast<QMessageBox*>(box) != nullptr
                              ? qobject_cast<QMessageBox*>(box)->text()
                              : QString();
                Click(ButtonNamed(box, QStringLiteral("OK")));
            });
            ClickOk(dialog);
            // Read straight after the click, while the dialog is still there. The results are
            // checked only after the dialog has been dealt with, and by then shownOver is just
            // compared, not used.
            stillOpen = dialog->isVisible();
        });
        QVERIFY(stillOpen);
        QVERIFY(messageParent == shownOver);
        QCOMPARE(message,
                 QStringLiteral("Please enter a shorter text: this box holds 49 bytes and the "
                                "text takes 50 (a letter with an accent takes two or more)."));
    });
}

void LocationDialogTest::editBoxesStopAtTheBytesTheFieldHolds() {
    RunWindowProgram([] {
        const MessageWatch messages;
        WithLocationDialog([](QDialog* dialog) {
            QLineEdit* name = Edit(dialog, "Location");
            name->clear();
            // 24 letters take 48 bytes; a 25th would make 50, over the limit of 49. One byte is
            // left, so "a" gets in and "b" does not: the limit is on bytes, and a letter is never
            // cut in half.
            TypeText(name, QString(30, QChar(0x00f3)));  // 30 "ó", 60 bytes
            QCOMPARE(name->text(), QString(24, QChar(0x00f3)));
            TypeText(name, QStringLiteral("a"));  // one byte still fits
            TypeText(name, QStringLiteral("b"));
            QCOMPARE(name->text(), QString(24, QChar(0x00f3)) + QLatin1Char('a'));
            QLineEdit* radius = Edit(dialog, "Map Radius");
            radius->clear();
            // 13 euro signs take 39 bytes and fill the box exactly, so the other seven are
            // refused.
            TypeText(radius, QString(20, QChar(0x20ac)));  // "€" takes three bytes
            QCOMPARE(radius->text(), QString(13, QChar(0x20ac)));
            ClickOk(dialog);
        });
        // Since typing stopped at the limit, OK finds nothing too long and says nothing.
        QVERIFY(messages.Texts().isEmpty());
        const QStringList shown = ShownNow();
        QCOMPARE(shown.value(0), QString(24, QChar(0x00f3)) + QLatin1Char('a'));
        QCOMPARE(shown.value(3), QString(13, QChar(0x20ac)));
    });
}

void LocationDialogTest::accentedNameRoundTripsThroughSaveAndNextStart() {
    // 29 characters, four of them two bytes long: 33 bytes, which fit the box, so the name can be
    // typed whole.
    const QString name = QStringLiteral("Ţărmul Mării Negre, Constanţa");
    RunWindowProgram([&name] {
        const MessageWatch messages;
        WithLocationDialog([&name](QDialog* dialog) {
            Edit(dialog, "Location")->clear();
            TypeText(Edit(dialog, "Location"), name);
            Tick(dialog, "Save");
            ClickOk(dialog);
        });
        QVERIFY(messages.Texts().isEmpty());
    });
    QString shown;
    // A second start of the program, so the name has to come from world.loc and not from settings
    // still in memory.
    RunWindowProgram([&shown] { shown = ShownNow().value(0); });
    QCOMPARE(shown, name);
}

// An older world.loc in Windows-1252: "Zürich", "47°22'N" and a euro sign.
void LocationDialogTest::textsThatAreNotUtf8ShowReadablyAndGoBackByteForByte() {
    // The bytes FC and 80 are not valid UTF-8 here; in Windows-1252 they are "ü" and the euro
    // sign. The numbers are ones the dialog hands back unchanged, such as lakes 1 and map type 0,
    // so the whole file can be compared after the save.
    const QByteArray file(
        "Z\xfcrich \x80\r\n47:22N\r\n8:32E\r\n5000\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n");
    WriteFile(QStringLiteral("world.loc"), file);
    RunWindowProgram([&file] {
        const MessageWatch messages;
        QString shown;
        WithLocationDialog([&shown](QDialog* dialog) {
            shown = Edit(dialog, "Location")->text();
            Tick(dialog, "Save");
            ClickOk(dialog);
        });
        QCOMPARE(shown, QStringLiteral("Zürich €"));
        QVERIFY(messages.Texts().isEmpty());
        // The name was shown as Unicode but not edited, so its old bytes must go back, not their
        // UTF-8 form.
        QCOMPARE(ReadFile(QStringLiteral("world.loc")), file);

        // A text that is typed in is stored as UTF-8.
        WithLocationDialog([](QDialog* dialog) {
            QLineEdit* name = Edit(dialog, "Location");
            // Moves the cursor to the end without selecting, so the "!" is added to the name and
            // does not replace it.
            name->end(false);
            TypeText(name, QStringLiteral("!"));
            Tick(dialog, "Save");
            ClickOk(dialog);
        });
        // One added character changes the whole text to UTF-8: "ü" goes from FC to C3 BC and the
        // euro sign from 80 to E2 82 AC.
        QVERIFY(
            ReadFile(QStringLiteral("world.loc")).startsWith("Z\xc3\xbcrich \xe2\x82\xac!\r\n"));
    });
}

void LocationDialogTest::dialogTextsShowWhole_data() {
    QTest::addColumn<QString>("menu");  // empty: the menu bar's own item
    QTest::addColumn<QString>("item");
    QTest::newRow("About") << "&Help"
                           << "&About kartola...";
    QTest::newRow("Location") << QString() << "&Location";
}

// Every line of every static text, check box and radio button shows whole,
// in the box's font, inside the box.
void LocationDialogTest::dialogTextsShowWhole() {
    QFETCH(QString, menu);
    QFETCH(QString, item);
    RunWindowProgram([&] {
        QStringList cut;
        bool opened = false;
        // Set up before the menu is clicked, because the dialog may keep the click from returning
        // until it is closed.
        OnNextDialog([&](QDialog* dialog) {
            // Without this flag the test would pass when no dialog came up at all, since the list
            // of cut texts would be empty then too.
            opened = true;
            for (QWidget* widget : dialog->findChildren<QWidget*>()) {
                QString text;
                if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
                // QAbstractButton takes in push buttons, check boxes and radio buttons. Other
                // widgets keep an empty text and are passed over.
                if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
                if (text.isEmpty() || !widget->isVisible()) continue;
                const auto* label = qobject_cast<QLabel*>(widget);
                const QFontMetrics metrics(widget->font());
                // There are three measures. A push button's text must be narrower than the button,
                // a wrapping label must be high enough for the lines it needs at its present
                // width, and for the rest the size hint must fit the width.
                const bool wraps = label != nullptr && label->wordWrap();
                // A push button's size hint is the style's smallest button; its text is what
                // counts.
                const bool fits = qobject_cast<QPushButton*>(widget) != nullptr
                                      ? metrics.horizontalAdvance(text) < widget->width()
                                  : wraps
                                      ? label->heightForWidth(widget->width()) <= widget->height()
                                      : widget->sizeHint().width() <= widget->width();
                // A widget can be wide enough for its text and still reach over the dialog's edge,
                // so its place is checked as well, in dialog coordinates.
                const QRect box(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
                // Cut texts are collected and not failed one at a time, so a single run names them
                // all.
                if (!fits || !dialog->rect().contains(box)) cut << text;
            }
        });
        if (menu.isEmpty()) {
            ClickMenuBar(item);
        } else {
            ClickMenuItem(menu, item);
        }
        QVERIFY(opened);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    });
}

// Before, a Save that failed said nothing.
void LocationDialogTest::failedSaveSaysWhyAndKeepsTheNewSettings() {
    // A folder of that name makes the save fail for every user. Taking away write permission would
    // not do, since root may write all the same.
    QVERIFY(QDir().mkdir(QStringLiteral("world.loc")));
    RunWindowProgram([] {
        const MessageWatch messages;
        WithLocationDialog([](QDialog* dialog) {
            Edit(dialog, "Location")->clear();
            TypeText(Edit(dialog, "Location"), QStringLiteral("Elsewhere"));
            Tick(dialog, "Save");
            ClickOk(dialog);
        });
        // The message may come a little after the dialog has closed, so the comparison is tried
        // again until it holds or times out.
        QTRY_COMPARE(messages.Texts(),
                     QStringList{QStringLiteral("Cannot save world.loc: is a folder.")});
        // The failed save must not undo the OK: the new name stays in the settings, and the folder
        // is still in the file's place.
        QCOMPARE(ShownNow().value(0), QStringLiteral("Elsewhere"));
        QVERIFY(QFileInfo(QStringLiteral("world.loc")).isDir());
    });
}

// Qt's QSaveFile would follow this link and replace the file it points to:
// the window saves through the settings' own Save, which refuses it.
void LocationDialogTest::saveNeverWritesThroughALinkOfAnotherUser() {
    if (::geteuid() != 0) QSKIP("only root can give a link to another user");
    WriteFile(QStringLiteral("precious"), "precious\n");
    // The first name is the target and the second is the link: world.loc points to "precious".
    QVERIFY(QFile::link(QStringLiteral("precious"), QStringLiteral("world.loc")));
    constexpr uid_t kNobody = 65534;
    // lchown changes the owner of the link itself. chown would follow it and give away "precious",
    // and the link would still belong to root.
    QCOMPARE(::lchown("world.loc", kNobody, kNobody), 0);
    RunWindowProgram([] {
        const MessageWatch messages;
        WithLocationDialog([](QDialog* dialog) {
            Tick(dialog, "Save");
            ClickOk(dialog);
        });
        QTRY_COMPARE(messages.Texts(),
                     QStringList{QStringLiteral(
                         "Cannot save world.loc: is a link that belongs to another user.")});
    });
    // The message alone is not enough: the file behind the link must also be unchanged.
    QCOMPARE(ReadFile(QStringLiteral("precious")), QByteArray("precious\n"));
}

void LocationDialogTest::locatorBoxFillsLatitudeAndLongitude_data() {
    QTest::addColumn<QString>("locator");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    // F and N give the field from 80W and 40N. Digit 2 adds 4 degrees of longitude and digit 0
    // adds nothing to the latitude, so the square starts at 76W 40N. It is 2 degrees wide and 1
    // high: its centre is 75W, 40:30N.
    QTest::newRow("square") << "FN20"
                            << "40:30.000N"
                            << "75:00.000W";
    // IO91 starts at 2W 51N. The letter w adds 22 steps of 5 minutes and m adds 12 steps of 2.5
    // minutes, which gives 0:10W 51:30N; half a step more is the centre, 0:07.5W 51:31.25N.
    QTest::newRow("subsquare, lower case") << "io91wm"
                                           << "51:31.250N"
                                           << "0:07.500W";
    // The north-east corner of the grid: the centre has to stay just short of the pole and of 180
    // degrees.
    QTest::newRow("last square") << "RR99xx"
                                 << "89:58.750N"
                                 << "179:57.500E";
}

// A locator typed in fills the latitude and longitude with the centre of
// its square and stays as typed; OK takes them, and nothing is saved.
void LocationDialogTest::locatorBoxFillsLatitudeAndLongitude() {
    QFETCH(QString, locator);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    RunWindowProgram([&] {
        QString typedLatitude;
        QString typedLongitude;
        QString keptLocator;
        QString afterField;
        QString afterHalfSquare;
        WithLocationDialog([&](QDialog* dialog) {
            QLineEdit* box = Edit(dialog, "Locator");
            box->clear();
            // The field alone is a locator; half a square leaves its centre.
            QTest::keyClicks(box, locator.left(2));
            afterField = Edit(dialog, "Latitude")->text();
            // One more character, "FN2" for example, is half a square. The latitude must keep the
            // field's centre and not go blank or jump.
            QTest::keyClicks(box, locator.mid(2, 1));
            afterHalfSquare = Edit(dialog, "Latitude")->text();
            box->clear();
            QTest::keyClicks(box, locator);
            typedLatitude = Edit(dialog, "Latitude")->text();
            typedLongitude = Edit(dialog, "Longitude")->text();
            keptLocator = box->text();
            ClickOk(dialog);
        });
        std::string error;
        // The expected value for the field comes from the same geo function that the test
        // includes, so the rows need only list the full locator's centre. For "FN" the centre's
        // latitude is 45 degrees.
        const auto fieldCentre = LocatorCentre(locator.left(2).toStdString(), error);
        QVERIFY(fieldCentre.has_value());
        QCOMPARE(afterField, QString::fromStdString(FormatLatitude(fieldCentre->latDeg)));
        QCOMPARE(afterHalfSquare, afterField);
        QCOMPARE(typedLatitude, latitude);
        QCOMPARE(typedLongitude, longitude);
        // Latitude and longitude also fill the locator box when they are typed. When the locator
        // fills them, that must not come back and rewrite it: "io91wm" stays in lower case and
        // "FN20" keeps its four characters.
        QCOMPARE(keptLocator, locator);
        const QStringList shown = ShownNow();
        QCOMPARE(shown.value(1), latitude);
        QCOMPARE(shown.value(2), longitude);
        QVERIFY(!QFile::exists(QStringLiteral("world.loc")));
    });
}

// The box opens with the locator of the settings' home and follows what is
// typed into latitude and longitude; texts that are no full coordinates
// show none.
void LocationDialogTest::latitudeAndLongitudeShowTheirLocator() {
    WriteFile(
        QStringLiteral("world.loc"),
        "Greenwich\r\n51:28.667N\r\n0:00.000E\r\n5000\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n");
    RunWindowProgram([] {
        QString opened;
        QString typed;
        QString halfTyped;
        QString southWest;
        WithLocationDialog([&](QDialog* dialog) {
            opened = Edit(dialog, "Locator")->text();
            QLineEdit* latitudeBox = Edit(dialog, "Latitude");
            QLineEdit* longitudeBox = Edit(dialog, "Longitude");
            latitudeBox->clear();
            QTest::keyClicks(latitudeBox, QStringLiteral("40:30N"));
            longitudeBox->clear();
            QTest::keyClicks(longitudeBox, QStringLiteral("75:15W"));
            typed = Edit(dialog, "Locator")->text();
            // "75:15Wx" is no longitude, so the locator must go empty and not keep the one from
            // before.
            QTest::keyClicks(longitudeBox, QStringLiteral("x"));
            halfTyped = Edit(dialog, "Locator")->text();
            longitudeBox->clear();
            // Signed decimal degrees count as full coordinates too; the minus stands for west here
            // and for south in the latitude.
            QTest::keyClicks(longitudeBox, QStringLiteral("-151.2"));
            latitudeBox->clear();
            QTest::keyClicks(latitudeBox, QStringLiteral("-33.87"));
            southWest = Edit(dialog, "Locator")->text();
            Click(ButtonNamed(dialog, QStringLiteral("Cancel")));
        });
        QCOMPARE(opened, QStringLiteral("JO01al"));
        // 40:30N is 40.5 degrees and 75:15W is -75.25.
        QCOMPARE(typed, QString::fromStdString(LocatorOf({40.5, -75.25})));
        QCOMPARE(halfTyped, QString());
        QCOMPARE(southWest, QString::fromStdString(LocatorOf({-33.87, -151.2})));
        // Cancel must leave the settings' home as it was, although both boxes were retyped.
        QCOMPARE(ShownNow().value(1), QStringLiteral("51:28.667N"));
    });
}

namespace {

// What the dialog says about what was typed into `box`: the texts of the
// labels shown at its right or just below it, but for its unit's name.
QString SaidBelow(QDialog* dialog, QLineEdit* box) {
    // Box and labels may have different parents, so both areas are mapped to the dialog before
    // they are compared.
    const QRect boxArea(box->mapTo(dialog, QPoint(0, 0)), box->size());
    QString said;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        const QRect area(label->mapTo(dialog, QPoint(0, 0)), label->size());
        // A label counts when its left edge is not left of the box's and its top lies between the
        // box's top and one box height below its bottom. For a box at 100 that is 20 high,
        // bottom() is 119, so tops from 100 to 139 count.
        const bool nextToBox = area.left() >= boxArea.left() && area.top() >= boxArea.top() &&
                               area.top() <= boxArea.bottom() + boxArea.height() &&
                               dialog->rect().contains(area);
        if (label->isVisible() && nextToBox && label->text() != QLatin1String("Maidenhead"))
            said += label->text();
    }
    return said;
}

// The box's right-click menu, and its Paste chosen.
void PasteFromMenu(QLineEdit* box) {
    // Started before the event is sent, so that it can fire even if the open menu keeps sendEvent
    // from returning. With the box as its context, the timer does not fire once the box is gone.
    QTimer::singleShot(50, box, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        for (QAction* action : menu->actions()) {
            // The text has a mnemonic and may end in the shortcut, so the ampersand is taken out
            // and only the start is compared. text() returns a copy; the menu's own text stays as
            // it is.
            if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Paste")))
                action->trigger();
        }
        // Triggering an action from code does not close the menu, so it is closed here.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &event);
}

}  // namespace

// "ZZ99" is no locator: the dialog says why beside the box and leaves the
// latitude and longitude as they were; a locator typed over it, or a
// latitude typed, takes the words away.
void LocationDialogTest::locatorBoxSaysWhyATextIsNoLocator() {
    RunWindowProgram([] {
        QString latitudeBefore;
        QString latitudeAfter;
        QString saidOnBad;
        QString saidOnGood;
        QString saidOnLatitude;
        WithLocationDialog([&](QDialog* dialog) {
            QLineEdit* box = Edit(dialog, "Locator");
            latitudeBefore = Edit(dialog, "Latitude")->text();
            box->selectAll();
            // The text is selected first, so "ZZ99" replaces the locator the box opened with.
            // Fields go from A to R only, and the message counts positions from 1.
            QTest::keyClicks(box, QStringLiteral("ZZ99"));
            latitudeAfter = Edit(dialog, "Latitude")->text();
            saidOnBad = SaidBelow(dialog, box);
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("FN20"));
            saidOnGood = SaidBelow(dialog, box);
            // Makes "FN20Q", which is not a full locator. A digit typed into the latitude then has
            // to leave no words beside the locator box, whatever was said about that text.
            QTest::keyClicks(box, QStringLiteral("Q"));
            QTest::keyClicks(Edit(dialog, "Latitude"), QStringLiteral("1"));
            saidOnLatitude = SaidBelow(dialog, box);
            Click(ButtonNamed(dialog, QStringLiteral("Cancel")));
        });
        QCOMPARE(latitudeAfter, latitudeBefore);
        QVERIFY2(saidOnBad.contains(QStringLiteral("\"Z\" at 1 is not a field letter A to R")),
                 qPrintable(saidOnBad));
        QCOMPARE(saidOnGood, QString());
        QCOMPARE(saidOnLatitude, QString());
    });
}

void LocationDialogTest::pasteTakesWhatFitsAndSaysTheRestWasCut_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QKeySequence>("pasteKey");  // empty: the box's menu's Paste
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");         // empty: nothing was cut
    const QString sixtyBytes(30, QChar(0x00f3));  // "ó" takes two bytes
    // 24 letters take 48 bytes and a 25th would need 50, so 48 of 60 go in and one byte stays
    // free.
    QTest::newRow("over the whole name")
        << "Old name" << true << QKeySequence(Qt::CTRL | Qt::Key_V) << sixtyBytes
        << QString(24, QChar(0x00f3))
        << "This box holds 49 bytes: 48 of the 60 bytes pasted fit, and the rest was cut.";
    // 40 letters leave 9 bytes, room for exactly three euro signs; the fourth is left out whole.
    QTest::newRow("at the end, a character left out whole")
        << QString(40, QLatin1Char('x')) << false << QKeySequence(Qt::SHIFT | Qt::Key_Insert)
        << QString(4, QChar(0x20ac)) << QString(40, QLatin1Char('x')) + QString(3, QChar(0x20ac))
        << "This box holds 49 bytes: 9 of the 12 bytes pasted fit, and the rest was cut.";
    // Nothing fits, and the box must keep its text. The message still comes, with 0 bytes.
    QTest::newRow("into a full box")
        << QString(49, QLatin1Char('x')) << false << QKeySequence(Qt::CTRL | Qt::Key_V) << "abc"
        << QString(49, QLatin1Char('x'))
        << "This box holds 49 bytes: 0 of the 3 bytes pasted fit, and the rest was cut.";
    QTest::newRow("from the box's menu")
        << "Old name" << true << QKeySequence() << sixtyBytes << QString(24, QChar(0x00f3))
        << "This box holds 49 bytes: 48 of the 60 bytes pasted fit, and the rest was cut.";
    // 15 bytes in all, so no message is expected.
    QTest::newRow("what fits is pasted whole")
        << "Munich" << false << QKeySequence(Qt::CTRL | Qt::Key_V) << ", Bavaria"
        << "Munich, Bavaria" << QString();
}

// The name box takes what fits of a text pasted into it, in whole
// characters, and says the rest was cut; OK takes the name it shows.
void LocationDialogTest::pasteTakesWhatFitsAndSaysTheRestWasCut() {
    QFETCH(QString, before);
    QFETCH(bool, selectAll);
    QFETCH(QKeySequence, pasteKey);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    QFETCH(QString, message);
    RunWindowProgram([&] {
        QStringList messages;
        QString shown;
        {
            // The watch lives in a block of its own: its texts are taken before it ends, and the
            // dialog that ShownNow opens later is not watched.
            const MessageWatch watch;
            WithLocationDialog([&](QDialog* dialog) {
                QLineEdit* name = Edit(dialog, "Location");
                // setText leaves the cursor at the end, so a paste with nothing selected is added
                // after the text.
                name->setText(before);
                if (selectAll) name->selectAll();
                QGuiApplication::clipboard()->setText(clipboard);
                if (pasteKey.isEmpty()) {
                    PasteFromMenu(name);
                } else {
                    QTest::keySequence(name, pasteKey);
                }
                shown = name->text();
                ClickOk(dialog);
            });
            messages = watch.Texts();
        }
        QCOMPARE(shown, after);
        // Exactly one message for a cut paste and none otherwise, so OK must not complain a second
        // time about the shortened text.
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(ShownNow().value(0), after);
    });
}

// The .moc file is included after this because the Q_OBJECT class is declared in this source file
// and not in a header.
KARTOLA_WINDOW_TEST_MAIN(LocationDialogTest)
#include "LocationDialogTest.moc"
