#include "Form.h"

#include "Application.h"
#include "BoxOwner.h"
#include "CreationDeferral.h"
#include "Layout.h"
#include "WebBrowser.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QTimer>

namespace framework {

TForm::TForm()
    : QWidget(nullptr)
{
    setAttribute(Qt::WA_QuitOnClose, false);
}

TForm::~TForm()
{
    // The controls go before the components, and the components hear of each control,
    // so none of them is left holding a reference to a destroyed control.
    const auto controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls)
        delete control;
    for (const QPointer<TComponent>& component : std::vector(m_components))
        delete component.data();
    m_components.clear();
}

void TForm::Create()
{
    const CreationDeferral deferral;
    LayoutLoader(*this).load(Layout());
    dispatch(m_onCreate, this);
}

void TForm::InsertComponent(QObject* component)
{
    for (const QPointer<TComponent>& other : m_components) {
        if (other)
            other->Notification(component, TOperation::opInsert);
    }
    if (auto* owned = dynamic_cast<TComponent*>(component))
        m_components.emplace_back(owned);
    connect(component, &QObject::destroyed, this, [this](QObject* gone) { removeNotice(gone); });
}

void TForm::removeNotice(QObject* component)
{
    for (const QPointer<TComponent>& other : m_components) {
        if (other && other.data() != component)
            other->Notification(component, TOperation::opRemove);
    }
}

void TForm::ShowInFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // A browser's view draws through the GPU, and the window system must know that when the
    // window is made: a view that comes after has the window unmapped and mapped again, so
    // that it vanishes from the screen for a moment just after it appeared.
    for (TWebBrowser* browser : findChildren<TWebBrowser*>())
        browser->PrepareView();
    show();
    raise();
    activateWindow();
}

int TForm::ShowModal()
{
    QEventLoop loop;
    m_modalLoop = &loop;
    m_modalResult = 0;
    setWindowModality(Qt::ApplicationModal);
    setTransientOwner(*this, boxOwner());
    show();
    raise();
    activateWindow();
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return m_modalResult;
}

void TForm::SetModalResult(int result)
{
    m_modalResult = result;
    if (m_modalLoop)
        m_modalLoop->quit();
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (m_isMainForm) {
        TApplication::Terminate();
    } else if (m_modalLoop) {
        SetModalResult(mrCancel);
    }
    event->accept();
}

void TForm::setFixedBorder(QSize size)
{
    m_fixedSize = size;
    // The window manager offers maximise only to a window it may resize; the border's drag
    // is undone below, once the window manager has said whether it maximised the window.
    setMinimumSize(size);
    resize(size);
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_fixedSize.isValid() && size() != m_fixedSize)
        QTimer::singleShot(0, this, &TForm::keepFixedSize);
}

void TForm::keepFixedSize()
{
    if (!m_fixedSize.isValid() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    if (size() != m_fixedSize)
        resize(m_fixedSize);
}

} // namespace framework
