#pragma once

#include <QString>

#include <optional>

namespace framework {

// Whether `text` is an address ("file:…", "<scheme>://…") rather than a path. A file name
// with a colon ("a:b.mp3") is still a path.
bool isAddress(const QString& text);

// The path a file address of this computer names, percent-decoded ("file:///m%C3%BCzik/a.mp3"
// → "/müzik/a.mp3"); none for an address of another kind (http:, ftp:, smb:, a file address
// naming another computer). The player plays files of this computer only.
std::optional<QString> localPathOfAddress(const QString& address);

} // namespace framework
