#pragma once

#include <functional>

#include "cli/TableChoice.h"
#include "shell/TemplateDialog.h"

// Bearing Table...: the table printed with the map (none, every DXCC
// entity, or a target list's rows) and the order of its rows. Typing a
// list's file, or choosing it with Browse..., chooses the list. OK takes
// only a table that can be read now; otherwise the dialog stays and says
// why (the list's file and line).
class TableDialog : public TemplateDialog {
    Q_OBJECT
public:
    // Reads the table of a choice; false with the reason in `why`.
    using Check = std::function<bool(const TableChoice& choice, QString& why)>;

    TableDialog(const TableChoice& shown, Check check, HelpWindow& help, QWidget* parent);

    // After OK, the choice made; before, the one shown.
    const TableChoice& Choice() const { return m_choice; }

    void accept() override;

private:
    TableChoice ChoiceShown() const;
    void Browse();
    void ChooseList();

    TableChoice m_choice;
    Check m_check;
};
