/*
 * Builds the contents of an existing form from a declarative layout. Loading sets up the window
 * first, then creates the items in list order through a visitor with an overload for each item
 * kind, storing pointers in the form's fields where the layout gives one. References and the focus
 * order follow, since both look objects up by name and need the items to exist. The form's create
 * handler is stored last and is not run here.
 */
#include "BoxOwner.h"
#include "Layout.h"

#include "FileListBox.h"
#include "Form.h"
#include "GroupBox.h"
#include "Image.h"
#include "Label.h"
#include "ListBox.h"
#include "MediaPlayer.h"
#include "OpenDialog.h"
#include "Picture.h"
#include "SpeedButton.h"
#include "StatusBar.h"
#include "Timer.h"
#include "TrackBar.h"
#include "WebBrowser.h"

#include <QFrame>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace framework {
namespace {

// An unset handler becomes an empty event, so code that tests the event before calling it sees
// that there is none. The lambda keeps a reference to the form, which must outlive the event.
TNotifyEvent bind(TForm& form, layout::Handler handler)
{
    if (!handler)
        return {};
    return [&form, handler](QObject* sender) { (form.*handler)(sender); };
}

// The list box accepts drops only while its handler is non-empty, so the empty result for an unset
// member pointer also leaves drops switched off.
TDropFilesEvent bind(TForm& form, layout::FilesHandler handler)
{
    if (!handler)
        return {};
    return [&form, handler](
               QObject* sender, const QStringList& paths) { (form.*handler)(sender, paths); };
}

QFont fontOf(const layout::Font& font)
{
    QFont result;
    result.setFamilies(font.families);
    // A pixel size keeps the text in proportion to the layout's pixel bounds, whatever the
    // screen's dots per inch.
    result.setPixelSize(font.pixelHeight);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    return result;
}

// A control with a font of its own; a colour of its own paints its text in every state.
void applyFont(QWidget& control, const layout::Font& font)
{
    control.setFont(fontOf(font));
    if (!font.color.isValid())
        return;
    QPalette palette = control.palette();
    // Without a colour group, setColor writes the active, inactive and disabled groups alike.
    palette.setColor(QPalette::WindowText, font.color);
    palette.setColor(QPalette::Text, font.color);
    control.setPalette(palette);
}

// CustomizeWindowHint drops the default title bar hints, so a dialog gets no minimise or maximise
// button. Fixed and Sizeable share their flags here; applyWindow tells them apart when it sets the
// size.
Qt::WindowFlags flagsFor(layout::Border border)
{
    const Qt::WindowFlags common
        = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (border) {
    case layout::Border::Dialog:
        return Qt::Dialog | Qt::CustomizeWindowHint | common;
    case layout::Border::Fixed:
    case layout::Border::Sizeable:
        break;
    }
    return Qt::Window | Qt::CustomizeWindowHint | common | Qt::WindowMinMaxButtonsHint;
}

// Creates one layout item as a child or component of the window.
class ItemBuilder
{
public:
    // Both arguments are kept by reference. The lookup must be a named std::function that outlives
    // the builder: a lambda passed directly would convert to a temporary and leave the reference
    // dangling.
    ItemBuilder(TForm& form, const std::function<QWidget*(const QString&)>& parentNamed)
        : m_form(form)
        , m_parentNamed(parentNamed)
    { }

    QObject* operator()(const layout::SpeedButton& item) const
    {
        auto* button = place(new TSpeedButton(&m_form), item.field, item.name);
        button->move(item.position);
        button->SetHint(item.hint);
        button->SetGlyph(item.glyph);
        button->SetOnClick(bind(m_form, item.onClick));
        return button;
    }

    QObject* operator()(const layout::Label& item) const
    {
        // The parent is looked up while items are still being built, so a container must stand
        // before its children in the layout's list. An empty parent name means the form.
        auto* label = place(new TLabel(m_parentNamed(item.parent)), item.field, item.name);
        // Without font families the label keeps its inherited font, and the colour in item.font is
        // ignored too.
        if (!item.font.families.isEmpty())
            applyFont(*label, item.font);
        label->SetTransparent(item.transparent);
        label->setGeometry(QRect(item.position, item.size));
        label->SetAutoSize(item.autoSize);
        label->SetCaption(item.caption);
        return label;
    }

