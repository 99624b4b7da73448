#pragma once

#include "EngineProtocol.h"

#include <QString>

#include <optional>
#include <type_traits>

namespace platform::engine {

// The player's reading of the engine's answers. The engine is a peer that may be broken (or
// crashed half-way through a write): an answer that does not hold what it should is no
// answer, never a value made up from what was missing.

// Our engine writes a flag as 0 or 1: any other byte is a stream gone wrong, not a yes.
inline bool readFlag(QDataStream& in, bool& flag)
{
    quint8 byte = 0;
    in >> byte;
    flag = byte == 1;
    return in.status() == QDataStream::Ok && byte <= 1;
}

// An answer holding one value, as for Length, Position, Mode and the requests that agree.
template<class Value> std::optional<Value> readAnswer(const QByteArray& answer)
{
    QDataStream in(answer);
    prepare(in);
    Value value {};
    if constexpr (std::is_same_v<Value, bool>) {
        if (!readFlag(in, value))
            return std::nullopt;
    } else {
        in >> value;
    }
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return value;
}

// The answer to Open: the medium and its length, or the engine's text for the failure.
struct OpenAnswer
{
    bool opened = false;
    quint32 medium = 0;
    qint64 lengthMs = 0;
    QString error;
};
std::optional<OpenAnswer> readOpenAnswer(const QByteArray& answer);

} // namespace platform::engine
