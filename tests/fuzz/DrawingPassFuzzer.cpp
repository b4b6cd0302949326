// A whole drawing pass into the logging device, with a fuzzed device size,
// world.loc and world.vec. Input: width (2 bytes), height (2 bytes), a
// flags byte (bit 0 printing, bit 1 two colours), the settings' length
// (1 byte), the settings, then the vector file.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "../FakeDeviceContext.h"
#include "device/LoggingDeviceContext.h"
#include "geo/MapFrame.h"
#include "render/MapPass.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

constexpr int kMaxDeviceSide = 30000;

class DiscardBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

int Side(const std::uint8_t* bytes) { return (bytes[0] | bytes[1] << 8) % (kMaxDeviceSide + 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    FakeDeviceContext device;
    const int width = Side(data);
    const int height = Side(data + 2);
    device.printing = (data[4] & 1) != 0;
    device.numColors = (data[4] & 2) != 0 ? 2 : -1;
    device.horzRes = width;
    device.vertRes = height;
    device.client = CRect{0, 0, width, height};
    const std::size_t settingsSize = std::min<std::size_t>(data[5], size - 6);
    const char* settingsText = reinterpret_cast<const char*>(data + 6);

    MapSettings settings;
    std::istringstream settingsStream(std::string(settingsText, settingsSize));
    settings.Read(settingsStream);

    // The pass opens its vector file by name: hand it one in memory.
    const int fd = ::memfd_create("world.vec", 0);
    if (fd < 0) return 0;
    const std::size_t vectorSize = size - 6 - settingsSize;
    if (::write(fd, settingsText + settingsSize, vectorSize) != static_cast<ssize_t>(vectorSize)) {
        ::close(fd);
        return 0;
    }
    DiscardBuffer discard;
    std::ostream log(&discard);
    LoggingDeviceContext logging(device, log);
    MapFrame frame;
    DrawMap(logging, MapRequestFromSettings(settings), CaptionFromSettings(settings), frame,
            "/proc/self/fd/" + std::to_string(fd));
    ::close(fd);
    if (!device.alive.empty() || device.cursorShowCount != 0) std::abort();
    return 0;
}
