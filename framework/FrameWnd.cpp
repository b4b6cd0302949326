/*
 * Builds the main window's menus and keys from the resources and sends their commands, by number,
 * along a chain of targets. LoadFrame sets the window up, and SetView supplies the view and
 * document that head the chain. Opening a menu asks the same chain, without running anything,
 * which items are enabled. In context help mode a filter on the whole application turns the next
 * command or click in the window into a help topic.
 */
#include "framework/FrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "framework/AppServices.h"
#include "framework/Document.h"
#include "framework/Resources.h"
#include "framework/View.h"

namespace {

constexpr const char* kCommandProperty = "kartolaCommand";

// 0 stands for no command: a null action, or one that never got the property, such as a separator
// or the title of a popup menu.
UINT CommandOf(const QAction* action) {
    return action ? action->property(kCommandProperty).toUInt() : 0;
}

}  // namespace

CFrameWnd::CFrameWnd(CAppServices& app) : m_app(app) {}

CFrameWnd::~CFrameWnd() {
    // The override cursor belongs to the application and would outlast the frame.
    if (m_helpMode) LeaveHelpMode();
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return true; }

bool CFrameWnd::LoadFrame(UINT resourceId) {
    m_resourceId = resourceId;
    CREATESTRUCT cs;
    // The override may change the size and title choice, so it runs before they are read; its
    // refusal stops the frame before anything is built.
    if (!PreCreateWindow(cs)) return false;
    m_addToTitle = cs.addToTitle;
    if (cs.cx > 0 && cs.cy > 0) resize(cs.cx, cs.cy);
    const auto& icons = m_app.Resources().icons;
    if (const auto icon = icons.find(resourceId); icon != icons.end()) {
        setWindowIcon(QIcon(icon->second));
    }
    BuildMenu(resourceId);
    BuildAccelerators(resourceId);
    UpdateTitle();
    return true;
}

// SetView does not call this, so a new document or title shows in the caption only after another
// call.
void CFrameWnd::UpdateTitle() {
    const QString title = m_app.Resources().String(m_resourceId);
    if (m_addToTitle && m_document != nullptr) {
        setWindowTitle(m_document->GetTitle() + QStringLiteral(" - ") + title);
    } else {
        setWindowTitle(title);
    }
}

void CFrameWnd::AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.text.empty()) {
            menu->addSeparator();
            continue;
        }
        // The text after a tab is shown as the key; the accelerator table binds it.
        QAction* action = menu->addAction(QString::fromStdString(item.text));
        action->setProperty(kCommandProperty, item.command);
        connect(action, &QAction::triggered, this,
                [this, action] { RouteCommand(CommandOf(action)); });
    }
    // An open menu receives the keys itself; the filter lets F1 there show help for the
    // highlighted item.
    menu->installEventFilter(this);
    // The enabled state is worked out each time the menu opens, so targets need not announce
    // changes.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) action->setEnabled(IsCommandEnabled(CommandOf(action)));
        }
    });
}

void CFrameWnd::BuildMenu(UINT resourceId) {
    const auto& menus = m_app.Resources().menus;
    const auto found = menus.find(resourceId);
    if (found == menus.end()) return;
    QMenuBar* bar = menuBar();
    bar->installEventFilter(this);
    for (const MenuItem& item : found->second) {
        const QString text = QString::fromStdString(item.text);
        if (!item.popup.empty()) {
            AddMenuItems(bar->addMenu(text), item.popup);
            continue;
        }
        QAction* action = bar->addAction(text);
        action->setProperty(kCommandProperty, item.command);
        connect(action, &QAction::triggered, this,
                [this, action] { RouteCommand(CommandOf(action)); });
    }
}

void CFrameWnd::BuildAccelerators(UINT resourceId) {
    const auto& tables = m_app.Resources().accelerators;
    const auto found = tables.find(resourceId);
    if (found == tables.end()) return;
    for (const Accelerator& accelerator : found->second) {
        auto* shortcut = new QShortcut(accelerator.key, this);
        // The key works whichever widget in this window has the focus.
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setProperty(kCommandProperty, accelerator.command);
        const UINT command = accelerator.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { RouteCommand(command); });
    }
}

