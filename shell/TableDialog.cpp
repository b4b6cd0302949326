/*
 * Lets the user choose a table and its order, and closes with OK only on a choice that passes the
 * caller's check. The constructor sets the controls from the choice shown, ChoiceShown reads them
 * back, and accept commits the result to m_choice. Typing or browsing for a list's path also
 * checks the list button through ChooseList.
 */
#include "shell/TableDialog.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <iterator>

namespace {

// Paired with kKinds by index; both must keep the same order.
constexpr int kKindButtons[] = {kNoTableButton, kDxccTableButton, kListTableButton};
constexpr TableChoice::Kind kKinds[] = {TableChoice::Kind::None, TableChoice::Kind::Dxcc,
                                        TableChoice::Kind::List};

}  // namespace

TableDialog::TableDialog(const TableChoice& shown, Check check, HelpWindow& help, QWidget* parent)
    : TemplateDialog(TableTemplate(), help, parent), m_choice(shown), m_check(std::move(check)) {
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        if (kKinds[i] == shown.kind)
            qobject_cast<QAbstractButton*>(Control(kKindButtons[i]))->setChecked(true);
    }
    auto* list = qobject_cast<QLineEdit*>(Control(kTableListBox));
    list->setText(QString::fromStdString(shown.listPath));
    // textEdited fires for the user's typing but not for setText, so Browse has to call ChooseList
    // itself.
    connect(list, &QLineEdit::textEdited, this, &TableDialog::ChooseList);
    connect(qobject_cast<QAbstractButton*>(Control(kTableBrowseButton)), &QAbstractButton::clicked,
            this, &TableDialog::Browse);
    const int orderButton = shown.order == TableOrder::Name ? kByNameButton : kByBearingButton;
    qobject_cast<QAbstractButton*>(Control(orderButton))->setChecked(true);
    qobject_cast<QLabel*>(Control(kTableStatus))->setWordWrap(true);
}

TableChoice TableDialog::ChoiceShown() const {
    TableChoice choice;
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        if (qobject_cast<QAbstractButton*>(Control(kKindButtons[i]))->isChecked())
            choice.kind = kKinds[i];
    }
    // Read whichever kind is checked, so that a list's path is kept while another table is chosen.
    choice.listPath =
        qobject_cast<QLineEdit*>(Control(kTableListBox))->text().trimmed().toStdString();
    choice.order = qobject_cast<QAbstractButton*>(Control(kByNameButton))->isChecked()
                       ? TableOrder::Name
                       : TableOrder::Bearing;
    return choice;
}

void TableDialog::ChooseList() {
    qobject_cast<QAbstractButton*>(Control(kListTableButton))->setChecked(true);
}

void TableDialog::Browse() {
    auto* list = qobject_cast<QLineEdit*>(Control(kTableListBox));
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Target list"),
                                                        QFileInfo(list->text().trimmed()).path());
    // A cancelled file dialog gives an empty string: path and kind stay as they were.
    if (chosen.isEmpty()) return;
    list->setText(chosen);
    ChooseList();
}

void TableDialog::accept() {
    const TableChoice choice = ChoiceShown();
    QString why;
    // A missing path is caught before the check is asked. With no check given, any other choice is
    // accepted.
    if (choice.kind == TableChoice::Kind::List && choice.listPath.empty()) {
        why = QStringLiteral("Name the target list's file, or choose another table.");
    } else if (m_check && !m_check(choice, why)) {
        // Makes a sentence of the check's reason: "cannot read it" becomes "Cannot read it."
        why = why.left(1).toUpper() + why.mid(1) + QLatin1Char('.');
    } else {
        m_choice = choice;
        QDialog::accept();
        return;
    }
    qobject_cast<QLabel*>(Control(kTableStatus))->setText(why);
}
