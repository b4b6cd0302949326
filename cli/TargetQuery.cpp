/*
 * Answers a bearing query in two passes over the same items. The first resolves the single targets
 * and checks every list to its end; the second writes a header and the rows in command line order.
 * Home and the declination are worked out in between, so their errors also come before any output.
 * One resolver serves both passes, and the first status other than 0 from the writer ends the
 * answer.
 */
#include "cli/TargetQuery.h"

#include <memory>
#include <string>
#include <vector>

#include "cli/MagneticAtHome.h"
#include "cli/Messages.h"
#include "cli/QueryAnswer.h"
#include "cli/TargetList.h"
#include "geo/HomePath.h"

namespace {

// A target given on the command line, or a list of them.
struct QueryItem {
    // Just one of the two is set, and a list that is not null decides which way the item is
    // answered.
    std::optional<Target> target;
    std::unique_ptr<TargetList> list;
};

// Reads every list through to its end, so that a bad line is found before
// anything is written.
bool CheckList(TargetList& list, TargetResolver& resolver, int& status) {
    QString error;
    if (!list.ReadEach(
            resolver, [](const Target&) { return true; }, error, status)) {
        Fail(status, error);
        return false;
    }
    // The check has used up the list; without going back, AnswerList would find no targets left.
    if (list.Rewind(error)) return true;
    status = Fail(1, error);
    return false;
}

// The answer, written a block at a time.
class AnswerWriter {
public:
    int Add(const std::string& line) {
        m_lines += line;
        // A status other than 0 means a write failed and its line is already on stderr, so the
        // caller should only stop and pass it on.
        return m_lines.size() >= kBlockBytes ? Flush() : 0;
    }
    int Flush() {
        const int status = WriteAnswer(m_lines);
        m_lines.clear();
        return status;
    }

private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    std::string m_lines;
};

int AnswerList(TargetList& list, TargetResolver& resolver, const TargetQuery& query, LatLon home,
               const PathTextStyle& style, AnswerWriter& writer) {
    QString error;
    int status = 0;
    // Keeps a write failure from inside the callback, since ReadEach returns true when the
    // callback stops it. It is returned without Fail, as WriteAnswer has already reported it.
    int written = 0;
    const auto answer = [&](const Target& target) {
        written =
            writer.Add(RowLine(query.format, target, PathFromHome(home, target.position), style));
        return written == 0;
    };
    // A bad line here: the list changed since it was checked.
    if (!list.ReadEach(resolver, answer, error, status)) return Fail(status, error);
    return written;
}

}  // namespace

int RunTargetQuery(const TargetQuery& query) {
    TargetResolver resolver(query.countryFilePath);
    std::vector<QueryItem> items;
    for (const QString& text : query.targets) {
        QueryItem item;
        QString error;
        // The status for a bad target unless Resolve or CheckList sets another.
        int status = 2;
        if (const auto path = TargetListPath(text.toStdString())) {
            item.list = std::make_unique<TargetList>();
            if (!item.list->Open(*path, error)) return Fail(1, error);
            if (!CheckList(*item.list, resolver, status)) return status;
        } else {
            item.target = resolver.Resolve(text.toStdString(), error, status);
            if (!item.target) return Fail(status, error);
        }
        // Moved because the list's unique_ptr makes an item impossible to copy.
        items.push_back(std::move(item));
    }

    LatLon home;
    bool builtInHome = false;
    QString error;
    if (!LoadHome(query.settingsPath, query.overrides, home, builtInHome, error))
        return Fail(1, error);

    PathTextStyle style;
    style.unit = query.unit;
    if (query.magneticUtcSeconds) {
        QString warning;
        style.declinationDeg = DeclinationAtHome(home, *query.magneticUtcSeconds, error, warning);
        if (!style.declinationDeg) return Fail(1, error);
        // A warning is only said; the status stays 0 and the rows are still written with this
        // declination.
        if (!warning.isEmpty()) Fail(0, warning);
    }
    AnswerWriter writer;
    int status = writer.Add(HeaderLine(query.format, style.declinationDeg.has_value()));
    for (const QueryItem& item : items) {
        if (status != 0) break;
        status = item.list ? AnswerList(*item.list, resolver, query, home, style, writer)
                           : writer.Add(RowLine(query.format, *item.target,
                                                PathFromHome(home, item.target->position), style));
    }
    // Sends what is left below a full block. A short answer, header included, is written only
    // here.
    if (status == 0) status = writer.Flush();
    // Headings from a home the user never chose look like their own.
    if (status == 0 && builtInHome) SayBuiltInHome();
    return status;
}
