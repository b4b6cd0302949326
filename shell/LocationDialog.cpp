#include "shell/LocationDialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>
#include <algorithm>
#include <memory>

#include "cli/DataFiles.h"
#include "device/TextDecoding.h"
#include "files/FileAccess.h"
#include "geo/Maidenhead.h"
#include "text/CoordinateText.h"
#include "text/PlaceText.h"
#include "text/Utf8Prefix.h"

namespace {

// The longest locator there is: five pairs.
constexpr int kLocatorMaxChars = 10;

// Stops an edit box taking input beyond `maxBytes` bytes of UTF-8. A text
// put in that takes more (one shown from an older file in another encoding)
// may still be shortened.
class Utf8LengthValidator : public QValidator {
public:
    Utf8LengthValidator(QLineEdit* edit, int maxBytes)
        : QValidator(edit), m_maxBytes(maxBytes), m_bytesNow(edit->text().toUtf8().size()) {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_bytesNow = text.toUtf8().size(); });
    }

    State validate(QString& input, int&) const override {
        const qsizetype bytes = input.toUtf8().size();
        if (bytes <= m_maxBytes) return Acceptable;
        return bytes < m_bytesNow ? Intermediate : Invalid;
    }

private:
    int m_maxBytes;
    qsizetype m_bytesNow;  // of the text the box holds
};

// Pastes into an edit box what fits of the clipboard's text in the bytes
// the box holds, in whole characters, and says that the rest was cut: the
// box's own paste would take nothing at all of a text that does not fit.
class FittingPaste : public QObject {
public:
    FittingPaste(QLineEdit* edit, int maxBytes)
        : QObject(edit), m_edit(edit), m_maxBytes(maxBytes) {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            Paste();
            return true;
        }
        if (event->type() != QEvent::ContextMenu) return false;
        const std::unique_ptr<QMenu> menu(m_edit->createStandardContextMenu());
        // Its Paste pastes here instead. Qt connects it by name in some
        // versions and by member in others.
        for (QAction* action : menu->actions()) {
            if (disconnect(action, &QAction::triggered, m_edit, &QLineEdit::paste) ||
                disconnect(action, SIGNAL(triggered()), m_edit, SLOT(paste())))
                connect(action, &QAction::triggered, this, &FittingPaste::Paste);
        }
        menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    void Paste() {
        QString kept = m_edit->text();
        if (m_edit->hasSelectedText())
            kept.remove(m_edit->selectionStart(), m_edit->selectionLength());
        const QByteArray pasted = QGuiApplication::clipboard()->text().toUtf8();
        const auto room = std::max<qsizetype>(m_maxBytes - kept.toUtf8().size(), 0);
        const std::string_view fits = Utf8PrefixWithin(
            std::string_view(pasted.constData(), static_cast<std::size_t>(pasted.size())),
            static_cast<std::size_t>(room));
        m_edit->insert(QString::fromUtf8(fits.data(), static_cast<qsizetype>(fits.size())));
        if (fits.size() < static_cast<std::size_t>(pasted.size())) {
            ShowMessage(QString::fromLatin1(kPasteCutText)
                            .arg(m_maxBytes)
                            .arg(fits.size())
                            .arg(pasted.size()));
        }
    }

    QLineEdit* m_edit;
    int m_maxBytes;
};

// The bytes to store for `shown`: `original` when the text is as shown, so
// that one in an older encoding survives byte for byte, else UTF-8.
std::string StoredText(const QString& shown, const std::string& original) {
    return shown == DecodeText(original) ? original : shown.toUtf8().toStdString();
}

// A path in full, that may break after each slash: a long one wraps in the
// note.
QString WrappablePath(const std::string& path) {
    const std::string full = path.starts_with('/') ? path : CurrentFolder() + "/" + path;
    return ShownPath(full).replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
}

QString SettingsFileNote(const SettingsFile& file) {
    const QString read = WrappablePath(file.readPath);
    const QString save = file.savePath.empty() ? QStringLiteral("nowhere (no config folder)")
                                               : WrappablePath(file.savePath);
    switch (file.source) {
        case SettingsSource::Given:
        case SettingsSource::CurrentFolder:
        case SettingsSource::UserConfig:
            return QStringLiteral("Settings file: %1").arg(read);
        case SettingsSource::SiteDefault:
            return QStringLiteral("Settings from the site default %1; Save writes %2")
                .arg(read, save);
        case SettingsSource::BuiltIn:
            break;
    }
    return QStringLiteral("Built-in settings; Save writes %1").arg(save);
}

}  // namespace

