/*
 * Builds a dialog's widgets from a template and moves values between them and the dialog's
 * variables. The constructor makes the controls once and files them by id; DoModal then loads the
 * values, and OK runs the same DoDataExchange in the other direction. The exchange functions find
 * controls by id and share one CDataExchange, whose failed flag makes the functions after it do
 * nothing. A failed exchange keeps the dialog open.
 */
#include "framework/Dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <algorithm>

#include "framework/AppServices.h"
#include "framework/HelpEngine.h"

namespace {

// Dialog base units of a font: the average width of the letters and the
// line height, as the template's dialog units are defined on them.
QSize BaseUnits(const QFont& font) {
    // The string holds 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it to the nearest pixel. An advance of 390 gives 15, then 16 / 2 = 8
    // for an average of 7.5.
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int width = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    return QSize(width, metrics.height());
}

// Stops an edit box taking input beyond `maxBytes` bytes of UTF-8. A text
// put in that takes more (one shown from an older file in another encoding)
// may still be shortened.
class Utf8LengthValidator : public QValidator {
public:
    // The edit box is the parent and so owns the validator. The size is taken from the text
    // already in the box, which may be over the limit.
    Utf8LengthValidator(QLineEdit* edit, int maxBytes)
        : QValidator(edit), m_maxBytes(maxBytes), m_bytesNow(edit->text().toUtf8().size()) {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_bytesNow = text.toUtf8().size(); });
    }

    // The box validates an edit before it emits textChanged, so m_bytesNow is still the size
    // before the edit. With a limit of 10, a box holding 14 bytes may go down to 13, which is
    // Intermediate, but an edit that leaves 14 or more is Invalid and is not taken.
    State validate(QString& input, int&) const override {
        const qsizetype bytes = input.toUtf8().size();
        if (bytes <= m_maxBytes) return Acceptable;
        return bytes < m_bytesNow ? Intermediate : Invalid;
    }

private:
    int m_maxBytes;
    qsizetype m_bytesNow;  // of the text the box holds
};

// A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the base
// height. Multiplying before dividing keeps the fractions: with a base width of 7, x = 10 gives 70
// / 4 = 17, while 7 / 4 first would give 10.
QRect ToPixels(const QSize& base, int x, int y, int cx, int cy) {
    return QRect(x * base.width() / 4, y * base.height() / 8, cx * base.width() / 4,
                 cy * base.height() / 8);
}

// Our face may run wider than the template's: a text keeps its whole width.
// A static text whose box has room for two lines or more wraps within it,
// as the template means it to, and grows only by what one word needs.
QRect FitText(ControlKind kind, QWidget* widget, QRect box) {
    if (kind == ControlKind::Static) {
        auto* label = static_cast<QLabel*>(widget);
        const QFontMetrics metrics(label->font());
        // At a line height of 16, a box 32 pixels high or more wraps. The width is settled first,
        // by the widest single word, because the height a wrapped text needs depends on it.
        if (box.height() >= 2 * metrics.height()) {
            label->setWordWrap(true);
            for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                box.setWidth(std::max(box.width(), metrics.horizontalAdvance(word)));
            }
            box.setHeight(std::max(box.height(), label->heightForWidth(box.width())));
            return box;
        }
    }
    if (kind == ControlKind::Static || kind == ControlKind::CheckBox ||
        kind == ControlKind::RadioButton) {
        // Single-line texts, check boxes and radio buttons only ever grow to the right; the other
        // kinds keep the template's box.
        box.setWidth(std::max(box.width(), widget->sizeHint().width()));
    }
    return box;
}

}  // namespace

// The controls exist before a derived class's constructor body runs, so it can already reach them.
// Values wait for DoModal: during this constructor a derived DoDataExchange could not be called
// yet.
CDialog::CDialog(CAppServices& app, UINT templateId, QWidget* parent)
    : QDialog(parent), m_app(app), m_templateId(templateId) {
    CreateControls();
}

