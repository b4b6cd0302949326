#pragma once

#include <thread>

// Fontconfig's setup (the rule files of /etc/fonts, some sixty XML files,
// and the font caches) read on a thread of its own from construction on,
// so that the main thread can start Qt and make the page ready meanwhile.
// Qt's font database then finds the setup read: the same setup, so the
// same fonts and fallbacks. Construct it once the environment is settled:
// nothing may change the environment while fontconfig reads it.
class FontconfigReading {
public:
    FontconfigReading();

    // Waits until the setup is read. Call it before the first text: Qt
    // would otherwise read the whole setup a second time.
    void Finish();

private:
    std::jthread m_thread;
};
