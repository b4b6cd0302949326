/*
 * Fills the ring dialog from a choice and reads the boxes back into one on OK. The constructor
 * sets the unit button and the two texts; accept runs ReadBoxes, which stores a new choice in
 * m_choice only when both boxes parse. A refusal leaves the dialog open with the reason in its
 * status label.
 */
#include "shell/RingsDialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <iterator>

#include "geo/RangeRings.h"

namespace {

// Paired with kUnits by index, so a unit added to one needs its button at the same place in the
// other.
constexpr int kUnitButtons[] = {kKmButton, kMileButton, kNauticalMileButton};
constexpr DistanceUnit kUnits[] = {DistanceUnit::Km, DistanceUnit::Mile,
                                   DistanceUnit::NauticalMile};

QString BoxText(const QWidget* box) {
    return qobject_cast<const QLineEdit*>(box)->text().trimmed();
}

}  // namespace

RingsDialog::RingsDialog(const RingChoice& shown, HelpWindow& help, QWidget* parent)
    : TemplateDialog(RingsTemplate(), help, parent), m_choice(shown) {
    for (std::size_t i = 0; i < std::size(kUnits); ++i) {
        if (kUnits[i] == shown.unit)
            qobject_cast<QAbstractButton*>(Control(kUnitButtons[i]))->setChecked(true);
    }
    // A step of zero leaves the box blank instead of showing a 0, which ReadBoxes would have to
    // parse.
    if (shown.step > 0) {
        qobject_cast<QLineEdit*>(Control(kRingStepBox))
            ->setText(QString::fromStdString(RingStepText(shown)));
    }
    if (shown.count > 0) {
        qobject_cast<QLineEdit*>(Control(kRingCountBox))
            ->setText(QString::fromStdString(RingCountText(shown)));
    }
    qobject_cast<QLabel*>(Control(kRingsStatus))->setWordWrap(true);
}

bool RingsDialog::ReadBoxes(QString& why) {
    // Built from the defaults, not from m_choice, so that blanking a box drops the earlier step or
    // count.
    RingChoice choice;
    for (std::size_t i = 0; i < std::size(kUnits); ++i) {
        if (qobject_cast<QAbstractButton*>(Control(kUnitButtons[i]))->isChecked())
            choice.unit = kUnits[i];
    }
    const QString step = BoxText(Control(kRingStepBox));
    if (!step.isEmpty()) {
        const auto given = ParseRingStep(step.toStdString());
        if (!given) {
            why = QStringLiteral("The ring step is a number above 0 up to %1, or blank.")
                      .arg(kMaxRingStep);
            return false;
        }
        choice.step = *given;
    }
    const QString count = BoxText(Control(kRingCountBox));
    if (!count.isEmpty()) {
        const auto given = ParseRingCount(count.toStdString());
        if (!given) {
            why = QStringLiteral("The ring count is a whole number from 1 to %1, or blank.")
                      .arg(kMaxRingCount);
            return false;
        }
        choice.count = *given;
    }
    m_choice = choice;
    return true;
}

void RingsDialog::accept() {
    QString why;
    if (!ReadBoxes(why)) {
        qobject_cast<QLabel*>(Control(kRingsStatus))->setText(why);
        return;
    }
    QDialog::accept();
}
