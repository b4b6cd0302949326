/*
 * Turns rows of bearings into fixed-width text lines, finds a place for them on a printed page and
 * draws them. BearingTableLines keeps the rows in the order it finds them, so sorting has to come
 * first. PlaceBearingTable measures the finished lines, and its font height and box are what
 * DrawBearingTable takes. Both rely on the first line being the header: its length sets the width
 * reserved, and it is drawn again on continuation pages.
 */
#include "render/BearingTable.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "geo/MagneticDeclination.h"
#include "geo/ShownText.h"
#include "text/PathText.h"

namespace {

constexpr std::size_t kNameChars = 12;
constexpr std::size_t kEntityChars = 24;
constexpr std::size_t kLocatorChars = 8;
constexpr std::size_t kBearingChars = 7;
constexpr std::size_t kDistanceChars = 9;
constexpr std::size_t kZoneChars = 4;
constexpr int kPageHeightsPerFont = 100;  // 6.5 points on A4's shorter side
constexpr int kGapChars = 2;

// `text` in a column `width` characters wide: cut by characters, padded
// with blanks after it (`right`: before it).
std::string Cell(std::string_view text, std::size_t width, bool right = false) {
    std::size_t bytes = 0;
    std::size_t characters = 0;
    while (bytes < text.size() && characters < width) {
        // At least one byte is taken each time, so a reported length of 0 cannot stall the loop. A
        // character cut short at the end of the text may carry the count past it, hence the min
        // below.
        bytes += std::max<std::size_t>(Utf8CharacterLength(text, bytes), 1);
        ++characters;
    }
    const std::string padding(width - characters, ' ');
    const std::string cut(text.substr(0, std::min(bytes, text.size())));
    return right ? padding + cut : cut + padding;
}

std::string Zone(int zone) { return zone > 0 ? std::to_string(zone) : std::string(); }

std::string Line(std::string_view name, std::string_view entity, std::string_view locator,
                 std::string_view shortBearing, std::string_view longBearing,
                 std::string_view distance, std::string_view cq, std::string_view itu,
                 std::optional<std::string_view> magnetic) {
    // The right-aligned columns have no separator of their own: the blanks come from padding, so
    // 1381.7 in nine characters gets three before it. A value that fills its column touches the
    // one before.
    std::string line = Cell(name, kNameChars) + " " + Cell(entity, kEntityChars) + " " +
                       Cell(locator, kLocatorChars) + Cell(shortBearing, kBearingChars, true) +
                       Cell(longBearing, kBearingChars, true) +
                       Cell(distance, kDistanceChars, true) + Cell(cq, kZoneChars, true) +
                       Cell(itu, kZoneChars, true);
    if (magnetic) line += Cell(*magnetic, kBearingChars, true);
    // A row without zones ends in blanks, which go here. For a line of blanks only, npos + 1 wraps
    // to 0 and the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// A bearing in tenths of a degree as Bearing prints it: 359.96 is 0.0.
long ShownTenths(double bearingDeg) {
    constexpr long kCircleTenths = 3600;
    return std::lround(bearingDeg * 10) % kCircleTenths;
}

}  // namespace

void SortBearingTable(BearingTable& table) {
    const auto byName = [](const BearingTableRow& a, const BearingTableRow& b) {
        return a.name != b.name ? a.name < b.name : a.entity < b.entity;
    };
    if (table.order == TableOrder::Name) {
        std::stable_sort(table.rows.begin(), table.rows.end(), byName);
        return;
    }
    // Sorted by the bearing as printed, so that the page reads in order.
    std::stable_sort(table.rows.begin(), table.rows.end(),
                     [&byName](const BearingTableRow& a, const BearingTableRow& b) {
                         // Comparing whole tenths keeps ties exact: 10.01 and 10.04 both count as
                         // 100, so the name decides between them.
                         const long left = ShownTenths(a.shortBearingDeg);
                         const long right = ShownTenths(b.shortBearingDeg);
                         return left != right ? left < right : byName(a, b);
                     });
}

std::vector<std::string> BearingTableLines(const BearingTable& table) {
    const double kmPerUnit = KmPerUnit(table.unit);
    std::vector<std::string> lines;
    lines.reserve(table.rows.size() + 1);
    const auto magneticHeader =
        table.declinationDeg ? std::optional<std::string_view>("MSP") : std::nullopt;
    lines.push_back(Line("Name", "Entity", "Locator", "SP", "LP", UnitName(table.unit), "CQ", "ITU",
                         magneticHeader));
    for (const BearingTableRow& row : table.rows) {
        // Line receives only a view of this string, so it has to outlive the call below.
        std::optional<std::string> magnetic;
        if (table.declinationDeg)
            magnetic = Bearing(MagneticBearing(row.shortBearingDeg, *table.declinationDeg));
        lines.push_back(Line(row.name, row.entity, row.locator, Bearing(row.shortBearingDeg),
                             Bearing(row.longBearingDeg), Printed(1, row.shortKm / kmPerUnit),
                             Zone(row.cqZone), Zone(row.ituZone), magnetic));
    }
    return lines;
}

// The division truncates: a short side of 2480 units gives 24. The lower bound of 1 keeps a side
// under 100 units from giving a height of 0.
int BearingTableFontHeight(int shortSide) { return std::max(shortSide / kPageHeightsPerFont, 1); }

int BearingTableReservedWidth(int fontHeight, const std::vector<std::string>& lines) {
    // Liberation Mono advances 1229/2048 of its height; 0.62 leaves room.
    constexpr int kAdvancePer100 = 62;
    // The header is ASCII and reaches the last column: it is the widest.
    const std::size_t widthChars = lines.empty() ? 0 : lines.front().size();
    // The header without MSP is 77 characters, so at height 24 this is 79 * 24 * 62 / 100 = 1175.
    // Multiplying before dividing keeps the fraction until the end.
    return static_cast<int>(widthChars + kGapChars) * fontHeight * kAdvancePer100 / 100;
}

BearingTablePlace PlaceBearingTable(const std::vector<std::string>& lines, int pageWidth,
                                    int pageHeight) {
    BearingTablePlace place;
    place.fontHeight = BearingTableFontHeight(std::min(pageWidth, pageHeight));
    place.mapWidth = pageWidth;
    if (lines.empty()) return place;
    const int narrower = pageWidth - BearingTableReservedWidth(place.fontHeight, lines);
    // Cross-multiplied to compare without rounding. With 1175 reserved, a 3508 x 2480 page leaves
    // 2333, and 9332 >= 7440 puts the table beside the map; at 2480 x 3508 only 1305 is left, and
    // 5220 < 10524 sends it to further pages.
    if (narrower * 4 >= pageHeight * 3) {
        place.mapWidth = narrower;
        place.besideMap = CRect{narrower + 2 * place.fontHeight, 0, pageWidth, pageHeight};
    }
    return place;
}

namespace {

// Draws lines from `next` down the box while they fit; returns the first
// line not drawn.
std::size_t DrawLines(CDC& dc, const std::vector<std::string>& lines, std::size_t next,
                      const CRect& box, int lineHeight, bool header) {
    int y = box.top;
    const auto draw = [&](const std::string& line) {
        dc.TextOut(box.left, y, line.data(), static_cast<int>(line.size()));
        y += lineHeight;
    };
    // The repeated header does not advance `next`, so a page with room for the header alone still
    // counts as no progress for the caller.
    if (header && next < lines.size()) draw(lines.front());
    while (next < lines.size() && y + lineHeight <= box.bottom) draw(lines[next++]);
    return next;
}

}  // namespace

void DrawBearingTable(CDC& dc, const std::vector<std::string>& lines, const CRect& firstBox,
                      int pageWidth, int pageHeight, int fontHeight) {
    if (lines.empty()) return;
    // Points = device units x 720 / (kScreenLogPixelsY x 10): the device's
    // own scale for CreatePointFont.
    const int pointTenths = fontHeight * 720 / kScreenLogPixelsY;
    const win::HGDIOBJ font = dc.CreatePointFont(pointTenths, "Liberation Mono");
    const win::HGDIOBJ previous = dc.SelectObject(font);
    dc.SetTextColor(win::RGB(0, 0, 0));
    dc.SetTextAlign(win::TA_LEFT);
    win::TEXTMETRIC metrics;
    const int lineHeight = dc.GetTextMetrics(metrics) == 1 && metrics.tmHeight > 0
                               ? metrics.tmHeight + metrics.tmExternalLeading
                               : fontHeight * 6 / 5;
    std::size_t next = 0;
    // An empty box leaves `next` at 0, and the first further page then draws the header as an
    // ordinary line, not twice.
    if (firstBox.right > firstBox.left) next = DrawLines(dc, lines, 0, firstBox, lineHeight, false);
    const CRect page{0, 0, pageWidth, pageHeight};
    while (next < lines.size()) {
        // Leaves the loop rather than the function, so that the font is still released below.
        if (!dc.StartPage()) break;
        const std::size_t before = next;
        // A page that continues the table repeats its header.
        next = DrawLines(dc, lines, next, page, lineHeight, next > 0);
        if (next == before) break;  // not a line fits on a page
    }
    // The old font goes back first, since a GDI object should not be deleted while it is selected.
    dc.SelectObject(previous);
    dc.DeleteObject(font);
}
