#pragma once

#include <QDialog>
#include <map>

#include "shell/WindowData.h"

class HelpWindow;
class QButtonGroup;

// A message of the window program: a box over the modal box that is open,
// else over the active window; one line on stderr once the program runs
// without windows (a command-line print).
void ShowMessage(const QString& text);
void SendMessagesToStderr();

// A modal dialog laid out from its template: controls placed in dialog
// units, converted with the base units of the template's font, so that the
// layout keeps the template's proportions. F1 and the caption's help button
// show the dialog's help topic.
class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    TemplateDialog(const DialogTemplate& layout, HelpWindow& help, QWidget* parent);

    // The control numbered `id`, or nullptr.
    QWidget* Control(int id) const;
    // The radio buttons whose group starts at button `id`.
    QButtonGroup* RadioGroup(int id) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateControls(const DialogTemplate& layout);

    HelpWindow& m_help;
    int m_id;
    std::map<int, QWidget*> m_controls;
    std::map<int, QButtonGroup*> m_radioGroups;  // by the group's first button
};
