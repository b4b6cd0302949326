#include "files/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <string_view>

namespace {

constexpr std::size_t kSuffixLength = 6;
constexpr char kSuffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Signals that stop the program, and the crashes that end it.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGBUS, SIGABRT};

// When this run began: temporaries written before it belong to runs gone by.
const std::time_t kRunStart = std::time(nullptr);

// A slot is read by the signal handler on any thread, so it is claimed and
// given back through its state alone: the handler removes only a Ready
// slot's file, whose name is complete.
enum SlotState : int { kFree, kWriting, kReady };
struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
std::array<Slot, 16> slots;

void RemoveTemporariesAndStop(int signalNumber) {
    RemoveRememberedTemporaries();
    // SA_RESETHAND has put the default action back; the signal is blocked
    // while this handler runs and ends the program as soon as it returns (a
    // crash by faulting again where it faulted).
    ::raise(signalNumber);
}

void CatchStopSignals() {
    for (const int signalNumber : kStopSignals) {
        struct sigaction old {};
        if (::sigaction(signalNumber, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

std::pair<std::string, std::string> FolderAndName(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos) return {"", target};
    return {target.substr(0, slash + 1), target.substr(slash + 1)};
}

bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    if (entry.size() != prefix.size() + kSuffixLength || !entry.starts_with(prefix)) return false;
    const std::string_view letters(kSuffixLetters);
    return entry.find_first_not_of(letters, prefix.size()) == std::string::npos;
}

}  // namespace

std::string TemporaryNameFor(const std::string& target) {
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kSuffixLetters - 2);
    std::string suffix(kSuffixLength, ' ');
    for (char& c : suffix) c = kSuffixLetters[pick(random)];
    const auto [folder, name] = FolderAndName(target);
    return folder + "." + name + "." + suffix;
}

int RememberTemporary(const std::string& path) {
    static std::once_flag caught;
    std::call_once(caught, CatchStopSignals);
    if (path.size() >= PATH_MAX) return -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kWriting)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(kReady);
        return static_cast<int>(i);
    }
    return -1;
}

void RemoveRememberedTemporaries() {
    for (Slot& slot : slots) {
        if (slot.state.load() == kReady) ::unlink(slot.path);
    }
}

void ForgetTemporary(int token) {
    if (token < 0) return;
    slots[static_cast<std::size_t>(token)].state.store(kFree);
}

void RemoveStaleTemporaries(const std::string& target) {
    const auto [folder, name] = FolderAndName(target);
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryOf(entry->d_name, name)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_mtime < kRunStart) {
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
        }
    }
    ::closedir(listing);
}
