#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

class QGroupBox;
class QObject;
class QWidget;
class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace framework {

class TComponent;
class TFileListBox;
class TForm;
class TImage;
class TLabel;
class TListBox;
class TMediaPlayer;
class TOpenDialog;
class TSpeedButton;
class TStatusBar;
class TTimer;
class TTrackBar;
class TWebBrowser;

// A window's layout as data: the window's own settings, its components in creation order
// (which is also the drawing order), the references between components, resolved after
// all of them exist, in the order listed, and the keyboard focus order.
namespace layout {

using Handler = void (TForm::*)(QObject* sender);
template<class Form> Handler handler(void (Form::*method)(QObject*))
{
    return static_cast<Handler>(method);
}
using FilesHandler = void (TForm::*)(QObject* sender, const QStringList& paths);
template<class Form> FilesHandler handler(void (Form::*method)(QObject*, const QStringList&))
{
    return static_cast<FilesHandler>(method);
}
template<class T, class Form> T* TForm::*field(T* Form::*member)
{
    return static_cast<T * TForm::*>(member);
}

// Every field has a default, so a table entry names only what it sets (designated
// initialisers, in the order declared here).
struct Font
{
    QStringList families = {}; // the first the system has; the later ones are substitutes
    int pixelHeight = 11;
    bool bold = false;
    bool italic = false;
    QColor color = {}; // invalid: the window-text colour
};

enum class Border { Fixed, Sizeable, Dialog };

struct Window
{
    QString name = {};
    QString caption = {};
    QRect bounds = {}; // left, top of the window; width, height of its client area
    Border border = Border::Sizeable;
    bool centreWhenFirstShown = false;
    Font font = {};
    QStringList icons = {}; // the same picture at several sizes
    Handler onCreate = nullptr;
};

struct SpeedButton
{
    TSpeedButton* TForm::*field = nullptr;
    QString name = {};
    QPoint position = {};
    QString hint = {};
    QString glyph = {};
    Handler onClick = nullptr;
};
struct Label
{
    TLabel* TForm::*field = nullptr;
    QString name = {};
    QString parent = {}; // empty: the window
    QPoint position = {};
    QSize size = {}; // the fixed size when not auto-sized
    QString caption = {};
    Font font = {};
    bool transparent = false;
    bool autoSize = true;
};
struct Image
{
    TImage* TForm::*field = nullptr;
    QString name = {};
    QString parent = {};
    QRect bounds = {};
    QString picture = {};
    bool stretch = false;
    Handler onClick = nullptr;
    QString accessibleName = {}; // what a click on it does, for screen readers
};
struct GroupBox
{
    QGroupBox* TForm::*field = nullptr;
    QString name = {};
    QRect bounds = {};
    QString caption = {};
};
struct Panel
{
    QFrame* TForm::*field = nullptr;
    QString name = {};
    QRect bounds = {};
};
struct TrackBar
{
    TTrackBar* TForm::*field = nullptr;
    QString name = {};
    QString parent = {};
    QRect bounds = {};
    bool vertical = false;
    int max = 10;
    int position = 0;
    int tickFrequency = 0;
    int lineSize = 1;
    int pageSize = 2;
    QString accessibleName = {}; // what the bar controls, for screen readers
};
struct StatusBar
{
    TStatusBar* TForm::*field = nullptr;
    QString name = {};
};
struct ListBox
{
    TListBox* TForm::*field = nullptr;
    QString name = {};
    QRect bounds = {};
    int itemHeight = 13;
    Handler onDblClick = nullptr;
    FilesHandler onDropFiles = nullptr; // files dropped onto the list
    QString accessibleName = {}; // what the list holds, for screen readers
    Handler onReturnKey = nullptr;
    Handler onDeleteKey = nullptr;
};
struct Memo
{
    QPlainTextEdit* TForm::*field = nullptr;
    QString name = {};
    QString parent = {};
    QRect bounds = {};
    QStringList lines = {};
    QColor background = {};
    Font font = {};
};
struct Button
{
    QPushButton* TForm::*field = nullptr;
    QString name = {};
    QRect bounds = {};
    QString caption = {};
    bool isDefault = false;
    int modalResult = 0;
};
struct MediaPlayer
{
    TMediaPlayer* TForm::*field = nullptr;
    QString name = {};
};
struct Timer
{
    TTimer* TForm::*field = nullptr;
    QString name = {};
    int interval = 1000;
    Handler onTimer = nullptr;
};
struct OpenDialog
{
    TOpenDialog* TForm::*field = nullptr;
    QString name = {};
    QString filter = {};
};
struct FileListBox
{
    TFileListBox* TForm::*field = nullptr;
    QString name = {};
    QRect bounds = {};
};
struct WebBrowser
{
    TWebBrowser* TForm::*field = nullptr;
    QString name = {};
};
// A component of a layer above the framework: made by its own factory.
struct Component
{
    QString name = {};
    TComponent* (*create)(TForm& owner) = nullptr;
};

struct Reference
{
    QString component = {};
    QString target = {};
    void (*resolve)(QObject* component, QObject* target) = nullptr;
};

using Item = std::variant<SpeedButton, Label, Image, GroupBox, Panel, TrackBar, StatusBar, ListBox,
    Memo, Button, MediaPlayer, Timer, OpenDialog, FileListBox, WebBrowser, Component>;

} // namespace layout

struct FormLayout
{
    layout::Window window;
    std::vector<layout::Item> items;
    std::vector<layout::Reference> references;
    QStringList tabOrder;
};

// Loads a layout into its window.
class LayoutLoader
{
public:
    explicit LayoutLoader(TForm& form)
        : m_form(form)
    { }
    void load(const FormLayout& layout);

private:
    void applyWindow(const layout::Window& window);
    QWidget* parentNamed(const QString& name) const;
    QObject* named(const QString& name) const;

    TForm& m_form;
};

} // namespace framework
