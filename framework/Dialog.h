#pragma once

#include <QDialog>
#include <QString>
#include <map>

#include "framework/Resources.h"

class CAppServices;
class QAbstractButton;
class QButtonGroup;
class QWidget;
class CDialog;

// The direction of one data exchange and whether it failed.
struct CDataExchange {
    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;  // true: controls to members (OK)
    bool m_bFailed = false;
    int m_lastTextControl = -1;  // the control a following DDV_MaxChars limits
};

// A modal dialog built from a dialog template: controls placed in dialog
// units, converted with the base units of the template's font, so that the
// layout keeps the template's proportions. F1 shows the dialog's help.
class CDialog : public QDialog {
    Q_OBJECT
public:
    CDialog(CAppServices& app, UINT templateId, QWidget* parent = nullptr);

    // Shows the dialog with the members' values; IDOK after OK (members
    // updated), IDCANCEL after Cancel, Escape or the close box.
    int DoModal();
    virtual void DoDataExchange(CDataExchange* pDX);
    // Exchanges all values; false when a check failed (and said why).
    bool UpdateData(bool saveAndValidate);

    QWidget* GetDlgItem(int id) const;
    UINT TemplateId() const { return m_templateId; }
    CAppServices& App() const { return m_app; }

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateControls();

    CAppServices& m_app;
    UINT m_templateId;
    std::map<int, QWidget*> m_controls;
    std::map<int, QButtonGroup*> m_radioGroups;  // by the group's first button
    friend void DDX_Radio(CDataExchange*, int, int&);
};

void DDX_Text(CDataExchange* pDX, int id, QString& value);
// Limits the text of the last exchanged edit box to `maxBytes` bytes as it
// is stored: `stored` is the text in the form it is kept in. On opening the
// box stops taking input at `maxBytes` bytes of UTF-8; on OK a longer
// stored text is refused with a message.
void DDV_MaxChars(CDataExchange* pDX, const QByteArray& stored, int maxBytes);
// 1 ticks the box and 0 clears it; 2 shows it undecided; any other value
// clears it and becomes 0. Gives 0 or 1 back.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// The index of the ticked button of the group starting at `id`, -1 for none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
