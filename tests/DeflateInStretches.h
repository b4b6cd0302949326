#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "export/RunLengthDeflater.h"

// The data cut into stretches, each coded on its own and the codes joined,
// as the PNG writer's threads do; each stretch is added in pieces of
// `pieceBytes`. Shared by the coder's tests and its fuzz target.
inline std::vector<std::uint8_t> DeflateInStretches(const std::vector<std::uint8_t>& data,
                                                    std::size_t stretches, std::size_t pieceBytes) {
    std::vector<std::uint8_t> joined;
    for (std::size_t s = 0; s < stretches; ++s) {
        const std::size_t begin = data.size() * s / stretches;
        const std::size_t end = data.size() * (s + 1) / stretches;
        std::vector<std::uint8_t> out;
        RunLengthDeflater deflater(out);
        for (std::size_t at = begin; at < end; at += pieceBytes)
            deflater.Add(data.data() + at, std::min(pieceBytes, end - at));
        deflater.Finish(s + 1 == stretches);
        joined.insert(joined.end(), out.begin(), out.end());
    }
    return joined;
}
