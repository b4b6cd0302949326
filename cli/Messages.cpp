/*
 * Makes text printable on one line; Fail passes ShownText the message's whole byte count as its
 * limit, so the shorter default for values does not apply.
 */
#include "cli/Messages.h"

#include <cstdio>
#include <string>

#include "geo/ShownText.h"

QString ShownValue(std::string_view bytes) { return QString::fromStdString(ShownText(bytes)); }

int Fail(int status, const QString& message) {
    const QByteArray bytes = message.toLocal8Bit();
    const std::string line =
        ShownText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                  static_cast<std::size_t>(bytes.size()));
    std::fprintf(stderr, "kartola: %s\n", line.c_str());
    return status;
}
