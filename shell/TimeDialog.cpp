/*
 * Builds the dialog in code and keeps it open until ParseInstant accepts the text; a refusal puts
 * the parser's reason in the label under the box.
 */
#include "shell/TimeDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "text/InstantText.h"

TimeDialog::TimeDialog(const QString& shown, QWidget* parent)
    : QDialog(parent), m_box(new QLineEdit(shown, this)), m_why(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Time"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("UTC instant (2026-12-21T12:00Z)"), m_box);
    m_why->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TimeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TimeDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_why);
    layout->addWidget(buttons);
}

// Trimmed here, so accept() checks the same text a caller reads after OK.
std::string TimeDialog::Time() const { return m_box->text().trimmed().toStdString(); }

void TimeDialog::accept() {
    std::string why;
    if (!ParseInstant(Time(), why)) {
        m_why->setText(QString::fromStdString(why));
        return;
    }
    // Named with its class because this override stands in for it: the base call closes the dialog
    // as accepted, an unqualified one would recurse.
    QDialog::accept();
}
