#include "cli/TableChoice.h"

#include <QFile>
#include <QString>

#include "settings/Options.h"

namespace {

constexpr const char* kSection = "table";
constexpr std::string_view kKinds[] = {"none", "dxcc", "list"};
constexpr std::string_view kOrders[] = {"bearing", "name"};

}  // namespace

std::string TableChoice::Source() const {
    switch (kind) {
        case Kind::None:
            return {};
        case Kind::Dxcc:
            return "dxcc";
        case Kind::List: {
            // A name the file system holds as other bytes than UTF-8 is
            // found as the locale writes it, as every path typed is.
            const std::string path =
                QFile::encodeName(QString::fromStdString(listPath)).toStdString();
            // A list in a file named "dxcc" is still the list.
            return path == "dxcc" ? "./dxcc" : path;
        }
    }
    return {};
}

std::optional<TableOrder> ParseTableOrder(std::string_view text) {
    if (text == kOrders[0]) return TableOrder::Bearing;
    if (text == kOrders[1]) return TableOrder::Name;
    return std::nullopt;
}

TableChoice ReadTableChoice(Options& options) {
    TableChoice choice;
    choice.kind = static_cast<TableChoice::Kind>(
        options.Choice(kSection, "print", {kKinds[0], kKinds[1], kKinds[2]}, 0));
    choice.listPath = options.Text(kSection, "list", "");
    choice.order =
        static_cast<TableOrder>(options.Choice(kSection, "sort", {kOrders[0], kOrders[1]}, 0));
    // A list with no file is no table: there is nothing to print.
    if (choice.kind == TableChoice::Kind::List && choice.listPath.empty())
        choice.kind = TableChoice::Kind::None;
    return choice;
}

void WriteTableChoice(const TableChoice& choice, Options& options) {
    options.Set(kSection, "print", kKinds[static_cast<int>(choice.kind)]);
    options.Set(kSection, "list", choice.listPath);
    options.Set(kSection, "sort", kOrders[static_cast<int>(choice.order)]);
}
