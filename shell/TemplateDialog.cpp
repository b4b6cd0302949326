/*
 * Builds a Qt dialog from a template whose controls are placed in dialog units. CreateControls
 * runs once, from the constructor: it sets the font, derives the base units from it, sizes the
 * window, then makes the controls in template order, fits each one and records it by id. Derived
 * constructors can therefore look controls up as soon as this base is built. F1 and the caption's
 * help button lead to the same topic, found from the template's id.
 */
#include "shell/TemplateDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>

#include "shell/HelpWindow.h"

namespace {

bool messagesToStderr = false;

// Dialog base units of a font: the average width of the letters and the
// line height, as the template's dialog units are defined on them.
QSize BaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Half the width of an upper and lower case pair, rounded up: 390 pixels for the 52 letters
    // give 390 / 26 = 15, and (15 + 1) / 2 = 8.
    const int width = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    return QSize(width, metrics.height());
}

// A unit is a quarter of the base width across and an eighth of the base height down. Multiplying
// first keeps the fraction: with a base width of 7, x = 10 gives 70 / 4 = 17, where 7 / 4 taken
// first would give 10.
QRect ToPixels(const QSize& base, int x, int y, int cx, int cy) {
    return QRect(x * base.width() / 4, y * base.height() / 8, cx * base.width() / 4,
                 cy * base.height() / 8);
}

// Our face may run wider than the template's: a text keeps its whole width.
// A static text whose box has room for two lines or more wraps within it,
// as the template means it to, and grows only by what one word needs.
QRect FitText(ControlKind kind, QWidget* widget, QRect box) {
    if (kind == ControlKind::Static) {
        // The cast holds because CreateControls makes a QLabel for each Static control.
        auto* label = static_cast<QLabel*>(widget);
        const QFontMetrics metrics(label->font());
        if (box.height() >= 2 * metrics.height()) {
            label->setWordWrap(true);
            for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                box.setWidth(std::max(box.width(), metrics.horizontalAdvance(word)));
            }
            // Worked out after the width is final, since a wider label wraps into fewer lines and
            // needs less height.
            box.setHeight(std::max(box.height(), label->heightForWidth(box.width())));
            return box;
        }
    }
    // These kinds grow in width only; edits, lists, push buttons, group boxes and icons keep the
    // template's box.
    if (kind == ControlKind::Static || kind == ControlKind::CheckBox ||
        kind == ControlKind::RadioButton) {
        box.setWidth(std::max(box.width(), widget->sizeHint().width()));
    }
    return box;
}

}  // namespace

void SendMessagesToStderr() { messagesToStderr = true; }

void ShowMessage(const QString& text) {
    if (messagesToStderr) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(kTitle.toLower()), qPrintable(text));
        return;
    }
    // Over the box the user is working in, where there is one.
    QWidget* modal = QApplication::activeModalWidget();
    QMessageBox::information(modal != nullptr ? modal : QApplication::activeWindow(), kTitle, text);
}

TemplateDialog::TemplateDialog(const DialogTemplate& layout, HelpWindow& help, QWidget* parent)
    : QDialog(parent), m_help(help), m_id(layout.id) {
    CreateControls(layout);
}

void TemplateDialog::CreateControls(const DialogTemplate& tpl) {
    QFont font(QString::fromStdString(tpl.fontFace));
    // The second family stands in where the template's face is not installed. The font is set
    // before any control is made, so that the base units and the widths FitText measures come from
    // the same one.
    font.setFamilies({QString::fromStdString(tpl.fontFace), QStringLiteral("Liberation Sans")});
    font.setPointSize(tpl.fontPoints);
    setFont(font);
    const QSize base = BaseUnits(font);
    setWindowTitle(QString::fromStdString(tpl.caption));
    setFixedSize(ToPixels(base, 0, 0, tpl.cx, tpl.cy).size());
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (tpl.contextHelp) flags |= Qt::WindowContextHelpButtonHint;
    setWindowFlags(flags);

    // Collects radio buttons that follow one another. A button marked groupStart, or a control of
    // another kind in between, ends the group; the next one is filed under the id of its first
    // button.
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
            case ControlKind::ListBox:
                widget = new QListWidget(this);
                break;
            case ControlKind::Icon: {
                auto* label = new QLabel(this);
                label->setPixmap(windowIcon().pixmap(32, 32));
                widget = label;
                break;
            }
            case ControlKind::RadioButton: {
                auto* radio = new QRadioButton(text, this);
                if (control.groupStart || group == nullptr) {
                    group = new QButtonGroup(this);
                    m_radioGroups[control.id] = group;
                }
                // Numbers the buttons from 0 in template order, so the third of a group gets 2.
                group->addButton(radio, static_cast<int>(group->buttons().size()));
                widget = radio;
                break;
            }
            case ControlKind::DefPushButton:
            case ControlKind::PushButton: {
                auto* button = new QPushButton(text, this);
                button->setDefault(control.kind == ControlKind::DefPushButton);
                // A push button in a dialog is auto-default unless told otherwise, and would take
                // over the Enter key from the default button when focused.
                button->setAutoDefault(false);
                const int id = control.id;
                // accept is virtual, so OK runs a derived dialog's own checks before anything
                // closes. The id is captured by value because the click comes long after the
                // loop's reference has ended.
                connect(button, &QPushButton::clicked, this, [this, id] {
                    if (id == kOk) accept();
                    if (id == kCancel) reject();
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
        // Controls with id -1 cannot be looked up. If another id is repeated, the last control
        // made with it is the one found.
        if (control.id != -1) m_controls[control.id] = widget;
        if (control.kind != ControlKind::RadioButton) group = nullptr;
    }
    // A text grown past the template's edge still shows whole.
    const QSize margin = ToPixels(base, 0, 0, 4, 4).size();
    // QRect's right() is the last pixel inside, hence the + 1: children ending at 299 with a
    // margin of 7 need a width of 307. expandedTo only enlarges, so the template's size is the
    // least.
    setFixedSize(size().expandedTo(QSize(childrenRect().right() + 1 + margin.width(),
                                         childrenRect().bottom() + 1 + margin.height())));
}

// Null for an id the template lacks. The derived dialogs use the result unchecked, so each id they
// name must be in their template, with the kind of control they cast it to.
QWidget* TemplateDialog::Control(int id) const {
    const auto found = m_controls.find(id);
    return found != m_controls.end() ? found->second : nullptr;
}

// Takes the id of a group's first button; that of a later button gives null.
QButtonGroup* TemplateDialog::RadioGroup(int id) const {
    const auto found = m_radioGroups.find(id);
    return found != m_radioGroups.end() ? found->second : nullptr;
}

// F1 is handled here and not passed on; other keys keep QDialog's handling, such as Esc to reject.
void TemplateDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_help.ShowTopic(kWindowHelp + static_cast<unsigned long>(m_id));
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TemplateDialog::event(QEvent* event) {
    // The caption's help button: the dialog's topic.
    if (event->type() == QEvent::EnterWhatsThisMode) {
        m_help.ShowTopic(kWindowHelp + static_cast<unsigned long>(m_id));
        return true;
    }
    return QDialog::event(event);
}
