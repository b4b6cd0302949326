/*
 * Runs FcInit on a thread that Finish joins; later calls return at once.
 */
#include "cli/FontconfigReading.h"

#include <fontconfig/fontconfig.h>

FontconfigReading::FontconfigReading() : m_thread([] { FcInit(); }) {}

void FontconfigReading::Finish() {
    if (m_thread.joinable()) m_thread.join();
}
