#pragma once

#include <QMainWindow>
#include <QString>
#include <array>

#include "framework/CmdTarget.h"
#include "framework/CreateStruct.h"

class CAppServices;
class CView;
class CDocument;
class QMenu;

// The main window: menu bar and keys from the resources, the view as its
// client, and command routing view, document, frame, application.
class CFrameWnd : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CFrameWnd(CAppServices& app);
    ~CFrameWnd() override;

    virtual bool PreCreateWindow(CREATESTRUCT& cs);

    // Creates the window from resource `resourceId`: menu, accelerators,
    // icon and title string.
    bool LoadFrame(UINT resourceId);
    void SetView(CView* view, CDocument* document);
    CView* GetActiveView() const { return m_view; }

    // Runs a menu or key command: the first command table that binds it
    // handles it, unless its enable test says no. In help mode the command
    // is not run: its help topic is shown.
    void RouteCommand(UINT command);
    bool IsCommandEnabled(UINT command);
    bool IsInHelpMode() const { return m_helpMode; }
    void UpdateTitle();

    bool OnCmdMsg(UINT command, bool run, bool& enabled) override;
    void OnHelpFinder();
    void OnHelp();
    void OnContextHelp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu(UINT resourceId);
    void BuildAccelerators(UINT resourceId);
    void AddMenuItems(QMenu* menu, const std::vector<struct MenuItem>& items);
    void LeaveHelpMode();
    // After help on a menu: no menu open, the menu bar out of keyboard mode.
    void PutMenusAtRest();
    // View, document, frame, application: the order commands are offered in.
    std::array<CCmdTarget*, 4> RoutingOrder();
    UINT HighlightedCommand() const;

    CAppServices& m_app;
    CView* m_view = nullptr;
    CDocument* m_document = nullptr;
    UINT m_resourceId = 0;
    bool m_addToTitle = true;
    bool m_helpMode = false;
};