    QObject* operator()(const layout::Image& item) const
    {
        auto* image = place(new TImage(m_parentNamed(item.parent)), item.field, item.name);
        image->setGeometry(item.bounds);
        image->SetStretch(item.stretch);
        image->SetPicture(item.picture);
        image->SetOnClick(bind(m_form, item.onClick));
        image->setAccessibleName(item.accessibleName);
        return image;
    }

    QObject* operator()(const layout::GroupBox& item) const
    {
        // The type is spelled out because the field points to a QGroupBox while the object is a
        // TGroupBox; deduction from both would conflict.
        auto* box = place<QGroupBox>(new TGroupBox(item.caption, &m_form), item.field, item.name);
        box->setGeometry(item.bounds);
        return box;
    }

    QObject* operator()(const layout::Panel& item) const
    {
        auto* panel = place(new QFrame(&m_form), item.field, item.name);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setGeometry(item.bounds);
        return panel;
    }

    QObject* operator()(const layout::TrackBar& item) const
    {
        auto* bar = place(new TTrackBar(m_parentNamed(item.parent)), item.field, item.name);
        bar->setGeometry(item.bounds);
        bar->SetVertical(item.vertical);
        // The maximum goes in before the position, because a Qt slider clamps its value to the
        // range in force.
        bar->SetMax(item.max);
        bar->SetPosition(item.position);
        bar->SetTickFrequency(item.tickFrequency);
        bar->setSingleStep(item.lineSize);
        bar->setPageStep(item.pageSize);
        bar->setAccessibleName(item.accessibleName);
        return bar;
    }

    QObject* operator()(const layout::StatusBar& item) const
    {
        return place(new TStatusBar(&m_form), item.field, item.name);
    }

    QObject* operator()(const layout::ListBox& item) const
    {
        auto* list = place(new TListBox(&m_form), item.field, item.name);
        list->setGeometry(item.bounds);
        list->SetItemHeight(item.itemHeight);
        list->SetOnDblClick(bind(m_form, item.onDblClick));
        list->SetOnDropFiles(bind(m_form, item.onDropFiles));
        // An unset Return or Delete handler arrives empty, and the list box then leaves that key
        // to Qt's own handling.
        list->SetOnReturnKey(bind(m_form, item.onReturnKey));
        list->SetOnDeleteKey(bind(m_form, item.onDeleteKey));
        list->setAccessibleName(item.accessibleName);
        return list;
    }

    QObject* operator()(const layout::Memo& item) const
    {
        auto* memo = place(new QPlainTextEdit(m_parentNamed(item.parent)), item.field, item.name);
        memo->setGeometry(item.bounds);
        memo->setPlainText(item.lines.join(u'\n'));
        memo->setReadOnly(true);
        // Read-only alone would still let the user focus the box and select its text; disabling it
        // stops that as well.
        memo->setEnabled(false);
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setFont(fontOf(item.font));
        // A disabled box would grey its text; this one keeps its colours.
        QPalette palette = memo->palette();
        for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            palette.setColor(group, QPalette::Base, item.background);
            palette.setColor(group, QPalette::Text, item.font.color);
        }
        memo->setPalette(palette);
        return memo;
    }

    QObject* operator()(const layout::Button& item) const
    {
        auto* button = place(new QPushButton(item.caption, &m_form), item.field, item.name);
        button->setGeometry(item.bounds);
        button->setDefault(item.isDefault);
        // A result of 0 means the button closes nothing through this path, so no connection is
        // made.
        if (item.modalResult != 0) {
            // Capturing m_form would capture the builder itself, which is gone once loading ends.
            // The form pointer and the copied result stay usable at click time, and the form as
            // context ends the connection when it is destroyed.
            TForm* form = &m_form;
            const int result = item.modalResult;
            QObject::connect(button, &QPushButton::clicked, form,
                [form, result] { form->SetModalResult(result); });
        }
        return button;
    }

    QObject* operator()(const layout::MediaPlayer& item) const
    {
        return place(new TMediaPlayer(&m_form), item.field, item.name);
    }

    QObject* operator()(const layout::Timer& item) const
    {
        auto* timer = place(new TTimer(&m_form), item.field, item.name);
        timer->SetInterval(item.interval);
        timer->SetOnTimer(bind(m_form, item.onTimer));
        return timer;
    }

    QObject* operator()(const layout::OpenDialog& item) const
    {
        auto* dialog = place(new TOpenDialog(&m_form), item.field, item.name);
        dialog->SetFilter(item.filter);
        return dialog;
    }