void CFrameWnd::SetView(CView* view, CDocument* document) {
    m_view = view;
    m_document = document;
    // The window takes ownership of the view and deletes a different one it replaces.
    setCentralWidget(view);
}

// The order decides who gets a command bound by several targets: the view comes before the
// document, and the application is last.
std::array<CCmdTarget*, 4> CFrameWnd::RoutingOrder() { return {m_view, m_document, this, &m_app}; }

bool CFrameWnd::IsCommandEnabled(UINT command) {
    bool enabled = true;
    for (CCmdTarget* target : RoutingOrder()) {
        // The first target that binds the command settles the answer, even if it says disabled;
        // later ones are not asked.
        if (target != nullptr && target->OnCmdMsg(command, false, enabled)) return enabled;
    }
    return true;  // unhandled commands are enabled and do nothing
}

void CFrameWnd::RouteCommand(UINT command) {
    // The mode ends before help is shown, so it serves one command only, and the command itself
    // does not run.
    if (m_helpMode) {
        LeaveHelpMode();
        m_app.WinHelp(HID_BASE_COMMAND + command);
        return;
    }
    bool enabled = true;
    for (CCmdTarget* target : RoutingOrder()) {
        // A target that binds the command but has it disabled also returns true, so the command
        // stops there without running.
        if (target != nullptr && target->OnCmdMsg(command, true, enabled)) return;
    }
}

bool CFrameWnd::OnCmdMsg(UINT command, bool run, bool& enabled) {
    static constexpr CommandEntry<CFrameWnd> kCommands[] = {
        {ID_HELP_FINDER, &CFrameWnd::OnHelpFinder},
        {ID_DEFAULT_HELP, &CFrameWnd::OnHelpFinder},
        {ID_HELP, &CFrameWnd::OnHelp},
        {ID_CONTEXT_HELP, &CFrameWnd::OnContextHelp},
    };
    return DispatchCommand<CFrameWnd>(this, kCommands, command, run, enabled);
}

void CFrameWnd::OnHelpFinder() { m_app.WinHelp(0, HELP_FINDER); }

void CFrameWnd::OnHelp() {
    // Read before the menus are closed, since closing them loses the highlight.
    const UINT command = HighlightedCommand();
    // Nothing highlighted, or an entry without a command, gives the window's own topic.
    if (command == 0) {
        m_app.WinHelp(HID_BASE_RESOURCE + m_resourceId);
        return;
    }
    m_app.WinHelp(HID_BASE_COMMAND + command);
    PutMenusAtRest();
}

UINT CFrameWnd::HighlightedCommand() const {
    // An open menu is asked before the bar: meanwhile the bar highlights only that menu's title,
    // which carries no command.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        return CommandOf(menu->activeAction());
    }
    return CommandOf(menuBar()->activeAction());
}

void CFrameWnd::PutMenusAtRest() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // Escape is what takes the menu bar out of keyboard navigation and gives
    // the focus back: no later key may run the item that was highlighted.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(menuBar(), &escape);
}

void CFrameWnd::OnContextHelp() {
    // Override cursors stack, so entering twice would leave one behind after the single restore in
    // LeaveHelpMode.
    if (m_helpMode) return;
    m_helpMode = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    qApp->installEventFilter(this);
}

void CFrameWnd::LeaveHelpMode() {
    m_helpMode = false;
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
}

// Gets the events of the menus and the menu bar at all times, and those of every widget while help
// mode is on. Returning true swallows the event, so the key or click that was used for help does
// nothing else.
bool CFrameWnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (m_helpMode && key == Qt::Key_Escape) {
            LeaveHelpMode();
            return true;
        }
        if (key == Qt::Key_F1 && (qobject_cast<QMenu*>(watched) || watched == menuBar())) {
            OnHelp();
            return true;
        }
    }
    if (m_helpMode && event->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool onMenu = qobject_cast<QMenu*>(watched) || watched == menuBar();
        // Clicks on a menu pass through, so that a command can be picked and RouteCommand can show
        // its topic. Clicks in another window pass too, and the mode stays on.
        if (widget != nullptr && !onMenu && widget->window() == this) {
            LeaveHelpMode();
            m_app.WinHelp(HID_BASE_RESOURCE + m_resourceId);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CFrameWnd::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closing the frame ends the whole program, even if other windows are still open.
    QApplication::quit();
}