void CDialog::CreateControls() {
    const auto& dialogs = m_app.Resources().dialogs;
    const auto found = dialogs.find(m_templateId);
    // An unknown template leaves the dialog without controls; lookups then find nothing and the
    // exchange functions skip their work.
    if (found == dialogs.end()) return;
    const DialogTemplate& tpl = found->second;

    QFont font(QString::fromStdString(tpl.fontFace));
    font.setFamilies({QString::fromStdString(tpl.fontFace), QStringLiteral("Liberation Sans")});
    font.setPointSize(tpl.fontPoints);
    // Set before any control is made, so that the children inherit the font and FitText measures
    // with the same one as the base units.
    setFont(font);
    const QSize base = BaseUnits(font);
    setWindowTitle(QString::fromStdString(tpl.caption));
    setFixedSize(ToPixels(base, 0, 0, tpl.cx, tpl.cy).size());
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (tpl.contextHelp) flags |= Qt::WindowContextHelpButtonHint;
    setWindowFlags(flags);

    QButtonGroup* group = nullptr;
    for (const DialogControl& control : tpl.controls) {
        const QString text = QString::fromStdString(control.text);
        QWidget* widget = nullptr;
        switch (control.kind) {
            case ControlKind::Edit:
                widget = new QLineEdit(this);
                break;
            case ControlKind::Static:
                widget = new QLabel(text, this);
                break;
            case ControlKind::GroupBox:
                widget = new QGroupBox(text, this);
                break;
            case ControlKind::CheckBox:
                widget = new QCheckBox(text, this);
                break;
            case ControlKind::Icon: {
                auto* label = new QLabel(this);
                label->setPixmap(windowIcon().pixmap(32, 32));
                widget = label;
                break;
            }
            case ControlKind::RadioButton: {
                auto* radio = new QRadioButton(text, this);
                // Radio buttons that follow each other share a group until one is marked as a
                // group start. The group is filed under its first button's id, which is the id
                // DDX_Radio must be given.
                if (control.groupStart || group == nullptr) {
                    group = new QButtonGroup(this);
                    m_radioGroups[control.id] = group;
                }
                // The group's size before adding is the button's index, so the ids run 0, 1, 2 in
                // template order; DDX_Radio relies on this.
                group->addButton(radio, static_cast<int>(group->buttons().size()));
                widget = radio;
                break;
            }
            case ControlKind::DefPushButton:
            case ControlKind::PushButton: {
                auto* button = new QPushButton(text, this);
                button->setDefault(control.kind == ControlKind::DefPushButton);
                // A push button in a QDialog is auto-default unless told otherwise, and would take
                // Enter from the template's default button when it has the focus.
                button->setAutoDefault(false);
                const int id = control.id;
                // Only OK and Cancel act here; a click on another button has no effect unless the
                // derived class connects it.
                connect(button, &QPushButton::clicked, this, [this, id] {
                    if (id == IDOK) accept();
                    if (id == IDCANCEL) reject();
                });
                widget = button;
                break;
            }
        }
        widget->setGeometry(FitText(control.kind, widget,
                                    ToPixels(base, control.x, control.y, control.cx, control.cy)));
        // A group box only frames its buttons: it stays beneath them, so
        // that clicks reach them.
        if (control.kind == ControlKind::GroupBox) widget->lower();
        // Controls with id -1 cannot be looked up, so several may share it.
        if (control.id != -1) m_controls[control.id] = widget;
        // A control of another kind ends the run: the next radio button starts a new group even
        // without a group start mark.
        if (control.kind != ControlKind::RadioButton) group = nullptr;
    }
    // A text grown past the template's edge still shows whole.
    const QSize margin = ToPixels(base, 0, 0, 4, 4).size();
    // right() and bottom() are the last pixels inside, hence the + 1. With children reaching pixel
    // 299 and a margin of 7, a dialog 280 wide becomes 307; a wider one keeps its size.
    setFixedSize(size().expandedTo(QSize(childrenRect().right() + 1 + margin.width(),
                                         childrenRect().bottom() + 1 + margin.height())));
}

QWidget* CDialog::GetDlgItem(int id) const {
    const auto found = m_controls.find(id);
    return found != m_controls.end() ? found->second : nullptr;
}

