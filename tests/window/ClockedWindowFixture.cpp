/*
 * Sets up a work folder with a small world and a location, then shows a clocked window and waits
 * until it has drawn.
 */
#include "ClockedWindowFixture.h"

#include <QtTest>

#include "ClockedWindow.h"

void ClockedWindowFixture::MakeFolder() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
    WriteFile(QStringLiteral("world.loc"),
              "Kyiv\r\n50:27N\r\n30:31E\r\n5000\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n");
    m_passes = std::make_unique<PassWatch>();
}

void ClockedWindowFixture::RemoveFolder() {
    // The window is stopped first, before the pass watch and folder are released.
    Stop();
    m_passes.reset();
    m_folder.reset();
}

void ClockedWindowFixture::Start() {
    m_window = MakeClockedWindow(m_clock);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_passes->WaitUntilDrawn();
}