    QObject* operator()(const layout::FileListBox& item) const
    {
        auto* files = place(new TFileListBox(&m_form), item.field, item.name);
        files->setGeometry(item.bounds);
        // An explicit hide stays in force when the form is shown, so this list does not appear
        // with the other controls.
        files->hide();
        return files;
    }

    QObject* operator()(const layout::WebBrowser& item) const
    {
        auto* browser = place(new TWebBrowser(&m_form), item.field, item.name);
        // The box layout resizes the browser with the form. A widget can have only one layout, so
        // a form can hold one such item.
        auto* fill = new QVBoxLayout(&m_form);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(browser);
        return browser;
    }

    QObject* operator()(const layout::Component& item) const
    {
        // The item brings its own factory and bypasses place(), so the name that references look
        // for is set here.
        TComponent* component = item.create(m_form);
        component->setObjectName(item.name);
        return component;
    }

private:
    // Names the object so that later lookups find it, and stores it in the form's field unless the
    // member pointer is null. The field is a plain pointer and owns nothing.
    template<class T> T* place(T* object, T* TForm::*field, const QString& name) const
    {
        object->setObjectName(name);
        if (field)
            m_form.*field = object;
        return object;
    }

    TForm& m_form;
    const std::function<QWidget*(const QString&)>& m_parentNamed;
};

} // namespace

void LayoutLoader::load(const FormLayout& layout)
{
    // This comes first because it gives the form the name by which named() recognises it, and the
    // font that its children inherit.
    applyWindow(layout.window);

    const std::function<QWidget*(const QString&)> parentLookup
        = [this](const QString& name) { return parentNamed(name); };
    const ItemBuilder build(m_form, parentLookup);
    // std::visit picks the overload for the item's type; an item kind without one does not
    // compile.
    for (const layout::Item& item : layout.items)
        m_form.InsertComponent(std::visit(build, item));

    // A separate pass lets a reference point to an item that stands later in the list. An unknown
    // name reaches resolve as null.
    for (const layout::Reference& reference : layout.references)
        reference.resolve(named(reference.component), named(reference.target));

    // Each control is linked to the one before it. For a, b, c the first takes the focus, then a
    // leads to b and b to c.
    QWidget* previous = nullptr;
    for (const QString& name : layout.tabOrder) {
        auto* control = qobject_cast<QWidget*>(named(name));
        Q_ASSERT_X(control, "LayoutLoader", "the focus order names a control the layout lacks");
        // Where assertions are compiled out, an unknown name is skipped and its neighbours are
        // joined: without b, a leads to c.
        if (!control)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        else
            control->setFocus(Qt::OtherFocusReason);
        previous = control;
    }

    m_form.m_onCreate = bind(m_form, layout.window.onCreate);
}

void LayoutLoader::applyWindow(const layout::Window& window)
{
    m_form.setObjectName(window.name);
    m_form.setWindowTitle(window.caption);
    // Changing the flags hides a window that is already visible, so this belongs before the form
    // is shown.
    m_form.setWindowFlags(flagsFor(window.border));
    m_form.setFont(fontOf(window.font));
    if (!window.icons.isEmpty())
        m_form.setWindowIcon(windowIconFrom(window.icons));
    // Qt moves a window by its frame but sizes it by its content, so the corner and the size in
    // bounds measure different rectangles.
    m_form.move(window.bounds.topLeft());
    switch (window.border) {
    case layout::Border::Sizeable:
        m_form.resize(window.bounds.size());
        break;
    case layout::Border::Fixed:
        m_form.setFixedBorder(window.bounds.size());
        break;
    case layout::Border::Dialog:
        m_form.setFixedSize(window.bounds.size());
        break;
    }
    if (window.centreWhenFirstShown)
        centreWhenFirstShown(m_form);
}

QWidget* LayoutLoader::parentNamed(const QString& name) const
{
    if (name.isEmpty())
        return &m_form;
    // The cast gives null for an unknown name and also for an object that is no widget, such as a
    // timer.
    return qobject_cast<QWidget*>(named(name));
}

// The form is tested separately because findChild looks only at descendants. That search is
// recursive, so items inside group boxes are found too; names must be unique to give a definite
// result.
QObject* LayoutLoader::named(const QString& name) const
{
    if (m_form.objectName() == name)
        return &m_form;
    return m_form.findChild<QObject*>(name);
}

} // namespace framework
