#pragma once

#include <QString>

#include <exception>

namespace framework {

// The error every handler may raise; the event guard shows its message in the default
// error box. It carries only its message text.
class Exception : public std::exception
{
public:
    explicit Exception(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    { }
    const QString& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Raised by the media player.
class EMCIDeviceError : public Exception
{
    using Exception::Exception;
};

// Raised when a list item that does not exist is read.
class EStringListError : public Exception
{
public:
    explicit EStringListError(qsizetype index)
        : Exception(QStringLiteral("List index out of bounds (%1)").arg(index))
    { }
};

// Raised when a list refuses a new item.
class EOutOfResources : public Exception
{
public:
    EOutOfResources()
        : Exception(QStringLiteral("Unable to insert a line"))
    { }
};

} // namespace framework
