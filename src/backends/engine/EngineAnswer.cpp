/*
 * Decodes the answer to Open; the flag is read first because it decides whether medium and length
 * or an error text follow.
 */
#include "EngineAnswer.h"

namespace platform::engine {

std::optional<OpenAnswer> readOpenAnswer(const QByteArray& answer)
{
    QDataStream in(answer);
    prepare(in);
    OpenAnswer read;
    if (!readFlag(in, read.opened))
        return std::nullopt;
    if (read.opened)
        in >> read.medium >> read.lengthMs;
    else
        in >> read.error;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return read;
}

} // namespace platform::engine
