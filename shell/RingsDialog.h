#pragma once

#include "settings/RingChoice.h"
#include "shell/TemplateDialog.h"

// Rings...: the unit distances are read in (on the rings, beside the paths
// and in the readout), the ring step in that unit and the number of rings.
// A blank step is automatic, a blank count runs to the map's edge. OK takes
// only values that read as a step and a count; otherwise the dialog stays
// and says why.
class RingsDialog : public TemplateDialog {
    Q_OBJECT
public:
    RingsDialog(const RingChoice& shown, HelpWindow& help, QWidget* parent);

    // What the boxes hold; after OK, the choice made.
    RingChoice Choice() const { return m_choice; }

    void accept() override;

private:
    bool ReadBoxes(QString& why);

    RingChoice m_choice;
};
