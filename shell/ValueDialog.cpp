/*
 * Asks for one value and leaves the judgement to the caller's check, which runs on each OK; Cancel
 * goes to reject() and skips it.
 */
#include "shell/ValueDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// `check` must hold a function, since accept() calls it untested. It is kept for the dialog's
// life, so what it captures by reference must live as long.
ValueDialog::ValueDialog(const QString& title, const QString& label, const QString& shown,
                         Check check, QWidget* parent)
    : QDialog(parent),
      m_box(new QLineEdit(shown, this)),
      m_why(new QLabel(this)),
      m_check(std::move(check)) {
    setWindowTitle(title);
    auto* form = new QFormLayout;
    form->addRow(label, m_box);
    m_why->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ValueDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ValueDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_why);
    layout->addWidget(buttons);
}

QString ValueDialog::Value() const { return m_box->text().trimmed(); }

void ValueDialog::accept() {
    // The check sees the trimmed value, so blanks alone reach it as an empty text.
    const QString fault = m_check(Value());
    if (!fault.isEmpty()) {
        m_why->setText(fault);
        return;
    }
    QDialog::accept();
}