LocationDialog::LocationDialog(const MapSettings& settings, const SettingsFile& file,
                               HelpWindow& help, QWidget* parent)
    : TemplateDialog(LocationTemplate(), help, parent), m_settings(settings) {
    BindText(kLocationBox, m_settings.m_szLocation);
    BindText(kLatitudeBox, m_settings.m_szLatitude);
    BindText(kLongitudeBox, m_settings.m_szLongitude);
    BindText(kRadiusBox, m_settings.m_szRadius);
    BindCheck(kRedLetteringBox, m_settings.m_bRedLettering);
    BindCheck(kBordersBox, m_settings.m_bBorders);
    BindCheck(kContinentsBox, m_settings.m_bContinents);
    BindCheck(kLakesBox, m_settings.m_bLakes);
    BindCheck(kDegreesBox, m_settings.m_bDegrees);
    BindRadio(kAzimuthButton, m_settings.m_nMapType);
    BindCheck(kThickLinesBox, m_settings.m_bThickLines);

    auto* locator = Edit(kLocatorBox);
    locator->setMaxLength(kLocatorMaxChars);
    connect(locator, &QLineEdit::textEdited, this, &LocationDialog::OnLocatorEdited);
    for (const int id : {kLatitudeBox, kLongitudeBox}) {
        connect(Edit(id), &QLineEdit::textChanged, this, &LocationDialog::OnCoordinatesChanged);
    }
    OnCoordinatesChanged();
    AddFileNote(file);
}

// Below the template's controls, which keep their places: the dialog grows
// by the note's height.
void LocationDialog::AddFileNote(const SettingsFile& file) {
    auto* note = new QLabel(SettingsFileNote(file), this);
    note->setObjectName(QStringLiteral("settingsFileNote"));
    note->setWordWrap(true);
    const int margin = 2 * fontMetrics().averageCharWidth();
    const int width = this->width() - 2 * margin;
    note->setGeometry(margin, childrenRect().bottom() + margin / 2, width,
                      note->heightForWidth(width));
    setFixedSize(this->width(), note->geometry().bottom() + 1 + margin);
}

// The box takes no more bytes than the field holds with its terminating
// zero; a longer text (from an older file) is refused on OK, saying so.
template <std::size_t N>
void LocationDialog::BindText(int id, char (&field)[N]) {
    auto* edit = Edit(id);
    const std::string original = field;
    constexpr int kMaxBytes = static_cast<int>(N) - 1;
    edit->setText(DecodeText(original));
    edit->setMaxLength(kMaxBytes);
    edit->setValidator(new Utf8LengthValidator(edit, kMaxBytes));
    new FittingPaste(edit, kMaxBytes);
    m_takeBack.push_back([edit, original, &field] {
        const std::string stored = StoredText(edit->text(), original);
        if (stored.size() > static_cast<std::size_t>(kMaxBytes)) {
            ShowMessage(QString::fromLatin1(kTextTooLongText).arg(kMaxBytes).arg(stored.size()));
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        MapSettings::SetText(field, stored);
        return true;
    });
}

// 1 ticks the box and 0 clears it; 2 shows it undecided; any other value
// clears it. Gives 0 or 1 back.
void LocationDialog::BindCheck(int id, std::int32_t& field) {
    auto* box = qobject_cast<QCheckBox*>(Control(id));
    box->setTristate(field == 2);
    box->setCheckState(field == 1   ? Qt::Checked
                       : field == 2 ? Qt::PartiallyChecked
                                    : Qt::Unchecked);
    m_takeBack.push_back([box, &field] {
        field = box->checkState() == Qt::Unchecked ? 0 : 1;
        return true;
    });
}

// The field is the index of the ticked button; a value that names no button
// ticks none, and -1 comes back while none is ticked.
void LocationDialog::BindRadio(int firstId, std::int32_t& field) {
    QButtonGroup* group = RadioGroup(firstId);
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == field);
    group->setExclusive(true);
    m_takeBack.push_back([group, &field] {
        field = group->checkedId();
        return true;
    });
}

QLineEdit* LocationDialog::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }

bool LocationDialog::SaveTicked() const {
    return qobject_cast<QCheckBox*>(Control(kSaveBox))->isChecked();
}

void LocationDialog::accept() {
    for (const auto& takeBack : m_takeBack) {
        if (!takeBack()) return;
    }
    TemplateDialog::accept();
}

void LocationDialog::OnLocatorEdited(const QString& text) {
    std::string error;
    const auto centre = LocatorCentre(text.toStdString(), error);
    SetLocatorStatus(centre || text.isEmpty()
                         ? QString()
                         : QStringLiteral("Not a locator: ") + QString::fromStdString(error));
    if (!centre) return;  // half typed, or not a locator: the boxes stay
    m_fillingCoordinates = true;
    Edit(kLatitudeBox)->setText(QString::fromStdString(FormatLatitude(centre->latDeg)));
    Edit(kLongitudeBox)->setText(QString::fromStdString(FormatLongitude(centre->lonDeg)));
    m_fillingCoordinates = false;
}

// Only a latitude and a longitude written in full have a locator: the
// settings would read some number from any text, but "51:2" with no
// longitude yet is not a place to show.
void LocationDialog::OnCoordinatesChanged() {
    if (m_fillingCoordinates) return;  // the locator typed stays as typed
    const QString place =
        Edit(kLatitudeBox)->text() + QLatin1Char(',') + Edit(kLongitudeBox)->text();
    std::string error;
    const auto position = ParsePlace(place.toStdString(), error);
    Edit(kLocatorBox)->setText(position ? QString::fromStdString(LocatorOf(*position)) : QString());
    SetLocatorStatus(QString());
}

void LocationDialog::SetLocatorStatus(const QString& text) {
    qobject_cast<QLabel*>(Control(kLocatorStatus))->setText(text);
}
