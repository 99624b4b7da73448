#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace test {

// Answers the program's modal boxes while a test drives it: every box that comes up is
// recorded as "<object name>: <text>" and closed by `answer` (by default: accepted, or
// cancelled for a file dialog).
class ModalWatcher : public QObject
{
public:
    ModalWatcher();
    ~ModalWatcher() override;

    QStringList seen;
    // Returns true when it has closed the box itself.
    std::function<bool(QWidget* box)> answer;

    // The error boxes seen since the last call, each as its text; forgets every box seen.
    QStringList takeErrors();

private:
    void look();

    QTimer m_poll;
    bool m_answering = false; // an answer may wait in a loop of its own
};

// The text a modal box shows: a message box's text, a message dialog's label.
QString boxText(QWidget* box);

} // namespace test
