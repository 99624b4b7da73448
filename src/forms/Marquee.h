#pragma once

#include <QString>

// Rotates `text` left by one character as a reader sees it (a letter with its combining
// marks moves as one) and returns what the title shows: the rotated text without the
// character that has just moved to its end.
QString RotateMarquee(QString& text);