void CDialog::DoDataExchange(CDataExchange*) {}

bool CDialog::UpdateData(bool saveAndValidate) {
    // A fresh exchange each time, so that an earlier failure or last text control does not carry
    // over.
    CDataExchange exchange{this, saveAndValidate};
    DoDataExchange(&exchange);
    return !exchange.m_bFailed;
}

int CDialog::DoModal() {
    // Values are loaded on each call, so a dialog shown again starts from the current variables
    // and not from what its controls last held.
    UpdateData(false);
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// When a check fails the dialog stays open, but variables exchanged before the failure already
// hold their new values.
void CDialog::accept() {
    if (UpdateData(true)) QDialog::accept();
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_app.WinHelp(HID_BASE_RESOURCE + m_templateId);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CDialog::event(QEvent* event) {
    // The caption's help button: the dialog's topic.
    if (event->type() == QEvent::EnterWhatsThisMode) {
        m_app.WinHelp(HID_BASE_RESOURCE + m_templateId);
        return true;
    }
    return QDialog::event(event);
}

void DDX_Text(CDataExchange* pDX, int id, QString& value) {
    auto* edit = qobject_cast<QLineEdit*>(pDX->m_pDlgWnd->GetDlgItem(id));
    if (edit == nullptr || pDX->m_bFailed) return;
    // Noted for DDV_MaxChars, which has no id of its own and must therefore follow the DDX_Text of
    // its box, before another one runs.
    pDX->m_lastTextControl = id;
    if (pDX->m_bSaveAndValidate) {
        value = edit->text();
    } else {
        edit->setText(value);
    }
}

void DDV_MaxChars(CDataExchange* pDX, const QByteArray& stored, int maxBytes) {
    auto* edit = qobject_cast<QLineEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_lastTextControl));
    if (pDX->m_bFailed || edit == nullptr) return;
    if (!pDX->m_bSaveAndValidate) {
        // This counts UTF-16 units, of which a text never has more than it has UTF-8 bytes, so it
        // refuses nothing that would fit. The validator does the exact count.
        edit->setMaxLength(maxBytes);
        // Loading can happen more than once for the same box; one validator is enough.
        if (edit->validator() == nullptr)
            edit->setValidator(new Utf8LengthValidator(edit, maxBytes));
        return;
    }
    // The stored form may be in another encoding than UTF-8, so its size can differ from what the
    // validator counted and is checked by itself.
    if (stored.size() > maxBytes) {
        pDX->m_pDlgWnd->App().ShowMessage(
            QString::fromLatin1(AFX_IDP_PARSE_STRING_SIZE_TEXT).arg(maxBytes).arg(stored.size()));
        edit->setFocus();
        edit->selectAll();
        pDX->m_bFailed = true;
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    auto* box = qobject_cast<QCheckBox*>(pDX->m_pDlgWnd->GetDlgItem(id));
    if (box == nullptr || pDX->m_bFailed) return;
    if (pDX->m_bSaveAndValidate) {
        // A box left undecided counts as ticked and gives 1.
        value = box->checkState() == Qt::Unchecked ? 0 : 1;
        return;
    }
    // The correction is written back to the caller's variable already on loading, not only on OK.
    if (value < 0 || value > 2) value = 0;
    box->setTristate(value == 2);
    box->setCheckState(value == 1   ? Qt::Checked
                       : value == 2 ? Qt::PartiallyChecked
                                    : Qt::Unchecked);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    const auto found = pDX->m_pDlgWnd->m_radioGroups.find(id);
    if (found == pDX->m_pDlgWnd->m_radioGroups.end() || pDX->m_bFailed) return;
    QButtonGroup* group = found->second;
    if (pDX->m_bSaveAndValidate) {
        // The button ids are their indexes, so this is the index itself, or -1 when none is
        // ticked.
        value = group->checkedId();
        return;
    }
    // An exclusive group does not let its ticked button be cleared, so a value such as -1, which
    // matches no button, could not be shown otherwise.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == value);
    group->setExclusive(true);
}
